#pragma once
// The canvas image (scene type name "Image"; the C++ name keeps clear of the renderer's picture
// type): a rectangle filled with a texture (m_Sprite, a content path resolved by the renderer) or, with
// no sprite or no renderer, with its colour; optionally filled only part of the way.
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageGeometry.h"

#include <string>

namespace Platform {

} // namespace Platform
namespace Platform {
HH_ENUM_NAMES(Platform::ImageType, "Simple", "Filled");
}
namespace Platform {
HH_ENUM_NAMES(Platform::FillMethod, "Horizontal", "Vertical", "Radial360");
}
namespace Platform {

class UIImage final : public Graphic {
    HH_COMPONENT(UIImage)
public:
    const std::string& sprite() const { return m_Sprite; }
    void setSprite(std::string path) { m_Sprite = std::move(path); }
    ImageType type() const { return m_Type; }
    void setType(ImageType t) { m_Type = t; }
    FillMethod fillMethod() const { return m_FillMethod; }
    void setFillMethod(FillMethod m) { m_FillMethod = m; }
    FillOrigin fillOrigin() const { return m_FillOrigin; }
    void setFillOrigin(FillOrigin o) { m_FillOrigin = o; }
    // 0..1 (clamped on write).
    float fillAmount() const { return m_FillAmount; }
    void setFillAmount(float v) { m_FillAmount = Math::Clamp01(v); }
    bool fillClockwise() const { return m_FillClockwise; }
    void setFillClockwise(bool v) { m_FillClockwise = v; }

    // Triangles in the element's rect space, from the last layout.
    std::vector<UIVertex> Geometry() const;
    void Draw(ImDrawList* list, const UIDrawContext& ctx, const Color& tint) const override;

private:
    std::string m_Sprite;
    ImageType m_Type = ImageType::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    FillOrigin m_FillOrigin = 0;
    float m_FillAmount = 1.f;
    bool m_FillClockwise = true;
};

} // namespace Platform
