/*
 * Turns touches, held overrides or keyboard axes into a pair of movement axes that callers ask for
 * by stick name. Enabled sticks sit in a per-world list that OnEnable and OnDisable maintain;
 * UpdateAll walks it and lets each stick capture, track or release a finger. The lookups then read
 * the value stored by that walk, so they depend on it having run for the current frame.
 */
#include "platform/input/VirtualJoystick.h"

#include "platform/core/RunState.h"
#include "platform/core/SnapshotBuffers.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Platform {

namespace {
// One world's sticks (in creation order) and the values a replay holds them at.
struct SticksState {
    static constexpr RunArea kArea = RunArea::Joysticks;
    std::vector<VirtualJoystick*> sticks;
    // The transparent comparator lets GetAxes search with a string_view without building a string.
    std::map<std::string, Vector2, std::less<>> overrides;
    SnapshotBuffers<VirtualJoystick*> snapshots; // UpdateAll's copy, kept between frames
};
SticksState& S() { return RunState::Of<SticksState>(); }
std::vector<VirtualJoystick*>& Sticks() { return S().sticks; }
std::map<std::string, Vector2, std::less<>>& Overrides() { return S().overrides; }
Vector2 KeyboardAxes(std::string_view h, std::string_view v)
{
    // Two full axes at once would give (1, 1), of length 1.41; the clamp makes that about (0.71,
    // 0.71), so diagonals are no faster.
    return Math::ClampMagnitude(Vector2(Input::GetAxis(h), Input::GetAxis(v)), 1.f);
}
} // namespace

HH_REGISTER_COMPONENT(VirtualJoystick, Platform::Behaviour)
void VirtualJoystick::RegisterType(TypeBuilder<VirtualJoystick>& t)
{
    t.Field("m_Name", &VirtualJoystick::m_Name);
    t.Field("m_Centre", &VirtualJoystick::m_Centre).Range(0, 1).Unit("fraction");
    t.Field("m_Radius", &VirtualJoystick::m_Radius).Range(0, 1).Unit("fraction");
    t.Field("m_CaptureScale", &VirtualJoystick::m_CaptureScale).Range(0, 10).Unit("factor");
    t.Field("m_DeadZone", &VirtualJoystick::m_DeadZone).Range(0, 0.99).Unit("fraction");
    t.Field("m_HorizontalAxis", &VirtualJoystick::m_HorizontalAxis);
    t.Field("m_VerticalAxis", &VirtualJoystick::m_VerticalAxis);
}

Vector2 VirtualJoystick::GetAxes(std::string_view name)
{
    if (auto it = Overrides().find(name); it != Overrides().end())
        return it->second;
    // With duplicate names, the stick enabled first answers.
    for (VirtualJoystick* j : Sticks())
        if (j->m_Name == name)
            return j->value();
    return KeyboardAxes("Horizontal", "Vertical");
}

float VirtualJoystick::GetAxis(std::string_view name, std::string_view axis)
{
    const Vector2 v = GetAxes(name);
    if (axis == "Horizontal")
        return v.x;
    if (axis == "Vertical")
        return v.y;
    return 0.f;
}

void VirtualJoystick::SetOverride(std::string_view name, Vector2 value)
{
    // Each component is clamped on its own, so (1, 1) is kept as it is, longer than a finger could
    // produce.
    value = Vector2(Math::Clamp(value.x, -1.f, 1.f), Math::Clamp(value.y, -1.f, 1.f));
    if (value == Vector2(0.f))
        Overrides().erase(std::string(name));
    else
        Overrides()[std::string(name)] = value;
}

bool VirtualJoystick::Exists(std::string_view name)
{
    if (std::any_of(Sticks().begin(), Sticks().end(), [&](const VirtualJoystick* j) { return j->m_Name == name; }))
        return true;
    // A hidden one (its panel switched off for a moment) counts too.
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* go : scene->AllObjects())
            for (VirtualJoystick* j : go->GetComponents<VirtualJoystick>())
                if (j->m_Name == name)
                    return true;
    return false;
}

void VirtualJoystick::ClearOverrides() { Overrides().clear(); }

void VirtualJoystick::UpdateAll()
{
    // A follow may switch sticks on or off: walk a copy, kept between frames.
    SnapshotBuffers<VirtualJoystick*>::Lease sticks(S().snapshots);
    sticks.items().assign(Sticks().begin(), Sticks().end());
    for (size_t i = 0; i < sticks.size(); ++i)
        sticks[i]->Follow();
}

Vector2 VirtualJoystick::value() const
{
    // A finger resting in the dead zone still counts as holding, so the result is zero and not the
    // keyboard's axes.
    return heldByFinger() ? m_FingerValue : KeyboardAxes(m_HorizontalAxis, m_VerticalAxis);
}

Vector2 VirtualJoystick::centre() const
{
    return {m_Centre.x * static_cast<float>(Input::screenWidth()), m_Centre.y * static_cast<float>(Input::screenHeight())};
}

// Based on height alone so the area stays a circle at any aspect ratio. The one-pixel minimum
// keeps Follow from dividing by zero.
float VirtualJoystick::radius() const { return std::max(1.f, m_Radius * static_cast<float>(Input::screenHeight())); }

void VirtualJoystick::OnEnable()
{
    Input::Install();
    if (std::find(Sticks().begin(), Sticks().end(), this) == Sticks().end())
        Sticks().push_back(this);
}

void VirtualJoystick::OnDisable()
{
    std::erase(Sticks(), this);
    // Forgetting the finger means a stick enabled again waits for a new touch to begin.
    m_Finger = -1;
    m_FingerValue = Vector2(0.f);
}

void VirtualJoystick::Follow()
{
    const Vector2 c = centre();
    const float r = radius();
    const Touch* held = nullptr;
    for (const Touch& t : Input::Touches()) {
        // Only a free stick captures, so a second finger can't steal it. The id is set before the
        // comparison below, so the capturing touch already counts this frame.
        if (m_Finger < 0 && t.phase == TouchPhase::Began && glm::length(t.position - c) <= r * m_CaptureScale)
            m_Finger = t.fingerId;
        if (t.fingerId == m_Finger)
            held = &t;
    }
    // A finger that is missing from the touch list releases the stick just as an ended one does.
    if (!held || held->phase == TouchPhase::Ended || held->phase == TouchPhase::Canceled) {
        m_Finger = -1;
        m_FingerValue = Vector2(0.f);
        return;
    }
    Vector2 v = Math::ClampMagnitude((held->position - c) / r, 1.f);
    const float len = glm::length(v);
    const float dz = Math::Clamp(m_DeadZone, 0.f, 0.95f);
    // Rescales what lies beyond the dead zone to 0..1, so output grows from zero without a jump:
    // with a zone of 0.1, a length of 0.55 becomes 0.45 / 0.9 = 0.5. The first test also keeps a
    // zero length out of the division.
    m_FingerValue = len <= dz ? Vector2(0.f) : v * ((len - dz) / (1.f - dz) / len);
}

} // namespace Platform
