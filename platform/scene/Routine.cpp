/*
 * Builds the awaiters a routine can wait on and records the chosen wait when it suspends. The Wait
 * functions only fill in a state; await_suspend moves it into the promise, where it can be tested
 * against the frame count, a clock or a condition.
 */
#include "platform/scene/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <exception>

namespace Platform {

void Routine::promise_type::unhandled_exception()
{
    // Failures are not thrown in gameplay code; an escaped exception is a programming error.
    try {
        // Rethrown only to learn its type, so the message can include what().
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("Routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
    done = true;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept
{
    auto& p = h.promise();
    if (p.child) { // a finished sub-routine is released once its parent waits again
        p.child.destroy();
        p.child = nullptr;
    }
    p.wait = std::move(state);
    // Frames are counted from the suspension, not from when the awaiter was made.
    p.wait.startFrame = Time::frameCount();
}
} // namespace detail

static detail::WaitAwaiter Make(WaitKind k)
{
    detail::WaitAwaiter a;
    a.state.kind = k;
    return a;
}

detail::WaitAwaiter NextFrame() { return WaitFrames(1); }
detail::WaitAwaiter WaitFrames(int frames)
{
    auto a = Make(WaitKind::Frames);
    // Zero and negative counts become 1, so the wait never ends in its own frame.
    a.state.frames = frames < 1 ? 1 : frames;
    return a;
}
detail::WaitAwaiter WaitForSeconds(float seconds)
{
    auto a = Make(WaitKind::Seconds);
    // The deadline is fixed when the awaiter is made.
    a.state.until = Time::time() + seconds;
    return a;
}
detail::WaitAwaiter WaitForSecondsRealtime(float seconds)
{
    auto a = Make(WaitKind::RealSeconds);
    a.state.until = Time::unscaledTime() + seconds;
    return a;
}
detail::WaitAwaiter WaitForEndOfFrame() { return Make(WaitKind::EndOfFrame); }
detail::WaitAwaiter WaitForFixedUpdate() { return Make(WaitKind::FixedUpdate); }
detail::WaitAwaiter WaitUntil(std::function<bool()> condition)
{
    auto a = Make(WaitKind::Until);
    a.state.condition = std::move(condition);
    return a;
}
detail::WaitAwaiter WaitWhile(std::function<bool()> condition)
{
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

} // namespace Platform
