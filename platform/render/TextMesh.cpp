/*
 * Stores a string with its look and turns them into a mesh of coloured quads only when drawMesh()
 * is called. Setters just keep the value and raise m_Dirty; Rebuild() then lays the glyphs out in
 * font pixels, shifts them by the anchor and scales them to metres. size() uses the same scale, so
 * it matches what is drawn.
 */
#include "platform/render/TextMesh.h"

#include "platform/scene/GameObject.h"

#include <stb_easy_font.h>

#include <vector>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::TextMesh, Platform::Renderer)
void TextMesh::RegisterType(TypeBuilder<TextMesh>& t)
{
    t.Field("m_Text", &TextMesh::m_Text)
        .Field("m_Color", &TextMesh::m_Color).Range(0, 1)
        .Field("m_CharacterSize", &TextMesh::m_CharacterSize).Range(0, 100).Unit("m")
        .Field("m_Anchor", &TextMesh::m_Anchor);
}

namespace {
constexpr float kLinePixels = 12.f; // the stroke font's line advance, in its own pixels
std::shared_ptr<Material> TextMaterial()
{
    // Built on the first call and shared by each text that takes it, so changing this material
    // changes them all.
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Font-Material";
        d->unlit = true;
        d->doubleSided = true;
        return d;
    }();
    return m;
}
} // namespace

void TextMesh::Awake()
{
    if (m_Materials.empty())
        setSharedMaterial(TextMaterial());
}

void TextMesh::setText(std::string text)
{
    m_Text = std::move(text);
    m_Dirty = true;
}

Vector2 TextMesh::size() const
{
    if (m_Text.empty())
        return {0.f, 0.f};
    auto* s = const_cast<char*>(m_Text.c_str());
    // Metres per font pixel: at m_CharacterSize 1, two lines are 24 pixels high, giving 24 / 12 =
    // 2 m.
    const float k = m_CharacterSize / kLinePixels;
    return {static_cast<float>(stb_easy_font_width(s)) * k, static_cast<float>(stb_easy_font_height(s)) * k};
}

const Mesh* TextMesh::drawMesh() const
{
    // Comparing the strings also catches an m_Text changed without setText(), as through its
    // registered field.
    if (m_Dirty || m_BuiltText != m_Text)
        Rebuild();
    return m_Text.empty() ? nullptr : m_Glyphs.get();
}

void TextMesh::Rebuild() const
{
    m_Dirty = false;
    m_BuiltText = m_Text;
    if (!m_Glyphs)
        m_Glyphs = std::make_shared<Mesh>("Text");
    m_Glyphs->Clear();
    if (m_Text.empty())
        return;
    // The font writes 4 vertices of 16 bytes per quad, at most ~270 bytes per character.
    std::vector<char> buffer(m_Text.size() * 300 + 64);
    auto* s = const_cast<char*>(m_Text.c_str());
    const int quads = stb_easy_font_print(0.f, 0.f, s, nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const Vector2 block(static_cast<float>(stb_easy_font_width(s)), static_cast<float>(stb_easy_font_height(s)));
    // The enum is a 3 x 3 grid read as column a % 3, row a / 3: MiddleRight is 5, so column 2 and
    // row 1 put the pivot at full width and half height. Reordering TextAnchor breaks this.
    const int a = static_cast<int>(m_Anchor);
    // Anchor point in font pixels (x right, y down from the top-left).
    const Vector2 pivot(block.x * 0.5f * static_cast<float>(a % 3), block.y * 0.5f * static_cast<float>(a / 3));
    const float k = m_CharacterSize / kLinePixels;

    std::vector<Vector3> pos;
    std::vector<Vector3> nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<int> tri;
    const float* v = reinterpret_cast<const float*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const int base = static_cast<int>(pos.size());
        for (int i = 0; i < 4; ++i) {
            const float* p = v + (q * 4 + i) * 4; // x, y, z, packed colour
            // Font y grows downward, hence the minus: with pivot 0 and k 1/12, y = 12 lands at -1
            // m.
            pos.emplace_back((p[0] - pivot.x) * k, -(p[1] - pivot.y) * k, 0.f);
            nrm.emplace_back(0.f, 0.f, -1.f);
            uv.emplace_back(0.5f, 0.5f);
            col.push_back(m_Color);
        }
        tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m_Glyphs->setSubMeshCount(1);
    m_Glyphs->setVertices(std::move(pos));
    m_Glyphs->setNormals(std::move(nrm));
    m_Glyphs->setUv(std::move(uv));
    m_Glyphs->setColors(std::move(col));
    m_Glyphs->SetTriangles(tri, 0);
}

} // namespace Platform
