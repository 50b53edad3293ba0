#pragma once
// Logging at the framework's three levels (message, warning, error) through spdlog: to the
// console (and the platform's log on Android), and to a file once SetFile ran. The game's exact
// message texts go through here. Tests read the capture sink.
#include <spdlog/fmt/fmt.h>

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    template <class... A> static void Messagef(fmt::format_string<A...> f, A&&... a) { Message(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    static void Write(LogLevel level, std::string_view text);

    // Lowest level printed to the console ("message", "warning", "error", "off"). Counting and
    // capture see every entry regardless.
    static bool SetConsoleLevel(std::string_view name);
    // Also writes every message and above to `path` (timestamped; the previous run's file is
    // kept as <path>.1, each at most 2 MiB). False (with the reason logged) when it cannot be
    // opened; the console goes on alone then.
    static bool SetFile(const std::string& path);

    static int ErrorCount() { return s_Errors; }
    static int WarningCount() { return s_Warnings; }
    static void ResetCounts() { s_Errors = s_Warnings = 0; }

    // Capture for tests: every entry written while capturing is kept in order.
    static void BeginCapture();
    static std::vector<LogEntry> EndCapture();
    static const std::vector<LogEntry>& Captured() { return s_Captured; }
    static bool Contains(std::string_view fragment, LogLevel level);

private:
    static inline int s_Errors = 0;
    static inline int s_Warnings = 0;
    static inline bool s_Capturing = false;
    static inline std::vector<LogEntry> s_Captured;
};

} // namespace Platform
