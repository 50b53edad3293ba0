#pragma once
// Number parsing for outside text (command line, typed values) that builds on every standard
// library the game targets: floats go through strtof, since std::from_chars for floating point
// is missing from some (the phone's). The game never changes the C locale, so '.' is the
// decimal point.
#include <string_view>

namespace Platform {

// The whole of `text` as a decimal float: false for empty text, trailing characters, leading
// spaces, hexadecimal,
// or a value outside the float range (overflow); `out` is then unchanged. "inf" and "nan" parse
// (callers range-check).
bool ParseFloat(std::string_view text, float& out);

} // namespace Platform
