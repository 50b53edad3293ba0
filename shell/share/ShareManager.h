#pragma once
// Sharing through the share sheet (ShareSheet), on the kept AdController object; reached
// through AdController's share operations. Only http(s) addresses are shared; a screenshot is
// shared only once its file was actually written.
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "shell/share/ShareSheet.h"

#include <memory>

namespace Shell {

class ShareManager : public Platform::Behaviour {
    HH_COMPONENT(ShareManager)
public:
    static ShareManager* instance() { return s_Instance.get(); }
    static void SetSheet(std::shared_ptr<ShareSheet> s) { s_Sheet = std::move(s); }
    static constexpr const char* kWhatsApp = "com.whatsapp";

    void Awake() override;
    void OnDestroy() override;

    void ShareText(const std::string& text);
    void ShareScreenshot();
    void ShareTextAndURL(const std::string& text, const std::string& url);
    void ShareTextAndURLToWhatsApp(const std::string& text, const std::string& url);
    void ShareURL(const std::string& url);
    void ShareWatsAppOnly();
    void ShareTxtWithUrl();

    int sharesDone = 0; // shares the sheet confirmed (tests, diagnostics)

private:
    void Send(ShareRequest r);
    Platform::Routine TakeScreenshotAndShare();
    static inline Platform::Ref<ShareManager> s_Instance;
    static inline std::shared_ptr<ShareSheet> s_Sheet;
};

// The game's share controls (the menu's SHARE, WHATSAPP and SCREENSHOT buttons).
class ShareButton : public Platform::Behaviour {
    HH_COMPONENT(ShareButton)
public:
    void ShareScreenshot();
    void ShareWatsappOnly();
    void ShareTextAndURL();
};

} // namespace Shell
