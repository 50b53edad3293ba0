#pragma once
// The device's persistent key-value settings store: strings, integers and floats by key.
// Values keep the type they were set with; reading a key as another type yields the caller's
// default. Changes are kept in memory (a slider drag costs no disk access) and written by Save()
// at the moments that matter: a settings panel closes, the scene changes, the app goes to the
// background, the app exits. A write is an atomic replace of settings.json (temporary file,
// fsync, rename), so a crash or kill at any moment leaves the old or the new complete file.
// Main thread only. The store opens its default directory on first use unless Open() ran.
#include <filesystem>
#include <string>

namespace Platform {

class SettingsStore {
public:
    static constexpr const char* FileName = "settings.json";

    // Uses `dir` (created if missing) and reads its settings.json, replacing what is in memory
    // (pending changes are first saved to the folder open before, when it still exists).
    // A corrupt file is renamed to settings.json.corrupt-<n> and the store starts empty; a
    // leftover temporary file from an interrupted write is removed. Returns false when the
    // directory cannot be created (the store then works in memory only and logs an error).
    static bool Open(const std::filesystem::path& dir);
    // $XDG_CONFIG_HOME/hollowhouse when that variable is absolute, else $HOME/.config/hollowhouse;
    // on Android the app's private folder from SDL_GetPrefPath.
    static std::filesystem::path DefaultDirectory();
    // Where the game keeps its state (the log file): $XDG_STATE_HOME/hollowhouse when absolute,
    // else $HOME/.local/state/hollowhouse; on Android the same private folder as the settings.
    static std::filesystem::path DefaultStateDirectory();
    // The directory in use (opens the default one if nothing is open yet).
    static std::filesystem::path Directory();

    // Setters store in memory; they return false (and log) when the value is refused
    // (non-finite float, text that is not valid UTF-8). The next Save() writes them.
    static bool SetString(const std::string& key, const std::string& value);
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);

    // The stored value, or `defaultValue` when the key is missing or holds another type.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);

    static bool HasKey(const std::string& key);
    // In memory like the setters; always true.
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    // Writes pending changes; cheap when nothing changed since the last successful write. False
    // (logged) when the file could not be written; the changes then stay pending for the next
    // Save and read back for this session.
    static bool Save();
    static bool HasPendingChanges();
};

} // namespace Platform
