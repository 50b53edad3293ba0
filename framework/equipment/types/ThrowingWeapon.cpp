/*
 * Runs a weapon that is itself thrown. A use and an aim start both pass through StartThrow, which
 * plays the animation and sounds and hands one of two settings blocks to the Throw routine. Throw
 * hides the held model, releases the projectile and the optional extra object, then takes one from
 * the stack or gives up the item. m_IsThrown links the steps: Throw sets it, both entry points
 * refuse while it is set, and Wield clears it, so each further throw needs a new Wield.
 */
#include "framework/equipment/types/ThrowingWeapon.h"

#include "framework/core/Player.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/interactables/Projectile.h"
#include "framework/inventory/SaveableItem.h"
#include "framework/pooling/PoolingManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_RECORD(Ordvane::ThrowingWeapon::ThrowingWeaponGeneralModule, RegisterThrowingGeneralFields)
{
    using S = ThrowingWeapon::ThrowingWeaponGeneralModule;
    r.Field("Projectile", &S::Projectile);
    r.Field("ObjectToSpawn", &S::ObjectToSpawn);
    r.Field("ObjectToSpawnOffset", &S::ObjectToSpawnOffset).Range(-10, 10).Unit("m");
}
HH_REGISTER_RECORD(Ordvane::ThrowingWeapon::ThrowingSettings, RegisterThrowingSettingsFields)
{
    using S = ThrowingWeapon::ThrowingSettings;
    r.Field("ThrowVelocity", &S::ThrowVelocity).Range(0, 1000).Unit("m/s");
    r.Field("AngularSpeed", &S::AngularSpeed).Range(0, 1000).Unit("rad/s");
    r.Field("SpawnOffset", &S::SpawnOffset).Range(-10, 10).Unit("m");
    // The lower bound matches kMinThrowSpeed, which Awake also enforces, because Throw divides by
    // this value.
    r.Field("AnimThrowSpeed", &S::AnimThrowSpeed).Range(0.01, 10).Unit("factor");
    r.Field("ModelDisableDelay", &S::ModelDisableDelay).Range(0, 60).Unit("s");
    r.Field("SpawnDelay", &S::SpawnDelay).Range(0, 60).Unit("s");
    r.Field("CameraForces", &S::CameraForces);
    r.Field("ThrowAudio", &S::ThrowAudio);
}

HH_REGISTER_COMPONENT(ThrowingWeapon, Ordvane::EquipmentItem)
void ThrowingWeapon::RegisterType(TypeBuilder<ThrowingWeapon>& t)
{
    t.Field("m_ThrowingWeaponSettings", &ThrowingWeapon::m_ThrowingWeaponSettings);
    t.Field("m_LongThrowSettings", &ThrowingWeapon::m_LongThrowSettings);
    t.Field("m_ShortThrowSettings", &ThrowingWeapon::m_ShortThrowSettings);
}

void ThrowingWeapon::Awake()
{
    EquipmentItem::Awake();
    for (ThrowingSettings* s : {&m_LongThrowSettings, &m_ShortThrowSettings})
        s->AnimThrowSpeed = std::max(s->AnimThrowSpeed, kMinThrowSpeed);
    // The pool is keyed by the template's instance id as text. Throw builds the same key to fetch
    // from it, so the two must change together.
    if (GameObject* spawn = m_ThrowingWeaponSettings.ObjectToSpawn.get())
        if (PoolingManager* pools = PoolingManager::Instance())
            pools->CreatePool(spawn, 3, 6, true, std::to_string(spawn->GetInstanceID()), 10.f);
}

void ThrowingWeapon::Start()
{
    // Equipment management lets the aim activity start only for items that aim; the aim is the short throw.
    SetEnableAiming(true);
}

// Undoes what a throw left behind: the flag that blocks further throws and the hidden "Model"
// child. Throw also calls this itself to ready the next one of a stack.
void ThrowingWeapon::Wield(const std::shared_ptr<SaveableItem>& item)
{
    EquipmentItem::Wield(item);
    m_IsThrown = false;
    if (Transform* model = transform()->FindDeepChild("Model"))
        model->gameObject()->SetActive(true);
}

bool ThrowingWeapon::TryUseOnce(Camera* camera)
{
    if (m_IsThrown)
        return false;
    StartThrow(camera, m_LongThrowSettings, "Long Throw", "Long Throw Speed");
    return true;
}

void ThrowingWeapon::OnAimStart()
{
    if (m_IsThrown)
        return;
    // The aim callback brings no camera, so the manager's world camera is used. With no manager
    // the camera is null and Throw takes its directions from the item's own transform.
    EquipmentManager* manager = Manager();
    StartThrow(manager ? manager->WorldCamera() : nullptr, m_ShortThrowSettings, "Short Throw", "Short Throw Speed");
}

// Does not test m_IsThrown, so callers must do that first. A missing animator or handler only
// drops the animation or sounds; the throw still goes ahead.
void ThrowingWeapon::StartThrow(Camera* camera, ThrowingSettings& settings, const char* trigger, const char* speed)
{
    if (Animator* animator = HandlerAnimator()) {
        animator->SetFloat(speed, settings.AnimThrowSpeed);
        animator->SetTrigger(trigger);
    }
    if (EquipmentHandler* handler = Handler())
        handler->PlaySounds(settings.ThrowAudio, this);
    StartCoroutine(Throw(Ref<Camera>(camera), settings));
}

// Takes the settings by value, so the routine keeps its own copy across the waits.
Routine ThrowingWeapon::Throw(Ref<Camera> cameraRef, ThrowingSettings settings)
{
    m_IsThrown = true;
    // Scales both waits to the animation speed. With speed 2, ModelDisableDelay 0.9 and SpawnDelay
    // 1, the model is hidden after 0.45 s and the projectile leaves 0.05 s later, at 0.5 s.
    const float f = 1.f / settings.AnimThrowSpeed;
    if (EquipmentHandler* handler = Handler())
        handler->PlayCameraForces(settings.CameraForces);
    co_await WaitForSeconds(settings.ModelDisableDelay * f);

    if (EquipmentHandler* handler = Handler())
        if (GameObject* model = handler->ItemModelTransform())
            model->SetActive(false);
    if (Transform* model = transform()->FindDeepChild("Model"))
        model->gameObject()->SetActive(false);
    // Both delays count from the start of the throw, so only the difference is waited here. A
    // SpawnDelay shorter than ModelDisableDelay gives zero, not a negative wait, and the release
    // follows the hiding.
    co_await WaitForSeconds(std::max(settings.SpawnDelay - settings.ModelDisableDelay, 0.f) * f);

    Camera* camera = cameraRef.get();
    Transform* frame = camera ? camera->transform() : transform();
    const Quaternion rotation = frame->rotation();
    Ordvane::Player* player = Player();
    if (Projectile* original = m_ThrowingWeaponSettings.Projectile.get()) {
        // The start point is the item's own position; the camera only supplies the axes along
        // which the offset is laid.
        const Vector3 at = transform()->position() + frame->TransformDirection(settings.SpawnOffset);
        if (Projectile* thrown = Instantiate(original, at, rotation)) {
            if (auto* body = thrown->GetComponent<Rigidbody>()) {
                body->setVelocity(thrown->transform()->forward() * settings.ThrowVelocity);
                // The tiny upward offset gives a random draw of exactly zero a direction to
                // normalize. Normalizing also makes the spin rate AngularSpeed however short the
                // drawn vector was.
                body->setAngularVelocity(Math::Normalize(Random::insideUnitSphere() + Vector3(0.f, 1e-4f, 0.f)) *
                                         settings.AngularSpeed);
            }
            thrown->Launch(player);
        }
    } else {
        Log::Errorf("[ThrowingWeapon] - '{}' has no projectile to throw.", name());
    }
    if (GameObject* spawn = m_ThrowingWeaponSettings.ObjectToSpawn.get())
        if (PoolingManager* pools = PoolingManager::Instance())
            pools->GetObject(std::to_string(spawn->GetInstanceID()),
                             transform()->position() + frame->TransformDirection(m_ThrowingWeaponSettings.ObjectToSpawnOffset),
                             rotation, nullptr);
    // One of a stack leaves the hands; the rest stay held and the next throw can follow. Only
    // the last one takes the item out of the inventory (removing the whole stack would lose them).
    const std::shared_ptr<SaveableItem> held = AttachedItem();
    // A stack of 3 becomes 2 and is wielded again; a stack of 1 skips this block and goes to
    // DestroyEquippedItem.
    if (held && held->CurrentStackSize() > 1) {
        held->SetCurrentStackSize(held->CurrentStackSize() - 1);
        // The handler's model was hidden separately from the "Model" child, so it is shown again
        // here before Wield deals with the child.
        if (EquipmentHandler* handler = Handler())
            if (GameObject* model = handler->ItemModelTransform())
                model->SetActive(true);
        Wield(held);
        co_return;
    }
    if (player)
        player->DestroyEquippedItem.Try(0.f);
}

} // namespace Ordvane
