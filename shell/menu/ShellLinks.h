#pragma once
// The build's outside addresses (content/shell.json): the two promoted games (analytics name,
// title shown, store address) and the maker's video channel. Read through Resources; a missing
// or malformed file leaves every address empty (the controls then open nothing) and logs an
// error naming the file and field. Addresses are checked again when opened (UrlOpener).
#include <string>

namespace HollowHouse {

struct PromotedGame {
    std::string name;  // analytics name: "<name>_Clicked" is logged on a click
    std::string title; // shown on the cross-promotion panel
    std::string url;   // store page, http(s)
};

struct ShellLinkSet {
    PromotedGame firstGame;
    PromotedGame secondGame;
    std::string channelUrl;
};

class ShellLinks {
public:
    static constexpr const char* kFile = "shell.json";
    // Parsed once per process (Resources caches the file); Reload reads it again (tests).
    static const ShellLinkSet& Get();
    static void Reload();
};

} // namespace HollowHouse
