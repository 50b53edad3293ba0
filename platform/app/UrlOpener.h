#pragma once
// Opens web addresses in the system browser (SDL_OpenURL). Only http and https addresses with a
// well-formed host are opened: a scheme of "http" or "https" (any case), "://", a host of
// letters, digits, '-' and '.' (labels 1..63 characters, not starting or ending with '-'), an
// optional ":port" of 1..65535, then nothing or a path, query or fragment starting with '/',
// '?' or '#'. Addresses with user information ("user@host"), spaces, control characters or
// over 2048 bytes are refused. Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class UrlOpener {
public:
    static constexpr size_t kMaxLength = 2048;

    // True when `url` passes the rules above.
    static bool IsOpenable(std::string_view url);
    // Opens `url`; false (with an error logged naming the address) when it is refused or the
    // system could not open it. Headless runs open nothing and answer false.
    static bool OpenUrl(std::string_view url);

    // Replaces what opens an accepted address (tests); an empty function restores SDL_OpenURL.
    using Backend = std::function<bool(const std::string& url)>;
    static void SetBackend(Backend backend);
};

} // namespace Platform
