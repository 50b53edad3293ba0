#pragma once
// A 40 × 40 m floor with its navigation mesh, the player (Player and PlayerVitals, tagged
// "Player", no motor: tests place it by hand) and, on request, a ghost from the game's template
// and a "Weapons" placer with the shipped gun pickups. Physics and navigation installed.
#include "framework/core/Player.h"
#include "game/ghosts/GhostController.h"
#include "game/ghosts/RandomObjectInstantiate.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "support/HeadlessPhysics.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace GhostTests {

using Json = nlohmann::json;
using namespace Platform;

class GhostFixture : public TestSupport::HeadlessPhysicsTest {
protected:

    // Weapons: the three gun pickups over `places` places 1 m apart along z at x = 5.
    static Json WeaponsObject(int places)
    {
        Json children = Json::array(), refs = Json::array();
        for (int i = 0; i < places; ++i) {
            const std::string id = "place" + std::to_string(i);
            children.push_back({{"name", "WeaponPosition" + std::to_string(i + 1)},
                                {"id", id},
                                {"position", {5, 0.8, -3 + i}},
                                {"rotation", {0, 30 * i, 0}}});
            refs.push_back({{"ref", id}});
        }
        return {{"name", "Weapons"},
                {"components",
                 {{{"type", "RandomObjectInstantiate"},
                   {"_randomObject", "weapons"},
                   {"weapons",
                    {{{"asset", "templates/pickups/Pistol.json"}},
                     {{"asset", "templates/pickups/Rifle.json"}},
                     {{"asset", "templates/pickups/Shotgun.json"}}}},
                   {"positions", refs}}}},
                {"children", children}};
    }

    // Loads the level with `extra` objects, builds the mesh and runs the first frame (Starts).
    // `ghost` overrides GhostController fields of a ghost at the origin; null: no ghost.
    void Load(const Json& ghost, const Json& extra = Json::array())
    {
        Json objects = Json::array({
            {{"name", "Floor"},
             {"position", {0, -0.5, 0}},
             {"components", {{{"type", "BoxCollider"}, {"m_Size", {40, 1, 40}}}}}},
            {{"name", "Player"},
             {"tag", "Player"},
             {"position", {0, 0, 20}},
             {"components", {{{"type", "Player"}}, {{"type", "PlayerVitals"}}}}},
        });
        if (!ghost.is_null()) {
            Json set = ghost;
            set["type"] = "GhostController";
            objects.push_back({{"name", "Ghost"}, {"template", "templates/Ghost.json"}, {"set", {set}}});
        }
        for (const Json& o : extra)
            objects.push_back(o);
        Log::ResetCounts();
        SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "ghost-test.json");
        ASSERT_EQ(Log::ErrorCount(), 0) << "the level and the ghost template load cleanly";
        ASSERT_TRUE(Navigation::Build());
        player = GameObject::Find("Player")->GetComponent<Ordvane::Player>();
        if (GameObject* g = GameObject::Find("Ghost")) {
            ghostController = g->GetComponent<HollowHouse::GhostController>();
            animator = g->GetComponent<Animator>();
            agent = g->GetComponent<NavMeshAgent>();
        }
        Step(2); // Start; the agent stands on the mesh
    }

    // Puts the player `d` metres from the ghost along x, at the ghost's height; the measured
    // distance is kept at most `d` so the boundary cases test the rule, not float rounding.
    void PlacePlayerAt(float d)
    {
        const Vector3 g = ghostController->transform()->position();
        Vector3 p = g + Vector3(d, 0.f, 0.f);
        while (Math::Magnitude(p - g) > d)
            p.x = std::nextafter(p.x, -INFINITY);
        player->transform()->setPosition(p);
    }

    // The state layer 0 plays or fades into.
    std::string State() const
    {
        return animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0).name
                                           : animator->GetCurrentAnimatorStateInfo(0).name;
    }

    // Steps frames until `done` or `seconds` pass; false on time-out.
    template <class Fn> static bool StepUntil(Fn done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    Ordvane::Player* player = nullptr;
    HollowHouse::GhostController* ghostController = nullptr;
    Animator* animator = nullptr;
    NavMeshAgent* agent = nullptr;
};

} // namespace GhostTests
