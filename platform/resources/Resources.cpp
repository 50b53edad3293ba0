/*
 * Maps relative content paths to files under one root folder, reads them through SDL and keeps
 * parsed JSON in memory. A request passes the path checks in Resolve, then a size-limited read,
 * and for LoadJson the parser and the cache. The root, the cache and the manifest share one state
 * behind a mutex that is not recursive, so code holding it must not call Root() or anything that
 * resolves a path. The root is searched for on first use unless SetRoot has chosen it, and a
 * change of root empties the cache and the manifest. List answers from the manifest when there is
 * one and walks the folder otherwise.
 */
#include "platform/resources/Resources.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;

namespace Platform {

namespace {

// The members belong together: the cache and the manifest describe the current root, so they are
// replaced under the same lock as it.
struct ResourceState {
    std::mutex mutex;
    std::optional<fs::path> root; // canonical once set
    std::unordered_map<std::string, nlohmann::json> cache; // by canonical file path
    // Every content file of the root, relative, sorted; read once per root. Empty optional:
    // not read yet; `hasManifest` false: the root has none and is walked.
    std::optional<std::vector<std::string>> manifest;
    bool hasManifest = false;
};

// A function-local static is built on the first call, and the language makes that safe when
// several threads arrive at once.
ResourceState& State()
{
    static ResourceState state;
    return state;
}

// Symlinks are resolved in the part of the path that exists and the rest is only tidied, so a
// missing file still gets a usable path. If the file system reports an error, the path is just
// normalised as text.
fs::path Canonical(const fs::path& p)
{
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : c;
}

// SDL's folder of the executable (with a trailing separator), or empty where SDL cannot tell.
fs::path BasePath()
{
    char* base = SDL_GetBasePath();
    if (!base)
        return {};
    // The path takes its own copy, because the buffer from SDL has to be freed here.
    fs::path p(base);
    SDL_free(base);
    return p;
}

fs::path FindDefaultRoot()
{
#ifdef __ANDROID__
    return {}; // SDL_RWFromFile opens relative paths inside the package's assets
#endif
    // Order is priority: the first candidate that is an existing folder wins, so an installed
    // content folder beats a source tree, and the working directory comes last.
    std::vector<fs::path> candidates;
    const fs::path base = BasePath();
    // Installed: <prefix>/bin/hollowhouse with <prefix>/share/hollowhouse/content.
    if (!base.empty())
        candidates.push_back(base / ".." / "share" / "hollowhouse" / "content");
#ifdef HH_SOURCE_DIR
    candidates.push_back(fs::path(HH_SOURCE_DIR) / "content");
#endif
    // A relative value is ignored, since its meaning would change with the working directory.
    if (const char* src = std::getenv("HH_SOURCE_DIR"); src && fs::path(src).is_absolute())
        candidates.push_back(fs::path(src) / "content");
    if (!base.empty()) {
        candidates.push_back(base / "content"); // a folder shipped beside the executable
        // A build-tree executable sits at <repo>/build/<preset>/app/.
        candidates.push_back(base / ".." / ".." / ".." / "content");
    }
    std::error_code ec;
    candidates.push_back(fs::current_path(ec) / "content");
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec))
            return Canonical(c);
    // The list is never empty, because the working directory is added unconditionally. Root()
    // stores even this missing folder, so the search and its message are not repeated on each
    // call.
    Log::Errorf("Resources: no content folder found (last looked in '{}'); pass --data-dir",
        candidates.back().string());
    return Canonical(candidates.back());
}

bool IsInside(const fs::path& canonicalPath, const fs::path& root)
{
    // Compares whole components as text, so both paths must already be canonical. Under root
    // /g/content, /g/content/maps/a.json gives maps/a.json and is inside, while /g/content2/a.json
    // gives ../content2/a.json and is outside, although a plain string prefix would match. The
    // root itself gives "." and counts as inside.
    const fs::path rel = canonicalPath.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// The resolved file, or the reason it is refused.
std::optional<fs::path> Resolve(std::string_view relative, std::string& reason)
{
    if (relative.empty()) {
        reason = "the path is empty";
        return std::nullopt;
    }
    // The C calls that open files stop at a NUL, so the name opened would differ from the name
    // checked.
    if (relative.find('\0') != std::string_view::npos) {
        reason = "the path holds a NUL character";
        return std::nullopt;
    }
    const fs::path p{std::string(relative)};
    // A Windows path such as C:x or \x is not absolute, yet joining it to the root could replace
    // part or all of the root. The two extra tests catch those.
    if (p.is_absolute() || p.has_root_directory() || p.has_root_name()) {
        reason = "absolute paths are not allowed";
        return std::nullopt;
    }
    // Refused even where the path would stay inside, as in maps/../a.json.
    for (const fs::path& part : p) {
        if (part == "..") {
            reason = "'..' components are not allowed";
            return std::nullopt;
        }
    }
#ifdef __ANDROID__
    // Inside the package there are no symlinks and no absolute paths: the checks above suffice.
    return p.lexically_normal();
#else
    const fs::path root = Resources::Root();
    std::error_code ec;
    // The text checks above cannot see symlinks, so the joined path is resolved and then compared
    // with the root. A file that does not exist passes here and is reported by the read.
    const fs::path resolved = fs::weakly_canonical(root / p, ec);
    if (ec) {
        reason = "it cannot be resolved (" + ec.message() + ")";
        return std::nullopt;
    }
    if (!IsInside(resolved, root)) {
        reason = "it leads outside the content folder '" + root.string() + "'";
        return std::nullopt;
    }
    return resolved;
#endif
}

std::optional<fs::path> ResolveLogged(std::string_view relative, std::string& error)
{
    // The caller's error is written only on a refusal and left as it was on success.
    std::string reason;
    auto resolved = Resolve(relative, reason);
    if (!resolved) {
        error = "content path '" + std::string(relative) + "' refused: " + reason;
        Log::Errorf("Resources: refused the content path '{}': {}", relative, reason);
    }
    return resolved;
}

// Reads a whole file through SDL_RWops: a plain file on the desktop, an asset inside the
// package on Android (where `path` is relative to the assets). `label` names it in errors.
BytesResult ReadThroughSdl(const std::string& path, const std::string& label, size_t maxBytes)
{
    BytesResult result;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        result.error = label + " not found (" + SDL_GetError() + ")";
        return result;
    }
    // The size is negative when the stream does not know it. Such a stream passes this test, and
    // the loop below enforces the limit instead.
    const Sint64 size = SDL_RWsize(rw);
    if (size > static_cast<Sint64>(maxBytes)) {
        SDL_RWclose(rw);
        result.error = label + " is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    // The size is a hint (a stream may not know it): read in chunks until the end.
    if (size > 0)
        result.bytes.reserve(static_cast<size_t>(size));
    unsigned char chunk[65536];
    for (;;) {
        const size_t n = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (n == 0)
            break;
        // Tested before the chunk is added, so the buffer never holds more than maxBytes. With a
        // limit of 100,000 the first 65,536 bytes are kept, and a second full chunk would make
        // 131,072 and is refused.
        if (result.bytes.size() + n > maxBytes) {
            SDL_RWclose(rw);
            result.bytes.clear();
            result.error = label + " is larger than " + std::to_string(maxBytes) + " bytes";
            return result;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + n);
    }
    // SDL_RWread answers 0 both at the end and on an error; a known size tells them apart.
    if (size >= 0 && result.bytes.size() != static_cast<size_t>(size)) {
        SDL_RWclose(rw);
        result.bytes.clear();
        result.error = label + " cannot be read";
        return result;
    }
    SDL_RWclose(rw);
    result.ok = true;
    return result;
}

BytesResult ReadResolvedBytes(std::string_view relative, const fs::path& file, size_t maxBytes)
{
    const std::string label = "content file '" + std::string(relative) + "'";
#ifdef __ANDROID__
    (void)file;
    return ReadThroughSdl(std::string(relative), label, maxBytes);
#else
    std::error_code ec;
    // A folder or a missing file stops here, with the resolved path in the message to show where
    // the search went.
    if (!fs::is_regular_file(file, ec)) {
        BytesResult result;
        result.error = label + " not found (looked for '" + file.string() + "')";
        return result;
    }
    return ReadThroughSdl(file.string(), label, maxBytes);
#endif
}

// The bytes become text unchanged: no newline conversion and no check of the encoding.
TextResult ReadResolved(std::string_view relative, const fs::path& file)
{
    BytesResult bytes = ReadResolvedBytes(relative, file, Resources::kMaxFileBytes);
    TextResult result;
    result.ok = bytes.ok;
    result.error = std::move(bytes.error);
    result.text.assign(bytes.bytes.begin(), bytes.bytes.end());
    return result;
}

// A manifest line is ours but still outside text: plain relative paths only.
bool IsPlainRelative(std::string_view line)
{
    // Backslashes are refused because List matches entries against prefixes written with forward
    // slashes.
    if (line.empty() || line.front() == '/' || line.find('\\') != std::string_view::npos ||
        line.find('\0') != std::string_view::npos)
        return false;
    const fs::path p{std::string(line)};
    for (const fs::path& part : p)
        if (part == ".." || part == ".")
            return false;
    return true;
}

// The manifest of the root in use: manifest.txt in the root (installed, packaged), else the one
// the build generated for the source tree's content/. Caller holds the state lock.
const std::vector<std::string>* Manifest(const fs::path& root)
{
    // The pointer returned leads into the shared state, so it is good only while the lock is held;
    // SetRoot destroys the list.
    ResourceState& st = State();
    if (st.manifest)
        return st.hasManifest ? &*st.manifest : nullptr;
    // Filled before the read, so a root without a manifest is remembered too and the file is not
    // looked for on every List.
    st.manifest.emplace();
    BytesResult bytes = ReadThroughSdl((root / Resources::kManifestFile).string(), "manifest", Resources::kMaxFileBytes);
#if defined(HH_CONTENT_MANIFEST) && defined(HH_SOURCE_DIR)
    std::error_code ec;
    // The generated list describes the source tree only; for another root it would name files that
    // are not there.
    if (!bytes.ok && fs::equivalent(root, fs::path(HH_SOURCE_DIR) / "content", ec))
        bytes = ReadThroughSdl(HH_CONTENT_MANIFEST, "manifest", Resources::kMaxFileBytes);
#endif
    if (!bytes.ok)
        return nullptr;
    st.hasManifest = true;
    std::string_view text(reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size());
    // A last line without a newline is still taken, and a carriage return is cut off:
    // "a.json\r\nb.json" gives a.json and b.json.
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (IsPlainRelative(line))
            st.manifest->emplace_back(line);
        else if (!line.empty())
            Log::Warningf("Resources: manifest line '{}' is not a plain content path; skipped", line);
    }
    std::sort(st.manifest->begin(), st.manifest->end());
    return &*st.manifest;
}

bool EndsWith(std::string_view name, std::string_view suffix)
{
    // The length test comes first, since the unsigned subtraction would wrap for a name shorter
    // than the suffix. An empty suffix matches every name.
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// On failure nothing changes, except that asking for the root to report may run the default
// search. That call to Root() has to stay ahead of the lock it takes itself.
bool Resources::SetRoot(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        Log::Errorf("Resources: the content folder '{}' is not a directory; keeping '{}'",
            path.string(), Root().string());
        return false;
    }
    std::lock_guard lock(State().mutex);
    State().root = Canonical(path);
    State().cache.clear();
    State().manifest.reset();
    State().hasManifest = false;
    return true;
}

// Returns a copy, because another thread may set a new root as soon as the lock is released.
fs::path Resources::Root()
{
    std::lock_guard lock(State().mutex);
    if (!State().root)
        State().root = FindDefaultRoot();
    return *State().root;
}

// Gives a path for a file that does not exist as well; only the rules on paths are checked. The
// reason for a refusal goes to the log alone.
std::optional<fs::path> Resources::ResolvePath(std::string_view relative)
{
    std::string error;
    return ResolveLogged(relative, error);
}

TextResult Resources::ReadText(std::string_view relative)
{
    TextResult result;
    const auto file = ResolveLogged(relative, result.error);
    return file ? ReadResolved(relative, *file) : result;
}

BytesResult Resources::ReadBytes(std::string_view relative, size_t maxBytes)
{
    BytesResult result;
    const auto file = ResolveLogged(relative, result.error);
    return file ? ReadResolvedBytes(relative, *file, maxBytes) : result;
}

// Takes the path as given, with no check against the root and no cache.
BytesResult Resources::ReadFile(const fs::path& file, size_t maxBytes)
{
    return ReadThroughSdl(file.string(), "file '" + file.string() + "'", maxBytes);
}

JsonResult Resources::LoadJson(std::string_view relative)
{
    JsonResult result;
    const auto file = ResolveLogged(relative, result.error);
    if (!file)
        return result;
    // The resolved path is the key, so maps/a.json and maps//a.json share one entry.
    const std::string key = file->string();
    {
        std::lock_guard lock(State().mutex);
        if (auto it = State().cache.find(key); it != State().cache.end()) {
            result.ok = true;
            // Hands out a copy, so a caller may change its document without touching the cache.
            result.json = it->second;
            return result;
        }
    }
    // Read and parsed without the lock, so a slow file does not hold up other threads. Two threads
    // that miss the same file both read it, and the later store replaces the earlier. Failures are
    // not stored, so the next call tries again.
    TextResult text = ReadResolved(relative, *file);
    if (!text.ok) {
        result.error = std::move(text.error);
        return result;
    }
    result = ReadJson(text.text, "content file '" + std::string(relative) + "'");
    if (!result.ok)
        return result;
    std::lock_guard lock(State().mutex);
    State().cache[key] = result.json;
    return result;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension)
{
    const fs::path root = Root();
    fs::path base = root;
    // The root needs its own case because Resolve refuses an empty path.
    if (!folder.empty() && folder != "." && folder != "./") {
        std::string error;
        auto resolved = ResolveLogged(folder, error);
        if (!resolved)
            return {};
        base = *resolved;
    }
    std::error_code ec;
#ifndef __ANDROID__ // a package's folders cannot be asked about; its manifest answers
    if (!fs::is_directory(base, ec)) {
        Log::Warningf("Resources: content folder '{}' not found under '{}'", folder, root.string());
        return {};
    }
#endif
    std::string suffix(extension);
    // Both "json" and ".json" become ".json", so a file named datajson does not match.
    if (!suffix.empty() && suffix.front() != '.')
        suffix.insert(suffix.begin(), '.');

    std::vector<std::string> found;
    {
        std::lock_guard lock(State().mutex);
        if (const std::vector<std::string>* manifest = Manifest(root)) {
            // The slash at the end keeps neighbours out: for the folder maps the prefix maps/
            // accepts maps/a.json and maps/old/b.json but not maps2/a.json.
            const std::string prefix = base == root ? std::string() : base.lexically_relative(root).generic_string() + "/";
            for (const std::string& path : *manifest)
                if (path.compare(0, prefix.size(), prefix) == 0 && EndsWith(path, suffix))
                    found.push_back(path);
            return found; // already sorted
        }
    }
    // No manifest (a folder given with --data-dir): walk it.
    for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // A separate error code, so one unreadable entry is skipped while an error in the walk
        // itself ends it with what was found so far.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc))
            continue;
        const std::string name = it->path().filename().string();
        if (!EndsWith(name, suffix) || name == kManifestFile)
            continue;
        // A symlinked file leading out of the root is not content.
        const fs::path target = fs::weakly_canonical(it->path(), fileEc);
        if (fileEc || !IsInside(target, root))
            continue;
        // A link that stays inside the root is listed under its own name, not its target's.
        found.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory order is unspecified; sorting gives the same order as the manifest does.
    std::sort(found.begin(), found.end());
    return found;
}

// Drops the parsed documents only. The root and a manifest already read stay, so List does not
// notice files added since.
void Resources::ClearCache()
{
    std::lock_guard lock(State().mutex);
    State().cache.clear();
}

} // namespace Platform
