#pragma once
// Fixture for headless tests whose scene needs the physics world and navigation (the house, the
// ghosts, the player's controller): both are installed before each test and removed after the
// engine is shut down. Templates are read afresh, so a test sees the content on disk.
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "support/Headless.h"

namespace TestSupport {

class HeadlessPhysicsTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Platform::SceneLoader::ClearTemplates();
        Platform::Physics::Install();
        Platform::Navigation::Install();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Platform::Navigation::Uninstall();
        Platform::Physics::Uninstall();
    }
};

} // namespace TestSupport
