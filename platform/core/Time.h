#pragma once
// The game clock. Gameplay reads only this clock, never the wall clock.
// Written by the engine loop (Engine::Frame) once per frame and per fixed step; read anywhere
// on the main thread. All values in seconds.
#include <cstdint>

namespace Platform {

class Time {
public:
    // Game clock: scaled seconds since start, constant during one frame. Inside a fixed step it
    // reads the fixed-step time instead, so forces stamped per step advance per step.
    static float time() { return s_InFixedStep ? s_FixedTime : s_Time; }
    // Scaled delta of this frame (fixed step length inside a fixed step).
    static float deltaTime() { return s_InFixedStep ? s_FixedDeltaTime : s_DeltaTime; }
    static float unscaledDeltaTime() { return s_UnscaledDeltaTime; }
    // Unscaled seconds since start (still driven by the frame delta, so replays are exact).
    static float unscaledTime() { return s_UnscaledTime; }
    // Same as unscaledTime here: the simulation never reads the wall clock.
    static float realtimeSinceStartup() { return s_UnscaledTime; }
    static float fixedTime() { return s_FixedTime; }
    static float fixedDeltaTime() { return s_FixedDeltaTime; }
    static float timeScale() { return s_TimeScale; }
    static void setTimeScale(float scale);
    static float maximumDeltaTime() { return s_MaximumDeltaTime; }
    static int64_t frameCount() { return s_FrameCount; }
    static bool inFixedTimeStep() { return s_InFixedStep; }
    // Desired frames per second for the windowed loop; -1 means as fast as vsync allows.
    static int targetFrameRate() { return s_TargetFrameRate; }
    static void setTargetFrameRate(int fps) { s_TargetFrameRate = fps; }

    // Engine side ----------------------------------------------------------------------------
    static void Reset();
    // Begins a frame of `unscaledDelta` seconds (clamped to maximumDeltaTime).
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline float s_Time = 0.f;
    static inline float s_DeltaTime = 0.f;
    static inline float s_UnscaledDeltaTime = 0.f;
    static inline float s_UnscaledTime = 0.f;
    static inline float s_FixedTime = 0.f;
    static inline float s_FixedDeltaTime = 0.02f;
    static inline float s_TimeScale = 1.f;
    static inline float s_MaximumDeltaTime = 0.3333f;
    static inline int64_t s_FrameCount = 0;
    static inline int s_TargetFrameRate = -1;
    static inline bool s_InFixedStep = false;
};

} // namespace Platform
