#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Light, Platform::Behaviour)
void Light::RegisterType(TypeBuilder<Light>& t)
{
    t.Field("m_Type", &Light::m_Type)
        .Field("m_Color", &Light::m_Color).Range(0, 1)
        .Field("m_Intensity", &Light::m_Intensity).Range(0, 100)
        .Field("m_Range", &Light::m_Range).Range(0, 1000).Unit("m")
        .Field("m_SpotAngle", &Light::m_SpotAngle).Range(1, 179).Unit("degrees")
        .Field("m_SpotBlend", &Light::m_SpotBlend).Range(0, 1).Unit("fraction")
        .Field("m_Shadows", &Light::m_Shadows)
        .Field("m_ShadowRoomCenter", &Light::m_ShadowRoomCenter).Range(-1000, 1000).Unit("m")
        .Field("m_ShadowRoomSize", &Light::m_ShadowRoomSize).Range(0, 1000).Unit("m");
}

Light::~Light() { RenderRegistry::Remove(RenderRegistry::Lights(), this); }
void Light::OnEnable() { RenderRegistry::Add(RenderRegistry::Lights(), this); }
void Light::OnDisable() { RenderRegistry::Remove(RenderRegistry::Lights(), this); }

void Light::setSpotAngle(float d) { m_SpotAngle = std::clamp(d, 1.f, 179.f); }
void Light::setSpotBlend(float f) { m_SpotBlend = std::clamp(f, 0.01f, 1.f); }
void Light::setShadowRoom(const Vector3& center, const Vector3& size)
{
    m_ShadowRoomCenter = center;
    m_ShadowRoomSize = glm::max(size, Vector3(0.f));
}

bool Light::InShadowRoom(const Vector3& eye) const
{
    // A size read from data is not clamped on the way in: a negative extent counts as none.
    const Vector3 half = glm::max(m_ShadowRoomSize, Vector3(0.f)) * 0.5f;
    if (half.x <= 0.f || half.y <= 0.f || half.z <= 0.f)
        return false;
    const Vector3 d = glm::abs(eye - (transform()->position() + m_ShadowRoomCenter));
    constexpr float kDoorway = 0.5f; // metres
    return d.x <= half.x + kDoorway && d.y <= half.y + kDoorway && d.z <= half.z + kDoorway;
}

bool Light::RoomBox(Vector3& min, Vector3& max) const
{
    // A size read from data is not clamped on the way in: a negative extent counts as none.
    const Vector3 half = m_ShadowRoomSize * 0.5f;
    if (m_Type == LightType::Directional || !(half.x > 0.f && half.y > 0.f && half.z > 0.f))
        return false;
    const Vector3 c = transform()->position() + m_ShadowRoomCenter;
    min = c - half;
    max = c + half;
    return true;
}

bool Light::Reaches(const Vector3& centre, const Vector3& extents) const
{
    if (m_Type == LightType::Directional)
        return true;
    // Range against the box's sphere, as the strength below measures it.
    if (Math::Magnitude(centre - transform()->position()) - glm::length(extents) >= m_Range)
        return false;
    Vector3 lo, hi;
    if (!RoomBox(lo, hi))
        return true;
    // The light is 0 on the box's faces (the wall lines): what only touches them from outside
    // (the next room's floor) gets none.
    return glm::all(glm::lessThan(centre - extents, hi)) && glm::all(glm::greaterThan(centre + extents, lo));
}

float Light::Influence(const Vector3& centre, const Vector3& extents) const
{
    const float brightness = m_Intensity * std::max({m_Color.r, m_Color.g, m_Color.b});
    if (brightness <= 0.f)
        return 0.f;
    if (m_Type == LightType::Directional)
        return 1e6f * brightness; // reaches everything: always chosen first
    if (!Reaches(centre, extents))
        return 0.f;
    const float d = std::max(0.f, Math::Magnitude(centre - transform()->position()) - glm::length(extents));
    const float k = d / std::max(m_Range, 1e-4f);
    return brightness * (1.f - k * k);
}

} // namespace Platform
