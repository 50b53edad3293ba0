/*
 * Forwards each static Engine call to whatever World::Current() returns at that moment, so nothing
 * is stored here and callers follow a change of the current world.
 */
#include "platform/scene/Engine.h"

#include "platform/scene/World.h"

namespace Platform {

void Engine::AddSystem(EngineSystem* system, int order) { World::Current().AddSystem(system, order); }
void Engine::RemoveSystem(EngineSystem* system) { World::Current().RemoveSystem(system); }
void Engine::Frame(float unscaledDelta) { World::Current().Frame(unscaledDelta); }
void Engine::Quit() { World::Current().Quit(); }
bool Engine::IsQuitRequested() { return World::Current().IsQuitRequested(); }
int Engine::FixedStepsLastFrame() { return World::Current().FixedStepsLastFrame(); }
void Engine::Shutdown() { World::Current().Shutdown(); }

} // namespace Platform
