#include "platform/core/NumberParse.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace Platform {

bool ParseFloat(std::string_view text, float& out)
{
    // strtof skips leading white space, stops at a NUL and reads hexadecimal ("0x1p-6"); none of
    // them is a plain decimal number.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find('\0') != std::string_view::npos || text.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string copy(text); // strtof needs a terminated string
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE)
        return false;
    out = v;
    return true;
}

} // namespace Platform
