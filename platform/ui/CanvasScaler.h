#pragma once
// How canvas units map to screen pixels on the canvas it sits on. With ScaleWithScreenSize the
// canvas keeps the reference resolution's layout: the scale factor is the screen-to-reference
// ratio of width and of height blended in log space by m_MatchWidthOrHeight (0 = width,
// 1 = height), or the smaller (Expand) or larger (Shrink) of the two.
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace Platform {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

} // namespace Platform
namespace Platform {
HH_ENUM_NAMES(Platform::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
}
namespace Platform {
HH_ENUM_NAMES(Platform::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");
}
namespace Platform {

class CanvasScaler final : public Behaviour {
    HH_COMPONENT(CanvasScaler)
public:
    // Screen pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactorFor(const Vector2& screen) const;

    ScaleMode uiScaleMode() const { return m_UiScaleMode; }
    void setUiScaleMode(ScaleMode m) { m_UiScaleMode = m; }
    Vector2 referenceResolution() const { return m_ReferenceResolution; }
    void setReferenceResolution(const Vector2& r) { m_ReferenceResolution = r; }
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void setMatchWidthOrHeight(float m) { m_MatchWidthOrHeight = Math::Clamp01(m); }
    void setScreenMatchMode(ScreenMatchMode m) { m_ScreenMatchMode = m; }
    void setScaleFactor(float f) { m_ScaleFactor = f; }

private:
    ScaleMode m_UiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_ReferenceResolution{1920.f, 1080.f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0.f;
    float m_ScaleFactor = 1.f; // ConstantPixelSize
};

} // namespace Platform
