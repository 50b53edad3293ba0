#pragma once
// Rich-text markup of canvas texts: colour tags <color=#RRGGBB>, <color=#RRGGBBAA> or
// <color=name> closed by </color>, nestable, in any letter case (on-screen messages are
// upper-cased whole, tags included). <b>, <i> and <size=..> tags are removed (one font, one
// size per text). Anything else that looks like a tag, or a tag that does not parse, is text.
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct RichTextRun {
    std::string text;
    Color color;
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    // Runs of text with their colours; `base` is used outside colour tags. A tag's alpha is
    // multiplied by the base alpha. Adjacent runs of one colour are merged.
    static std::vector<RichTextRun> Parse(std::string_view text, const Color& base);
    // The text without markup.
    static std::string Strip(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, cyan,
    // magenta, grey, gray, orange), any case.
    static bool ParseColor(std::string_view value, Color& out);
};

} // namespace Platform
