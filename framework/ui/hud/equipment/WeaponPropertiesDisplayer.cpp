/*
 * Draws the magazine, ammunition count, icon and fire mode of the item the player's
 * EquipmentHandler holds. Attachment makes the row of bullet images once; each change of active
 * item then moves the ammo listener to the new item, repaints the row and lays it out. Later ammo
 * changes go through UpdateAmmoUI, which compares the loaded rounds with m_LastCountInMagazine to
 * tell a shot from a reload, while m_IsNewWeapon asks for a full repaint. The images' own colours
 * are the record of which rounds are spent, so what one call paints the next one reads.
 */
#include "framework/ui/hud/equipment/WeaponPropertiesDisplayer.h"

#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/inventory/ItemData.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using Platform::Color;
using Platform::UIImage;

HH_REGISTER_RECORD(Ordvane::WeaponPropertiesDisplayer::BulletDisplayer, RegisterBulletDisplayerFields)
{
    using B = WeaponPropertiesDisplayer::BulletDisplayer;
    r.Field("CorrespondingItem", &B::CorrespondingItem);
    r.Field("BulletSprite", &B::BulletSprite);
    r.Field("BulletSpriteSize", &B::BulletSpriteSize).Range(0, 100).Unit("factor");
    r.Field("LayoutGroupSpacing", &B::LayoutGroupSpacing).Range(-4096, 4096).Unit("canvas units");
    r.Field("XOffset", &B::XOffset).Range(-4096, 4096).Unit("canvas units");
    r.Field("BulletLineWidth", &B::BulletLineWidth).Range(0, 100000).Unit("canvas units");
}

HH_REGISTER_RECORD(Ordvane::WeaponPropertiesDisplayer::AmmoAmountDisplayer, RegisterAmmoAmountDisplayerFields)
{
    using A = WeaponPropertiesDisplayer::AmmoAmountDisplayer;
    r.Field("StorageTxt", &A::StorageTxt);
    r.Field("MaxMagSize", &A::MaxMagSize).Range(1, 100).Unit("images");
    r.Field("LowAmmoPercent", &A::LowAmmoPercent).Range(1, 100).Unit("%");
    r.Field("BulletsLayoutGroup", &A::BulletsLayoutGroup);
    r.Field("BulletImage", &A::BulletImage);
    r.Field("NormalBulletColor", &A::NormalBulletColor).Range(0, 1);
    r.Field("LowAmmoBulletColor", &A::LowAmmoBulletColor).Range(0, 1);
    r.Field("BulletConsumedColor", &A::BulletConsumedColor).Range(0, 1);
    r.Field("BulletDisplayers", &A::BulletDisplayers);
    r.Field("ReloadMessage", &A::ReloadMessage);
}

HH_REGISTER_RECORD(Ordvane::WeaponPropertiesDisplayer::FireModeDisplayer, RegisterFireModeDisplayerFields)
{
    using F = WeaponPropertiesDisplayer::FireModeDisplayer;
    r.Field("FireModeImage", &F::FireModeImage);
    r.Field("SafetyModeSprite", &F::SafetyModeSprite);
    r.Field("SemiAutoModeSprite", &F::SemiAutoModeSprite);
    r.Field("FullAutoModeSprite", &F::FullAutoModeSprite);
    r.Field("BurstModeSprite", &F::BurstModeSprite);
}

HH_REGISTER_COMPONENT(WeaponPropertiesDisplayer, HUD_DisplayerBehaviour)
void WeaponPropertiesDisplayer::RegisterType(Platform::TypeBuilder<WeaponPropertiesDisplayer>& t)
{
    t.Field("m_Animator", &WeaponPropertiesDisplayer::m_Animator);
    t.Field("m_CanvasGroup", &WeaponPropertiesDisplayer::m_CanvasGroup);
    t.Field("m_WeaponIconImg", &WeaponPropertiesDisplayer::m_WeaponIconImg);
    t.Field("m_AmmoDisplayer", &WeaponPropertiesDisplayer::m_AmmoDisplayer);
    t.Field("m_FireModeDisplayer", &WeaponPropertiesDisplayer::m_FireModeDisplayer);
}

namespace {
bool SameColor(const Color& a, const Color& b)
{
    // Squared distance against a squared tolerance of 0.00001, so colours that differ by a tiny
    // rounding error still match.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 0.00001f * 0.00001f;
}
} // namespace

void WeaponPropertiesDisplayer::OnPostAttachment()
{
    Ordvane::Player* player = Player();
    StopListeningToItem();
    m_Subs.Begin(player);
    if (!player)
        return;
    HH_HUD_LISTEN(m_Subs, ActiveEquipmentItem, AddChangeListener, RemoveChangeListener,
                  [this](const Platform::Ref<EquipmentItem>&) { OnChanged_ActiveEquipmentItem(); });
    HH_HUD_LISTEN(m_Subs, ChangeFireMode, AddListener, RemoveListener, [this] { UpdateFireModeUI(); });
    m_MainEquipmentHandler = player->GetComponentInChildren<EquipmentHandler>(true);

    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    // The images are made once: a later attachment finds the list filled and reuses them.
    if (a.BulletImage && a.BulletImages.empty()) {
        if (a.BulletsLayoutGroup)
            m_BulletsLayoutGroupRct = a.BulletsLayoutGroup->GetComponent<Platform::RectTransform>();
        Platform::GameObject* bullet = a.BulletImage->gameObject();
        Platform::Transform* parent = m_BulletsLayoutGroupRct ? m_BulletsLayoutGroupRct->transform() : bullet->transform()->parent();
        const int count = std::clamp(a.MaxMagSize, 1, 100);
        for (int i = 0; i < count; ++i) {
            Platform::GameObject* copy = Platform::Instantiate(bullet, parent);
            copy->SetActive(true);
            a.BulletImages.emplace_back(copy->GetComponent<UIImage>());
        }
        // Turned off after the loop, so the copies are made while the image is still enabled.
        a.BulletImage->setEnabled(false);
    }
    SetShow(false);
    // An item may already be held at attachment, so it is drawn without waiting for a change.
    OnChanged_ActiveEquipmentItem();
}

void WeaponPropertiesDisplayer::OnDestroy()
{
    StopListeningToItem();
    m_Subs.Clear();
}

void WeaponPropertiesDisplayer::StopListeningToItem()
{
    // The callback captures this object and has to be removed from the very item it was added to,
    // which may no longer be the handler's current one; m_ListenedItem remembers it.
    if (EquipmentItem* item = m_ListenedItem.get())
        item->CurrentAmmoInfo.RemoveChangeListener(m_AmmoListener);
    m_ListenedItem = nullptr;
    m_AmmoListener = {};
}

void WeaponPropertiesDisplayer::SetShow(bool show)
{
    // An assigned animator has sole charge of visibility; m_Shown records the request even when
    // neither it nor the group is there.
    m_Shown = show;
    if (m_Animator)
        m_Animator->SetBool("Show", show);
    else if (m_CanvasGroup)
        m_CanvasGroup->setAlpha(show ? 1.f : 0.f);
}

void WeaponPropertiesDisplayer::Tint(int index, const Color& color)
{
    auto& images = m_AmmoDisplayer.BulletImages;
    // Indices outside the row are ignored. UpdateAmmoUI counts on this, as its new-weapon loops
    // run to the magazine size, which can exceed the number of images: 40 rounds against 30
    // images.
    if (index < 0 || index >= static_cast<int>(images.size()))
        return;
    if (UIImage* img = images[static_cast<size_t>(index)].get())
        img->setColor(color);
}

void WeaponPropertiesDisplayer::OnChanged_ActiveEquipmentItem()
{
    EquipmentHandler* handler = m_MainEquipmentHandler.get();
    if (!handler)
        return;
    StopListeningToItem();
    m_IsNewWeapon = true;
    EquipmentItem* item = handler->CurrentItem();
    if (!item || !item->NeedsAmmoToUse()) {
        SetShow(false);
        return;
    }
    SetShow(true);
    m_LastCountInMagazine = item->CurrentAmmoInfo.Get().CurrentInMagazine;
    const auto& attached = handler->CurrentlyAttachedItem();
    const ItemData* data = attached ? attached->Data() : nullptr;
    if (m_WeaponIconImg && data)
        m_WeaponIconImg->setSprite(data->Icon());
    // Runs while m_IsNewWeapon is still set, so the magazine's cells are repainted from the counts
    // rather than adjusted from the previous weapon's colours.
    UpdateAmmoUI(item->CurrentAmmoInfo.Get());
    m_ListenedItem = item;
    m_AmmoListener = item->CurrentAmmoInfo.AddChangeListener([this](const EquipmentItem::AmmoInfo& info) { UpdateAmmoUI(info); });

    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    const std::string name = data ? data->Name() : std::string();
    for (const BulletDisplayer& d : a.BulletDisplayers) {
        if (d.CorrespondingItem != name)
            continue;
        for (auto& img : a.BulletImages)
            if (img)
                img->gameObject()->SetActive(false);
        // One image per round of the magazine, up to the images made: with 30 images, a magazine
        // of 12 shows the first 12 and one of 40 shows 30.
        const int shown = std::min(item->TryGetMagazineSize(), static_cast<int>(a.BulletImages.size()));
        for (int i = 0; i < shown; ++i) {
            UIImage* img = a.BulletImages[static_cast<size_t>(i)].get();
            if (!img)
                continue;
            img->gameObject()->SetActive(true);
            img->transform()->setLocalScale(Platform::Vector3(d.BulletSpriteSize.x, d.BulletSpriteSize.y, 0.f));
            img->setSprite(d.BulletSprite);
        }
        if (m_BulletsLayoutGroupRct)
            m_BulletsLayoutGroupRct->setSizeDelta({d.BulletLineWidth, m_BulletsLayoutGroupRct->sizeDelta().y});
        if (a.BulletsLayoutGroup) {
            a.BulletsLayoutGroup->setSpacing(d.LayoutGroupSpacing);
            a.BulletsLayoutGroup->padding().m_Left = d.XOffset;
        }
    }
    if (m_FireModeDisplayer.FireModeImage)
        m_FireModeDisplayer.FireModeImage->setEnabled(attached && attached->HasProperty("FireMode"));
    UpdateFireModeUI();
    m_IsNewWeapon = false;
}

void WeaponPropertiesDisplayer::UpdateAmmoUI(const EquipmentItem::AmmoInfo& ammoInfo)
{
    EquipmentHandler* handler = m_MainEquipmentHandler.get();
    EquipmentItem* item = handler ? handler->CurrentItem() : nullptr;
    if (!item)
        return;
    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    // S is the magazine size and M the loaded rounds. With S = 30 and M = 12, indices 0 to 17 are
    // spent and 18 to 29 loaded.
    const int S = item->TryGetMagazineSize();
    const int M = item->CurrentAmmoInfo.Get().CurrentInMagazine;
    const int last = static_cast<int>(a.BulletImages.size()) - 1;
    // A shot: the first round from a full 30 leaves 29, so index 30 - 1 - 29 = 0 is tinted, and
    // the next shot tints index 1. A new weapon is kept out, since its lower count is not a shot.
    if (!m_IsNewWeapon && M < m_LastCountInMagazine) {
        if (m_Animator)
            m_Animator->SetTrigger("Ammo Consumed");
        // Clamped to the cells: a magazine larger than the row, or a count above the magazine,
        // tints the nearest cell instead of reading past the list.
        if (last >= 0)
            Tint(std::clamp(S - 1 - ammoInfo.CurrentInMagazine, 0, last), a.BulletConsumedColor);
    } else if (m_IsNewWeapon) {
        // A newly shown weapon: paint the magazine as spent, then the loaded end over it. A count
        // above the magazine size would give a negative start, which is raised to 0.
        for (int i = 0; i < S; ++i)
            Tint(i, a.BulletConsumedColor);
        for (int i = std::max(S - M, 0); i < S; ++i)
            Tint(i, a.NormalBulletColor);
    } else if (M > m_LastCountInMagazine) {
        // A reload adds rounds, so repainting the loaded end is enough: 20 of 30 paints from index
        // 10 on.
        for (int i = std::max(S - ammoInfo.CurrentInMagazine, 0); i <= last; ++i)
            Tint(i, a.NormalBulletColor);
    }

    // At 30 percent of a 30-round magazine the limit is 9, so 9 loaded rounds count as low and 10
    // do not.
    const bool low = static_cast<float>(M) <= a.LowAmmoPercent / 100.f * static_cast<float>(S);
    if (a.ReloadMessage) // the hint with its label
        a.ReloadMessage->gameObject()->SetActive(low);
    for (auto& img : a.BulletImages) {
        if (!img)
            continue;
        // Only cells in the normal or low colour are swapped, so spent cells stay spent. This
        // needs BulletConsumedColor to differ from both, or spent cells would be recoloured along
        // with the loaded ones.
        if (low && SameColor(img->color(), a.NormalBulletColor))
            img->setColor(a.LowAmmoBulletColor);
        else if (!low && SameColor(img->color(), a.LowAmmoBulletColor))
            img->setColor(a.NormalBulletColor);
    }
    const EquipmentItem::AmmoInfo now = item->CurrentAmmoInfo.Get();
    if (a.StorageTxt)
        a.StorageTxt->setText(std::to_string(now.CurrentInMagazine) + "/" + std::to_string(now.CurrentInStorage));
    // Stored last, since the branches above compare against the count of the previous call.
    m_LastCountInMagazine = M;
}

void WeaponPropertiesDisplayer::UpdateFireModeUI()
{
    EquipmentHandler* handler = m_MainEquipmentHandler.get();
    UIImage* img = m_FireModeDisplayer.FireModeImage.get();
    const auto* attached = handler ? handler->CurrentlyAttachedItem().get() : nullptr;
    // The property is asked for only with a handler, a current item and an attached item. Without
    // a mode the icon turns transparent rather than disabled, as its enabled state is set in
    // OnChanged_ActiveEquipmentItem.
    ItemProperty::Value* mode = (handler && handler->CurrentItem() && attached) ? attached->GetProperty("FireMode") : nullptr;
    if (!mode) {
        if (img)
            img->setColor(Color(0.f, 0.f, 0.f, 0.f));
        return;
    }
    if (img)
        img->setColor(Color(1.f, 1.f, 1.f, 1.f));
    // Also set when a weapon with a fire mode is taken in hand, because the item change calls this
    // method too.
    if (m_Animator)
        m_Animator->SetTrigger("Fire Mode Changed");
    if (!img)
        return;
    const FireModeDisplayer& f = m_FireModeDisplayer;
    switch (static_cast<int>(mode->Val().Current())) {
    case 1: img->setSprite(f.SafetyModeSprite); break;
    case 2: img->setSprite(f.SemiAutoModeSprite); break;
    case 4: img->setSprite(f.BurstModeSprite); break;
    case 8: img->setSprite(f.FullAutoModeSprite); break;
    default: break; // any other value keeps the sprite
    }
}

} // namespace Ordvane
