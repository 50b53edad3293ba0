#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning `Routine` that
// `co_await`s waits:
//
//     Routine Story() { co_await WaitForSeconds(2.f); Show(); co_await NextFrame(); ... }
//     StartCoroutine(Story());
//
// Starting runs it synchronously up to its first wait. All routines run on the main thread,
// resumed by the engine after Update (end-of-frame waits after rendering, fixed waits after the
// physics step). A routine may `co_await` another Routine: it resumes when that one ends.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace Platform {

enum class WaitKind : uint8_t { None, Frames, Seconds, RealSeconds, EndOfFrame, FixedUpdate, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    int frames = 0;          // Frames: frames left to skip
    float until = 0.f;       // Seconds / RealSeconds: clock value to reach
    int64_t startFrame = 0;  // frame in which the wait began (a wait never ends in that frame)
    std::function<bool()> condition; // Until: resume once it returns true
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // awaited sub-routine, run in place
        std::coroutine_handle<> parent;             // set on a sub-routine
        bool done = false;
        ~promise_type()
        {
            if (child)
                child.destroy();
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                h.promise().done = true;
                if (auto p = h.promise().parent)
                    return p; // continue the awaiting routine at once
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = o.m_Handle;
            o.m_Handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { if (m_Handle) m_Handle.destroy(); }

    Handle Release() { auto h = m_Handle; m_Handle = nullptr; return h; }
    bool valid() const { return bool(m_Handle); }

    // Awaiting a routine runs it in place; the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return !m_Handle; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept
    {
        if (parent.promise().child) {
            parent.promise().child.destroy();
            parent.promise().child = nullptr;
        }
        Handle child = m_Handle;
        m_Handle = nullptr; // the parent's promise owns the child frame from now on
        child.promise().parent = parent;
        parent.promise().child = child;
        parent.promise().wait = WaitState{};
        parent.promise().wait.kind = WaitKind::Routine;
        return child; // symmetric transfer: start the child synchronously
    }
    void await_resume() const noexcept {}

private:
    Handle m_Handle;
};

// Identifies a started routine; 0 = none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
} // namespace detail

// Resume on the next frame (after next frame's Update).
detail::WaitAwaiter NextFrame();
// Skip `frames` frames (1 = next frame).
detail::WaitAwaiter WaitFrames(int frames);
// Scaled game seconds; never ends in the frame it began.
detail::WaitAwaiter WaitForSeconds(float seconds);
// Unscaled seconds: runs on while the game is paused.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// After rendering, at the end of this frame.
detail::WaitAwaiter WaitForEndOfFrame();
// After the next fixed step's physics.
detail::WaitAwaiter WaitForFixedUpdate();
// Checked once per frame after Update.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

} // namespace Platform
