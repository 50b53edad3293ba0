// The held weapon in the shipped weapon room: motion states through the real motor, recoil on
// the rig's springs and the view, effects from bounded pools, the revolver's cylinder.
#include "support/Headless.h"
#include "framework/camera/MouseLook.h"
#include "framework/core/Player.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/modules/EquipmentCorrector.h"
#include "framework/equipment/modules/RevolverCyllinderCorrector.h"
#include "framework/equipment/physics/WeaponRecoil.h"
#include "framework/equipment/physics/EquipmentPhysics.h"
#include "framework/equipment/physics/EquipmentPhysicsHandler.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/pooling/PoolingManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ordvane;
using namespace Platform;

namespace {

class WeaponMotion : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SceneLoader::ClearTemplates();
        Physics::Install();
        JsonResult level = Resources::LoadJson("scenes/WeaponTest.json");
        ASSERT_TRUE(level.ok) << level.error;
        Log::ResetCounts();
        SceneManager::LoadSceneFromJson(level.json, "WeaponTest", "scenes/WeaponTest.json");
        ASSERT_EQ(Log::ErrorCount(), 0);
        GameObject* go = GameObject::FindWithTag("Player");
        ASSERT_NE(go, nullptr);
        player = go->GetComponent<Player>();
        rig = go->GetComponentInChildren<EquipmentPhysicsHandler>(true);
        handler = go->GetComponentInChildren<EquipmentHandler>(true);
        ASSERT_TRUE(player && rig && handler);
        RunFor(1.f);
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Physics::Uninstall();
    }
    // Holds holster slot `slot` (0 pistol, 1 rifle, 2 shotgun, 3 revolver) and waits out the wield.
    void Hold(int slot)
    {
        Inventory* inventory = player->Inventory() ? player->Inventory() : player->GetComponentInChildren<Inventory>(true);
        ASSERT_NE(inventory, nullptr);
        ItemContainer* holster = inventory->GetContainerWithName("Holster");
        ASSERT_NE(holster, nullptr);
        player->EquipItem.Try(holster->Slot(slot)->Item(), true);
        RunFor(1.f);
        ASSERT_NE(handler->CurrentItem(), nullptr);
    }
    const EquipmentPhysics& Physics() { return *rig->CurrentPhysics(); }

    Player* player = nullptr;
    EquipmentPhysicsHandler* rig = nullptr;
    EquipmentHandler* handler = nullptr;
};

TEST_F(WeaponMotion, EachActivityOfThePlayerSelectsItsMotionStateAndMovesTheSprings)
{
    // The test drives the hub itself: the desktop input would rewrite the move input each frame.
    player->GetComponent<PlayerInput_PC>()->setEnabled(false);
    Hold(0);
    ASSERT_NE(rig->CurrentPhysics(), nullptr);
    EXPECT_EQ(rig->CurrentState(), &Physics().IdleState);
    const Vector3 idleRot = rig->RotationSpring()->State();

    player->MoveInput.Set({0.f, 1.f});
    RunFor(0.6f);
    EXPECT_EQ(rig->CurrentState(), &Physics().WalkState);

    ASSERT_TRUE(player->Run.TryStart());
    RunFor(0.6f);
    EXPECT_EQ(rig->CurrentState(), &Physics().RunState);
    EXPECT_GT(std::abs(rig->RotationSpring()->State().y - idleRot.y), 3.f) << "running turns the weapon aside";
    player->Run.ForceStop();
    player->MoveInput.Set({0.f, 0.f});
    RunFor(1.f);
    EXPECT_EQ(rig->CurrentState(), &Physics().IdleState) << "standing still is idle, not walking";

    ASSERT_TRUE(player->Crouch.TryStart());
    RunFor(0.5f);
    EXPECT_EQ(rig->CurrentState(), &Physics().CrouchState);
    ASSERT_TRUE(player->Aim.TryStart());
    RunFor(0.5f);
    EXPECT_EQ(rig->CurrentState(), &Physics().AimState) << "aiming wins over crouching";
    player->Aim.ForceStop();
    player->Crouch.TryStop();
    RunFor(1.f);

    // Landing: the weapon dips, and half as far while aiming.
    const float rest = rig->PositionSpring()->State().y;
    player->FallImpact.Send(6.f);
    Step(3);
    const float dip = rest - rig->PositionSpring()->State().y;
    EXPECT_GT(dip, 0.f);
    RunFor(1.5f);
    ASSERT_TRUE(player->Aim.TryStart());
    RunFor(1.f);
    const float aimRest = rig->PositionSpring()->State().y;
    player->FallImpact.Send(6.f);
    Step(3);
    EXPECT_LT(aimRest - rig->PositionSpring()->State().y, dip * 0.75f);
}

TEST_F(WeaponMotion, HeldTriggerWalksTheViewUpAndItComesBackAfterRelease)
{
    Hold(1);
    MouseLook* look = handler->EquipmentManager()->MouseLook();
    ASSERT_NE(look, nullptr);
    const float pitch = look->LookAngles().x;
    const Vector3 restRot = rig->RotationSpring()->State();
    float kicked = 0.f;
    for (int i = 0; i < 40; ++i) {
        player->UseContinuously.Try();
        Step(1);
        kicked = std::max(kicked, std::abs(rig->RotationSpring()->State().x - restRot.x));
    }
    EXPECT_GT(kicked, 0.5f) << "every shot kicks the model";
    RunFor(0.35f); // the use ends 0.3 s after the last shot at most
    const float climbed = look->LookAngles().x - pitch;
    EXPECT_GT(climbed, 1.f) << "the pattern climbs while the trigger is held";
    RunFor(0.2f);
    EXPECT_NEAR(look->LookAngles().x - pitch, climbed, 0.01f) << "no return before the delay";
    RunFor(8.f);
    EXPECT_LT(std::abs(look->LookAngles().x - pitch), 0.2f) << "returned, and not beyond";
}

TEST_F(WeaponMotion, TenSecondsOfFullAutoStayWithinThePools)
{
    Hold(1);
    PoolingManager* pools = PoolingManager::Instance();
    ASSERT_NE(pools, nullptr);
    int maxInUse = 0, maxSize = 0, poolCount = 0;
    for (int i = 0; i < 500; ++i) {
        player->UseContinuously.Try();
        Step(1);
    }
    for (const char* name : {"templates/Effects/MuzzleFlash.json", "templates/Effects/Tracer.json", "templates/Effects/Casing_Rifle.json"}) {
        GameObject* prefab = SceneLoader::LoadTemplate(name);
        ASSERT_NE(prefab, nullptr) << name;
        ObjectPool* pool = pools->GetPool(PoolingManager::PoolIdOf(prefab));
        ASSERT_NE(pool, nullptr) << name;
        ++poolCount;
        EXPECT_LE(pool->CurrentSize(), pool->MaxSize()) << name;
        EXPECT_LE(pool->InUseCount(), pool->MaxSize()) << name;
        EXPECT_GT(pool->InUseCount(), 0) << name;
        maxInUse = std::max(maxInUse, pool->InUseCount());
        maxSize = std::max(maxSize, pool->MaxSize());
    }
    EXPECT_EQ(poolCount, 3);
    EXPECT_EQ(maxSize, 4 * 30) << "four magazines' worth";
}

TEST_F(WeaponMotion, TheRevolverCylinderTurnsSixtyDegreesPerShotAndResetsOnReload)
{
    Hold(3);
    auto* corrector = handler->CurrentItem()->GetComponent<RevolverCyllinderCorrector>();
    ASSERT_NE(corrector, nullptr);
    ASSERT_NE(corrector->Cyllinder(), nullptr) << "the cylinder part is found below the armature";
    ASSERT_TRUE(player->UseOnce.Try());
    RunFor(0.5f);
    ASSERT_TRUE(player->UseOnce.Try());
    // The second shot lands while the first turn may still run: turns add up exactly.
    RunFor(1.5f);
    EXPECT_NEAR(corrector->CyllinderRotation().z, 120.f, 0.01f);
    EXPECT_NEAR(corrector->TargetRotation().z, 120.f, 0.01f);
    ASSERT_TRUE(player->Reload.TryStart());
    RunFor(1.f);
    EXPECT_EQ(corrector->CyllinderRotation(), Vector3(0.f));
}

} // namespace

namespace {

TEST(WeaponRecoilReturn, TheRememberedRecoilShrinksTowardZeroAndStopsThere)
{
    struct Case {
        float recoil, change, expected;
    } cases[] = {
        {-3.f, 1.f, -2.f},  // a kick up is remembered as negative and shrinks toward zero
        {-3.f, 5.f, 0.f},   // and stops at zero instead of crossing it
        {3.f, -1.f, 2.f},   // the same for the other sign
        {3.f, -3.f, 0.f},
        {2.f, 1.f, 3.f},    // a change away from zero adds (the player looked with the kick)
        {0.f, 0.f, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WeaponRecoil::ReduceTowardZero(c.recoil, c.change), c.expected) << c.recoil << " " << c.change;
}

TEST(WeaponRecoilReturn, AZeroReturnTimeReturnsAtOnceWithoutDividingByZero)
{
    const Vector2 rate = WeaponRecoil::ReturnRate({-2.f, 1.f}, 0.f, 0.02f);
    EXPECT_TRUE(std::isfinite(rate.x) && std::isfinite(rate.y));
    // One frame of that rate removes the whole remembered recoil.
    EXPECT_FLOAT_EQ(WeaponRecoil::ReduceTowardZero(-2.f, -0.02f * rate.x), 0.f);
    EXPECT_EQ(WeaponRecoil::ReturnRate({-2.f, 1.f}, 4.f, 0.02f), Vector2(-0.5f, 0.25f));
}

} // namespace

namespace {

class WeaponEffects : public WeaponMotion {
protected:
    ObjectPool* Pool(const char* templatePath)
    {
        GameObject* prefab = SceneLoader::LoadTemplate(templatePath);
        return prefab ? PoolingManager::Instance()->GetPool(PoolingManager::PoolIdOf(prefab)) : nullptr;
    }
};

TEST_F(WeaponEffects, AShotgunBlastGivesATracerPerPelletButOneFlashAndOneShell)
{
    Hold(2);
    ASSERT_TRUE(player->UseOnce.Try());
    RunFor(0.6f); // the shell leaves after the pump
    ObjectPool* tracers = Pool("templates/Effects/Tracer.json");
    ObjectPool* flashes = Pool("templates/Effects/MuzzleFlash.json");
    ObjectPool* shells = Pool("templates/Effects/Shell_Shotgun.json");
    ASSERT_TRUE(tracers && flashes && shells);
    EXPECT_EQ(tracers->InUseCount(), 8);
    EXPECT_EQ(flashes->InUseCount(), 1);
    EXPECT_EQ(shells->InUseCount(), 1);
}

TEST_F(WeaponEffects, ThePistolSlideLocksBackOnTheLastRoundAndClosesOnReload)
{
    Hold(0);
    auto* corrector = handler->CurrentItem()->GetComponent<EquipmentCorrector>();
    ASSERT_NE(corrector, nullptr);
    Transform* slide = handler->EquipSettings().Armature->FindDeepChild("Slide");
    ASSERT_NE(slide, nullptr);
    const Vector3 rest = slide->localPosition();
    for (int shot = 0; shot < 12; ++shot) {
        RunFor(0.3f);
        ASSERT_TRUE(player->UseOnce.Try()) << shot;
    }
    RunFor(0.2f); // past the 0.05 s to the empty pose, before any automatic reload
    EXPECT_TRUE(corrector->WeaponIsEmpty());
    EXPECT_LT(slide->localPosition().z, rest.z - 0.02f) << "held back while empty";
    // The reload starts on its own shortly after the last round, or on the reload button.
    for (int i = 0; i < 50 && !player->Reload.Active(); ++i) {
        player->Reload.TryStart();
        Step(1);
    }
    ASSERT_TRUE(player->Reload.Active());
    Step(1);
    EXPECT_FALSE(corrector->WeaponIsEmpty());
    EXPECT_NEAR(slide->localPosition().z, rest.z, 1e-5f) << "forward at once when the reload starts";
}

TEST_F(WeaponEffects, AmmunitionChangedWhileThePistolIsPutAwayStartsNoRoutineOnIt)
{
    // A weapon put away (holstered, or as its holder dies) has an inactive object, which can
    // run no routine; its cartridges and empty pose must follow the ammunition all the same.
    Hold(0);
    EquipmentItem* pistol = handler->CurrentItem();
    auto* corrector = pistol->GetComponent<EquipmentCorrector>();
    ASSERT_NE(corrector, nullptr);
    pistol->gameObject()->SetActive(false);
    Log::ResetCounts();
    pistol->CurrentAmmoInfo.Set({0, 0});
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_TRUE(corrector->WeaponIsEmpty()) << "empty pose taken at once";
}

} // namespace
