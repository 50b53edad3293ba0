#pragma once
// A view into the world. Cameras draw in ascending m_Depth (ties: creation order), each
// clearing as its flags say first, so a first-person camera with DepthOnly and a higher depth
// draws the held item over the world camera with its own field of view. m_CullingMask selects
// the layers drawn (bit 1 << layer). The camera looks along its object's +z, y up.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace Platform {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

struct Ray {
    Vector3 origin{0.f};
    Vector3 direction{0.f, 0.f, 1.f}; // unit length
};

class Camera : public Behaviour {
    HH_COMPONENT(Camera)
public:
    ~Camera() override;

    float fieldOfView() const { return m_FieldOfView; } // vertical, degrees, 1..179
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return m_NearClipPlane; } // metres, > 0
    void setNearClipPlane(float v);
    float farClipPlane() const { return m_FarClipPlane; } // metres, > near
    void setFarClipPlane(float v);
    CameraClearFlags clearFlags() const { return m_ClearFlags; }
    void setClearFlags(CameraClearFlags f) { m_ClearFlags = f; }
    Color backgroundColor() const { return m_BackgroundColor; }
    void setBackgroundColor(Color c) { m_BackgroundColor = c; }
    float depth() const { return m_Depth; }
    void setDepth(float d) { m_Depth = d; }
    int cullingMask() const { return m_CullingMask; }
    void setCullingMask(int mask) { m_CullingMask = mask; }
    // Normalised viewport (x, y, width, height), (0, 0) bottom-left.
    Vector4 rect() const { return m_Rect; }
    void setRect(const Vector4& r) { m_Rect = r; }

    // Size of the viewport in pixels (window size x rect; 1280 x 720 without a window).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // GL matrices: world -> eye (the left-handed world's z turned to GL's -z) and eye -> clip.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    // Pixels from the viewport's bottom-left; z is the distance in front of the camera (metres,
    // negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Ray from the camera through a pixel position (x right, y up from the bottom-left).
    Ray ScreenPointToRay(const Vector2& pixel) const;

    // Whether this camera may show a sphere (world centre, radius in metres), from its pose and
    // lens alone, with no renderer or window, so a headless run and a replay of it agree: inside
    // a cone round the view axis wide enough for the widest screen we run on, within the far
    // plane, or within AlwaysSeenWithin of the eye (a figure that close may touch the viewer).
    // Walls are not considered.
    bool MaySee(const Vector3& centre, float radius) const;
    static constexpr float AlwaysSeenWithin = 3.f; // metres from the eye

    // The enabled camera tagged "MainCamera" (first created), else the first enabled camera;
    // null when none is enabled.
    static Camera* main();
    // Enabled cameras in draw order.
    static std::vector<Camera*> allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_FieldOfView = 60.f;
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.f;
    CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
    Color m_BackgroundColor = {0.f, 0.f, 0.f, 1.f};
    float m_Depth = 0.f;
    int m_CullingMask = -1; // every layer
    Vector4 m_Rect{0.f, 0.f, 1.f, 1.f};
};

HH_ENUM_NAMES(CameraClearFlags, "Skybox", "SolidColor", "DepthOnly", "Nothing");

} // namespace Platform
