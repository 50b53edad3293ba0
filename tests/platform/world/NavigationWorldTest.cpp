// Navigation belongs to its world: the mesh, the query object and the crowd built in one world
// are gone with it, and the next world's navigation starts with no mesh and no agents.
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

void Floor()
{
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<BoxCollider>()->setSize({10.f, 1.f, 10.f});
}

NavMeshAgent* Walker(const Vector3& at)
{
    GameObject* go = GameObject::Create("Walker");
    go->transform()->setPosition(at);
    return go->AddComponent<NavMeshAgent>();
}

TEST(NavigationWorld, SecondWorldStartsWithNoMeshAndNoAgents)
{
    {
        World first;
        Navigation::Install();
        SceneManager::CreateScene("First");
        Floor();
        ASSERT_TRUE(Navigation::Build());
        NavMeshAgent* walker = Walker({-3.f, 0.f, 0.f});
        Engine::Frame(0.02f);
        ASSERT_TRUE(walker->isOnNavMesh());
        ASSERT_TRUE(walker->SetDestination({3.f, 0.f, 0.f}));
        for (int i = 0; i < 20; ++i)
            Engine::Frame(0.02f);
        ASSERT_GT(walker->transform()->position().x, -3.f) << "the crowd moved it";
        ASSERT_EQ(Navigation::AgentCount(), 1);
    }

    World second;
    EXPECT_FALSE(Navigation::IsInstalled());
    EXPECT_FALSE(Navigation::HasMesh());
    EXPECT_EQ(Navigation::AgentCount(), 0);
    NavMeshPath path;
    EXPECT_FALSE(Navigation::CalculatePath({-3.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, path));

    // Installed again it is a new, empty navigation: no mesh until a build, and an agent made now
    // is the only one in the crowd.
    Navigation::Install();
    EXPECT_FALSE(Navigation::HasMesh());
    EXPECT_EQ(Navigation::AgentCount(), 0);
    SceneManager::CreateScene("Second");
    Floor();
    ASSERT_TRUE(Navigation::Build());
    NavMeshAgent* walker = Walker({0.f, 0.f, 2.f});
    Engine::Frame(0.02f);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_EQ(Navigation::AgentCount(), 1);
}

TEST(NavigationWorld, ShutdownDropsTheMeshBeforeTheNextRun)
{
    World world;
    Navigation::Install();
    SceneManager::CreateScene("Run");
    Floor();
    ASSERT_TRUE(Navigation::Build());
    EXPECT_TRUE(world.Owns(World::Part::Navigation));
    Engine::Shutdown();
    EXPECT_FALSE(Navigation::IsInstalled());
    EXPECT_FALSE(world.Owns(World::Part::Navigation));
    Navigation::Install();
    EXPECT_FALSE(Navigation::HasMesh());
    EXPECT_TRUE(world.Owns(World::Part::Navigation));
}

} // namespace
