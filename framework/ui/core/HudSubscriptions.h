#pragma once
// The listeners one HUD component put on the player, removed together: on the next attachment
// (a new scene load attaches again) and when the component is destroyed. A player that is gone
// already took its listeners with it, so nothing is removed then.
#include "framework/core/Player.h"

#include <functional>
#include <vector>

namespace Ordvane {

class HudSubscriptions {
public:
    HudSubscriptions() = default;
    HudSubscriptions(const HudSubscriptions&) = delete;
    HudSubscriptions& operator=(const HudSubscriptions&) = delete;
    ~HudSubscriptions() { Clear(); }

    // Removes every listener added through Add, then forgets the player.
    void Clear()
    {
        if (Ordvane::Player* p = m_Player.get())
            for (auto& remove : m_Removers)
                remove(*p);
        m_Removers.clear();
        m_Player = nullptr;
    }
    // Starts a new set on `player` (clearing the old one).
    void Begin(Ordvane::Player* player)
    {
        Clear();
        m_Player = player;
    }
    // Records how to remove one listener: `remove` gets the player it was added to.
    void Add(std::function<void(Ordvane::Player&)> remove) { m_Removers.push_back(std::move(remove)); }
    Ordvane::Player* Player() const { return m_Player.get(); }

private:
    Platform::Ref<Ordvane::Player> m_Player;
    std::vector<std::function<void(Ordvane::Player&)>> m_Removers;
};

// Adds `fn` as a listener of `member` (an activity's start or stop, a value's change, an
// attempt's or message's success) and records its removal.
#define HH_HUD_LISTEN(subs, member, addFn, removeFn, fn)                                       \
    do {                                                                                       \
        const auto hhId = (subs).Player()->member.addFn(fn);                                   \
        (subs).Add([hhId](Ordvane::Player& hhP) { hhP.member.removeFn(hhId); });               \
    } while (0)

} // namespace Ordvane
