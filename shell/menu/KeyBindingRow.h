#pragma once
// One "press a key" row of the key-binding list: shows an action and its keyboard/mouse keys;
// pressed, it waits for the next key or mouse button and binds the action's input button to it
// (the player's own input map, stored at once). Escape cancels. One row listens at a time.
#include "platform/scene/GameObject.h"

#include <string>

namespace Platform {
class Text;
}

namespace HollowHouse {

class KeyBindingRow : public Platform::Behaviour {
    HH_COMPONENT(KeyBindingRow)
public:
    static constexpr const char* kWaitingText = "PRESS A KEY";

    // Starts listening for a key (the row's button).
    void StartRebind();
    void CancelRebind();
    bool listening() const { return m_Listening; }
    // A row is listening, or took a key this frame (its new key or Escape): that press is the
    // row's, not a page's BACK.
    static bool TakesKeysThisFrame();
    // Shows the current binding.
    void Refresh();
    // The keyboard and mouse keys bound to `button`, as "E / MOUSE1"; "NONE" when there are none.
    static std::string KeysText(const std::string& button);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetText(const std::string& keys);

    std::string m_Button;  // input button name of content/input.json ("Jump")
    std::string m_Label;   // shown before the keys ("JUMP")
    Platform::Ref<Platform::Text> m_Text;
    bool m_Listening = false;
    int64_t m_ListenFrame = -1;
    static inline Platform::Ref<KeyBindingRow> s_Listening;
    static inline int64_t s_TookKeyFrame = -1;
};

} // namespace HollowHouse
