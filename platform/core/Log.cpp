/*
 * Sends log lines through one shared spdlog logger to stderr, to logcat on Android and, after
 * SetFile, to a rotating file. Write also counts warnings and errors and, while a capture runs,
 * keeps copies for Contains to search. Counting and capturing happen whatever level the console is
 * set to.
 */
#include "platform/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#ifdef __ANDROID__
#include <spdlog/sinks/android_sink.h>
#endif

namespace Platform {

namespace {
// Built on the first call, so logging works however early it starts.
std::shared_ptr<spdlog::logger>& Logger()
{
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("hh", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
#ifdef __ANDROID__
        // A phone has no console: logcat shows the game's lines under the tag "hollowhouse".
        l->sinks().push_back(std::make_shared<spdlog::sinks::android_sink_mt>("hollowhouse"));
#endif
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}
} // namespace

void Log::Write(LogLevel level, std::string_view text)
{
    switch (level) {
    case LogLevel::Message: Logger()->info(text); break;
    case LogLevel::Warning: ++s_Warnings; Logger()->warn(text); break;
    case LogLevel::Error: ++s_Errors; Logger()->error(text); break;
    }
    if (s_Capturing)
        s_Captured.push_back({level, std::string(text)});
}

bool Log::SetConsoleLevel(std::string_view name)
{
    spdlog::level::level_enum lvl;
    if (name == "message") lvl = spdlog::level::info;
    else if (name == "warning") lvl = spdlog::level::warn;
    else if (name == "error") lvl = spdlog::level::err;
    else if (name == "off") lvl = spdlog::level::off;
    else return false;
    // File sinks are skipped, so quietening the console leaves the log file complete.
    for (auto& sink : Logger()->sinks())
        if (!dynamic_cast<spdlog::sinks::rotating_file_sink_mt*>(sink.get()))
            sink->set_level(lvl);
    return true;
}

bool Log::SetFile(const std::string& path)
{
    auto& sinks = Logger()->sinks();
    // The old file sink goes first, so there is at most one; if opening the new file fails, none
    // is left.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                    [](const spdlog::sink_ptr& s) { return dynamic_cast<spdlog::sinks::rotating_file_sink_mt*>(s.get()) != nullptr; }),
        sinks.end());
    try {
        constexpr size_t kMaxBytes = 2u << 20;
        // Rotating on open keeps the previous run beside this one.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxBytes, 1, true);
        // The logger's pattern was applied only to the sinks it had then, so this one needs its
        // own.
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        sink->set_level(spdlog::level::trace);
        sinks.push_back(sink);
    } catch (const spdlog::spdlog_ex& e) {
        Warningf("Log: cannot write the log file '{}' ({}); logging to the console only", path, e.what());
        return false;
    }
    return true;
}

void Log::BeginCapture()
{
    s_Captured.clear();
    s_Capturing = true;
}

std::vector<LogEntry> Log::EndCapture()
{
    s_Capturing = false;
    // Moves the entries out, so call Contains before this.
    return std::move(s_Captured);
}

bool Log::Contains(std::string_view fragment, LogLevel level)
{
    // The level must match exactly: a search for warnings doesn't find errors.
    for (const auto& e : s_Captured)
        if (e.level == level && e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace Platform
