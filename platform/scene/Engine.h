#pragma once
// The frame loop. One call to Frame() runs, in this order:
//   clock; systems' OnFrameBegin (input); Start of new components;
//   fixed steps of 0.02 s from an accumulator (FixedUpdate, then systems' OnFixedStep: physics
//   and its trigger/collision call-backs, then routines waiting for the fixed step);
//   systems' OnBeforeUpdate (canvas input); Start; Update; routines; timed invocations;
//   systems' OnAfterUpdate (animation, tweening); LateUpdate; systems' OnRender;
//   end-of-frame routines; destruction; systems' OnFrameEnd; scene loads.
#include <string>
#include <vector>

namespace Platform {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnBeforeUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
};

// The static face of the current World (platform/scene/World.h), which owns the loop's state.
class Engine {
public:
    // Systems run in ascending `order`, then registration order. The engine does not own them.
    static void AddSystem(EngineSystem* system, int order = 0);
    static void RemoveSystem(EngineSystem* system);

    // Advances the game by one frame of `unscaledDelta` seconds (clamped to 0.3333 s).
    static void Frame(float unscaledDelta);

    // Asks the application to stop after this frame.
    static void Quit();
    static bool IsQuitRequested();

    // Destroys every scene and object, the subsystems installed into the world (input, physics,
    // navigation, animation, tweening) and resets the lifecycle and the clock, in the order
    // World documents (tests, shutdown).
    static void Shutdown();

    // Number of fixed steps run in the last frame.
    static int FixedStepsLastFrame();
};

} // namespace Platform
