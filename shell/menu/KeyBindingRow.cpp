/*
 * Rebinds one input button: StartRebind puts the row into a listening state, Update then polls the
 * keyboard and mouse codes each frame, and the first one pressed goes to the input map and is
 * stored. CancelRebind is the one way out of listening, after a taken key as well as after Escape,
 * and it gives the held keys back to the menu. The static s_Listening and s_TookKeyFrame are
 * shared by all rows, so a page can ask about them without knowing which row is active.
 */
#include "shell/menu/KeyBindingRow.h"

#include "shell/menu/ControlsHelp.h"

#include "framework/ui/menu/MenuFocus.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

#include <cctype>

namespace HollowHouse {

using namespace Platform;

namespace {
// Keyboard keys and mouse buttons: the part of a binding the player sets here.
bool IsKeyboardOrMouse(KeyCode k) { return k > KeyCode::None && k < KeyCode::GamepadA; }
} // namespace

HH_REGISTER_COMPONENT(KeyBindingRow, Platform::Behaviour)
void KeyBindingRow::RegisterType(Platform::TypeBuilder<KeyBindingRow>& t)
{
    t.Field("m_Button", &KeyBindingRow::m_Button);
    t.Field("m_Label", &KeyBindingRow::m_Label);
    t.Field("m_Text", &KeyBindingRow::m_Text);
    t.Method("StartRebind", &KeyBindingRow::StartRebind);
    t.Method("Refresh", &KeyBindingRow::Refresh);
}

// Keeps the map's order and leaves out codes from GamepadA up. A button with only gamepad keys
// therefore reads "NONE", as does a name the map does not have.
std::string KeyBindingRow::KeysText(const std::string& button)
{
    const auto& buttons = Input::Map().buttons;
    auto it = buttons.find(button);
    std::string out;
    if (it != buttons.end())
        for (KeyCode k : it->second.keys)
            if (IsKeyboardOrMouse(k))
                out += (out.empty() ? "" : " / ") + ControlsHelp::KeyWords(k);
    return out.empty() ? "NONE" : out;
}

// Shown again whenever the page opens: the bindings may have been reset meanwhile.
void KeyBindingRow::OnEnable() { Refresh(); }

// Ends listening together with the page, so the hold on the menu's keys does not outlast the row
// on screen.
void KeyBindingRow::OnDisable() { CancelRebind(); }

void KeyBindingRow::SetText(const std::string& keys)
{
    if (m_Text)
        m_Text->setText(m_Label + "  <color=#C8A070>" + keys + "</color>");
}

void KeyBindingRow::Refresh() { SetText(m_Listening ? kWaitingText : KeysText(m_Button)); }

// The frame stamp covers the rest of the frame in which Update has already cleared s_Listening, so
// the answer does not depend on whether the page asks before or after the row's Update.
bool KeyBindingRow::TakesKeysThisFrame() { return s_Listening || s_TookKeyFrame == Time::frameCount(); }

void KeyBindingRow::StartRebind()
{
    // The other row is cancelled while it is still s_Listening, so it releases the keys first and
    // the hold taken below is the one that stays.
    if (KeyBindingRow* other = s_Listening.get(); other && other != this)
        other->CancelRebind();
    s_Listening = this;
    m_Listening = true;
    Ordvane::MenuFocus::HoldKeys(true); // the next key is the row's, arrows and Return too
    m_ListenFrame = Time::frameCount();
    Refresh();
}

void KeyBindingRow::CancelRebind()
{
    if (!m_Listening)
        return;
    m_Listening = false;
    // Only the registered row releases the keys; a row whose place was taken must not end the hold
    // of the one now listening.
    if (s_Listening.get() == this) {
        s_Listening = nullptr;
        Ordvane::MenuFocus::HoldKeys(false);
    }
    Refresh();
}

void KeyBindingRow::Update()
{
    // The press that started listening is not taken as the new key.
    if (!m_Listening || Time::frameCount() == m_ListenFrame)
        return;
    // Tested before the scan, so Escape cancels and is not offered as a binding.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        s_TookKeyFrame = Time::frameCount();
        CancelRebind();
        return;
    }
    // The same range as IsKeyboardOrMouse. With two keys down in one frame the lower code wins,
    // since the loop returns at the first.
    for (int i = static_cast<int>(KeyCode::None) + 1; i < static_cast<int>(KeyCode::GamepadA); ++i) {
        const auto key = static_cast<KeyCode>(i);
        if (!Input::GetKeyDown(key))
            continue;
        if (!Input::SetBinding(m_Button, KeyCodeName(key)))
            Log::Warningf("Key bindings: cannot bind {} to '{}'", KeyCodeName(key), m_Button);
        else if (!Input::SaveUserBindings())
            Log::Warning("Key bindings: the new binding works now but could not be stored");
        // Reached whether the binding was accepted or refused: listening ends either way, and
        // CancelRebind's Refresh shows what the map now holds.
        s_TookKeyFrame = Time::frameCount();
        CancelRebind();
        return;
    }
}

} // namespace HollowHouse
