// hollowhouse: the game's executable. Parses the command line and hands over to the application.
#include "app/Services.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Platform::CommandLineResult parsed = Platform::ParseCommandLine(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "hollowhouse: %s\n\n%s", parsed.error.c_str(), Platform::UsageText().c_str());
        return Platform::ExitCodes::BadUsage;
    }
    if (parsed.options.help) {
        std::printf("%s", Platform::UsageText().c_str());
        return Platform::ExitCodes::Success;
    }
    if (parsed.options.version) {
        std::printf("hollowhouse %s\n", HH_VERSION);
        return Platform::ExitCodes::Success;
    }
    HollowHouse::RegisterServices();
    return Platform::Application::Run(parsed.options);
}
