/*
 * Turns a camera's pose and lens settings into matrices, screen points, rays and a coarse
 * visibility test. Enabled cameras sit in RenderRegistry's list, from which main() and
 * allCameras() choose and sort. Projection and picking share the same viewport size and clamped
 * field of view, so they must change together to stay inverse to each other.
 */
#include "platform/render/Camera.h"

#include "platform/render/RenderRegistry.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Camera, Platform::Behaviour)
void Camera::RegisterType(TypeBuilder<Camera>& t)
{
    t.Field("m_FieldOfView", &Camera::m_FieldOfView).Range(1, 179).Unit("degrees")
        .Field("m_NearClipPlane", &Camera::m_NearClipPlane).Range(0.001, 1000).Unit("m")
        .Field("m_FarClipPlane", &Camera::m_FarClipPlane).Range(0.01, 100000).Unit("m")
        .Field("m_ClearFlags", &Camera::m_ClearFlags)
        .Field("m_BackgroundColor", &Camera::m_BackgroundColor).Range(0, 1)
        .Field("m_Depth", &Camera::m_Depth).Unbounded("a draw order: low to high, any value sorts")
        .Field("m_CullingMask", &Camera::m_CullingMask).Unbounded("a layer mask: any bits (-1: every layer)")
        .Field("m_Rect", &Camera::m_Rect).Range(0, 1).Unit("fraction of the screen");
}

namespace {
constexpr float WidestAspect = 2.4f; // width / height, wider than any phone in landscape
} // namespace

bool Camera::MaySee(const Vector3& centre, float radius) const
{
    const Transform* t = transform();
    const Vector3 d = centre - t->position();
    const float dist2 = glm::dot(d, d);
    const float near = radius + AlwaysSeenWithin;
    if (dist2 <= near * near)
        return true;
    const float dist = std::sqrt(dist2);
    // Tests the sphere's nearest point, so one straddling the far distance still counts as
    // visible.
    if (dist - radius > m_FarClipPlane)
        return false;
    // Half-angle to the corners of the widest view; its tangent grows past 1 for wide fields.
    const float tanHalf =
        std::tan(std::clamp(m_FieldOfView, 1.f, 179.f) * 0.5f * Math::Deg2Rad) * std::sqrt(1.f + WidestAspect * WidestAspect);
    // At 60 degrees the tangent is 0.577 × 2.6 ≈ 1.5, a half-angle of about 56 degrees.
    const float half = std::atan(tanHalf);
    // Splits the offset into parts along and across the view axis. A centre behind the camera has
    // a negative `along`, which raises the distance below: 10 m straight behind gives about 8.3 at
    // 60 degrees.
    const float along = glm::dot(d, t->forward());
    // Rounding can push the difference slightly below zero, which would make the root NaN.
    const float across = std::sqrt(std::max(0.f, dist2 - along * along));
    // Distance of the centre outside the cone's surface (negative inside).
    return across * std::cos(half) - along * std::sin(half) <= radius;
}

// The registry holds raw pointers, so a destroyed camera must leave it even if OnDisable already
// removed it.
Camera::~Camera() { RenderRegistry::Remove(RenderRegistry::Cameras(), this); }
void Camera::OnEnable() { RenderRegistry::Add(RenderRegistry::Cameras(), this); }
void Camera::OnDisable() { RenderRegistry::Remove(RenderRegistry::Cameras(), this); }

void Camera::setFieldOfView(float d) { m_FieldOfView = std::clamp(d, 1.f, 179.f); }
void Camera::setNearClipPlane(float v) { m_NearClipPlane = std::max(v, 1e-4f); }
// Stored as given. projectionMatrix() keeps it beyond the near plane, while MaySee() uses the raw
// value.
void Camera::setFarClipPlane(float v) { m_FarClipPlane = v; }

int Camera::pixelWidth() const
{
    int w = Window::Current() ? Window::Current()->width() : 1280;
    // Adding 0.5 rounds to the nearest pixel: half of 1281 becomes 641. The minimum of 1 keeps
    // aspect() and ScreenPointToRay() from dividing by zero.
    return std::max(1, static_cast<int>(static_cast<float>(w) * std::clamp(m_Rect.z, 0.f, 1.f) + 0.5f));
}
int Camera::pixelHeight() const
{
    int h = Window::Current() ? Window::Current()->height() : 720;
    return std::max(1, static_cast<int>(static_cast<float>(h) * std::clamp(m_Rect.w, 0.f, 1.f) + 0.5f));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::worldToCameraMatrix() const
{
    // Pose without scale: a scaled parent must not skew the view.
    Matrix4 pose = glm::translate(Matrix4(1.f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // The flip comes after the inverse pose, so a point 5 m ahead gets eye z −5.
    return glm::scale(Matrix4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const
{
    float n = std::max(m_NearClipPlane, 1e-4f);
    // Near 0.1 with far 0.05 yields 0.101, since equal planes would divide by zero in the
    // projection.
    float f = std::max(m_FarClipPlane, n + 1e-3f);
    return glm::perspective(std::clamp(m_FieldOfView, 1.f, 179.f) * Math::Deg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.f);
    Vector4 clip = projectionMatrix() * eye;
    float depth = -eye.z;
    // clip.w equals the depth here, so it vanishes for points level with the eye, which have no
    // screen position. Behind the camera the division mirrors x and y, so callers should check z
    // first.
    if (std::fabs(clip.w) < 1e-7f)
        return {0.f, 0.f, depth};
    Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()), (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), depth};
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const
{
    float x = pixel.x / static_cast<float>(pixelWidth()) * 2.f - 1.f;
    float y = pixel.y / static_cast<float>(pixelHeight()) * 2.f - 1.f;
    float t = std::tan(0.5f * std::clamp(m_FieldOfView, 1.f, 179.f) * Math::Deg2Rad);
    // At z = 1 the tangents are the offsets: the right edge, mid-height, of a 1280 x 720 view at
    // 60 degrees gives about (1.03, 0, 1).
    Vector3 local(x * t * aspect(), y * t, 1.f);
    Ray r;
    r.origin = transform()->position();
    r.direction = Math::Normalize(transform()->rotation() * local);
    return r;
}

std::vector<Camera*> Camera::allCameras()
{
    // Sorts a copy, leaving the registry's own order alone.
    std::vector<Camera*> cams = RenderRegistry::Cameras();
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        if (a->m_Depth != b->m_Depth)
            return a->m_Depth < b->m_Depth;
        return a->order() < b->order();
    });
    return cams;
}

Camera* Camera::main()
{
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : RenderRegistry::Cameras()) {
        if (!any || c->order() < any->order())
            any = c;
        if (c->CompareTag("MainCamera") && (!tagged || c->order() < tagged->order()))
            tagged = c;
    }
    // A tagged camera wins even over an untagged one created earlier.
    return tagged ? tagged : any;
}

} // namespace Platform
