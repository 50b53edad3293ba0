#pragma once
// A light source. Directional lights shine along the object's +z everywhere; point lights
// from the object's position out to m_Range metres; spot lights in a cone of m_SpotAngle
// degrees (full angle) along +z, out to m_Range. Attenuation falls smoothly to exactly 0 at the
// range. A light shines while enabled and its object active in the hierarchy; each renderer is
// lit by the 8 lights that reach it most strongly. A flashlight is a spot light parented to the
// camera.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

enum class LightType { Spot, Directional, Point };

class Light : public Behaviour {
    HH_COMPONENT(Light)
public:
    ~Light() override;

    LightType type() const { return m_Type; }
    void setType(LightType t) { m_Type = t; }
    Color color() const { return m_Color; }
    void setColor(Color c) { m_Color = c; }
    // Multiplies the colour; 0 is dark; >= 0.
    float intensity() const { return m_Intensity; }
    void setIntensity(float v) { m_Intensity = v > 0.f ? v : 0.f; }
    // Metres; >= 0 (point and spot).
    float range() const { return m_Range; }
    void setRange(float v) { m_Range = v > 0.f ? v : 0.f; }
    // Full cone angle in degrees, 1..179 (spot).
    float spotAngle() const { return m_SpotAngle; }
    void setSpotAngle(float degrees);
    // Soft edge of a spot light: the outer fraction of the cone's half-angle over which the
    // light fades to 0 (0.01 a hard rim, 1 a fade from the axis). 0.01..1.
    float spotBlend() const { return m_SpotBlend; }
    void setSpotBlend(float fraction);
    // Casts shadows while the player's shadow setting is on: the first shining spot light with
    // this set (the flashlight) gets a shadow map of its own each frame, and so do the nearest
    // marked point lights (lamps) around the eye, each as a downward cone, as many as the
    // frame's maps allow (Render::ShadowMaps). Content marks a lamp or two per room.
    bool shadows() const { return m_Shadows; }
    void setShadows(bool on) { m_Shadows = on; }
    // The lamp's room: a box of m_ShadowRoomSize (metres, world axes) whose centre lies
    // m_ShadowRoomCenter (metres, world axes) from the light, between the room's wall lines. A
    // point or spot light with a room lights only what lies in that box: its light fades out over
    // the last kRoomSlack inside the box's faces, so the room's own wall faces (half a wall
    // inside) are lit in full and nothing beyond the wall lines at all (a door jamb darkens
    // towards the middle of the wall). A
    // marked lamp casts only while the eye is in that box (or within 0.5 m of it: a doorway sees
    // both rooms). A zero size: no room, it lights all its range and casts while the eye is
    // within its range plus 2 m.
    Vector3 shadowRoomCenter() const { return m_ShadowRoomCenter; }
    Vector3 shadowRoomSize() const { return m_ShadowRoomSize; }
    void setShadowRoom(const Vector3& center, const Vector3& size);
    // Whether the eye at `eye` is in this light's room (false when it has none).
    bool InShadowRoom(const Vector3& eye) const;
    // The room's box in world metres; false (the box untouched) for a light without a room or a
    // directional light, which lights everywhere.
    bool RoomBox(Vector3& min, Vector3& max) const;
    // The width of the fade inside a room's faces, metres: half the house's walls.
    static constexpr float kRoomSlack = 0.1f;

    // Whether this light can reach a box (world centre and half size, metres): within its range
    // and overlapping the inside of its room (what only touches its faces from outside gets
    // nothing), switched on or not (a flickering bulb keeps what it lights).
    bool Reaches(const Vector3& centre, const Vector3& extents) const;
    // How strongly this light reaches a box (as Reaches), for choosing the 8 lights of a
    // renderer: 0 when out of range or its room, or switched off.
    float Influence(const Vector3& centre, const Vector3& extents) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType m_Type = LightType::Point;
    Color m_Color = Color::White();
    float m_Intensity = 1.f;
    float m_Range = 10.f;
    float m_SpotAngle = 30.f;
    float m_SpotBlend = 0.2f;
    bool m_Shadows = false;
    Vector3 m_ShadowRoomCenter{0.f};
    Vector3 m_ShadowRoomSize{0.f};
};

HH_ENUM_NAMES(LightType, "Spot", "Directional", "Point");

} // namespace Platform
