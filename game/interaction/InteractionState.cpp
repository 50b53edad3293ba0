/*
 * Gives the interaction scripts one route to the game flow and the interface, with the null checks
 * kept here. The prompt calls pass through Interface, which picks the object to write to, and the
 * flow's remembered state is cleared separately, so either half still works when the other is
 * absent.
 */
#include "game/interaction/InteractionState.h"

#include "framework/flow/GameManager.h"
#include "framework/ui/core/UIManager.h"
#include "platform/core/Log.h"

namespace HollowHouse {

using Ordvane::GameManager;
using Ordvane::UIManager;

GameManager* InteractionState::Flow() { return GameManager::Instance(); }

UIManager* InteractionState::Interface(UIManager* preferred)
{
    if (preferred)
        return preferred;
    // The flow's own interface is tried before the global one, so a scene-assigned reference wins.
    if (GameManager* gm = Flow(); gm && gm->uiManager)
        return gm->uiManager.get();
    return UIManager::instance();
}

void InteractionState::SetPrompt(const std::string& text, UIManager* preferred)
{
    if (UIManager* ui = Interface(preferred))
        ui->SetInteractionText(text);
}

void InteractionState::ClearName(UIManager* preferred)
{
    if (GameManager* gm = Flow())
        gm->interactionItemName.clear();
    SetPrompt({}, preferred);
}

void InteractionState::Forget(UIManager* preferred)
{
    // Unlike ClearName, this also drops `currentItem`, for an object that is no longer there to
    // interact with.
    if (GameManager* gm = Flow()) {
        gm->interactionItemName.clear();
        gm->currentItem = nullptr;
    }
    SetPrompt({}, preferred);
}

void InteractionState::HideKeyIcon(int index)
{
    UIManager* ui = Interface();
    if (!ui)
        return;
    // ChestBox passes its key count minus one, so holding more keys than there are icons ends
    // here: with three icons, a fourth key gives index 3.
    if (index < 0 || index >= static_cast<int>(ui->keys.size()) || !ui->keys[static_cast<size_t>(index)]) {
        Platform::Log::Warningf("InteractionState: no special-key icon {} to hide (have {})", index, ui->keys.size());
        return;
    }
    ui->keys[static_cast<size_t>(index)]->SetActive(false);
}

} // namespace HollowHouse
