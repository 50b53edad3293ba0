/*
 * Checks share requests and passes them to the installed sheet, with Send as the one way out. Menu
 * buttons go through ShareButton to AdController, whose share callback leads back to the
 * ShareManager instance. Text and addresses are sent at once, while a screenshot needs a coroutine
 * that waits for a finished frame and writes it to a file first. The sheet's answer may come on
 * another thread, so it is posted to the main thread before the component is touched.
 */
#include "shell/share/ShareManager.h"

#include "framework/core/AdController.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "shell/services/MainThread.h"
#include "shell/services/ServiceFolders.h"
#include "shell/services/ShellConfig.h"

namespace Shell {

using namespace Platform;
using Ordvane::AdController;

HH_REGISTER_COMPONENT(ShareManager, Platform::Behaviour)
void ShareManager::RegisterType(Platform::TypeBuilder<ShareManager>& t)
{
    t.Method("ShareScreenshot", &ShareManager::ShareScreenshot);
    t.Method("ShareWatsAppOnly", &ShareManager::ShareWatsAppOnly);
    t.Method("ShareTxtWithUrl", &ShareManager::ShareTxtWithUrl);
}

HH_REGISTER_COMPONENT(ShareButton, Platform::Behaviour)
void ShareButton::RegisterType(Platform::TypeBuilder<ShareButton>& t)
{
    t.Method("ShareScreenshot", &ShareButton::ShareScreenshot);
    t.Method("ShareWatsappOnly", &ShareButton::ShareWatsappOnly);
    t.Method("ShareTextAndURL", &ShareButton::ShareTextAndURL);
}

void ShareManager::Awake()
{
    // When an AdController exists, only the ShareManager on its object may become the instance;
    // without one, the first to wake does. A later copy stays idle.
    AdController* ac = AdController::instance();
    if ((ac && ac->gameObject() != gameObject()) || s_Instance)
        return;
    s_Instance = this;
}

void ShareManager::OnDestroy()
{
    // A rejected copy is destroyed too, and must not clear the live instance.
    if (s_Instance.get() == this)
        s_Instance = nullptr;
}

// Without an installed sheet the request is dropped silently. The counter changes only on the main
// thread, and self is tested again there because the component may be gone by the time the answer
// arrives.
void ShareManager::Send(ShareRequest r)
{
    if (!s_Sheet)
        return;
    Ref<ShareManager> self = this;
    s_Sheet->Share(r, [self](bool ok) {
        MainThread::Post([self, ok] {
            if (ok && self)
                ++self->sharesDone;
        });
    });
}

void ShareManager::ShareText(const std::string& text) { Send({text, "", "", {}, ""}); }

void ShareManager::ShareTextAndURL(const std::string& text, const std::string& url)
{
    // One of the two may be empty, but not both. An empty address skips the address check below.
    if (text.empty() && url.empty()) {
        Log::Message("Text and URL are empty or null");
        return;
    }
    if (!url.empty() && !UrlOpener::IsOpenable(url)) {
        Log::Warningf("Share refused: '{}' is not an http(s) address", url);
        return;
    }
    // The line break is added even when one side is empty: "Hi" with no address is sent as "Hi\n".
    // The address also travels in its own field.
    Send({text + "\n" + url, "", url, {}, ""});
}

// Same checks and text as ShareTextAndURL; only the target application differs.
void ShareManager::ShareTextAndURLToWhatsApp(const std::string& text, const std::string& url)
{
    if (text.empty() && url.empty()) {
        Log::Message("Text and URL are empty or null");
        return;
    }
    if (!url.empty() && !UrlOpener::IsOpenable(url)) {
        Log::Warningf("Share refused: '{}' is not an http(s) address", url);
        return;
    }
    Send({text + "\n" + url, "", url, {}, kWhatsApp});
}

void ShareManager::ShareURL(const std::string& url)
{
    if (url.empty()) {
        Log::Message("URL is empty or null");
        return;
    }
    if (!UrlOpener::IsOpenable(url)) {
        Log::Warningf("Share refused: '{}' is not an http(s) address", url);
        return;
    }
    // The address doubles as the text, so a target that reads only the text still gets it.
    Send({url, "", url, {}, ""});
}

void ShareManager::ShareWatsAppOnly() { ShareTextAndURLToWhatsApp(ShellConfig::Get().promoText, ShellConfig::Get().storePageUrl); }
void ShareManager::ShareTxtWithUrl() { ShareTextAndURL(ShellConfig::Get().promoText, ShellConfig::Get().storePageUrl); }

void ShareManager::ShareScreenshot() { StartCoroutine("TakeScreenshotAndShare", TakeScreenshotAndShare()); }

Routine ShareManager::TakeScreenshotAndShare()
{
    // The whole screen, canvas included: the renderer keeps the finished frame (drawn after
    // end-of-frame routines), so the frame after this one holds the picture.
    const bool kept = Render::KeepsLastFrame();
    // The previous setting is put back after the picture is taken, so another user of the kept
    // frame does not lose it.
    Render::SetKeepLastFrame(true);
    co_await WaitForEndOfFrame();
    co_await NextFrame();
    const Image shot = Render::LastFrame();
    if (!kept)
        Render::SetKeepLastFrame(false);
    const std::filesystem::path dir = ServiceFolders::StateSub("cache");
    // Checked only after the setting is restored, so this early exit cannot leave frame keeping
    // switched on.
    if (dir.empty() || shot.empty()) {
        Log::Warning("No screenshot could be taken; nothing was shared");
        co_return;
    }
    const std::filesystem::path file = dir / "screenshot.png";
    std::error_code ec;
    std::filesystem::remove(file, ec); // never share an older picture
    // Both the writer's answer and the file itself are checked, because the sheet expects an
    // existing file.
    if (!shot.SavePng(file.string()) || !std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("The screenshot could not be written; nothing was shared");
        co_return;
    }
    // Each screenshot reuses the same file name, so a sheet must take its copy before the next
    // one; LocalShareSheet does so inside Share.
    Send({"Check out my screenshot!", "", "", file, ""});
}

void ShareButton::ShareScreenshot()
{
    if (AdController* ads = AdController::instance())
        ads->ShareScreenshot();
}

void ShareButton::ShareWatsappOnly()
{
    // Logged before the controller is looked up, so a press counts even when nothing can be
    // shared.
    AdController::LogAnalyticsEvent("ShareWatsapp_Clicked");
    if (AdController* ads = AdController::instance())
        ads->ShareTextAndURLToWhatsApp("I'm Playing " + ads->gameTitle, ShellConfig::Get().storePageUrl);
}

void ShareButton::ShareTextAndURL()
{
    AdController::LogAnalyticsEvent("NormalShare_Clicked");
    if (AdController* ads = AdController::instance())
        ads->ShareTextAndURL("I'm Playing " + ads->gameTitle, ShellConfig::Get().storePageUrl);
}

} // namespace Shell
