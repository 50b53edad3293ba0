#include "platform/core/Assert.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>

#ifndef HH_FATAL_ASSERTS
#define HH_FATAL_ASSERTS 0
#endif

namespace Platform {

bool AssertsAreFatal() { return HH_FATAL_ASSERTS != 0; }

void detail::AssertFailed(const char* condition, std::string_view howToFix, const char* file, int line)
{
    if (AssertsAreFatal()) {
        // Straight to stderr: the log's sinks may be what is being misused.
        std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %.*s\n", file, line, condition,
            static_cast<int>(howToFix.size()), howToFix.data());
        std::fflush(stderr);
        std::abort();
    }
    Log::Errorf("{}:{}: programmer error ({}): {}", file, line, condition, howToFix);
}

} // namespace Platform
