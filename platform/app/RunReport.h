#pragma once
// The JSON summary written by --report at exit: scene, frames, game time, counts of log errors
// and warnings, and a "game" object whose keys gameplay code provides.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Platform {

class RunReport {
public:
    // Registers (or replaces) the provider of one key of "game"; called when the report is built.
    // A provider returning null leaves the key out.
    static void SetGameField(const std::string& key, std::function<nlohmann::json()> provider);
    static void RemoveGameField(const std::string& key);
    static void Clear();
    // Extra top-level values (mode, seed...) set by the application.
    static void SetValue(const std::string& key, nlohmann::json value);
    static nlohmann::json Build();
    // Writes atomically (temporary file, then rename); false with an error logged on failure.
    static bool Write(const std::string& path);
};

} // namespace Platform
