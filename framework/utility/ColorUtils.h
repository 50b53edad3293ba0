#pragma once
// Colour to and from the six-digit hexadecimal text used in data and UI markup.
#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace Ordvane {

class ColorUtils {
public:
    // "#RRGGBB", upper-case digits; alpha is not written.
    static std::string ColorToHex(const Platform::Color32& color);
    // Reads exactly six hexadecimal digits RRGGBB (either case, no leading '#'), alpha 255.
    // Any other text gives opaque white (255, 255, 255, 255).
    static Platform::Color32 HexToColor(std::string_view hex);
};

} // namespace Ordvane
