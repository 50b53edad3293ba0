#pragma once
// Data assets from the game's content folder (scenes, templates, databases, surfaces, textures,
// sounds, fonts), loaded by relative path. Every byte is read through SDL_RWops, the one reader
// that also opens files inside an Android package. Every path stays inside the root: absolute
// paths, ".." components and symlinks leading out are refused. Listing a folder reads the
// content manifest the build generates (manifest.txt, one path a line) instead of walking
// folders, which a package cannot do. Parsed JSON is cached per path until ClearCache() or
// SetRoot(). Safe to call from a background loading thread: the root and the cache are locked.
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

struct BytesResult {
    bool ok = false;
    std::vector<unsigned char> bytes;
    std::string error; // names the file; empty when ok
};

class Resources {
public:
    // Uses `path` as the content root (the --data-dir option). Returns false, logs an error and
    // keeps the previous root when it is not a directory. Clears the cache.
    static bool SetRoot(const std::filesystem::path& path);
    // The root in use, canonical. Until SetRoot, the first existing of: the installed layout
    // (<SDL base path>/../share/hollowhouse/content), the source tree's content/ (HH_SOURCE_DIR,
    // compile-time or environment), <SDL base path>/content, the build tree's
    // <base path>/../../../content, ./content. On Android the root is the package's assets.
    static std::filesystem::path Root();

    // The file under the root for a relative content path such as "Surfaces/Wood.json", or
    // nothing (with an error logged naming the path) when it is empty, absolute, holds a ".."
    // component or leads outside the root once symlinks are followed. The file need not exist.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view relative);

    static TextResult ReadText(std::string_view relative);
    // Raw bytes of a content file (images, sounds, fonts), at most `maxBytes`.
    static BytesResult ReadBytes(std::string_view relative, size_t maxBytes = kMaxFileBytes);
    // A file outside the content folder that the player named (a replay, a route, the settings
    // file), through the same reader; the caller has chosen the path.
    static BytesResult ReadFile(const std::filesystem::path& file, size_t maxBytes = kMaxFileBytes);
    static constexpr size_t kMaxFileBytes = 64u << 20; // 64 MiB: no content file comes near it
    static constexpr const char* kManifestFile = "manifest.txt";
    // ReadText, then ReadJson (bounded depth and size; errors name the file and place).
    static JsonResult LoadJson(std::string_view relative);

    // Relative paths ("Surfaces/Wood.json") of the content files under `folder` (and its
    // sub-folders; "" is the whole root) whose name ends in `extension` (".json" or "json";
    // empty for every file), sorted by byte order. Read from the manifest; a root without one
    // (a folder given with --data-dir, tests) is walked instead. A missing or refused folder
    // gives an empty list and logs.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension);

    static void ClearCache();
};

} // namespace Platform
