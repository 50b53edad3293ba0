/*
 * Sets up the engine for a fuzz input, gives it an empty scene and runs its frames.
 */
#include "FuzzSupport.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "shell/Registration.h"

namespace Fuzz {

void Init()
{
    // The static's initialiser runs on the first call only, so registration is not repeated; the
    // installs below run on every call.
    static const bool done = [] {
        Platform::Log::SetConsoleLevel("off");
        Shell::RegisterShellTypes();
        Platform::Audio::Install(false);
        return true;
    }();
    (void)done;
    // Each input's Engine::Shutdown tears these down with the world: back for the next input.
    Platform::Physics::Install();
    Platform::Navigation::Install();
    Platform::Input::Install();
}

void ResetScene()
{
    // Shutdown has to precede Init, which puts back the physics, navigation and input it tears
    // down before the scene is created.
    Platform::Engine::Shutdown();
    Init();
    Platform::Log::ResetCounts();
    Platform::SceneManager::CreateScene("Fuzz");
}

void Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        Platform::Engine::Frame(0.02f);
}

} // namespace Fuzz
