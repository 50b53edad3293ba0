/*
 * Turns the shell's JSON file into one in-memory set of link records kept for the process. The
 * first Get runs Load and later calls return the stored set, while Reload empties the resource
 * cache and loads again.
 */
#include "shell/menu/ShellLinks.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <optional>

namespace HollowHouse {

namespace {

// An empty optional means not loaded yet. A failed load still stores a set, so Get does not try
// again.
std::optional<ShellLinkSet>& Cache()
{
    static std::optional<ShellLinkSet> c;
    return c;
}

bool ReadString(const nlohmann::json& obj, const char* field, const std::string& where, std::string& out)
{
    auto it = obj.find(field);
    if (it == obj.end() || !it->is_string()) {
        Platform::Log::Errorf("{}: {}.{}: expected a string", ShellLinks::kFile, where, field);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

void ReadGame(const nlohmann::json& doc, const char* key, PromotedGame& out)
{
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_object()) {
        Platform::Log::Errorf("{}: {}: expected an object with name, title and url", ShellLinks::kFile, key);
        return;
    }
    // Filled as a local and moved out only when all three strings were read, so a game without a
    // url stays wholly empty.
    PromotedGame g;
    if (ReadString(*it, "name", key, g.name) && ReadString(*it, "title", key, g.title) && ReadString(*it, "url", key, g.url))
        out = std::move(g);
}

ShellLinkSet Load()
{
    ShellLinkSet set;
    Platform::JsonResult r = Platform::Resources::LoadJson(ShellLinks::kFile);
    if (!r.ok) {
        Platform::Log::Error(r.error);
        return set;
    }
    if (!r.json.is_object()) {
        Platform::Log::Errorf("{}: expected an object", ShellLinks::kFile);
        return set;
    }
    ReadGame(r.json, "firstGame", set.firstGame);
    ReadGame(r.json, "secondGame", set.secondGame);
    std::string channel;
    if (ReadString(r.json, "channelUrl", "(top)", channel))
        set.channelUrl = std::move(channel);
    return set;
}

} // namespace

const ShellLinkSet& ShellLinks::Get()
{
    if (!Cache())
        Cache() = Load();
    return *Cache();
}

void ShellLinks::Reload()
{
    // Load reads through Resources, so its cache must go first or the old document could come
    // back.
    Platform::Resources::ClearCache();
    Cache() = Load();
}

} // namespace HollowHouse
