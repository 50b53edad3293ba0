#pragma once
// The held weapon: its icon, a row of bullet images for the magazine (spent rounds at the start of
// the row, loaded ones at its end, tinted while ammunition is low), the "magazine/storage" count,
// a reload hint and the fire-mode icon. Rebuilt on every change of the active equipment item.
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/ui/core/HUD_DisplayerBehaviour.h"
#include "framework/ui/core/HudSubscriptions.h"

#include <string>
#include <vector>

namespace Platform {
class Animator;
class CanvasGroup;
class GridLayoutGroup;
class RectTransform;
class Text;
class UIImage;
} // namespace Platform

namespace Ordvane {

class EquipmentHandler;

class WeaponPropertiesDisplayer : public HUD_DisplayerBehaviour {
    HH_COMPONENT(WeaponPropertiesDisplayer)
public:
    struct BulletDisplayer {
        HH_RECORD_TYPE(BulletDisplayer);
        std::string CorrespondingItem;
        std::string BulletSprite;
        Platform::Vector2 BulletSpriteSize{1.f, 1.f}; // used as the images' scale
        Platform::Vector2 LayoutGroupSpacing{0.f, 0.f};
        int XOffset = 0;            // left padding of the row, canvas units
        float BulletLineWidth = 0.f; // width of the row
    };
    struct AmmoAmountDisplayer {
        HH_RECORD_TYPE(AmmoAmountDisplayer);
        Platform::Ref<Platform::Text> StorageTxt;
        int MaxMagSize = 30;          // bullet images made, 1..100
        float LowAmmoPercent = 30.f;  // 1..100
        Platform::Ref<Platform::GridLayoutGroup> BulletsLayoutGroup;
        Platform::Ref<Platform::UIImage> BulletImage;
        Platform::Color NormalBulletColor{1.f, 1.f, 1.f, 1.f};
        Platform::Color LowAmmoBulletColor{1.f, 0.f, 0.f, 1.f};
        Platform::Color BulletConsumedColor{0.f, 0.f, 0.f, 1.f};
        std::vector<BulletDisplayer> BulletDisplayers;
        Platform::Ref<Platform::UIImage> ReloadMessage;
        std::vector<Platform::Ref<Platform::UIImage>> BulletImages; // made on attachment
    };
    struct FireModeDisplayer {
        HH_RECORD_TYPE(FireModeDisplayer);
        Platform::Ref<Platform::UIImage> FireModeImage;
        std::string SafetyModeSprite, SemiAutoModeSprite, FullAutoModeSprite, BurstModeSprite;
    };

    void OnPostAttachment() override;
    void OnDestroy() override;

    void UpdateAmmoUI(const EquipmentItem::AmmoInfo& ammoInfo);
    void UpdateFireModeUI();

    bool Shown() const { return m_Shown; }
    const AmmoAmountDisplayer& Ammo() const { return m_AmmoDisplayer; }

private:
    void OnChanged_ActiveEquipmentItem();
    void SetShow(bool show);
    void StopListeningToItem();
    void Tint(int index, const Platform::Color& color);

    Platform::Ref<Platform::Animator> m_Animator;
    // Without an animator the display shows and hides through this group's alpha.
    Platform::Ref<Platform::CanvasGroup> m_CanvasGroup;
    Platform::Ref<Platform::UIImage> m_WeaponIconImg;
    AmmoAmountDisplayer m_AmmoDisplayer;
    FireModeDisplayer m_FireModeDisplayer;
    int m_LastCountInMagazine = 0;
    bool m_IsNewWeapon = false;
    bool m_Shown = false;
    Platform::Ref<EquipmentHandler> m_MainEquipmentHandler;
    Platform::Ref<Platform::RectTransform> m_BulletsLayoutGroupRct;
    Platform::Ref<EquipmentItem> m_ListenedItem;
    ListenerId m_AmmoListener{};
    HudSubscriptions m_Subs;
};

} // namespace Ordvane
