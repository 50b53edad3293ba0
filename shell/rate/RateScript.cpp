/*
 * Builds a five-star rating panel in code and decides when to show it. Awake picks the single
 * instance and Start builds the hidden panel, so ShowRate has an effect only after that.
 * CheckRateToShow counts calls and opens the panel on chosen ones; the star buttons set the rating
 * through RateGame, and SUBMIT or LATER closes it. Only SUBMIT stores the flag that stops later
 * prompts.
 */
#include "shell/rate/RateScript.h"

#include "framework/core/AdController.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/scene/Lifecycle.h"
#include "platform/settings/SettingsStore.h"
#include "platform/tweening/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "framework/ui/menu/MenuFocus.h"
#include "shell/services/PanelKit.h"
#include "shell/services/ShellConfig.h"

namespace Shell {

using namespace Platform;

HH_REGISTER_COMPONENT(RateScript, Platform::Behaviour)
void RateScript::RegisterType(Platform::TypeBuilder<RateScript>& t)
{
    t.Field("rating", &RateScript::rating).Range(0, 5).Unit("stars");
    t.Method("ShowRate", &RateScript::ShowRate);
    t.Method("CloseRate", &RateScript::CloseRate);
    t.Method("OnSubmitRating", &RateScript::OnSubmitRating);
    t.Method("CheckRateToShow", &RateScript::CheckRateToShow);
}

void RateScript::Awake()
{
    Ordvane::AdController* ac = Ordvane::AdController::instance();
    // With an AdController present, only a component on its object qualifies, and only the first
    // to arrive.
    if ((ac && ac->gameObject() != gameObject()) || s_Instance)
        return;
    s_Instance = this;
}

void RateScript::Start()
{
    // A rejected duplicate must not build a second canvas.
    if (s_Instance.get() != this)
        return;
    urlToOpen = ShellConfig::Get().storePageUrl;
    BuildPopUp();
}

void RateScript::OnDestroy()
{
    if (s_Instance.get() == this)
        s_Instance = nullptr;
    // The canvas is a separate object kept across scenes, so it would outlive this component if
    // not destroyed here.
    if (GameObject* c = m_Canvas.get())
        Destroy(c);
}

void RateScript::BuildPopUp()
{
    GameObject* canvas = PanelKit::Canvas("RateCanvas", 9100);
    m_Canvas = canvas;
    GameObject* popup = PanelKit::Box("RatePopUp", canvas->transform(), {0.28f, 0.25f}, {0.72f, 0.75f}, {0.08f, 0.08f, 0.1f, 0.97f});
    PanelKit::Label("Title", popup->transform(), {0.f, 0.75f}, {1.f, 0.95f}, "ENJOYING HOLLOW HOUSE?", 44);
    // The button callbacks hold this Ref and test it before use, since they belong to the canvas
    // and not to this component.
    Ref<RateScript> self = this;
    for (int i = 0; i < 5; ++i) {
        // Positions are fractions of the panel width: star 1 spans 0.10 to 0.24 and star 5 spans
        // 0.76 to 0.90, with gaps of 0.025 between stars.
        const float x0 = 0.1f + 0.165f * static_cast<float>(i);
        const std::string name = "RateStar" + std::to_string(i + 1);
        // Each star is a button; its lit face is a child shown for ratings up to it.
        GameObject* slot = PanelKit::Button(name.c_str(), popup->transform(), {x0, 0.42f}, {x0 + 0.14f, 0.68f}, std::to_string(i + 1),
            [self, i] {
                if (self)
                    self->RateGame(i + 1);
            })->gameObject();
        GameObject* lit = PanelKit::Box("Lit", slot->transform(), {0.1f, 0.1f}, {0.9f, 0.9f}, {0.95f, 0.75f, 0.15f, 1.f}, false);
        // The lit face covers the slot's own number: it carries the number too, dark on the gold,
        // so a lit row still reads as a count of stars.
        if (Text* number = PanelKit::Label("Number", lit->transform(), {0.f, 0.f}, {1.f, 1.f}, std::to_string(i + 1), 44))
            number->setColor({0.12f, 0.08f, 0.02f, 1.f});
        stars.push_back(lit);
    }
    PanelKit::Button("RateSubmitButton", popup->transform(), {0.55f, 0.08f}, {0.92f, 0.3f}, "SUBMIT", [self] {
        if (self)
            self->OnSubmitRating();
    });
    Button* later = PanelKit::Button("RateLaterButton", popup->transform(), {0.08f, 0.08f}, {0.45f, 0.3f}, "LATER", [self] {
        if (self)
            self->CloseRate();
    });
    // Keys and a pad answer the question alone while it is open; Escape or B is LATER.
    auto* focus = canvas->AddComponent<Ordvane::MenuFocus>();
    focus->SetModal(true);
    focus->AddBackButton(later);
    popup->SetActive(false);
    ratePopUp = popup;
    PanelKit::KeepAcrossScenes(canvas);
    // Lights the stars for the starting rating, so it has to come after the loop that fills the
    // list.
    RateGame(rating);
}

bool RateScript::shown() const
{
    GameObject* p = ratePopUp.get();
    return p && p->activeSelf();
}

void RateScript::CheckRateToShow()
{
    if (SettingsStore::GetString("RateSubmitted", "") == "true")
        return;
    // The old count is tested, so the first call sees 0 and shows the panel, the second sees 1 and
    // does not. From the tenth call on nothing matches. Calls made after a submitted rating return
    // above and are not counted.
    const int taken = rateCount++;
    if (taken == 0 || taken == 2 || taken == 4 || taken == 6 || taken == 8)
        ShowRate();
}

void RateScript::ShowRate()
{
    GameObject* popup = ratePopUp.get();
    if (!popup)
        return;
    popup->SetActive(true);
    ++promptsShown;
    // Slides in from 1500 units below its place; real time, as the game is over and paused.
    Transform* t = popup->transform();
    // The panel's place is local zero, whatever position a slide cut short has left it in.
    const Vector3 home{0.f, 0.f, 0.f};
    t->setLocalPosition({home.x, home.y - 1500.f, home.z});
    Tween::MoveLocal(t, home, 0.5f).setEase(Ease::OutExpo).setIgnoreTimeScale().setLoopOnce();
}

void RateScript::CloseRate()
{
    if (GameObject* p = ratePopUp.get())
        p->SetActive(false);
}

void RateScript::RateGame(int n)
{
    // Index i is lit when i < n: a rating of 3 lights stars 0, 1 and 2, and 0 lights none.
    for (size_t i = 0; i < stars.size(); ++i)
        if (GameObject* s = stars[i].get())
            s->SetActive(static_cast<int>(i) < n);
    rating = n;
}

void RateScript::OnSubmitRating()
{
    // Ratings 4 and 5 open the store page when an address is set. Every rating closes the panel
    // and is recorded as submitted. The starting rating is 5, so SUBMIT without touching a star
    // counts as 5.
    if (rating > 3 && !urlToOpen.empty())
        UrlOpener::OpenUrl(urlToOpen);
    CloseRate();
    SettingsStore::SetString("RateSubmitted", "true");
}

} // namespace Shell
