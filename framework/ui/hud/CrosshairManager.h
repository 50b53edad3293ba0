#pragma once
// The crosshair: one per held item (by the item's template name), else an optional default. A
// static crosshair is one image; a dynamic one a cross whose spread follows the gait, kicks
// outwards on every use and narrows while aiming. Its colour changes while the view ray rests on
// a hitbox. Runs every frame after the player's input and motor (HUD objects come later).
#include "framework/ui/core/HUD_DisplayerBehaviour.h"
#include "framework/ui/core/HudSubscriptions.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace Platform {
class CanvasGroup;
class UIImage;
} // namespace Platform

namespace Ordvane {

class DynamicCrosshair;
class SaveableItem;

enum class CrosshairType { Static = 0, Dynamic = 1 };

struct StaticCrosshairSettings {
    HH_RECORD_TYPE(StaticCrosshairSettings);
    std::string Sprite;                    // texture path; none draws a plain square
    Platform::Vector2 Size{64.f, 64.f};    // canvas units
};

// Spreads are multiples of the crosshair unit (CrosshairManager::CROSSHAIR_UNIT_SCALE pixels).
struct DynamicCrosshairSettings {
    HH_RECORD_TYPE(DynamicCrosshairSettings);
    float IdleScale = 1.f, CrouchScale = 0.65f, WalkScale = 1.2f, RunScale = 1.5f, JumpScale = 1.8f; // 0..3
    float AimMultiplier = 0.5f; // 0..1
    float m_PunchSize = 2.f;    // 0..10: factor of the spread a use kicks towards
    float m_MoveSpeed = 3.f;    // 0..20 units per second
};

struct CrosshairData {
    HH_RECORD_TYPE(CrosshairData);
    std::string ItemName;
    Platform::Color NormalColor{1.f, 1.f, 1.f, 1.f};
    Platform::Color OnEntityColor{1.f, 0.f, 0.f, 1.f};
    bool ShowWhenAiming = false;
    CrosshairType Type = CrosshairType::Static;
    StaticCrosshairSettings StaticCrosshair;
    DynamicCrosshairSettings DynamicCrosshair;
};

class CrosshairManager : public HUD_DisplayerBehaviour {
    HH_COMPONENT(CrosshairManager)
public:
    static constexpr float CROSSHAIR_UNIT_SCALE = 42.f; // pixels per spread unit

    void OnPostAttachment() override;
    void Update() override;
    void OnDestroy() override { m_Subs.Clear(); }

    // Shows or hides `crosshair` on the static image or the dynamic cross.
    void SetActive(bool active, const CrosshairData* crosshair);
    const CrosshairData* Current() const { return m_CurrentCrosshair; }
    bool OnEntity() const { return m_OnEntity; }

private:
    void OnChanged_EquippedItem(const std::shared_ptr<SaveableItem>& item);
    void OnUse();
    void OnStart_Run();
    void OnStop_Run();
    void OnStart_Aim();
    void OnStop_Aim();
    // The gait's spread scale, in the order crouch, walk, run, jump, idle.
    float MovementScale(const DynamicCrosshairSettings& s) const;
    bool TestOnEntity() const;

    Platform::Ref<Platform::CanvasGroup> m_CanvasGroup;
    Platform::Ref<Platform::UIImage> m_StaticCrosshair;
    Platform::Ref<DynamicCrosshair> m_DynamicCrosshair;
    bool m_HideWhenRunning = true;
    bool m_HideWhenReloading = true;
    bool m_ApplyUsePunch = true;
    bool m_EnableDefaultCrosshair = false;
    CrosshairData m_DefaultCrosshair;
    CrosshairData m_RunCrosshair;
    std::vector<CrosshairData> m_CustomCrosshairs;

    // Point into the fields above; the lists are not changed during play.
    const CrosshairData* m_CurrentCrosshair = nullptr;
    const CrosshairData* m_PreviousCrosshair = nullptr;
    bool m_RunReplaced = false; // the run crosshair stands in for the current one
    bool m_OnEntity = false;
    HudSubscriptions m_Subs;
};

} // namespace Ordvane

namespace Ordvane {
HH_ENUM_NAMES(Ordvane::CrosshairType, "Static", "Dynamic");
}
