#pragma once
// One line of text low in the middle of the screen for what the player should read or would
// otherwise only hear: story lines, the sound cues that matter (a ghost breathing behind you, a
// door slamming) and notices such as how the last day ended. Cues and story lines follow the
// player's "captions" setting (on unless turned off); notices always show. A newer line replaces
// the one showing. Times run on the game clock, so a line waits out the pause menu.
#include "framework/core/Singleton.h"

#include <string>

namespace Platform {
class Text;
}

namespace Ordvane {

class Captions final : public Singleton<Captions> {
    HH_COMPONENT(Captions)
public:
    enum class Kind { Cue, Story, Notice };
    // Settings key (int 0/1) of the player's choice; missing means on.
    static constexpr const char* SettingKey = "captions";
    static bool Enabled();
    static void SetEnabled(bool on);

    // Shows `text` for `seconds` through the scene's captions; nothing without one, or for a cue
    // or story line while captions are off.
    static void Say(const std::string& text, float seconds, Kind kind = Kind::Cue);

    const std::string& Current() const { return m_Current; }
    void Show(const std::string& text, float seconds);

    void Awake() override;
    void Update() override;

private:
    Platform::Ref<Platform::Text> m_Text;        // the line; null: the first Text below
    Platform::Ref<Platform::GameObject> m_Panel; // shown while a line is up; null: the Text's object
    std::string m_Current;
    float m_HideAt = 0.f; // game-clock seconds
};

} // namespace Ordvane
