/*
 * Gives HUD components a route to the player and its inventory through their UIManager. Each step
 * passes null on, so callers have to expect null before a player is attached.
 */
#include "framework/ui/core/UserInterfaceBehaviour.h"

#include "framework/core/Player.h"
#include "framework/ui/core/UIManager.h"

namespace Ordvane {

HH_REGISTER_ABSTRACT(UserInterfaceBehaviour, Platform::Behaviour)
void UserInterfaceBehaviour::RegisterType(Platform::TypeBuilder<UserInterfaceBehaviour>&) {}

UIManager* UserInterfaceBehaviour::Manager()
{
    // The result is cached, and a failed search is repeated on the next call. Children are
    // searched before parents, inactive objects included.
    if (!m_Manager) {
        m_Manager = GetComponentInChildren<UIManager>(true);
        if (!m_Manager)
            m_Manager = GetComponentInParent<UIManager>(true);
    }
    return m_Manager.get();
}

Player* UserInterfaceBehaviour::Player()
{
    UIManager* manager = Manager();
    return manager ? manager->Player() : nullptr;
}

Inventory* UserInterfaceBehaviour::PlayerStorage()
{
    Ordvane::Player* player = Player();
    return player ? player->Inventory() : nullptr;
}

} // namespace Ordvane
