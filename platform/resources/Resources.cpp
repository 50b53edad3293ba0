#include "platform/resources/Resources.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace Platform {

namespace {

struct ResourceState {
    std::mutex mutex;
    std::optional<fs::path> root; // canonical once set
    std::unordered_map<std::string, nlohmann::json> cache; // by canonical file path
};

ResourceState& State()
{
    static ResourceState state;
    return state;
}

fs::path Canonical(const fs::path& p)
{
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : c;
}

fs::path FindDefaultRoot()
{
    std::vector<fs::path> candidates;
#ifdef HH_SOURCE_DIR
    candidates.push_back(fs::path(HH_SOURCE_DIR) / "content");
#endif
    if (const char* src = std::getenv("HH_SOURCE_DIR"); src && fs::path(src).is_absolute())
        candidates.push_back(fs::path(src) / "content");
    std::error_code ec;
    // An installed or build-tree executable sits at <repo>/build/<preset>/app/.
    if (fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec)
        candidates.push_back(exe.parent_path() / ".." / ".." / ".." / "content");
    candidates.push_back(fs::current_path(ec) / "content");
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec))
            return Canonical(c);
    Log::Errorf("Resources: no content folder found (last looked in '{}'); pass --data-dir",
        candidates.back().string());
    return Canonical(candidates.back());
}

bool IsInside(const fs::path& canonicalPath, const fs::path& root)
{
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
    if (relative.find('\0') != std::string_view::npos) {
        reason = "the path holds a NUL character";
        return std::nullopt;
    }
    const fs::path p{std::string(relative)};
    if (p.is_absolute() || p.has_root_directory() || p.has_root_name()) {
        reason = "absolute paths are not allowed";
        return std::nullopt;
    }
    for (const fs::path& part : p) {
        if (part == "..") {
            reason = "'..' components are not allowed";
            return std::nullopt;
        }
    }
    const fs::path root = Resources::Root();
    std::error_code ec;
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
}

std::optional<fs::path> ResolveLogged(std::string_view relative, std::string& error)
{
    std::string reason;
    auto resolved = Resolve(relative, reason);
    if (!resolved) {
        error = "content path '" + std::string(relative) + "' refused: " + reason;
        Log::Errorf("Resources: refused the content path '{}': {}", relative, reason);
    }
    return resolved;
}

TextResult ReadResolved(std::string_view relative, const fs::path& file)
{
    TextResult result;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        result.error = "content file '" + std::string(relative) + "' not found (looked for '" + file.string() + "')";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in) {
        result.error = "content file '" + std::string(relative) + "' cannot be read";
        return result;
    }
    result.ok = true;
    result.text = std::move(text).str();
    return result;
}

} // namespace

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
    return true;
}

fs::path Resources::Root()
{
    std::lock_guard lock(State().mutex);
    if (!State().root)
        State().root = FindDefaultRoot();
    return *State().root;
}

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

JsonResult Resources::LoadJson(std::string_view relative)
{
    JsonResult result;
    const auto file = ResolveLogged(relative, result.error);
    if (!file)
        return result;
    const std::string key = file->string();
    {
        std::lock_guard lock(State().mutex);
        if (auto it = State().cache.find(key); it != State().cache.end()) {
            result.ok = true;
            result.json = it->second;
            return result;
        }
    }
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
    if (!folder.empty() && folder != "." && folder != "./") {
        std::string error;
        auto resolved = ResolveLogged(folder, error);
        if (!resolved)
            return {};
        base = *resolved;
    }
    std::error_code ec;
    if (!fs::is_directory(base, ec)) {
        Log::Warningf("Resources: content folder '{}' not found under '{}'", folder, root.string());
        return {};
    }
    std::string suffix(extension);
    if (!suffix.empty() && suffix.front() != '.')
        suffix.insert(suffix.begin(), '.');

    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc))
            continue;
        const std::string name = it->path().filename().string();
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // A symlinked file leading out of the root is not content.
        const fs::path target = fs::weakly_canonical(it->path(), fileEc);
        if (fileEc || !IsInside(target, root))
            continue;
        found.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void Resources::ClearCache()
{
    std::lock_guard lock(State().mutex);
    State().cache.clear();
}

} // namespace Platform
