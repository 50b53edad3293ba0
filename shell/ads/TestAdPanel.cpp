/*
 * Builds a full-screen advertisement panel in code, counts its reward time down and reports the
 * outcome once through a callback. Open creates the canvas, freezes the game in the panel's name
 * and hands the panel back; Update runs the countdown; Close lifts the freeze, destroys the object
 * and calls back last. The closed flag ties these together: it makes a second Close harmless and
 * hides a closed panel from the searches.
 */
#include "shell/ads/TestAdPanel.h"

#include "framework/ui/core/TimeFreeze.h"
#include "framework/ui/menu/MenuFocus.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Find.h"
#include "platform/scene/Lifecycle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "shell/services/PanelKit.h"

#include <cmath>
#include <string>

namespace Shell {

using namespace Platform;

HH_REGISTER_COMPONENT(TestAdPanel, Platform::Behaviour)
void TestAdPanel::RegisterType(Platform::TypeBuilder<TestAdPanel>& t) { t.Method("Close", &TestAdPanel::Close); }

TestAdPanel* TestAdPanel::Current(Kind kind)
{
    // A panel that has run Close no longer counts, even if the search still finds its object, so a
    // new one can be opened straight away.
    for (TestAdPanel* p : FindObjectsOfType<TestAdPanel>())
        if (p->m_Kind == kind && !p->m_Closed)
            return p;
    return nullptr;
}

bool TestAdPanel::AnyOpen()
{
    for (TestAdPanel* p : FindObjectsOfType<TestAdPanel>())
        if (!p->m_Closed)
            return true;
    return false;
}

namespace {
const char* ObjectName(TestAdPanel::Kind k)
{
    switch (k) {
    case TestAdPanel::Kind::Rewarded: return "TestRewardedAd";
    case TestAdPanel::Kind::AppOpen: return "TestAppOpenAd";
    case TestAdPanel::Kind::RewardedInterstitial: return "TestRewardedInterstitialAd";
    default: return "TestInterstitialAd";
    }
}
const char* BodyText(TestAdPanel::Kind k)
{
    switch (k) {
    case TestAdPanel::Kind::Rewarded: return "Rewarded video stand-in: watch to the end to earn the reward";
    case TestAdPanel::Kind::AppOpen: return "App-open stand-in: shown on returning to the game";
    case TestAdPanel::Kind::RewardedInterstitial: return "Rewarded interstitial stand-in: watch to the end for the reward";
    default: return "Interstitial stand-in: close it to go back to the game";
    }
}
using PanelKit::Element;
using PanelKit::Label;
} // namespace

TestAdPanel* TestAdPanel::Open(Kind kind, float seconds, std::function<void(bool)> onClosed)
{
    const bool rewarded = kind == Kind::Rewarded || kind == Kind::RewardedInterstitial;
    GameObject* root = GameObject::Create(ObjectName(kind));
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->setSortingOrder(10000); // above every game canvas
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->setReferenceResolution({1920.f, 1080.f});
    scaler->setMatchWidthOrHeight(0.5f);

    auto* backdrop = Element("Backdrop", root->transform(), {0.f, 0.f}, {1.f, 1.f})->AddComponent<UIImage>();
    backdrop->setColor({0.05f, 0.06f, 0.1f, 0.97f}); // catches every touch meant for the game
    Label("Title", root->transform(), {0.f, 0.6f}, {1.f, 0.8f}, "TEST ADVERTISEMENT", 72);
    Label("Body", root->transform(), {0.f, 0.45f}, {1.f, 0.6f}, BodyText(kind), 36);

    auto* panel = root->AddComponent<TestAdPanel>();
    panel->m_Kind = kind;
    // Zero means watched to the end, so the kinds without a reward report true whenever they are
    // closed. A negative time is raised to 0, which earns the reward at once.
    panel->m_Remaining = rewarded ? std::max(seconds, 0.f) : 0.f;
    panel->m_OnClosed = std::move(onClosed);
    if (rewarded)
        panel->m_Countdown = Label("Countdown", root->transform(), {0.f, 0.3f}, {1.f, 0.42f}, "", 44);

    GameObject* close = Element("TestAdCloseButton", root->transform(), {0.82f, 0.84f}, {0.97f, 0.95f});
    auto* closeImage = close->AddComponent<UIImage>();
    closeImage->setColor({0.85f, 0.85f, 0.85f, 1.f});
    auto* button = close->AddComponent<Button>();
    Label("Label", close->transform(), {0.f, 0.f}, {1.f, 1.f}, "CLOSE", 40)->setColor({0.05f, 0.05f, 0.05f, 1.f});
    Ref<TestAdPanel> self = panel;
    button->onClick().AddListener([self] {
        if (self)
            self->Close();
    });
    // Keys and a pad reach CLOSE too (Escape or B presses it once it takes presses).
    auto* focus = root->AddComponent<Ordvane::MenuFocus>();
    focus->SetModal(true);
    focus->AddBackButton(button);

    SceneManager::DontDestroyOnLoad(root);
    // The hold is keyed by the panel, so Close and OnDestroy must release it with the same
    // pointer.
    Ordvane::TimeFreeze::Hold(panel);
    panel->RefreshCountdown();
    Log::Messagef("Test advertisement shown ({})", ObjectName(kind));
    return panel;
}

void TestAdPanel::RefreshCountdown()
{
    if (!m_Countdown)
        return;
    // Rounding up keeps "0 s" off the screen while time is left: 4.2 shows as 5 and 0.3 as 1.
    m_Countdown->setText(watchedToEnd() ? "Reward earned - close to continue"
                                        : "Reward in " + std::to_string(static_cast<int>(std::ceil(m_Remaining))) + " s");
}

void TestAdPanel::Update()
{
    if (m_Remaining > 0.f) {
        // Unscaled time is needed because the panel itself freezes the game. The last step may end
        // a little below zero, which watchedToEnd accepts.
        m_Remaining -= Time::unscaledDeltaTime();
        RefreshCountdown();
    }
}

void TestAdPanel::Close()
{
    if (m_Closed)
        return;
    // Set before anything else runs, so a Close made from inside the callback returns at once.
    m_Closed = true;
    Ordvane::TimeFreeze::Release(this);
    const bool watched = watchedToEnd();
    Log::Messagef("Test advertisement closed ({})", watched ? "watched to the end" : "closed early");
    Destroy(gameObject());
    // The callback is moved to a local and run last, when the freeze is released and this panel no
    // longer counts as open, so it may open another panel. An empty callback is skipped.
    if (auto closed = std::move(m_OnClosed))
        closed(watched);
}

// Covers a panel destroyed without Close, which would otherwise leave its hold on the game;
// onClosed is not run in that case.
void TestAdPanel::OnDestroy() { Ordvane::TimeFreeze::Release(this); }

} // namespace Shell
