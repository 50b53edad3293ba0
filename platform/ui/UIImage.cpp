/*
 * Turns an image's rectangle and fill settings into triangles and writes them straight into an
 * ImGui draw list. Geometry builds them in the element's own space; Draw then tints, transforms
 * and flips them for the screen. Nothing here runs the layout, so it has to be current beforehand.
 */
#include "platform/ui/UIImage.h"

#include "platform/ui/UI.h"

#include <imgui.h>

namespace Platform {

// Registered by hand to keep the scene name "Image" for this class.
static void RegisterUIImage()
{
    TypeBuilder<UIImage> b(TypeRegistry::Register<UIImage, Graphic>("Image", true));
    UIImage::RegisterType(b);
}
HH_REGISTER_CALL(RegisterUIImage)
const TypeInfo* UIImage::StaticTypeInfo() { return TypeRegistry::Find<UIImage>(); }

void UIImage::RegisterType(TypeBuilder<UIImage>& t)
{
    t.Field("m_Sprite", &UIImage::m_Sprite);
    t.Field("m_Type", &UIImage::m_Type);
    t.Field("m_FillMethod", &UIImage::m_FillMethod);
    t.Field("m_FillOrigin", &UIImage::m_FillOrigin).Range(0, 3).Unit("edge or corner");
    t.Field("m_FillAmount", &UIImage::m_FillAmount).Range(0, 1).Unit("fraction");
    t.Field("m_FillClockwise", &UIImage::m_FillClockwise);
}

std::vector<UIVertex> UIImage::Geometry() const
{
    const RectTransform* rt = rectTransform();
    if (!rt)
        return {};
    return ImageGeometry::Build(rt->rect(), m_Type, m_FillMethod, m_FillOrigin, m_FillAmount, m_FillClockwise);
}

void UIImage::Draw(ImDrawList* list, const UIDrawContext& ctx, const Color& tint) const
{
    const std::vector<UIVertex> tris = Geometry();
    const Color c(m_Color.r * tint.r, m_Color.g * tint.g, m_Color.b * tint.b, m_Color.a * tint.a);
    if (tris.empty() || c.a <= 0.f)
        return;
    const ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
    ImTextureID tex = m_Sprite.empty() ? nullptr : UI::ResolveTexture(m_Sprite);
    // Sampling the font atlas's white pixel leaves the vertex colour unchanged, so untextured
    // triangles need no texture of their own.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    if (tex)
        list->PushTextureID(tex);
    const Transform* t = transform();
    // Corners are not shared between triangles, so indices and vertices are equal in number; the
    // loop must write exactly what is reserved.
    list->PrimReserve(static_cast<int>(tris.size()), static_cast<int>(tris.size()));
    for (const UIVertex& v : tris) {
        const Vector3 w = t->TransformPoint({v.position.x, v.position.y, 0.f});
        // Textures are uploaded bottom row first, so v = 0 is the picture's bottom, as in the geometry.
        const ImVec2 uv = tex ? ImVec2(v.uv.x, v.uv.y) : white;
        // Written before the vertex, because PrimWriteVtx advances _VtxCurrentIdx.
        list->PrimWriteIdx(static_cast<ImDrawIdx>(list->_VtxCurrentIdx));
        // ImGui's y runs downwards: with a screenHeight of 1080, y = 1000 becomes 80.
        list->PrimWriteVtx(ImVec2(w.x, ctx.screenHeight - w.y), uv, col);
    }
    if (tex)
        list->PopTextureID();
}

} // namespace Platform
