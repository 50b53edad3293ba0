/*
 * Splits a string into coloured runs grouped in lines, measures them and draws them aligned in a
 * rectangle. LayoutLines does the splitting for both callers: PreferredSize asks for no width
 * limit, while Draw passes the rectangle's width. All layout is in canvas units at m_FontSize;
 * Draw alone applies the transform's scale, when it places each run and picks a baked font.
 */
#include "platform/ui/Text.h"

#include "platform/ui/UI.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Text, Platform::Graphic)
void Text::RegisterType(TypeBuilder<Text>& t)
{
    t.Field("m_Text", &Text::m_Text);
    t.Field("m_FontSize", &Text::m_FontSize).Range(1, 1000).Unit("px");
    t.Field("m_Alignment", &Text::m_Alignment);
    t.Field("m_RichText", &Text::m_RichText);
    t.Field("m_HorizontalOverflow", &Text::m_HorizontalOverflow);
    t.Field("m_LineSpacing", &Text::m_LineSpacing).Range(0, 10).Unit("factor");
}

std::vector<Text::Line> Text::LayoutLines(float maxWidth) const
{
    const Color base = m_Color;
    std::vector<RichTextRun> runs = m_RichText ? RichText::Parse(m_Text, base) : std::vector<RichTextRun>{{m_Text, base}};
    const float size = static_cast<float>(m_FontSize);
    const bool wrap = maxWidth > 0.f && !m_HorizontalOverflow;
    // Starting with one line means an empty text still has the height of one line.
    std::vector<Line> lines(1);
    auto add = [&](std::string_view piece, const Color& c) {
        if (piece.empty())
            return;
        Line& l = lines.back();
        // Neighbouring pieces of one colour are joined, so a plain line ends up as a single run
        // and a single draw call.
        if (!l.runs.empty() && l.runs.back().color == c)
            l.runs.back().text += piece;
        else
            l.runs.push_back({std::string(piece), c});
        l.width += UI::MeasureText(piece, size);
    };
    for (const RichTextRun& run : runs) {
        std::string_view s = run.text;
        while (!s.empty()) {
            // Every newline opens a line, so "a\n" has two lines, the second without runs.
            if (s[0] == '\n') {
                lines.emplace_back();
                s.remove_prefix(1);
                continue;
            }
            // Next word with its trailing spaces.
            size_t end = 0;
            while (end < s.size() && s[end] != ' ' && s[end] != '\n') ++end;
            while (end < s.size() && s[end] == ' ') ++end;
            std::string_view word = s.substr(0, end);
            // The first word of a line is never moved down, so a word wider than the rectangle
            // gets its own line and sticks out.
            if (wrap && !lines.back().runs.empty()) {
                size_t trimmed = word.find_last_not_of(' ');
                // Trailing spaces are left out of the test, so they cannot push down a word that
                // fits by itself.
                float w = UI::MeasureText(word.substr(0, trimmed == std::string_view::npos ? 0 : trimmed + 1), size);
                if (lines.back().width + w > maxWidth + 0.01f)
                    lines.emplace_back();
            }
            add(word, run.color);
            s.remove_prefix(end);
        }
    }
    for (Line& l : lines) { // trailing spaces do not count towards alignment
        if (l.runs.empty())
            continue;
        std::string& last = l.runs.back().text;
        size_t keep = last.find_last_not_of(' ');
        // For "ab  " the last kept index is 1, so the tail is two spaces; a run of spaces alone is
        // emptied.
        const std::string tail = last.substr(keep == std::string::npos ? 0 : keep + 1);
        l.width -= UI::MeasureText(tail, size);
        last.resize(keep == std::string::npos ? 0 : keep + 1);
    }
    return lines;
}

Vector2 Text::PreferredSize() const
{
    const auto lines = LayoutLines(0.f);
    float w = 0.f;
    for (const auto& l : lines)
        w = std::max(w, l.width);
    // Three lines at size 20 and spacing 1.5 are 90 high.
    return {w, static_cast<float>(lines.size()) * static_cast<float>(m_FontSize) * m_LineSpacing};
}

void Text::Draw(ImDrawList* list, const UIDrawContext& ctx, const Color& tint) const
{
    const RectTransform* rt = rectTransform();
    ImFont* font = UI::Font();
    if (!rt || !font || m_Text.empty() || tint.a * m_Color.a <= 0.f)
        return;
    const Rect r = rt->rect();
    const Transform* t = transform();
    // The length of the transformed up vector gives the scale without any rotation.
    const float scale = Math::Magnitude(t->TransformVector({0.f, 1.f, 0.f}));
    const float px = static_cast<float>(m_FontSize) * scale;
    const float lineH = static_cast<float>(m_FontSize) * m_LineSpacing;
    // Wrapping uses unscaled units, so line breaks do not depend on which baked font is chosen
    // next.
    const auto lines = LayoutLines(r.width);
    font = UI::FontFor(px);
    const Vector2 frac = AnchorFractions(m_Alignment);
    const float blockH = lineH * static_cast<float>(lines.size());
    // A 40-high block in a 100-high rectangle leaves 60 free; a fraction of 0.5 starts it 30 below
    // the top.
    float y = r.yMax() - (r.height - blockH) * frac.y; // top of the first line, canvas units
    auto tinted = [&](const Color& c) { return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a); };
    for (const Line& line : lines) {
        // Free space is negative for a line that is too wide, so centred text sticks out equally
        // on both sides.
        float x = r.xMin() + (r.width - line.width) * frac.x;
        for (const RichTextRun& run : line.runs) {
            // The transformed point is in pixels with y up, while ImGui counts y down, hence the
            // flip: 1000 on a 1080 screen becomes 80.
            const Vector3 w = t->TransformPoint({x, y, 0.f});
            const Color c = tinted(run.color);
            list->AddText(font, px, ImVec2(w.x, ctx.screenHeight - w.y), ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)),
                          run.text.data(), run.text.data() + run.text.size());
            // The advance is unscaled because x is still in canvas units; TransformPoint scales
            // it.
            x += UI::MeasureText(run.text, static_cast<float>(m_FontSize));
        }
        y -= lineH;
    }
}

} // namespace Platform
