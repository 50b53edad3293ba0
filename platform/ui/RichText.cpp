/*
 * Splits marked-up text into coloured runs in one pass from left to right. Parse keeps a stack of
 * colours with the base at the bottom, and each recognised tag flushes the text before it in the
 * colour on top. ParseColor decides whether a colour tag counts as one, and Strip reuses Parse and
 * joins the runs, so both agree on what is markup.
 */
#include "platform/ui/RichText.h"

#include <cctype>

namespace Platform {

namespace {
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return 10 + c - 'a';
    return -1;
}
void Append(std::vector<RichTextRun>& runs, std::string_view text, const Color& c)
{
    if (text.empty())
        return;
    // Removing a bold or size tag leaves the colour as it was, so the text on both sides joins
    // into one run.
    if (!runs.empty() && runs.back().color == c)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), c});
}
} // namespace

bool RichText::ParseColor(std::string_view v, Color& out)
{
    if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2 && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9)
            return false;
        float ch[4] = {1, 1, 1, 1};
        // Each step reads two digits past the '#': "#FF8000" gives 1, 128 / 255 = 0.502 and 0,
        // while alpha keeps its preset 1. `out` is written only once all digits have parsed.
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            const int hi = Hex(v[i + 1]), lo = Hex(v[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    static const std::pair<const char*, Color> names[] = {
        {"red", {1, 0, 0}}, {"green", {0, 0.5f, 0}}, {"blue", {0, 0, 1}}, {"white", {1, 1, 1}},
        {"black", {0, 0, 0}}, {"yellow", {1, 1, 0}}, {"cyan", {0, 1, 1}}, {"magenta", {1, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}}, {"orange", {1, 0.647f, 0}},
    };
    const std::string l = Lower(v);
    for (const auto& [n, c] : names)
        if (l == n) {
            out = c;
            return true;
        }
    return false;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, const Color& base)
{
    std::vector<RichTextRun> runs;
    std::vector<Color> stack{base};
    // `plain` marks the start of text not yet emitted, `i` the scan position.
    size_t i = 0, plain = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i);
        // With no '>' left there can be no further tag, so the rest is emitted as text after the
        // loop.
        if (close == std::string_view::npos)
            break;
        const std::string tag = Lower(text.substr(i + 1, close - i - 1));
        bool consumed = false;
        if (tag.rfind("color=", 0) == 0) {
            Color c;
            if (ParseColor(std::string_view(text).substr(i + 7, close - i - 7), c)) {
                c.a *= base.a;
                Append(runs, text.substr(plain, i - plain), stack.back());
                stack.push_back(c);
                consumed = true;
            }
        } else if (tag == "/color") {
            // The base colour is never popped; a closing tag with nothing open stays visible as
            // text.
            if (stack.size() > 1) {
                Append(runs, text.substr(plain, i - plain), stack.back());
                stack.pop_back();
                consumed = true;
            }
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || tag.rfind("size=", 0) == 0) {
            Append(runs, text.substr(plain, i - plain), stack.back());
            consumed = true;
        }
        if (consumed) {
            i = close + 1;
            plain = i;
        } else {
            // Steps one character rather than past the '>', because a real tag may start inside:
            // in "1 < 2 <b>" the first '<' is text and the second still opens a tag.
            ++i;
        }
    }
    Append(runs, text.substr(plain), stack.back());
    return runs;
}

std::string RichText::Strip(std::string_view text)
{
    std::string out;
    for (const auto& r : Parse(text, Color::White()))
        out += r.text;
    return out;
}

} // namespace Platform
