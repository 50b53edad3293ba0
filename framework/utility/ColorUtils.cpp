/*
 * Converts colour channels to and from hexadecimal text, one four-bit digit at a time. ColorToHex
 * writes a leading '#' that HexToColor rejects, so strip it before feeding the text back.
 */
#include "framework/utility/ColorUtils.h"

namespace Ordvane {

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string ColorUtils::ColorToHex(const Platform::Color32& color)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (unsigned char c : {color.r, color.g, color.b}) {
        // High digit first: 200 splits into 12 and 8, giving C8.
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

Platform::Color32 ColorUtils::HexToColor(std::string_view hex)
{
    const Platform::Color32 fallback{255, 255, 255, 255};
    if (hex.size() != 6)
        return fallback;
    unsigned char channels[3];
    for (int i = 0; i < 3; ++i) {
        int hi = HexDigit(hex[static_cast<size_t>(2 * i)]);
        int lo = HexDigit(hex[static_cast<size_t>(2 * i + 1)]);
        // One bad digit discards the whole colour, including channels already read.
        if (hi < 0 || lo < 0)
            return fallback;
        channels[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return {channels[0], channels[1], channels[2], 255};
}

} // namespace Ordvane
