/*
 * Holds the settings as one JSON object in memory and maps it to a file in the open directory.
 * Opening a directory replaces that object with what the file holds, or with an empty one. Setters
 * and deletes change only memory and mark it dirty; a later save serialises the whole object and
 * swaps it into place. Every typed read or change first makes sure a directory is open, so callers
 * need no set-up call. A file that cannot be used is renamed rather than overwritten.
 */
#include "platform/settings/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace Platform {

namespace {

// Shared by the writer, which builds its temporary name from it, and by the clean-up on open,
// which deletes what starts with it. The two must agree or leftovers pile up.
constexpr const char* kTempPrefix = "settings.json.tmp-";
constexpr const char* kCorruptPrefix = "settings.json.corrupt-";

// `values` must stay a JSON object, because lookups and erases by key depend on it. `dir` may name
// a folder that could not be created.
struct StoreState {
    bool open = false;
    fs::path dir;
    json values = json::object();
    // True while memory holds changes the file does not (a failed or skipped write).
    bool dirty = false;
};

// A function-local static is built on the first call, so the store works even when used during
// static initialisation.
StoreState& State()
{
    static StoreState state;
    return state;
}

// Open() sets `open` before it touches the disk, so a directory that fails is not tried again on
// each read or write.
void EnsureOpen()
{
    if (!State().open)
        SettingsStore::Open(SettingsStore::DefaultDirectory());
}

// Text that nlohmann cannot serialise (invalid UTF-8) would make every later write fail.
bool IsSerialisable(const std::string& text)
{
    // Building the json value accepts any bytes; it is dump() that checks the UTF-8 and throws.
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// The unsigned test comes first because is_number_integer() is true for unsigned values too.
// 3000000000 is unsigned and above INT_MAX (2147483647), so it is rejected instead of wrapping; -5
// takes the signed branch. `out` is left alone on failure.
bool ReadsAsInt(const json& v, int& out)
{
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX))
            return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX)
            return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

bool ReadsAsFloat(const json& v, float& out)
{
    // Integers are not converted: a hand-written 1 is not a float here, while 1.0 is. dump()
    // writes whole floats with the ".0", so they keep their type across a reload.
    if (!v.is_number_float())
        return false;
    const double d = v.get<double>();
    // A double such as 1e300 has no float equivalent, so the range is checked before the narrowing
    // cast.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        return false;
    out = static_cast<float>(d);
    return true;
}

void RemoveStaleTemporaries(const fs::path& dir)
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTempPrefix, 0) != 0)
            continue;
        // A separate error code, so a file that cannot be deleted does not end the loop, which
        // stops on `ec`.
        std::error_code removeEc;
        fs::remove(it->path(), removeEc);
        Log::Messagef("Settings: removed the leftover temporary file '{}' of an interrupted write",
            it->path().string());
    }
}

// Renames a file the store cannot use so the player's data is kept for inspection.
void MoveAside(const fs::path& file, const std::string& reason)
{
    const fs::path dir = file.parent_path();
    // Takes the first free number: with corrupt-1 and corrupt-2 present, the file becomes
    // corrupt-3. symlink_status() also counts a dangling link as taken; rename() would otherwise
    // replace it.
    for (int n = 1; n < 10000; ++n) {
        const fs::path aside = dir / (kCorruptPrefix + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        fs::rename(file, aside, ec);
        if (ec) {
            Log::Warningf("Settings file '{}' is unusable ({}) and could not be moved aside ({}); using defaults",
                file.string(), reason, ec.message());
        } else {
            Log::Warningf("Settings file '{}' is unusable ({}); moved to '{}', using defaults",
                file.string(), reason, aside.string());
        }
        return;
    }
    Log::Warningf("Settings file '{}' is unusable ({}); using defaults", file.string(), reason);
}

// `values` is assigned only at the very end, so each early return leaves the empty object that
// Open() put there. A missing file is the normal first run and logs nothing.
void Load(const fs::path& file)
{
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (!fs::exists(st))
        return;
    if (!fs::is_regular_file(st)) {
        MoveAside(file, "not a regular file");
        return;
    }
    const BytesResult bytes = Resources::ReadFile(file);
    if (!bytes.ok) {
        MoveAside(file, "cannot be read");
        return;
    }
    // Any reason the text is not a document (syntax, a number out of range, nesting too deep)
    // moves it aside: a player must never be locked out by their own settings file.
    JsonResult read = ReadJson(std::string_view(reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size()), "settings");
    if (!read.ok) {
        MoveAside(file, read.error);
        return;
    }
    json parsed = std::move(read.json);
    if (!parsed.is_object()) {
        MoveAside(file, std::string("top level is ") + parsed.type_name() + ", not an object");
        return;
    }
    // Entries of other types (written by hand or a later version) stay in the file untouched;
    // reads of them give the caller's default.
    for (const auto& [key, v] : parsed.items()) {
        // Scratch outputs. Using the getters' own tests means an integer too large for int is
        // reported as well.
        int i;
        float f;
        if (!v.is_string() && !ReadsAsInt(v, i) && !ReadsAsFloat(v, f))
            Log::Warningf("Settings: key '{}' holds a value of type {} that the store does not read; kept as is",
                key, v.type_name());
    }
    State().values = std::move(parsed);
}

// Atomic replace: a reader (or a crash) sees either the old file or the new one, never a mix.
bool WriteAtomically(const fs::path& dir, const std::string& text, std::string& error)
{
    // The temporary file sits in the target's own directory because rename() is atomic only within
    // one file system. mkstemp() overwrites the X characters in place, hence the writable,
    // null-terminated copy.
    std::string pattern = (dir / (std::string(kTempPrefix) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const std::string tmp(name.data());
    // errno is copied first, since close() and unlink() may change it. Pass -1 once the descriptor
    // has been given to close(), which must not be called on it twice.
    auto fail = [&](int fdToClose) {
        error = std::strerror(errno);
        if (fdToClose >= 0)
            ::close(fdToClose);
        ::unlink(tmp.c_str());
        return false;
    };
    const char* p = text.data();
    size_t left = text.size();
    // write() may accept only part of the data: if 600 of 1000 bytes go out, the next pass sends
    // the remaining 400. An interrupted call is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(fd);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // pointing at an incomplete file.
    if (::fsync(fd) != 0)
        return fail(fd);
    if (::close(fd) != 0)
        return fail(-1);
    const std::string target = (dir / SettingsStore::FileName).string();
    if (::rename(tmp.c_str(), target.c_str()) != 0)
        return fail(-1);
    // Makes the rename itself durable.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // Best effort: the new file is already in place, so a failure here does not turn the save into
    // an error.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool Store(const std::string& key, json value)
{
    EnsureOpen();
    // The whole object is serialised at once, so a single bad key would block saving all the
    // others.
    if (!IsSerialisable(key)) {
        Log::Warning("Settings: refused a key that is not valid UTF-8");
        return false;
    }
    auto& values = State().values;
    auto it = values.find(key);
    // The types are compared as well because the JSON library treats 1 and 1.0 as equal. Without
    // that, SetFloat(1.0) after SetInt(1) would be dropped and GetFloat() would keep giving the
    // default. An identical value leaves the store clean and costs no write.
    if (it == values.end() || it->type() != value.type() || *it != value) {
        values[key] = std::move(value);
        State().dirty = true;
    }
    return true;
}

} // namespace

bool SettingsStore::Open(const fs::path& dir)
{
    StoreState& s = State();
    // Pending changes belong to the folder open now; they are written there first unless that
    // folder is gone (nothing left to keep them in).
    std::error_code dirEc;
    // Has to run before the lines below, because Save() writes `s.values` into `s.dir`.
    if (s.open && s.dirty && fs::is_directory(s.dir, dirEc))
        Save();
    s.open = true;
    s.dir = dir;
    s.values = json::object();
    s.dirty = false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Errorf("Settings: cannot create the directory '{}' ({}); settings will not be kept",
            dir.string(), ec ? ec.message() : "not a directory");
        return false;
    }
    RemoveStaleTemporaries(dir);
    Load(dir / FileName);
    return true;
}

namespace {
// The user's home, or empty when neither HOME nor the password database names an absolute one.
fs::path Home()
{
    // Relative paths are rejected, so the location does not depend on the working directory.
    if (const char* h = std::getenv("HOME"); h && fs::path(h).is_absolute())
        return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && fs::path(pw->pw_dir).is_absolute())
        return pw->pw_dir;
    return {};
}

// $<variable>/hollowhouse when it is absolute, else $HOME/<fallback>/hollowhouse.
fs::path XdgDirectory(const char* variable, const fs::path& fallback)
{
#ifdef __ANDROID__
    (void)variable;
    (void)fallback;
    // The app's private, writable folder; SDL creates it.
    if (char* pref = SDL_GetPrefPath("", "hollowhouse")) {
        fs::path p(pref);
        // SDL hands over ownership of the string; it is copied into `p` before being freed.
        SDL_free(pref);
        return p;
    }
#else
    if (const char* xdg = std::getenv(variable); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "hollowhouse";
    if (const fs::path home = Home(); !home.empty())
        return home / fallback / "hollowhouse";
#endif
    // Last resort when no base folder was found. If the working directory cannot be read either,
    // the result is the relative path ".hollowhouse".
    std::error_code ec;
    return fs::current_path(ec) / ".hollowhouse";
}
} // namespace

fs::path SettingsStore::DefaultDirectory() { return XdgDirectory("XDG_CONFIG_HOME", ".config"); }

fs::path SettingsStore::DefaultStateDirectory() { return XdgDirectory("XDG_STATE_HOME", fs::path(".local") / "state"); }

fs::path SettingsStore::Directory()
{
    EnsureOpen();
    return State().dir;
}

bool SettingsStore::SetString(const std::string& key, const std::string& value)
{
    if (!IsSerialisable(value)) {
        Log::Warningf("Settings: refused the value of '{}': text is not valid UTF-8", key);
        return false;
    }
    return Store(key, json(value));
}

bool SettingsStore::SetInt(const std::string& key, int value)
{
    return Store(key, json(static_cast<std::int64_t>(value)));
}

bool SettingsStore::SetFloat(const std::string& key, float value)
{
    // JSON has no NaN or infinity; the library would write null, which no getter can read back.
    if (!std::isfinite(value)) {
        Log::Warningf("Settings: refused a non-finite float for '{}'; the stored value is unchanged", key);
        return false;
    }
    // Widening to double is exact, so GetFloat() returns the same float: 0.1f is kept as
    // 0.10000000149011612.
    return Store(key, json(static_cast<double>(value)));
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue)
{
    EnsureOpen();
    const auto it = State().values.find(key);
    return it != State().values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue)
{
    EnsureOpen();
    const auto it = State().values.find(key);
    int out;
    // `out` is read only after ReadsAsInt() has succeeded and filled it.
    return it != State().values.end() && ReadsAsInt(*it, out) ? out : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue)
{
    EnsureOpen();
    const auto it = State().values.find(key);
    float out;
    return it != State().values.end() && ReadsAsFloat(*it, out) ? out : defaultValue;
}

bool SettingsStore::HasKey(const std::string& key)
{
    EnsureOpen();
    return State().values.contains(key);
}

bool SettingsStore::DeleteKey(const std::string& key)
{
    EnsureOpen();
    // Deleting a missing key changes nothing, so it does not cause a write.
    if (State().values.erase(key) > 0)
        State().dirty = true;
    return true;
}

bool SettingsStore::DeleteAll()
{
    EnsureOpen();
    // Checked before the object is replaced; clearing an empty store stays clean.
    if (!State().values.empty())
        State().dirty = true;
    State().values = json::object();
    return true;
}

bool SettingsStore::HasPendingChanges() { return State().dirty; }

bool SettingsStore::Save()
{
    StoreState& s = State();
    // Does not open the default directory, so saving an untouched store has no side effects on
    // disk.
    if (!s.open || !s.dirty) // nothing set since the last write (or nothing opened at all)
        return true;
    std::string error;
    if (!WriteAtomically(s.dir, s.values.dump(2) + "\n", error)) {
        Log::Errorf("Settings: could not write '{}' ({}); changes are kept in memory only",
            (s.dir / FileName).string(), error);
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again by the next call.
    s.dirty = false;
    return true;
}

} // namespace Platform
