/*
 * Turns the current input bindings into one block of help text with keyboard, gamepad and touch
 * paragraphs. ControlsText walks a fixed list of actions, looks up the first binding of each for
 * either side and has KeyWords turn the code's name into words. Refresh rebuilds the text on
 * enable and on every update, and touches the text component only when the result differs from
 * what it last set.
 */
#include "shell/menu/ControlsHelp.h"

#include "platform/input/Input.h"
#include "platform/ui/Text.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace HollowHouse {

using namespace Platform;

namespace {

constexpr const char* kHeading = "<color=#C8A070>";
constexpr const char* kEnd = "</color>";

// The actions the help lists, in the order a player learns them, with their words.
struct HelpAction {
    // Looked up in the input map's buttons. A name the map lacks drops out of the keyboard and
    // gamepad lines without an error, but its words still appear in the touch line.
    const char* button;
    const char* words;
};
constexpr HelpAction kActions[] = {
    {"Run", "run"},       {"Crouch", "crouch"},          {"Jump", "jump"},         {"Interact", "use"},
    {"UseEquipment", "fire"}, {"Aim", "aim"},            {"ReloadEquipment", "reload"}, {"Heal", "heal"},
    {"Drop", "drop"},     {"ChangeFireMode", "fire mode"}, {"ChangeArms", "arms"}, {"ItemWheel", "items"},
    {"Map", "map"},       {"Help", "help"},              {"Pause", "pause"},
};

std::string Upper(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char matters: toupper is undefined for negative char values other than
    // EOF.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "LeftShift" -> "LEFT SHIFT", "DpadUp" -> "D-PAD UP": a space before each inner capital.
std::string Spaced(std::string_view name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A space goes in only where a capital follows something that is not a capital, so a run
        // of capitals stays together. In "DpadUp" the U follows a d, which gives "Dpad Up", then
        // "DPAD UP", and the prefix step below makes it "D-PAD UP".
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += c;
    }
    std::string upper = Upper(out);
    if (upper.rfind("DPAD", 0) == 0)
        upper = "D-PAD" + upper.substr(4);
    return upper;
}

// Relies on the order of KeyCode: the gamepad codes must start at GamepadA, with no keyboard or
// mouse code after them.
bool IsPad(KeyCode k) { return k >= KeyCode::GamepadA; }

} // namespace

std::string ControlsHelp::KeyWords(KeyCode k)
{
    const std::string_view name = KeyCodeName(k);
    // Names count mouse buttons from 0, while the words for the extra ones count from 1, so Mouse3
    // reads "MOUSE 4".
    if (name == "Mouse0") return "LEFT MOUSE";
    if (name == "Mouse1") return "RIGHT MOUSE";
    if (name == "Mouse2") return "MIDDLE MOUSE";
    if (name == "Mouse3") return "MOUSE 4";
    if (name == "Mouse4") return "MOUSE 5";
    if (name.rfind("Alpha", 0) == 0) return std::string(name.substr(5)); // the digit row: "Alpha1" -> "1"
    if (IsPad(k)) {
        std::string_view rest = name.substr(std::string_view("Gamepad").size());
        std::string words = Spaced(rest);
        // As a button the stick is pushed in, so "PRESS" sets it apart from the stick movement the
        // gamepad line also mentions.
        if (words == "LEFT STICK" || words == "RIGHT STICK")
            words += " PRESS";
        return words;
    }
    return Spaced(name);
}

namespace {

// The first binding of `button` on one side (keyboard and mouse, or the pad), or "".
std::string FirstBinding(const InputMap& map, const char* button, bool pad)
{
    auto it = map.buttons.find(button);
    if (it == map.buttons.end())
        return {};
    // Keys of both sides share one list, so empty slots and keys of the other side are passed over
    // until the first match.
    for (KeyCode k : it->second.keys)
        if (k != KeyCode::None && IsPad(k) == pad)
            return ControlsHelp::KeyWords(k);
    // Axes are tried only for the pad and only when no pad button matched; the loop returns on its
    // first entry.
    if (pad)
        for (GamepadAxis a : it->second.axes)
            return Spaced(GamepadAxisName(a));
    return {};
}

// "W A S D" from the movement axes' first keys (forward, left, back, right).
std::string MoveKeys(const InputMap& map)
{
    // Gives an empty string for a missing axis or one without keys in that direction, and the
    // joining loop below leaves that part out, so no double space appears.
    auto first = [&](const char* axis, bool positive) -> std::string {
        auto it = map.axes.find(axis);
        if (it == map.axes.end())
            return {};
        const auto& keys = positive ? it->second.positive : it->second.negative;
        return keys.empty() ? std::string() : ControlsHelp::KeyWords(keys.front());
    };
    const std::string parts[] = {first("Vertical", true), first("Horizontal", false), first("Vertical", false),
                                 first("Horizontal", true)};
    std::string out;
    for (const std::string& p : parts)
        if (!p.empty())
            out += (out.empty() ? "" : " ") + p;
    return out;
}

// An action with no binding on this side adds nothing, which keeps words without a key out of the
// line.
void Add(std::string& line, const std::string& keys, const char* words)
{
    if (!keys.empty())
        line += "   " + keys + " " + words;
}

} // namespace

HH_REGISTER_COMPONENT(ControlsHelp, Platform::Behaviour)
void ControlsHelp::RegisterType(Platform::TypeBuilder<ControlsHelp>& t)
{
    t.Field("m_Text", &ControlsHelp::m_Text);
    t.Field("m_Footer", &ControlsHelp::m_Footer);
}

std::string ControlsHelp::ControlsText()
{
    const InputMap& map = Input::Map();
    std::string keyboard = std::string(kHeading) + "KEYBOARD" + kEnd;
    Add(keyboard, MoveKeys(map), "move");
    keyboard += "   MOUSE look   WHEEL or 1-9 weapon";
    std::string pad = std::string(kHeading) + "GAMEPAD" + kEnd + "   LEFT STICK move   RIGHT STICK look   SHOULDERS weapon";
    std::string touch = std::string(kHeading) + "TOUCH" + kEnd +
                        "   the left stick walks, a finger dragged on the right turns your head; the buttons";
    std::string touchButtons;
    for (const HelpAction& a : kActions) {
        Add(keyboard, FirstBinding(map, a.button, false), a.words);
        Add(pad, FirstBinding(map, a.button, true), a.words);
        // Pause is left out because the closing sentence already explains the pause button. The
        // first word follows a space and the later ones a comma, giving "the buttons run, crouch,
        // jump".
        if (std::string_view(a.button) != "Pause")
            touchButtons += (touchButtons.empty() ? " " : ", ") + std::string(a.words);
    }
    touch += touchButtons + ", weapons; the pause button pauses and opens the settings.";
    return keyboard + "\n\n" + pad + "\n\n" + touch;
}

void ControlsHelp::OnEnable() { Refresh(); }

// Cheap: a few map look-ups; the text is set only when it changed (a key was rebound).
void ControlsHelp::Update() { Refresh(); }

void ControlsHelp::Refresh()
{
    std::string text = ControlsText();
    if (!m_Footer.empty())
        text += "\n\n" + m_Footer;
    // Without a text component m_Shown stays as it was, so the text is still set on the first
    // refresh that finds one.
    if (text == m_Shown || !m_Text)
        return;
    m_Shown = text;
    m_Text->setText(text);
}

} // namespace HollowHouse
