// Weapon placement: a fixed seed gives one turn of the assignment, each copy at and under its
// place; picked-up weapons come back; too few places is logged and the rest are still placed.
#include "GhostFixture.h"

#include "platform/math/Random.h"
#include "platform/scene/Transform.h"

namespace GhostTests {
namespace {

using HollowHouse::RandomObjectInstantiate;

class WeaponPlaces : public GhostFixture {
protected:
    RandomObjectInstantiate* LoadWeapons(int places, uint64_t seed)
    {
        Random::Seed(seed);
        Load(nullptr, Json::array({WeaponsObject(places)}));
        return GameObject::Find("Weapons")->GetComponent<RandomObjectInstantiate>();
    }
};

TEST_F(WeaponPlaces, AFixedSeedTurnsTheAssignmentAndEachCopySitsUnderItsPlace)
{
    constexpr uint64_t kSeed = 20240611;
    Random::Seed(kSeed);
    const int offset = Random::Range(0, 3); // the placer's one draw

    RandomObjectInstantiate* placer = LoadWeapons(4, kSeed);
    ASSERT_EQ(placer->allWeapons.size(), 3u);
    const char* names[] = {"Pistol", "Rifle", "Shotgun"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        GameObject* copy = placer->allWeapons[i].get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), names[i]);
        const Transform* place = placer->positions[(offset + 1 + i) % 3].get();
        EXPECT_EQ(copy->transform()->parent(), place);
        EXPECT_LT(Math::Magnitude(copy->transform()->position() - place->position()), 0.02f);
        EXPECT_GT(std::abs(glm::dot(copy->transform()->rotation(), place->rotation())), 0.999f);
    }
    EXPECT_EQ(placer->positions[3]->childCount(), 0) << "the assignment wraps at the weapon count";

    // Picked up (deactivated) and destroyed copies: the kill brings back what still exists.
    placer->allWeapons[0]->SetActive(false);
    placer->allWeapons[2]->SetActive(false);
    Destroy(placer->allWeapons[1].get());
    Step();
    placer->SetWeaponsToPosition();
    EXPECT_TRUE(placer->allWeapons[0]->activeSelf());
    EXPECT_TRUE(placer->allWeapons[2]->activeSelf());
}

TEST_F(WeaponPlaces, TooFewPlacesIsLoggedAndTheOthersArePlaced)
{
    Log::BeginCapture();
    Random::Seed(3);
    Load(nullptr, Json::array({WeaponsObject(2)}));
    EXPECT_TRUE(Log::Contains("has 2 weapon places for 3 weapons", LogLevel::Error));
    Log::EndCapture();
    auto* placer = GameObject::Find("Weapons")->GetComponent<RandomObjectInstantiate>();
    EXPECT_EQ(placer->allWeapons.size(), 2u);
    for (const auto& w : placer->allWeapons)
        EXPECT_TRUE(w && w->transform()->parent());
    placer->SetWeaponsToPosition();
}

} // namespace
} // namespace GhostTests
