/*
 * Checks a web address by hand and passes an accepted one to whatever opens it. OpenUrl runs
 * IsOpenable first, which cuts the address into scheme, host and port and leaves each to a small
 * helper. An accepted address goes to the installed backend if there is one, otherwise to SDL. The
 * backend is the only state kept between calls.
 */
#include "platform/app/UrlOpener.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cctype>

namespace Platform {

namespace {

UrlOpener::Backend& CustomBackend()
{
    static UrlOpener::Backend b;
    return b;
}

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

bool IsValidHost(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    size_t start = 0;
    // `<=` lets the loop run once more after a trailing dot: for "a." start becomes 2, the size,
    // the label is empty and the host is refused.
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!IsHostChar(c))
                return false;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return true;
}

bool IsValidPort(std::string_view port)
{
    // Five digits at most keep `value` at 99999 or less, so the sum cannot overflow. Leading zeros
    // pass: "00080" is 80.
    if (port.empty() || port.size() > 5)
        return false;
    int value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool UrlOpener::IsOpenable(std::string_view url)
{
    if (url.empty() || url.size() > kMaxLength)
        return false;
    // Tested over the whole address, path and query included. Bytes from 0x80 up pass here.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // Looks at the authority only, so an '@' later in the path is accepted.
    if (authority.find('@') != std::string_view::npos)
        return false;
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        if (!IsValidPort(authority.substr(colon + 1)))
            return false;
        authority = authority.substr(0, colon);
    }
    return IsValidHost(authority);
}

bool UrlOpener::OpenUrl(std::string_view url)
{
    if (!IsOpenable(url)) {
        // The address may come from data: show it without its control characters.
        std::string shown;
        for (char c : url.substr(0, 200))
            shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        Log::Errorf("Could not open '{}': only http and https addresses with a valid host are opened", shown);
        return false;
    }
    // A string_view need not end in a zero byte, which SDL_OpenURL needs.
    const std::string address(url);
    // Asked before the headless test, so an installed backend also works in a headless run.
    if (CustomBackend()) {
        if (CustomBackend()(address))
            return true;
        Log::Errorf("Could not open '{}'", address);
        return false;
    }
    if (Application::Options().mode == RunMode::Headless) {
        Log::Errorf("Could not open '{}': no browser in a headless run", address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Errorf("Could not open '{}': {}", address, SDL_GetError());
        return false;
    }
    return true;
}

void UrlOpener::SetBackend(Backend backend) { CustomBackend() = std::move(backend); }

} // namespace Platform
