/*
 * Registers the component and exposes ShowGameWin by name, so that a win ends up as one log
 * message.
 */
#include "framework/core/GameManager.h"

#include "platform/core/Log.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(GameManager, Platform::Behaviour)
void GameManager::RegisterType(Platform::TypeBuilder<GameManager>& t) { t.Method("ShowGameWin", &GameManager::ShowGameWin); }

void GameManager::ShowGameWin() { Platform::Log::Message("Game won"); }

} // namespace Ordvane
