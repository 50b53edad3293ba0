#pragma once
// Where the local service stand-ins write: the state folder, $XDG_STATE_HOME/hollowhouse (or
// ~/.local/state/hollowhouse). A run given --config-dir keeps its state beside its settings,
// in <config-dir>/state, so tests and replays never touch the player's own folder.
#include <filesystem>
#include <string>

namespace Shell {

class ServiceFolders {
public:
    // Created on first use; empty when it cannot be created (the caller logs and writes nothing).
    static std::filesystem::path State();
    // A sub-folder of the state folder ("shared", "push", "cache"), created on use.
    static std::filesystem::path StateSub(const std::string& name);
    // Tests: use this folder instead; empty restores the rule above.
    static void SetStateOverride(const std::filesystem::path& dir);
    // Appends one line to a file of the state folder; false when it cannot be written.
    static bool AppendLine(const std::filesystem::path& file, const std::string& line);
    // Writes a whole file atomically (temporary file, then rename).
    static bool WriteFile(const std::filesystem::path& file, const std::string& text);
};

} // namespace Shell
