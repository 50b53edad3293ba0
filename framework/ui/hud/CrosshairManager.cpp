/*
 * Keeps one crosshair current and draws it on the shared static image or the dynamic cross.
 * OnPostAttachment subscribes to the player; an item change picks the entry, and run, aim and
 * reload events show, hide or replace it through SetActive. Update then colours whatever is
 * current and moves the cross's spread towards the gait's target, while OnUse pushes that same
 * spread towards a kick. Both work on the distance stored in the DynamicCrosshair, so a kick
 * decays through Update's normal movement.
 */
#include "framework/ui/hud/CrosshairManager.h"

#include "framework/damage/Hitbox.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/interaction/RaycastData.h"
#include "framework/inventory/ItemData.h"
#include "framework/inventory/SaveableItem.h"
#include "framework/ui/hud/DynamicCrosshair.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIImage.h"

namespace Ordvane {

using Platform::Color;

HH_REGISTER_RECORD(Ordvane::StaticCrosshairSettings, RegisterStaticCrosshairSettingsFields)
{
    r.Field("Sprite", &StaticCrosshairSettings::Sprite);
    r.Field("Size", &StaticCrosshairSettings::Size).Range(0, 4096).Unit("canvas units");
}

HH_REGISTER_RECORD(Ordvane::DynamicCrosshairSettings, RegisterDynamicCrosshairSettingsFields)
{
    r.Field("IdleScale", &DynamicCrosshairSettings::IdleScale).Range(0, 3).Unit("factor");
    r.Field("CrouchScale", &DynamicCrosshairSettings::CrouchScale).Range(0, 3).Unit("factor");
    r.Field("WalkScale", &DynamicCrosshairSettings::WalkScale).Range(0, 3).Unit("factor");
    r.Field("RunScale", &DynamicCrosshairSettings::RunScale).Range(0, 3).Unit("factor");
    r.Field("JumpScale", &DynamicCrosshairSettings::JumpScale).Range(0, 3).Unit("factor");
    r.Field("AimMultiplier", &DynamicCrosshairSettings::AimMultiplier).Range(0, 1).Unit("factor");
    r.Field("m_PunchSize", &DynamicCrosshairSettings::m_PunchSize).Range(0, 10).Unit("factor");
    r.Field("m_MoveSpeed", &DynamicCrosshairSettings::m_MoveSpeed).Range(0, 20).Unit("1/s");
}

HH_REGISTER_RECORD(Ordvane::CrosshairData, RegisterCrosshairDataFields)
{
    r.Field("ItemName", &CrosshairData::ItemName);
    r.Field("NormalColor", &CrosshairData::NormalColor).Range(0, 1);
    r.Field("OnEntityColor", &CrosshairData::OnEntityColor).Range(0, 1);
    r.Field("ShowWhenAiming", &CrosshairData::ShowWhenAiming);
    r.Field("Type", &CrosshairData::Type);
    r.Field("StaticCrosshair", &CrosshairData::StaticCrosshair);
    r.Field("DynamicCrosshair", &CrosshairData::DynamicCrosshair);
}

HH_REGISTER_COMPONENT(CrosshairManager, HUD_DisplayerBehaviour)
void CrosshairManager::RegisterType(Platform::TypeBuilder<CrosshairManager>& t)
{
    t.Field("m_CanvasGroup", &CrosshairManager::m_CanvasGroup);
    t.Field("m_StaticCrosshair", &CrosshairManager::m_StaticCrosshair);
    t.Field("m_DynamicCrosshair", &CrosshairManager::m_DynamicCrosshair);
    t.Field("m_HideWhenRunning", &CrosshairManager::m_HideWhenRunning);
    t.Field("m_HideWhenReloading", &CrosshairManager::m_HideWhenReloading);
    t.Field("m_ApplyUsePunch", &CrosshairManager::m_ApplyUsePunch);
    t.Field("m_EnableDefaultCrosshair", &CrosshairManager::m_EnableDefaultCrosshair);
    t.Field("m_DefaultCrosshair", &CrosshairManager::m_DefaultCrosshair);
    t.Field("m_RunCrosshair", &CrosshairManager::m_RunCrosshair);
    t.Field("m_CustomCrosshairs", &CrosshairManager::m_CustomCrosshairs);
}

void CrosshairManager::OnPostAttachment()
{
    Ordvane::Player* player = Player();
    m_Subs.Begin(player);
    if (!player)
        return;
    // Pausing changes only the group's alpha and raycast blocking, so which crosshair is enabled
    // survives the pause and needs no restoring.
    HH_HUD_LISTEN(m_Subs, Pause, AddStartListener, RemoveStartListener, [this] {
        if (m_CanvasGroup) {
            m_CanvasGroup->setAlpha(0.f);
            m_CanvasGroup->setBlocksRaycasts(false);
        }
    });
    HH_HUD_LISTEN(m_Subs, Pause, AddStopListener, RemoveStopListener, [this] {
        if (m_CanvasGroup) {
            m_CanvasGroup->setAlpha(1.f);
            m_CanvasGroup->setBlocksRaycasts(true);
        }
    });
    HH_HUD_LISTEN(m_Subs, Run, AddStartListener, RemoveStartListener, [this] { OnStart_Run(); });
    HH_HUD_LISTEN(m_Subs, Run, AddStopListener, RemoveStopListener, [this] { OnStop_Run(); });
    HH_HUD_LISTEN(m_Subs, Aim, AddStartListener, RemoveStartListener, [this] { OnStart_Aim(); });
    HH_HUD_LISTEN(m_Subs, Aim, AddStopListener, RemoveStopListener, [this] { OnStop_Aim(); });
    HH_HUD_LISTEN(m_Subs, Reload, AddStartListener, RemoveStartListener, [this] {
        if (m_HideWhenReloading && m_CurrentCrosshair)
            SetActive(false, m_CurrentCrosshair);
    });
    HH_HUD_LISTEN(m_Subs, Reload, AddStopListener, RemoveStopListener, [this] {
        if (m_HideWhenReloading && m_CurrentCrosshair)
            SetActive(true, m_CurrentCrosshair);
    });
    HH_HUD_LISTEN(m_Subs, EquippedItem, AddChangeListener, RemoveChangeListener,
                  [this](const std::shared_ptr<SaveableItem>& item) { OnChanged_EquippedItem(item); });
    HH_HUD_LISTEN(m_Subs, UseOnce, AddListener, RemoveListener, [this] { OnUse(); });
    HH_HUD_LISTEN(m_Subs, UseContinuously, AddListener, RemoveListener, [this] { OnUse(); });
    // Runs the handler once for the item already held, so the first crosshair does not wait for a
    // change.
    OnChanged_EquippedItem(player->EquippedItem.Get());
}

void CrosshairManager::SetActive(bool active, const CrosshairData* crosshair)
{
    if (!crosshair)
        return;
    if (crosshair->Type == CrosshairType::Dynamic) {
        if (m_DynamicCrosshair)
            m_DynamicCrosshair->SetActive(active);
        return;
    }
    if (!m_StaticCrosshair)
        return;
    m_StaticCrosshair->setEnabled(active);
    // Static crosshairs share one image, so sprite and size are set again at each showing.
    if (active) {
        Color c = m_StaticCrosshair->color();
        c.a = 0.f; // the next frame gives it its colour
        m_StaticCrosshair->setColor(c);
        m_StaticCrosshair->setSprite(crosshair->StaticCrosshair.Sprite);
        if (auto* rt = m_StaticCrosshair->rectTransform())
            rt->setSizeDelta(crosshair->StaticCrosshair.Size);
    }
}

void CrosshairManager::OnChanged_EquippedItem(const std::shared_ptr<SaveableItem>& item)
{
    // Hides the old crosshair while m_CurrentCrosshair still names it: the new one may be of the
    // other type, and showing that would leave the old image or cross on screen.
    if (m_CurrentCrosshair)
        SetActive(false, m_CurrentCrosshair);
    m_CurrentCrosshair = nullptr;
    // Drops a run crosshair that is standing in, so a later OnStop_Run does not bring back the
    // previous item's crosshair.
    m_RunReplaced = false;
    if (item && item->Data()) {
        // The first entry with the item's name wins. The loop variable must stay a reference,
        // since its address is kept after the loop.
        for (const CrosshairData& c : m_CustomCrosshairs)
            if (c.ItemName == item->Data()->Name()) {
                m_CurrentCrosshair = &c;
                break;
            }
    }
    if (!m_CurrentCrosshair && m_EnableDefaultCrosshair)
        m_CurrentCrosshair = &m_DefaultCrosshair;
    if (m_CurrentCrosshair)
        SetActive(true, m_CurrentCrosshair);
}

// The first active state decides and scales are not combined: with the default values, crouch
// together with walk gives 0.65, not 1.2, and run together with jump gives 1.5, not 1.8.
float CrosshairManager::MovementScale(const DynamicCrosshairSettings& s) const
{
    const Ordvane::Player* p = m_Subs.Player();
    if (!p)
        return s.IdleScale;
    if (p->Crouch.Active())
        return s.CrouchScale;
    if (p->Walk.Active())
        return s.WalkScale;
    if (p->Run.Active())
        return s.RunScale;
    if (p->Jump.Active())
        return s.JumpScale;
    return s.IdleScale;
}

bool CrosshairManager::TestOnEntity() const
{
    const Ordvane::Player* p = m_Subs.Player();
    if (!p)
        return false;
    const auto& data = p->RaycastData.Get();
    return data && data->Collider && data->Collider->GetComponent<Hitbox>() != nullptr;
}

void CrosshairManager::Update()
{
    const CrosshairData* c = m_CurrentCrosshair;
    Ordvane::Player* p = m_Subs.Player();
    if (!c || !p)
        return;
    m_OnEntity = TestOnEntity();
    const Color color = m_OnEntity ? c->OnEntityColor : c->NormalColor;
    // A static crosshair has no spread, so its colour is all it needs; this also ends the zero
    // alpha SetActive left on the image.
    if (c->Type == CrosshairType::Static) {
        if (m_StaticCrosshair)
            m_StaticCrosshair->setColor(color);
        return;
    }
    if (!m_DynamicCrosshair)
        return;
    m_DynamicCrosshair->SetColor(color);
    // Walking with the defaults gives 1.2 * 42 = 50.4, and aiming halves that to 25.2.
    float target = MovementScale(c->DynamicCrosshair) * CROSSHAIR_UNIT_SCALE;
    if (p->Aim.Active())
        target *= c->DynamicCrosshair.AimMultiplier;
    // Linear movement at a fixed rate: the default speed 3 gives 126 a second, or 2.1 in a frame
    // of 1/60 s, so going from idle's 42 to walking's 50.4 takes four frames. MoveTowards stops at
    // the target rather than passing it.
    const float step = Platform::Time::deltaTime() * CROSSHAIR_UNIT_SCALE * c->DynamicCrosshair.m_MoveSpeed;
    m_DynamicCrosshair->SetDistance(Platform::Math::MoveTowards(m_DynamicCrosshair->Distance(), target, step));
}

void CrosshairManager::OnUse()
{
    const CrosshairData* c = m_CurrentCrosshair;
    if (!m_ApplyUsePunch || !c || c->Type != CrosshairType::Dynamic || !m_DynamicCrosshair)
        return;
    // At idle with the defaults the kick is 42 * 2 = 84. A frame of 1/60 s covers a third of the
    // gap, so a spread of 42 jumps to 56; the clamp keeps frames longer than 0.05 s from going
    // past the kick. AimMultiplier plays no part here.
    const float spread = m_DynamicCrosshair->Distance();
    const float kick = MovementScale(c->DynamicCrosshair) * CROSSHAIR_UNIT_SCALE * c->DynamicCrosshair.m_PunchSize;
    m_DynamicCrosshair->SetDistance(spread + (kick - spread) * Platform::Math::Clamp01(Platform::Time::deltaTime() * 20.f));
}

void CrosshairManager::OnStart_Run()
{
    Ordvane::Player* p = m_Subs.Player();
    if (m_HideWhenRunning) {
        if (m_CurrentCrosshair)
            SetActive(false, m_CurrentCrosshair);
        return;
    }
    if (!p || !p->ActiveEquipmentItem.Get())
        return;
    // The current crosshair is hidden and remembered before the run one takes its place; after the
    // assignment its pointer would be lost. It may be null, which SetActive ignores and OnStop_Run
    // allows for.
    SetActive(false, m_CurrentCrosshair);
    m_PreviousCrosshair = m_CurrentCrosshair;
    m_CurrentCrosshair = &m_RunCrosshair;
    m_RunReplaced = true;
    SetActive(true, m_CurrentCrosshair);
    if (m_StaticCrosshair && m_RunCrosshair.Type == CrosshairType::Static) {
        Color c = m_RunCrosshair.NormalColor;
        c.a = 0.f;
        m_StaticCrosshair->setColor(c);
    }
}

void CrosshairManager::OnStop_Run()
{
    Ordvane::Player* p = m_Subs.Player();
    if (!m_CurrentCrosshair)
        return;
    // Still set only if no item change came during the run; otherwise the current crosshair is
    // already the new item's and is just shown below.
    if (m_RunReplaced) {
        SetActive(false, m_CurrentCrosshair);
        m_CurrentCrosshair = m_PreviousCrosshair;
        m_RunReplaced = false;
        if (!m_CurrentCrosshair)
            return;
    }
    // Aiming may have begun during the run, when OnStart_Aim hides nothing, so its ShowWhenAiming
    // test is made here instead.
    if (p && p->Aim.Active()) {
        if (m_CurrentCrosshair->ShowWhenAiming)
            SetActive(true, m_CurrentCrosshair);
    } else {
        SetActive(true, m_CurrentCrosshair);
    }
}

void CrosshairManager::OnStart_Aim()
{
    Ordvane::Player* p = m_Subs.Player();
    if (m_CurrentCrosshair && !m_CurrentCrosshair->ShowWhenAiming && !(p && p->Run.Active()))
        SetActive(false, m_CurrentCrosshair);
}

void CrosshairManager::OnStop_Aim()
{
    if (m_CurrentCrosshair)
        SetActive(true, m_CurrentCrosshair);
}

} // namespace Ordvane
