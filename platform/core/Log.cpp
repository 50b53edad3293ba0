#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Platform {

namespace {
std::shared_ptr<spdlog::logger>& Logger()
{
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("hh", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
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
    for (auto& sink : Logger()->sinks())
        if (!dynamic_cast<spdlog::sinks::basic_file_sink_mt*>(sink.get()))
            sink->set_level(lvl);
    return true;
}

void Log::SetFile(const std::string& path)
{
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    sink->set_level(spdlog::level::trace);
    Logger()->sinks().push_back(sink);
}

void Log::BeginCapture()
{
    s_Captured.clear();
    s_Capturing = true;
}

std::vector<LogEntry> Log::EndCapture()
{
    s_Capturing = false;
    return std::move(s_Captured);
}

bool Log::Contains(std::string_view fragment, LogLevel level)
{
    for (const auto& e : s_Captured)
        if (e.level == level && e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace Platform
