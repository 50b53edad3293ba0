#pragma once
// Text drawn in the world (the digit on a chest, labels). Glyphs are flat quads built from a
// small built-in stroke font in the object's xy plane, reading along +x with +y up, seen from
// -z (a camera looking along +z reads it). One line is m_CharacterSize metres tall; the anchor
// says which point of the text block sits at the object's origin. Unlit, both sides drawn.
#include "platform/render/Renderer.h"

#include <string>

namespace Platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderer {
    HH_COMPONENT(TextMesh)
public:
    const std::string& text() const { return m_Text; }
    void setText(std::string text);
    Color color() const { return m_Color; }
    void setColor(Color c) { m_Color = c; m_Dirty = true; }
    float characterSize() const { return m_CharacterSize; }
    void setCharacterSize(float metres) { m_CharacterSize = metres > 0.f ? metres : 0.f; m_Dirty = true; }
    TextAnchor anchor() const { return m_Anchor; }
    void setAnchor(TextAnchor a) { m_Anchor = a; m_Dirty = true; }
    // Size of the text block in local metres (x wide, y tall).
    Vector2 size() const;

    const Mesh* drawMesh() const override;
    bool translucent() const override { return m_Color.a < 1.f; }

    void Awake() override;

private:
    void Rebuild() const;
    std::string m_Text;
    Color m_Color = Color::White();
    float m_CharacterSize = 1.f;
    TextAnchor m_Anchor = TextAnchor::UpperLeft;
    mutable std::shared_ptr<Mesh> m_Glyphs;
    mutable bool m_Dirty = true;
    mutable std::string m_BuiltText;
};

HH_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");

} // namespace Platform
