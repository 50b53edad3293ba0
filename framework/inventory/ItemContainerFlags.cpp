/*
 * Reads a container flag or mask from JSON, given as a number, a text or a list of texts.
 * ReadNames splits a text at '|' and ReadName looks up each piece, ORing its bits into one
 * accumulator.
 */
#include "framework/inventory/ItemContainerFlags.h"

#include <array>
#include <string_view>
#include <utility>

namespace Platform {

namespace {

// A new flag needs an entry here and a higher array size. A size above the number of entries would
// add a blank name, which an empty piece would then match.
constexpr std::array<std::pair<std::string_view, uint32_t>, 7> kFlagNames{{
    {"None", 0}, {"Storage", 1}, {"Equipment", 2}, {"Hotbar", 4}, {"External", 8}, {"AmmoPouch", 16},
    {"Everything", 0xFFFFFFFFu},
}};

bool ReadName(std::string_view name, uint32_t& bits, std::string& err)
{
    // Only spaces are trimmed, so "Storage | AmmoPouch" gives 1 | 16 = 17.
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    for (const auto& [n, b] : kFlagNames)
        if (n == name) {
            bits |= b;
            return true;
        }
    err = "unknown container flag '" + std::string(name) + "'";
    return false;
}

bool ReadNames(std::string_view text, uint32_t& bits, std::string& err)
{
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        // An empty piece, as after the bar in "Storage|", matches no name and fails the whole
        // text.
        if (!ReadName(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start), bits, err))
            return false;
        if (bar == std::string_view::npos)
            return true;
        start = bar + 1;
    }
}

} // namespace

bool FieldTraits<Ordvane::ItemContainerFlags>::Read(Ordvane::ItemContainerFlags& v, const Json& j, LoadContext&,
                                                    std::string& err)
{
    uint32_t bits = 0;
    if (j.is_number_integer()) {
        // Read as 64 bits so that 4294967296 is refused instead of wrapping to 0.
        const int64_t n = j.get<int64_t>();
        if (n < 0 || n > 0xFFFFFFFFll) {
            err = "expected a flag value 0 to 4294967295";
            return false;
        }
        bits = static_cast<uint32_t>(n);
    } else if (j.is_string()) {
        if (!ReadNames(j.get<std::string>(), bits, err))
            return false;
    } else if (j.is_array()) {
        for (const Json& e : j) {
            if (!e.is_string()) {
                err = "expected container flag names";
                return false;
            }
            if (!ReadNames(e.get<std::string>(), bits, err))
                return false;
        }
    } else {
        err = "expected a container flag: a number, a name or a list of names";
        return false;
    }
    // Reached only on success, so a failed read leaves `v` unchanged. An empty list gives 0.
    v = static_cast<Ordvane::ItemContainerFlags>(bits);
    return true;
}

} // namespace Platform
