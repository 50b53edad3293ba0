/*
 * Checks entity and player vitals with physics and audio in place: damage rules, regeneration,
 * fall damage, hurt and breathing sounds, stamina, ear ringing and hitboxes. Load builds one scene
 * from JSON with the vitals fields a test passes in, steps a frame so that the vitals can install
 * their rule on ChangeHealth, and keeps pointers to the parts. Tests then act through the entity's
 * events and activities and read back health, stamina, listener volume and the one-shots on the
 * two audio sources. Load must come first in each test, since the pointers are null until then.
 */
#include "support/Headless.h"

#include "framework/camera/ShakeManager.h"
#include "framework/core/Player.h"
#include "framework/damage/Hitbox.h"
#include "framework/damage/PlayerVitals.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

using namespace Platform;
using namespace Ordvane;
using Json = nlohmann::json;

namespace {

// A sound of one shipped clip at a fixed volume, so one-shot scales read back exactly.
Json Sound(const char* clip) { return {{"m_Clips", {clip}}, {"m_VolumeRange", {1, 1}}, {"m_PitchRange", {1, 1}}}; }

// An entity ("Body", a Player when `player`) with its vitals, an audio source and a head hitbox
// with a loose rigid body; the scene's 2D source for sounds without position. Physics installed.
class VitalsTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Physics::Install();
        // The listener volume is global and ear ringing lowers it, so it is reset on both sides of
        // a test to keep one test's deafness out of the next.
        AudioListener::ResetGlobals();
    }
    void TearDown() override
    {
        // The base goes first, while physics is still installed: the reverse of the order in
        // SetUp.
        HeadlessTest::TearDown();
        Physics::Uninstall();
        AudioListener::ResetGlobals();
    }

    // Completes the caller's vitals fields with the type and the audio source, then loads the
    // scene around them. Fields left out keep the component's defaults, which several tests rely
    // on, such as the 0.1 generic resistance.
    void Load(bool player, Json vitals = Json::object())
    {
        vitals["type"] = player ? "PlayerVitals" : "EntityVitals";
        vitals["m_AudioSource"] = {{"ref", "src"}};
        if (player) {
            vitals["m_EarRingingAudio"] = Sound("Audio/ear_ringing.wav");
            vitals["m_BreathingHeavyAudio"] = Sound("Audio/breathing_heavy.wav");
        }
        Json objects = Json::array({
            {{"name", "Body"},
             {"components",
              {{{"type", player ? "Player" : "LivingEntity"}},
               {{"type", "AudioSource"}, {"id", "src"}, {"m_PlayOnAwake", false}},
               vitals}},
             {"children",
              {{{"name", "Head"},
                {"position", {0, 1.6, 0}},
                {"components",
                 {{{"type", "SphereCollider"}, {"m_Radius", 0.15}},
                  {{"type", "Rigidbody"}, {"m_UseGravity", false}},
                  {{"type", "Hitbox"}, {"m_DamageMultiplier", 2.0}}}}}}}},
            {{"name", "Audio"},
             {"components",
              {{{"type", "AudioSource"}, {"id", "src2d"}, {"m_PlayOnAwake", false}},
               {{"type", "AudioUtils"}, {"m_2DAudioSource", {{"ref", "src2d"}}}}}}},
        });
        // Clears the count so that the check after loading sees errors from this load alone. That
        // check is fatal for Load but returns to the calling test, which carries on.
        Log::ResetCounts();
        SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "vitals-test.json");
        ASSERT_EQ(Log::ErrorCount(), 0);
        GameObject* body = GameObject::Find("Body");
        entity = body->GetComponent<LivingEntity>();
        source = body->GetComponent<AudioSource>();
        source2D = GameObject::Find("Audio")->GetComponent<AudioSource>();
        hitbox = GameObject::Find("Head")->GetComponent<Hitbox>();
        Step(1); // Start: the tryer is in place
        // Collects the changes that were accepted; a refused try adds nothing. The list grows for
        // the whole test unless the test clears it.
        entity->ChangeHealth.AddListener([this](const HealthEventData& d) { heard.push_back(d); });
    }

    // One-shots of clips whose name contains `part` on `s`.
    static int Plays(const AudioSource* s, std::string_view part, float* lastVolume = nullptr)
    {
        // Matches on part of the clip name and reports the volume of the last match. Without a
        // match lastVolume is left untouched, so callers preset it to a value that cannot be a
        // real volume.
        int n = 0;
        for (const auto& p : s->playingSounds())
            if (p.clip && p.clip->name().find(part) != std::string::npos) {
                ++n;
                if (lastVolume)
                    *lastVolume = p.volumeScale;
            }
        return n;
    }
    // The cast is unchecked, so this is valid only after Load(true).
    Player* player() const { return static_cast<Player*>(entity); }

    LivingEntity* entity = nullptr;
    AudioSource* source = nullptr;
    AudioSource* source2D = nullptr;
    Hitbox* hitbox = nullptr;
    std::vector<HealthEventData> heard;
};

TEST_F(VitalsTest, ChangeHealthRules)
{
    // Cut, hit and stab get distinct resistances so that a mixed-up type gives a different health;
    // bullet and generic stay at the default 0.1. Regeneration is off so that nothing but the
    // tried change moves the health.
    Load(false, {{"m_DamageResistance", {{"m_CutResistance", 0.2}, {"m_HitResistance", 0.3}, {"m_StabResistance", 0.4}}},
                 {"m_HealthRegeneration", {{"m_Enabled", false}}}});
    struct Case {
        const char* what;
        float start, delta;
        DamageType type;
        bool accepted;
        float health;
    };
    // Damage is scaled by one minus the resistance of its type: a bullet of 50 costs 50 × 0.9 = 45
    // and leaves 55, a cut of 10 costs 10 × 0.8 = 8 and leaves 92. The value 9 lies outside the
    // enumeration and must fall through to no resistance, not read past a table.
    const Case cases[] = {
        {"bullet 50 at the default resistance takes 45", 100, -50, DamageType::Bullet, true, 55},
        {"generic", 100, -10, DamageType::Generic, true, 91},
        {"cut", 100, -10, DamageType::Cut, true, 92},
        {"hit", 100, -10, DamageType::Hit, true, 93},
        {"stab", 100, -10, DamageType::Stab, true, 94},
        {"a type outside the enumeration has no resistance", 100, -10, static_cast<DamageType>(9), true, 90},
        {"damage beyond the health clamps at 0", 20, -50, DamageType::Generic, true, 0},
        {"the dead are not hurt", 0, -10, DamageType::Generic, false, 0},
        {"the dead are not healed", 0, 10, DamageType::Generic, false, 0},
        {"healing at 100 is refused", 100, 10, DamageType::Generic, false, 100},
        {"healing 99 by 10 gives 100", 99, 10, DamageType::Generic, true, 100},
        {"healing is not scaled by resistance", 50, 10, DamageType::Generic, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from its own health, so a row that ends at 0 does not kill the next one.
        entity->Health.SetAndDontUpdate(c.start);
        heard.clear();
        EXPECT_EQ(entity->ChangeHealth.Try(HealthEventData(c.delta, c.type)), c.accepted);
        EXPECT_NEAR(entity->Health.Get(), c.health, 1e-4f);
        // Fatal, because the next check indexes the first element, which does not exist if the
        // change was not heard.
        ASSERT_EQ(heard.size(), c.accepted ? 1u : 0u);
        if (c.accepted)
            EXPECT_EQ(heard[0].Delta, c.delta) << "listeners hear the record as given, before resistance";
    }
}

TEST_F(VitalsTest, DamagePausesHealthRegenerationWhichStopsAt100AndNeverRevives)
{
    Load(false); // regeneration 10 per second after a 2 s pause
    entity->ChangeHealth.Try(HealthEventData(-50.f)); // 100 → 55
    RunFor(1.9f);
    EXPECT_FLOAT_EQ(entity->Health.Get(), 55.f) << "paused for 2 s after damage";
    // Three seconds have now passed since the hit: two of pause and one of regeneration at 10 per
    // second, so 55 becomes 65. The tolerance covers a frame or two either way.
    RunFor(1.1f);
    EXPECT_NEAR(entity->Health.Get(), 65.f, 0.5f) << "10 per second from the end of the pause";
    // Five more seconds would add 50 and reach 115, so the exact 100 shows the cap.
    RunFor(5.f);
    EXPECT_FLOAT_EQ(entity->Health.Get(), 100.f);

    entity->ChangeHealth.Try(HealthEventData(-1000.f));
    // Three seconds outlasts the pause of 2 s, so the health staying at 0 is the rule for the dead
    // and not the pause.
    RunFor(3.f);
    EXPECT_EQ(entity->Health.Get(), 0.f);
}

TEST_F(VitalsTest, FallDamageFromTheMinimumSpeedPlaysTheSoundEvenWhenRefused)
{
    Load(false, {{"m_FallDamageAudio", Sound("Audio/impact_flesh.wav")}, {"m_HurtAudio", Sound("Audio/hurt_2.wav")}});
    struct Case {
        float speed;
        float health; // from 100, generic resistance 0.1
        int sounds;
    };
    // Both damaging rows fit 100 × speed / 15 before resistance. A speed of 4 gives 26.6667, cut
    // to 24, leaving 76; 15 gives 100, cut to 90, leaving 10. At 3.9, just under the minimum
    // speed, there is neither damage nor sound.
    for (const Case& c : {Case{3.9f, 100.f, 0}, Case{4.f, 100.f - 26.6667f * 0.9f, 1}, Case{15.f, 10.f, 1}}) {
        SCOPED_TRACE(c.speed);
        entity->Health.SetAndDontUpdate(100.f);
        // Drops the sounds of the previous row, so the count covers this impact alone.
        source->Stop();
        entity->FallImpact.Send(c.speed);
        EXPECT_NEAR(entity->Health.Get(), c.health, 1e-3f);
        EXPECT_EQ(Plays(source, "impact_flesh"), c.sounds);
    }
    // A dead entity refuses the damage, which separates playing the sound from the health change
    // being accepted.
    entity->Health.SetAndDontUpdate(0.f);
    source->Stop();
    entity->FallImpact.Send(20.f);
    EXPECT_EQ(Plays(source, "impact_flesh"), 1) << "the dead body still thuds";
}

TEST_F(VitalsTest, HurtScreamsAtMostOncePerInterval)
{
    Load(false, {{"m_HurtAudio", Sound("Audio/hurt_2.wav")}});
    struct Case {
        const char* what;
        float wait, delta;
        int screams;
    };
    // The waits add up from row to row: hits at 0, 0.2 and 1.2 s, healing at 2.4 s. By then the
    // health is 100 - 3 × 9 = 73, so the healing is accepted and the interval is over; the silence
    // comes from the sign of the change.
    const Case cases[] = {
        {"first hit screams", 0.f, -10.f, 1},
        {"a second hit within 1 s does not", 0.2f, -10.f, 0},
        {"after the interval it screams again", 1.f, -10.f, 1},
        {"healing never screams", 1.2f, 5.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunFor(c.wait);
        source->Stop();
        entity->ChangeHealth.Try(HealthEventData(c.delta));
        EXPECT_EQ(Plays(source, "hurt_2"), c.screams);
    }
}

TEST_F(VitalsTest, RunningDrainsStaminaToZeroAndBreathesHeavilyOncePerDuration)
{
    Load(true);
    Player* p = player();
    // Heavy breaths started during `seconds` of frames.
    auto breathsOver = [&](float seconds) {
        int n = 0;
        // Adding 0.5 before the cast rounds to the nearest frame count, so 0.5 s is 25 frames even
        // if the division lands just below.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            // Stopping the source before each frame leaves just the breaths begun in that frame;
            // otherwise a clip lasting many frames would be counted in each of them.
            source2D->Stop();
            Step(1);
            n += Plays(source2D, "breathing");
        }
        return n;
    };
    // Running drains 30 per second, so 10 lasts a third of a second and the exhaustion falls
    // inside the first half second.
    p->Stamina.Set(10.f);
    ASSERT_TRUE(p->Run.TryStart()) << "the vitals' own Run rule stands without a motor";
    EXPECT_EQ(breathsOver(0.5f), 1) << "exhausted at 0.33 s";
    EXPECT_EQ(p->Stamina.Get(), 0.f);
    // The first breath comes at about 0.33 s, so the next is due near 11.33 s. This window ends at
    // 11.0 s without one, and the following second, up to 12.0 s, contains it.
    EXPECT_EQ(breathsOver(10.5f), 0) << "at most once per 11 s";
    EXPECT_EQ(p->Stamina.Get(), 0.f);
    EXPECT_EQ(breathsOver(1.f), 1);

    p->Run.ForceStop();
    EXPECT_FALSE(p->Run.TryStart()) << "no run at 0 stamina";
    // The refused TryStart just above restarts the pause. 1.9 s stays inside it; 1.1 s more leaves
    // one second of regeneration, about 10 points.
    RunFor(1.9f);
    EXPECT_EQ(p->Stamina.Get(), 0.f) << "asking to run paused the regeneration";
    RunFor(1.1f);
    EXPECT_NEAR(p->Stamina.Get(), 10.f, 0.5f);

    const float before = p->Stamina.Get();
    // A jump costs 15 and about 10 is left, so the result here is the clamp at 0 and not a
    // negative stamina.
    p->Jump.ForceStart();
    EXPECT_NEAR(p->Stamina.Get(), std::max(0.f, before - 15.f), 1e-4f);
}

TEST_F(VitalsTest, EarRingingByDistanceAndRecovery)
{
    Load(true);
    struct Case {
        const char* what;
        Vector3 at;
        float radius;
        float volume;  // listener volume right after
        float ringing; // one-shot scale, < 0 for no sound
    };
    // The share is 1 - d²/r², clamped at 0, with the player at the origin. It is the volume scale
    // of the ringing, and half of it is taken off the listener: 5 m of 10 gives 1 - 0.25 = 0.75
    // and a volume of 1 - 0.375 = 0.625. At or beyond the radius the sound still starts, at scale
    // 0; a radius of 0 or less starts none.
    const Case cases[] = {
        {"at the player", {0, 0, 0}, 10, 0.5f, 1.f},
        {"half way", {0, 0, 5}, 10, 0.625f, 0.75f},
        {"at the radius", {10, 0, 0}, 10, 1.f, 0.f},
        {"beyond", {0, 30, 0}, 10, 1.f, 0.f},
        {"radius 0 at the player", {0, 0, 0}, 0, 1.f, -1.f},
        {"negative radius", {0, 0, 0}, -3, 1.f, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioListener::ResetGlobals();
        source->Stop();
        ShakeManager::ShakeEvent().Send(ShakeEventData(c.at, c.radius, 1.f, ShakeType::Explosion));
        // At radius 0 and distance 0 the share would be 0 divided by 0, and a NaN would then stay
        // in the global volume.
        EXPECT_FALSE(std::isnan(AudioListener::volume()));
        EXPECT_NEAR(AudioListener::volume(), c.volume, 1e-5f);
        // Preset to a negative value, which Plays leaves alone when nothing matches.
        float scale = -1.f;
        EXPECT_EQ(Plays(source, "ear_ringing", &scale), c.ringing < 0.f ? 0 : 1);
        if (c.ringing >= 0.f)
            EXPECT_NEAR(scale, c.ringing, 1e-5f);
    }

    AudioListener::ResetGlobals();
    ShakeManager::ShakeEvent().Send(ShakeEventData({0, 0, 0}, 10.f, 1.f, ShakeType::Explosion));
    // The volume climbs back by 0.15 per second: 0.5 becomes 0.8 after 2 s. Two more seconds would
    // give 1.1, so the exact 1 at the end shows the cap.
    RunFor(2.f);
    EXPECT_NEAR(AudioListener::volume(), 0.5f + 0.15f * 2.f, 0.01f);
    RunFor(2.f);
    EXPECT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(VitalsTest, HitboxScalesForwardsAndPushesTheDeadPart)
{
    // Without generic resistance the health loss is the multiplier's alone: 10 × 2 = 20, from 100
    // to 80.
    Load(false, {{"m_DamageResistance", {{"m_GenericResistance", 0.0}}}});
    float simple = 0.f;
    // Sums the raw deltas, so -10 and then -100 give -110; the last check relies on this total
    // staying put.
    hitbox->m_OnDamageEventSimple.push_back([&](float d) { simple += d; });
    auto* body = hitbox->Rigidbody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(hitbox->Collider(), hitbox->GetComponent<Collider>());

    hitbox->TakeDamage(HealthEventData(-10.f, Vector3(0, 1.6f, 0), Vector3(1, 0, 0), 5.f));
    EXPECT_FLOAT_EQ(entity->Health.Get(), 80.f) << "multiplier 2";
    EXPECT_FLOAT_EQ(simple, -10.f) << "events hear the hit before the multiplier";
    EXPECT_EQ(Math::SqrMagnitude(body->velocity()), 0.f) << "alive: no push";

    // 100 × 2 is more than the 80 left, so this hit kills and pushes in one call. That works only
    // if the entity's death is tested after the damage has been applied.
    hitbox->TakeDamage(HealthEventData(-100.f, Vector3(0, 1.6f, 0), Vector3(1, 0, 0), 5.f));
    EXPECT_EQ(entity->Health.Get(), 0.f);
    EXPECT_GT(body->velocity().x, 0.f) << "the killing hit pushes along its direction";

    hitbox->setEnabled(false);
    hitbox->TakeDamage(HealthEventData(-10.f));
    EXPECT_FLOAT_EQ(simple, -110.f) << "a disabled hitbox ignores the hit";
}

TEST_F(VitalsTest, HitboxWithoutBodyOrEntityTakesHitsSafely)
{
    Load(false);
    // With the entity dead the hit takes the path that pushes the body, and there is no body left
    // to push.
    DestroyImmediate(hitbox->Rigidbody());
    entity->Health.SetAndDontUpdate(0.f);
    hitbox->TakeDamage(HealthEventData(-10.f, Vector3(0.f), Vector3(1, 0, 0), 5.f));
    // Last, because the fixture's entity pointer must not be used afterwards.
    DestroyImmediate(entity);
    hitbox->TakeDamage(HealthEventData(-10.f));
    EXPECT_EQ(hitbox->GetEntity(), nullptr);
}

TEST_F(VitalsTest, HitboxImpactSoundOncePerLifeOfALooseBody)
{
    Load(false);
    // The collisions are handed to the hitbox directly, without simulation. The limit lies between
    // the two squared speeds, 4 and 9.
    Collision hard;
    hard.relativeVelocity = {3, 0, 0}; // 9 m²/s²
    Collision soft;
    soft.relativeVelocity = {2, 0, 0}; // 4 m²/s²

    // The hard collision is tried first on a kinematic body, so its silence comes from the body's
    // state and not from a slow impact.
    hitbox->Rigidbody()->setIsKinematic(true);
    hitbox->OnCollisionEnter(hard);
    EXPECT_FALSE(hitbox->HitboxImpact()) << "a kinematic (alive) part makes no impact";
    hitbox->Rigidbody()->setIsKinematic(false);
    hitbox->OnCollisionEnter(soft);
    EXPECT_FALSE(hitbox->HitboxImpact());
    hitbox->OnCollisionEnter(hard);
    EXPECT_TRUE(hitbox->HitboxImpact());
    entity->Respawn.Send();
    EXPECT_FALSE(hitbox->HitboxImpact()) << "respawn allows the next impact";
}

} // namespace
