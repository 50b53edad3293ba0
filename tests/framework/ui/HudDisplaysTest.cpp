// The HUD displays as the shipped templates place them: crosshair, ammunition, vitals, damage.
#include "HudFixture.h"

#include "framework/damage/HealthEventData.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/interaction/RaycastData.h"
#include "platform/physics/Collider.h"
#include "framework/demo/FPSCounter.h"
#include "framework/ui/hud/CrosshairManager.h"
#include "framework/ui/hud/DamageGUI.h"
#include "framework/ui/hud/DynamicCrosshair.h"
#include "framework/ui/hud/equipment/WeaponPropertiesDisplayer.h"
#include "platform/core/Time.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace HudTests {
namespace {

using namespace Platform;
using Ordvane::CrosshairManager;

class HudDisplays : public HudFixture {};

TEST_F(HudDisplays, TheHeldPistolShowsItsCrosshairAmmunitionAndTheBars)
{
    Load();
    auto* crosshair = FindObjectOfType<CrosshairManager>();
    auto* weapon = FindObjectOfType<Ordvane::WeaponPropertiesDisplayer>();
    ASSERT_TRUE(crosshair && weapon);
    ASSERT_NE(crosshair->Current(), nullptr) << "bare hands: the default dot";
    EXPECT_EQ(crosshair->Current()->Type, Ordvane::CrosshairType::Static);
    EXPECT_FALSE(weapon->Shown());

    Wield("Pistol");
    ASSERT_NE(crosshair->Current(), nullptr);
    EXPECT_EQ(crosshair->Current()->ItemName, "Pistol");
    EXPECT_TRUE(Under<UIImage>("UI/HUDCanvas/HudMain/Crosshair/DynamicCrosshair/Left")->enabled());
    EXPECT_FALSE(Under<UIImage>("UI/HUDCanvas/HudMain/Crosshair/StaticCrosshair")->enabled());
    EXPECT_TRUE(weapon->Shown());
    auto* ammoText = Under<Text>("UI/HUDCanvas/HudMain/WeaponDisplay/AmmoText");
    EXPECT_EQ(ammoText->text(), "12/0");

    const float before = FindObjectOfType<Ordvane::DynamicCrosshair>()->Distance();
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_GT(FindObjectOfType<Ordvane::DynamicCrosshair>()->Distance(), before) << "a shot widens the spread";
    Step(1);
    EXPECT_EQ(ammoText->text(), "11/0");
    const auto& bullets = weapon->Ammo().BulletImages;
    ASSERT_EQ(bullets.size(), 30u);
    EXPECT_EQ(bullets[0]->color(), weapon->Ammo().BulletConsumedColor) << "spent rounds at the start of the row";
    EXPECT_EQ(bullets[11]->color(), weapon->Ammo().NormalBulletColor);
    EXPECT_TRUE(bullets[11]->gameObject()->activeSelf());

    player->Health.Set(50.f);
    EXPECT_FLOAT_EQ(Under<UIImage>("UI/HUDCanvas/HudMain/Vitals/HealthBar/Fill")->fillAmount(), 0.5f);
}

TEST_F(HudDisplays, TheCrosshairTakesItsEntityColourOverAHitbox)
{
    Load();
    auto* crosshair = FindObjectOfType<CrosshairManager>();
    auto* dot = Under<UIImage>("UI/HUDCanvas/HudMain/Crosshair/StaticCrosshair");
    ASSERT_TRUE(crosshair && dot && crosshair->Current());
    Step(2);
    EXPECT_EQ(dot->color(), crosshair->Current()->NormalColor);
    // The view ray on a hitbox (the player's own head stands in for a ghost's).
    auto* head = Under<Collider>("Player/LookRoot/Head");
    ASSERT_NE(head, nullptr);
    player->RaycastData.Set(std::make_shared<Ordvane::RaycastData>(head, nullptr));
    crosshair->Update();
    EXPECT_TRUE(crosshair->OnEntity());
    EXPECT_EQ(dot->color(), crosshair->Current()->OnEntityColor);
}

// A magazine larger than the row of bullet images: the consumed index is clamped to the row.
TEST_F(HudDisplays, AMagazineLargerThanTheBulletRowNeverReadsPastIt)
{
    Load(Json::array({{{"path", "HUDCanvas/HudMain/WeaponDisplay"}, {"type", "WeaponPropertiesDisplayer"},
                       {"m_AmmoDisplayer", {{"MaxMagSize", 4}}}}}));
    Wield("Pistol");
    auto* weapon = FindObjectOfType<Ordvane::WeaponPropertiesDisplayer>();
    ASSERT_EQ(weapon->Ammo().BulletImages.size(), 4u);
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(player->UseOnce.Try());
        Step(15);
    }
    EXPECT_EQ(Under<Text>("UI/HUDCanvas/HudMain/WeaponDisplay/AmmoText")->text(), "9/0");
    EXPECT_EQ(weapon->Ammo().BulletImages[0]->color(), weapon->Ammo().BulletConsumedColor);
}

TEST_F(HudDisplays, DynamicSpreadSettlesByGaitAndAim)
{
    Load();
    Wield("Pistol");
    auto* crosshair = FindObjectOfType<CrosshairManager>();
    auto* cross = FindObjectOfType<Ordvane::DynamicCrosshair>();
    const auto& s = crosshair->Current()->DynamicCrosshair;
    player->Crouch.ForceStart();
    player->Aim.ForceStart();
    Step(120);
    EXPECT_NEAR(cross->Distance(), s.CrouchScale * 42.f * s.AimMultiplier, 1e-3f);
    EXPECT_NEAR(Under<RectTransform>("UI/HUDCanvas/HudMain/Crosshair/DynamicCrosshair/Right")->anchoredPosition().x, cross->Distance(), 1e-3f);
}

// Blood and the hit arrow: the peak follows the damage (at least the minimum), a killing blow
// shows no blood, and the arrow sits on the side the hit came from.
TEST_F(HudDisplays, DamageFlashesBloodAndPointsTheArrowTowardsTheHit)
{
    Load();
    auto* damage = FindObjectOfType<Ordvane::DamageGUI>();
    auto* blood = Under<UIImage>("UI/DamageCanvas/Blood");
    auto* arrow = Under<RectTransform>("UI/DamageCanvas/HitArrow");
    ASSERT_TRUE(damage && blood && arrow);
    const Vector3 at = player->transform()->position();
    const Vector3 right = player->transform()->right(), fwd = player->transform()->forward();
    const struct {
        float delta;
        Vector3 from;
        float peak; // expected blood peak; 0 for none
        float x, y; // expected side of the arrow: sign of its position
    } cases[] = {
        {-10.f, at + right * 3.f, 0.4f, 1.f, 0.f},
        {-60.f, at - right * 3.f, 0.6f, -1.f, 0.f},
        {-20.f, at - fwd * 3.f, 0.4f, 0.f, -1.f},
        {-15.f, at + fwd * 3.f, 0.4f, 0.f, 1.f},
        {-1000.f, at + fwd * 3.f, 0.f, 0.f, 0.f}, // killed: no blood
    };
    for (const auto& c : cases) {
        player->Health.Set(100.f);
        Step(300); // the previous flash is gone
        Ordvane::HealthEventData hit(c.delta, c.from, Vector3(0.f), 0.f);
        ASSERT_TRUE(player->ChangeHealth.Try(hit));
        float peak = 0.f;
        for (int i = 0; i < 20; ++i) {
            Step(1);
            peak = std::max(peak, blood->color().a);
        }
        EXPECT_NEAR(peak, c.peak, 0.02f) << c.delta;
        const Vector2 p = arrow->anchoredPosition();
        if (c.x != 0.f)
            EXPECT_GT(p.x * c.x, 100.f) << c.delta;
        if (c.y != 0.f)
            EXPECT_GT(p.y * c.y, 100.f) << c.delta;
    }
}


TEST_F(HudDisplays, TheFpsCounterShowsOnlyWhileItsSettingIsOn)
{
    // Off by default: the rate is counted, the text stays hidden.
    Load();
    auto* text = Under<Text>("UI/HUDCanvas/HudMain/FPSCounter");
    ASSERT_NE(FindObjectOfType<Ordvane::FPSCounter>(), nullptr);
    EXPECT_FALSE(text->enabled());

    // Switched on (the menu's display page) while the HUD is up: shown from the next half-second
    // period of real time, with its rate.
    SettingsStore::SetInt(Ordvane::FPSCounter::kShowSettingKey, 1);
    const float until = Time::realtimeSinceStartup() + 0.6f;
    while (Time::realtimeSinceStartup() < until)
        Step(1);
    EXPECT_TRUE(text->enabled());
    EXPECT_NE(text->text().find(" FPS"), std::string::npos) << text->text();

    // A HUD started with the setting on shows it at once.
    Load();
    EXPECT_TRUE(Under<Text>("UI/HUDCanvas/HudMain/FPSCounter")->enabled());
}

// A death fades the screen to black while its cause is told on the captions line: the line is
// drawn over the fade (and under the story, the end screens and the pause menu).
TEST_F(HudDisplays, TheCaptionsLineReadsOverTheFadeAndUnderThePanels)
{
    Load(Json::array(), Json::array({{{"name", "Captions"}, {"template", "templates/UI/Captions.json"}}}));
    auto order = [](const char* path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<Canvas>()->sortingOrder() : 0;
    };
    const int captions = order("Captions");
    EXPECT_GT(captions, order("UI/FaderCanvas"));
    for (const char* above : {"UI/StoryCanvas", "UI/GameOverCanvas", "UI/PauseCanvas"})
        EXPECT_LT(captions, order(above)) << above;
}

} // namespace
} // namespace HudTests
