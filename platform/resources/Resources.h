#pragma once
// Data assets from the game's content folder (scenes, templates, databases, surfaces), loaded by
// relative path. Every path stays inside the root: absolute paths, ".." components and symlinks
// leading out are refused. Parsed JSON is cached per path until ClearCache() or SetRoot().
// Safe to call from a background loading thread: the root and the cache are locked.
#include "platform/resources/JsonReader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct TextResult {
    bool ok = false;
    std::string text;
    std::string error; // names the file; empty when ok
};

class Resources {
public:
    // Uses `path` as the content root (the --data-dir option). Returns false, logs an error and
    // keeps the previous root when it is not a directory. Clears the cache.
    static bool SetRoot(const std::filesystem::path& path);
    // The root in use, canonical. Until SetRoot, the first existing of: the source tree's
    // content/ (HH_SOURCE_DIR, compile-time or environment), <executable>/../../../content,
    // ./content.
    static std::filesystem::path Root();

    // The file under the root for a relative content path such as "Surfaces/Wood.json", or
    // nothing (with an error logged naming the path) when it is empty, absolute, holds a ".."
    // component or leads outside the root once symlinks are followed. The file need not exist.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view relative);

    static TextResult ReadText(std::string_view relative);
    // ReadText, then ReadJson (bounded depth and size; errors name the file and place).
    static JsonResult LoadJson(std::string_view relative);

    // Relative paths ("Surfaces/Wood.json") of the regular files under `folder` (searched
    // recursively; "" is the whole root) whose name ends in `extension` (".json" or "json";
    // empty for every file), sorted by byte order. A missing or refused folder gives an empty list and logs.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension);

    static void ClearCache();
};

} // namespace Platform
