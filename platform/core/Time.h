#pragma once
// The game clock. Gameplay reads only this clock, never the wall clock.
// Written by the engine loop (Engine::Frame) once per frame and per fixed step; read anywhere
// on the main thread. All values in seconds. The values are the current world's
// (platform/core/RunState.h): a new world's clock starts at zero.
#include "platform/core/RunState.h"

#include <cstdint>

namespace Platform {

// One world's clock (Time's statics read and write the current world's).
struct ClockState {
    static constexpr RunArea kArea = RunArea::Clock;
    float time = 0.f;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float unscaledTime = 0.f;
    float fixedTime = 0.f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.f;
    float maximumDeltaTime = 0.3333f;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

class Time {
public:
    // Game clock: scaled seconds since start, constant during one frame. Inside a fixed step it
    // reads the fixed-step time instead, so forces stamped per step advance per step.
    static float time()
    {
        const ClockState& c = S();
        return c.inFixedStep ? c.fixedTime : c.time;
    }
    // Scaled delta of this frame (fixed step length inside a fixed step).
    static float deltaTime()
    {
        const ClockState& c = S();
        return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
    }
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    // Unscaled seconds since start (still driven by the frame delta, so replays are exact).
    static float unscaledTime() { return S().unscaledTime; }
    // Same as unscaledTime here: the simulation never reads the wall clock.
    static float realtimeSinceStartup() { return S().unscaledTime; }
    static float fixedTime() { return S().fixedTime; }
    static float fixedDeltaTime() { return S().fixedDeltaTime; }
    static float timeScale() { return S().timeScale; }
    static void setTimeScale(float scale);
    static float maximumDeltaTime() { return S().maximumDeltaTime; }
    static int64_t frameCount() { return S().frameCount; }
    static bool inFixedTimeStep() { return S().inFixedStep; }
    // Desired frames per second for the windowed loop; -1 means as fast as vsync allows.
    static int targetFrameRate() { return S().targetFrameRate; }
    static void setTargetFrameRate(int fps) { S().targetFrameRate = fps; }

    // Engine side ----------------------------------------------------------------------------
    static void Reset();
    // Begins a frame of `unscaledDelta` seconds (clamped to maximumDeltaTime).
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static ClockState& S() { return RunState::Of<ClockState>(); }
};

} // namespace Platform
