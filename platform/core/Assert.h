#pragma once
// Programmer errors: a call that breaks a documented contract (a null argument, an index outside
// a list the caller owns, a type registered twice, a range with its bounds swapped). The message
// says how to fix the call, not what went wrong inside.
//
//     if (!HH_ASSERT(clip != nullptr, "pass a loaded clip; check AudioClip::Load's result first"))
//         return;
//
// Fatal where the build asks for it (HH_FATAL_ASSERTS: the dev, asan and ci builds): the message,
// the condition, file and line go to stderr and the process aborts, so the fault shows where it
// was made. In release it is logged at error level and the expression reads false, so the caller
// takes its documented fallback and the player's game goes on. Bad content and failed I/O are
// not programmer errors: they are logged where they enter (docs/architecture.md, Errors).
#include <string_view>

namespace Platform {

// True in builds where a failed HH_ASSERT aborts.
bool AssertsAreFatal();

namespace detail {
// Reports a failed assert; returns only where asserts are not fatal.
void AssertFailed(const char* condition, std::string_view howToFix, const char* file, int line);
} // namespace detail
} // namespace Platform

// Evaluates `cond` once; true when it holds. `howToFix` (text or a std::string) is evaluated only
// when `cond` fails.
#define HH_ASSERT(cond, howToFix)                                                                  \
    (static_cast<bool>(cond) ? true                                                                \
                             : (::Platform::detail::AssertFailed(#cond, howToFix, __FILE__, __LINE__), false))
