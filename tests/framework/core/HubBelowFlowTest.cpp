// Where the entity hub and the game flow sit inside the framework: the hub's headers include
// nothing above the hub (values, events and the damage record only), and nothing below the game
// flow includes it (they reach it through GameFlow). A failure names the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file; // relative to the source root
    int line;
    std::string target;
};

std::vector<Include> IncludesUnder(const std::string& folder, bool headersOnly)
{
    const fs::path root(HH_SOURCE_DIR);
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && (headersOnly || ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n)
            if (std::smatch m; std::regex_search(text, m, include))
                out.push_back({fs::relative(entry.path(), root).string(), n, m[1]});
    }
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(Structure, HubHeadersIncludeNothingAboveTheHub)
{
    for (const Include& i : IncludesUnder("framework/core", true)) {
        const bool allowed = StartsWith(i.target, "platform/") || StartsWith(i.target, "framework/core/") ||
                             StartsWith(i.target, "framework/events/") ||
                             i.target == "framework/damage/HealthEventData.h" || i.target == "framework/damage/DamageType.h";
        EXPECT_TRUE(allowed) << i.file << ":" << i.line << " includes " << i.target
                             << ": forward-declare the type and include it in the source file instead";
    }
}

TEST(Structure, NothingBelowTheGameFlowIncludesIt)
{
    for (const Include& i : IncludesUnder("framework", false)) {
        if (StartsWith(i.file, "framework/flow/"))
            continue;
        EXPECT_FALSE(StartsWith(i.target, "framework/flow/"))
            << i.file << ":" << i.line << " includes " << i.target << ": ask the flow through framework/core/GameFlow.h";
    }
}

} // namespace
