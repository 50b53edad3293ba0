/*
 * Runs the surface effects on the real surface data: loading, spawning, sound, particles and the
 * return to the pools. A ray onto a wooden crate gives a hit, the manager resolves it to a
 * surface, and SpawnEffect takes a copy from the pool of that surface and effect, places it and
 * plays it. Surfaces can also be named by index, without a hit. Spawned copies belong to their
 * pools and go back after a delay, so frames must be stepped before checking that they are free
 * again.
 */
#include "SurfaceFixture.h"

#include "framework/pooling/PoolableObject.h"
#include "framework/surfaces/SurfaceEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <set>

using namespace Platform;
using namespace Ordvane;

namespace {

using SurfaceTests::SurfaceFixture;

// The shipped surfaces and effect templates.
class SurfaceEffects_ : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        // Cleared just before loading, so the counts read by the first test cover the surface data
        // and not earlier setup.
        Log::ResetCounts();
        manager = MakeManagers("Surfaces/", "Surfaces/Default.json");
        ASSERT_NE(manager, nullptr);
        pools = PoolingManager::Instance();
    }
    // A wooden crate as the shipped scenes paint wood, its top at y = 0.
    static RayHit HitWoodenCrate()
    {
        GameObject* crate = GameObject::Create("Crate");
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
        crate->transform()->setPosition({0, -0.5f, 0});
        crate->AddComponent<BoxCollider>()->setSize({2, 1, 2});
        std::string err;
        // The surface is found through the look of the material, so this wood texture is what
        // makes the crate resolve to "Wood".
        crate->AddComponent<MeshRenderer>()->setSharedMaterial(
            Material::FromJson(Json::parse(R"({"mainTexture": {"procedural": "Wood", "planks": 3, "seed": 9}})"), err));
        RayHit hit;
        // Straight down from y = 2 with a reach of 5, so the ray meets the top at (0.3, 0, 0.2),
        // where the normal points up.
        EXPECT_TRUE(Physics::Raycast({0.3f, 2, 0.2f}, {0, -1, 0}, hit, 5.f));
        return hit;
    }
    static int Sounding(const SurfaceEffect* fx) { return static_cast<int>(fx->AudioSource()->playingSounds().size()); }
    static int Particles(const SurfaceEffect* fx)
    {
        int n = 0;
        for (const auto& p : fx->Particles())
            n += p ? p->particleCount() : 0;
        return n;
    }

    SurfaceManager* manager = nullptr;
    PoolingManager* pools = nullptr;
};

TEST_F(SurfaceEffects_, ShippedSurfacesLoadCleanlyWithAPoolPerEffect)
{
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(Log::WarningCount(), 0);
    std::vector<std::string> names;
    for (const auto& s : manager->Surfaces())
        names.push_back(s->name());
    // This order also gives the surface ids used further down: Wood is 5, and 6 is the first id
    // out of range.
    EXPECT_EQ(names, (std::vector<std::string>{"Carpet", "Concrete", "Default", "Flesh", "Metal", "Wood"}));
    EXPECT_EQ(NameOf(manager->DefaultSurface()), "Default");

    for (const auto& s : manager->Surfaces()) {
        for (SurfaceEffects e : kSurfaceEffectSlots) {
            const ObjectPool* pool = pools->GetPool(SurfaceManager::PoolIdOf(*s, e));
            ASSERT_NE(pool, nullptr) << s->name() << " " << SurfaceEffectName(e);
            // Bullet hits come in bursts and get twice as many copies. Minimum and maximum are
            // equal, so the pools are filled at the start and never grow during play.
            const int size = e == SurfaceEffects::BulletHit ? 50 : 25;
            EXPECT_EQ(pool->MinSize(), size);
            EXPECT_EQ(pool->MaxSize(), size);
            EXPECT_EQ(pool->AutoReleaseDelay(), 5.f);
            EXPECT_EQ(pool->Template()->name(), s->name() + "_" + std::string(SurfaceEffectName(e)));
            const auto* fx = pool->Template()->GetComponent<SurfaceEffect>();
            ASSERT_NE(fx, nullptr);
            EXPECT_TRUE(fx->IsInitialized());
            EXPECT_EQ(fx->AudioSource()->spatialBlend(), 1.f);
            EXPECT_GT(fx->Audio().ClipCount(), 0) << s->name() << " " << SurfaceEffectName(e) << " has a sound";
            if (e == SurfaceEffects::BulletHit)
                EXPECT_FALSE(fx->Particles().empty()) << s->name() << " bullet hits show particles";
        }
        // Hit isn't one of the slots that get a pool, so spawning it has nothing to draw from.
        EXPECT_EQ(pools->GetPool(SurfaceManager::PoolIdOf(*s, SurfaceEffects::Hit)), nullptr);
    }
    // The temporary templates are gone; only the pools' copies remain.
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
        EXPECT_NE(go->name(), "Wood_BulletHit") << "a temporary template object was left in the scene";
}

TEST_F(SurfaceEffects_, ABurstOfHitsReusesPooledCopiesThenTheyGoBack)
{
    const RayHit hit = HitWoodenCrate();
    ASSERT_TRUE(hit);
    ASSERT_EQ(NameOf(manager->GetSurfaceInfo(hit)), "Wood");
    // Counted after the crate is built, so any later rise can only come from the spawns.
    const size_t objectsBefore = SceneManager::GetActiveScene()->objectCount();

    std::vector<SurfaceEffect*> spawned;
    for (int i = 0; i < 50; ++i)
        spawned.push_back(SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.f));
    ASSERT_NE(spawned[0], nullptr);
    // Must be read before the 51st spawn, which plays the same copy again and adds to its
    // particles.
    const int firstBurst = Particles(spawned[0]);
    spawned.push_back(SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.f));
    EXPECT_EQ(std::set<SurfaceEffect*>(spawned.begin(), spawned.begin() + 50).size(), 50u);
    EXPECT_EQ(spawned[50], spawned[0]) << "the 51st hit within five seconds takes the oldest copy again";
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), objectsBefore) << "no object is made for a spawn";

    // The second copy was used once, unlike the first, so exactly one sound should be playing on
    // it.
    SurfaceEffect* fx = spawned[1];
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_NEAR(Math::Magnitude(fx->transform()->position() - hit.point), 0.f, 1e-5f);
    EXPECT_NEAR(Math::Magnitude(fx->transform()->forward() - hit.normal), 0.f, 1e-4f) << "faces along the normal";
    ASSERT_EQ(Sounding(fx), 1);
    EXPECT_EQ(fx->AudioSource()->playingSounds()[0].clip->name(), "Audio/impact_wood.wav");
    EXPECT_GT(Particles(fx), 0) << "splinters burst at once";
    EXPECT_GT(Particles(spawned[0]), firstBurst) << "a recycled copy bursts again at its new use";

    // Released five seconds after each use, at most one per frame.
    RunFor(5.f + 60 * 0.02f);
    for (SurfaceEffect* e : spawned)
        EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(pools->GetPool(SurfaceManager::PoolIdOf(*manager->GetSurfaceInfo(hit), SurfaceEffects::BulletHit))
                  ->AvailableCount(),
              50);
}

TEST_F(SurfaceEffects_, OnlyEffectsWithASlotAndASurfacePlay)
{
    const RayHit hit = HitWoodenCrate();
    ASSERT_TRUE(hit);
    // The hit itself is valid; the spawn fails because this effect has no pool.
    EXPECT_EQ(SurfaceManager::SpawnEffect(hit, SurfaceEffects::Hit, 1.f), nullptr);
    // Ids on either side of the valid range 0 to 5 give null.
    EXPECT_EQ(SurfaceManager::SpawnEffect(-1, SurfaceEffects::BulletHit, 1.f, {}, {}), nullptr);
    EXPECT_EQ(SurfaceManager::SpawnEffect(6, SurfaceEffects::BulletHit, 1.f, {}, {}), nullptr);

    // A footstep has a sound and no visual; spawned by surface id at a given place.
    const Vector3 at(1, 0, 2);
    SurfaceEffect* step = SurfaceManager::SpawnEffect(5, SurfaceEffects::SoftFootstep, 0.5f, at, Quaternion(1, 0, 0, 0));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->transform()->position(), at);
    ASSERT_EQ(Sounding(step), 1);
    // rfind from position 0 tests for a prefix only, since the footstep may be any of several
    // numbered clips.
    EXPECT_EQ(step->AudioSource()->playingSounds()[0].clip->name().rfind("Audio/footstep_wood_", 0), 0u);
    // The clip's volume is at most 0.5 and the spawn asks for 0.5, so the result may not exceed
    // 0.25; the small margin allows for float rounding.
    EXPECT_LE(step->AudioSource()->playingSounds()[0].volumeScale, 0.5f * 0.5f + 1e-6f) << "volume range x 0.5";
    EXPECT_TRUE(step->Particles().empty());

    Destroy(manager->gameObject());
    // Destroy takes effect with the frame, so one step is needed before the manager is really
    // gone.
    Step();
    EXPECT_EQ(SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.f), nullptr) << "no manager: nothing";
}

TEST_F(SurfaceEffects_, AnEffectPlaysOnlyOnceInitialised)
{
    GameObject* go = GameObject::Create("Loose");
    auto* fx = go->AddComponent<SurfaceEffect>();
    Log::BeginCapture();
    // Played before Init, so it logs an error and makes no sound.
    fx->Play(1.f);
    fx->Init(SoundPlayer{}, nullptr, true);
    // The second Init only warns. Its false for spatial audio is ignored, so the true of the first
    // call still holds below.
    fx->Init(SoundPlayer{}, nullptr, false);
    const std::vector<LogEntry> log = Log::EndCapture();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_EQ(log[0].text, "Trying to play a surface effect, but it's not initialized!");
    EXPECT_EQ(log[1].level, LogLevel::Warning);
    EXPECT_EQ(go->GetComponents<AudioSource>().size(), 1u) << "a second Init adds nothing";
    EXPECT_TRUE(fx->SpatializeAudio());
    // Once initialised, an empty effect is valid: playing it does nothing.
    fx->Play(1.f); // no clips, no particles: silent, and no error
    EXPECT_EQ(Sounding(fx), 0);
}

} // namespace
