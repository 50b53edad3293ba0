#pragma once
// The set-up the in-game benchmarks share: a fresh engine with the gameplay scene loaded and
// played headless past the opening story and the first day banner (40 s at 60 frames a second).
// Safe to call once per benchmark run: each run's shutdown drops the templates the databases
// hold, so they are read again.
#include "framework/equipment/database/FPItemDatabase.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UI.h"

namespace Bench {

inline void StartInGamePastTheStory()
{
    using namespace Platform;
    Engine::Shutdown();
    SceneLoader::ClearTemplates();
    Ordvane::FPItemDatabase::ResetDefault();
    Physics::Install();
    Navigation::Install();
    UI::Install();
    Input::Install();
    SceneManager::LoadBuildList();
    SceneManager::LoadScene("InGame");
    for (int i = 0; i < 60 * 40; ++i)
        Engine::Frame(1.f / 60.f);
}

} // namespace Bench
