#pragma once
// Shared access of the door, chest and key scripts to the interaction state the game flow keeps
// (GameManager: counters, the remembered name and object) and to the prompt line of the
// interface. Every call does nothing when the game flow or the interface is missing.
#include "platform/core/Math.h"

#include <string>

namespace Platform {
class GameObject;
}

namespace Ordvane {
class GameManager;
class UIManager;
} // namespace Ordvane

namespace HollowHouse {

class InteractionState {
public:
    static Ordvane::GameManager* Flow();
    // `preferred` when set, else the interface of the game flow, else the live interface.
    static Ordvane::UIManager* Interface(Ordvane::UIManager* preferred = nullptr);
    static void SetPrompt(const std::string& text, Ordvane::UIManager* preferred = nullptr);
    // Forgets the remembered name and clears the prompt; the remembered object stays.
    static void ClearName(Ordvane::UIManager* preferred = nullptr);
    // Forgets the remembered name and object and clears the prompt.
    static void Forget(Ordvane::UIManager* preferred = nullptr);
    // Hides special-key icon `index` of the interface; an index outside its icon list (or an
    // empty slot) logs a warning and hides nothing.
    static void HideKeyIcon(int index);
};

} // namespace HollowHouse
