#include "shell/ads/ConsentDialog.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Find.h"
#include "platform/scene/Lifecycle.h"
#include "framework/ui/inventory/ItemWheel.h"
#include "framework/ui/menu/MenuFocus.h"
#include "framework/ui/menu/PauseMenu.h"
#include "platform/ui/RectTransform.h"
#include "shell/services/PanelKit.h"

namespace Shell {

using namespace Platform;

HH_REGISTER_COMPONENT(ConsentDialog, Platform::Behaviour)
void ConsentDialog::RegisterType(Platform::TypeBuilder<ConsentDialog>& t)
{
    t.Method("Accept", &ConsentDialog::Accept);
    t.Method("Decline", &ConsentDialog::Decline);
}

ConsentDialog* ConsentDialog::Current()
{
    for (ConsentDialog* d : FindObjectsOfType<ConsentDialog>())
        if (!d->m_Done)
            return d;
    return nullptr;
}

ConsentDialog* ConsentDialog::Open(bool privacyOptions, std::function<void(bool accepted)> answered)
{
    if (ConsentDialog* open = Current()) {
        open->m_Answered.push_back(std::move(answered));
        return open;
    }
    // Above the game and its menus, below the full-screen advertisement stand-ins.
    GameObject* root = PanelKit::Canvas("ConsentDialog", 9000);
    // Over the menu the dim holds every touch meant for the controls behind it.
    GameObject* dim = PanelKit::Box("Dim", root->transform(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f, 0.f, 0.6f});
    GameObject* cardObject = PanelKit::Box("Card", root->transform(), {0.2f, 0.62f}, {0.8f, 0.97f}, {0.07f, 0.07f, 0.09f, 0.96f});
    Transform* card = cardObject->transform();
    PanelKit::Label("Title", card, {0.f, 0.72f}, {1.f, 0.95f}, privacyOptions ? "PRIVACY OPTIONS" : "YOUR PRIVACY", 48);
    PanelKit::Label("Body", card, {0.04f, 0.36f}, {0.96f, 0.72f},
        "May Hollow House use your data for personalised advertising and analytics?\n"
        "Declining still lets you play everything; advertisements are then not personalised.",
        26);
    auto* dialog = root->AddComponent<ConsentDialog>();
    dialog->m_Answered.push_back(std::move(answered));
    dialog->m_Card = cardObject;
    dialog->m_Dim = dim;
    // Over the menu the question takes the keys and the pad alone; in a game they stay with play.
    auto* focus = root->AddComponent<Ordvane::MenuFocus>();
    focus->SetModal(true);
    dialog->m_Focus = focus;
    dialog->Layout(s_OverMenu);
    Ref<ConsentDialog> self = dialog;
    PanelKit::Button("ConsentAcceptButton", card, {0.53f, 0.07f}, {0.93f, 0.3f}, "ACCEPT", [self] {
        if (self)
            self->Accept();
    });
    PanelKit::Button("ConsentDeclineButton", card, {0.07f, 0.07f}, {0.47f, 0.3f}, "DECLINE", [self] {
        if (self)
            self->Decline();
    });
    // Answered with the pointer on a desktop: gameplay's pointer lock waits for the answer.
    Input::SetPointerHeldFree(true);
    Log::Message("Consent form shown");
    PanelKit::KeepAcrossScenes(root);
    return dialog;
}

void ConsentDialog::OnDestroy()
{
    if (!m_Done)
        Input::SetPointerHeldFree(false);
}

void ConsentDialog::Update()
{
    if (s_OverMenu != m_LaidOutOverMenu)
        Layout(s_OverMenu);
    // A game is played where its pause menu is; looked up again at most twice a second while
    // none is found (the first screens, the menu).
    if (!m_PauseMenu && Time::frameCount() >= m_NextGameLookup) {
        m_PauseMenu = FindObjectOfType<Ordvane::PauseMenu>();
        m_Wheel = FindObjectOfType<Ordvane::ItemWheel>();
        m_NextGameLookup = Time::frameCount() + 30;
    }
    const bool inGame = !m_LaidOutOverMenu && m_PauseMenu;
    // Keys and a pad answer it wherever no game is being played; in a game they stay with play.
    if (Ordvane::MenuFocus* focus = m_Focus.get(); focus && focus->enabled() == inGame)
        focus->setEnabled(!inGame);
    // In a game the card gives way to what the player opened over the play: the pause menu and
    // its settings, the help page, or the item wheel. It comes back, unanswered, when they close.
    if (GameObject* card = m_Card.get()) {
        const bool giveWay = inGame && (Ordvane::MenuFocus::ModalOpen(m_Focus.get()) || (m_Wheel && m_Wheel->IsOpen()));
        if (card->activeSelf() == giveWay)
            card->SetActive(!giveWay);
    }
}

void ConsentDialog::Layout(bool overMenu)
{
    m_LaidOutOverMenu = overMenu;
    if (GameObject* dim = m_Dim.get())
        dim->SetActive(overMenu);
    if (GameObject* card = m_Card.get())
        if (auto* rect = card->GetComponent<RectTransform>())
            // In a game the card takes the centred band between the thumb clusters, below the top row of
            // controls and above the end screens' buttons: every control stays free to touch, and
            // it steps aside for the panels opened over the play (Update).
            rect->setAnchors(overMenu ? Vector2{0.2f, 0.32f} : Vector2{0.28f, 0.49f}, overMenu ? Vector2{0.8f, 0.68f} : Vector2{0.72f, 0.9f});
}

void ConsentDialog::Answer(bool accepted)
{
    if (m_Done)
        return;
    m_Done = true;
    Input::SetPointerHeldFree(false);
    Log::Messagef("Consent {}", accepted ? "accepted" : "declined");
    auto calls = std::move(m_Answered);
    Destroy(gameObject());
    for (auto& c : calls)
        if (c)
            c(accepted);
}

} // namespace Shell
