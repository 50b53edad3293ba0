#pragma once
// A text in the default font scaled to m_FontSize (canvas units), aligned in its rectangle,
// wrapped at word boundaries to the rectangle's width (unless m_HorizontalOverflow), with
// rich-text colour tags when m_RichText. Rotated texts are drawn unrotated.
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace Platform {

class Text final : public Graphic {
    HH_COMPONENT(Text)
public:
    struct Line {
        std::vector<RichTextRun> runs;
        float width = 0.f;
    };

    const std::string& text() const { return m_Text; }
    void setText(std::string text) { m_Text = std::move(text); }
    int fontSize() const { return m_FontSize; }
    void setFontSize(int size) { m_FontSize = size > 0 ? size : 1; }
    TextAnchor alignment() const { return m_Alignment; }
    void setAlignment(TextAnchor a) { m_Alignment = a; }
    bool supportRichText() const { return m_RichText; }
    void setSupportRichText(bool v) { m_RichText = v; }

    // Lines as drawn in a rectangle `maxWidth` canvas units wide (no wrapping when <= 0 or
    // with horizontal overflow), in canvas units of this text's font size.
    std::vector<Line> LayoutLines(float maxWidth) const;
    // Unwrapped width of the widest line and height of all lines.
    Vector2 PreferredSize() const override;
    void Draw(ImDrawList* list, const UIDrawContext& ctx, const Color& tint) const override;

private:
    std::string m_Text;
    int m_FontSize = 14;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_RichText = true;
    bool m_HorizontalOverflow = false; // true: never wrap
    float m_LineSpacing = 1.f;
};

} // namespace Platform
