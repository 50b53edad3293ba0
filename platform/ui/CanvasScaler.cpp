/*
 * Works out the scale factor from the screen size and the chosen mode, falling back to 1 where the
 * sizes or the fixed factor are not positive.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::CanvasScaler, Platform::Behaviour)
void CanvasScaler::RegisterType(TypeBuilder<CanvasScaler>& t)
{
    t.Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode);
    t.Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution).Range(1, 16384).Unit("px");
    t.Field("m_ScreenMatchMode", &CanvasScaler::m_ScreenMatchMode);
    t.Field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight).Range(0, 1).Unit("fraction");
    t.Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor).Range(0.01, 100).Unit("factor");
}

float CanvasScaler::ScaleFactorFor(const Vector2& screen) const
{
    if (m_UiScaleMode == ScaleMode::ConstantPixelSize)
        return m_ScaleFactor > 0.f ? m_ScaleFactor : 1.f;
    // Guards the divisions and logarithms below against zero and negative sizes.
    if (m_ReferenceResolution.x <= 0.f || m_ReferenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    const float sx = screen.x / m_ReferenceResolution.x;
    const float sy = screen.y / m_ReferenceResolution.y;
    switch (m_ScreenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = Math::Clamp01(m_MatchWidthOrHeight);
    // Blending logarithms lets opposite ratios cancel: 3840x540 against 1920x1080 gives 2 and 0.5,
    // and at m = 0.5 the result is 1, where a plain average would give 1.25.
    return std::exp2(std::log2(sx) * (1.f - m) + std::log2(sy) * m);
}

} // namespace Platform
