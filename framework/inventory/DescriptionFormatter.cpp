/*
 * Fills placeholders in one pass from left to right. Argument text is appended without being
 * scanned again, so braces inside an argument stay as they are.
 */
#include "framework/inventory/DescriptionFormatter.h"

#include <cctype>

namespace Ordvane {

namespace {

// Parses a placeholder at text[open] == '{'. On success returns its length and the index.
size_t ParsePlaceholder(std::string_view text, size_t open, size_t& index)
{
    size_t i = open + 1;
    size_t digits = 0;
    index = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // "12" gives 0 * 10 + 1, then 1 * 10 + 2. Stopping after nine digits keeps the number from
        // overflowing, while the remaining digits are still skipped.
        if (digits < 9) // beyond that no list is that long; the index simply has no argument
            index = index * 10 + static_cast<size_t>(text[i] - '0');
        ++digits;
        ++i;
    }
    if (digits == 0 || i >= text.size())
        return 0;
    if (text[i] == ':' || text[i] == ',') {
        // A second opening brace ends the scan, so "{0:a{" is no placeholder and stays plain text.
        while (i < text.size() && text[i] != '}' && text[i] != '{')
            ++i;
        if (i >= text.size() || text[i] != '}')
            return 0;
    }
    if (text[i] != '}')
        return 0;
    // The largest size_t value, which no argument list reaches, so the caller reports a missing
    // argument.
    if (digits > 9)
        index = static_cast<size_t>(-1);
    return i - open + 1;
}

} // namespace

DescriptionFormatter::Result DescriptionFormatter::Format(std::string_view text, const std::vector<std::string>& arguments)
{
    Result r;
    r.text.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Tested before placeholders, so "{{0}}" comes out as "{0}" and takes no argument.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            r.text += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t index = 0;
            if (size_t length = ParsePlaceholder(text, i, index)) {
                if (index < arguments.size()) {
                    r.text += arguments[index];
                } else {
                    r.missingArgument = true;
                    r.text.append(text.substr(i, length));
                }
                i += length;
                continue;
            }
        }
        // Ordinary characters and braces that form no placeholder both end up here.
        r.text += c;
        ++i;
    }
    return r;
}

} // namespace Ordvane
