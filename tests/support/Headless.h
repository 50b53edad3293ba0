#pragma once
// Fixture for tests that build a small scene headless and step the clock by hand.
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace TestSupport {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Engine::Shutdown();
        Platform::Log::ResetCounts();
        Platform::SceneManager::CreateScene("Test");
    }
    void TearDown() override { Platform::Engine::Shutdown(); }

    // Runs `frames` frames of `dt` seconds each.
    static void Step(int frames = 1, float dt = 0.02f)
    {
        for (int i = 0; i < frames; ++i)
            Platform::Engine::Frame(dt);
    }
    // Runs frames of `dt` until `seconds` of unscaled time have passed.
    static void RunFor(float seconds, float dt = 0.02f)
    {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
};

} // namespace TestSupport
