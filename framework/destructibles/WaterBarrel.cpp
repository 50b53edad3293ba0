/*
 * Turns hits into a growing list of leaks whose length is the drain rate. Awake clamps the data
 * and finds the body and sound, Start fills the barrel and records the body's full mass,
 * TakeDamage appends leaks, and Update lowers the water and derives jet speed and mass from what
 * is left. The water level links them: once it reaches zero, both TakeDamage and Update return at
 * once.
 */
#include "framework/destructibles/WaterBarrel.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_COMPONENT(WaterBarrel, Platform::Behaviour)
void WaterBarrel::RegisterType(TypeBuilder<WaterBarrel>& t)
{
    t.Field("m_AudioSource", &WaterBarrel::m_AudioSource);
    t.Field("m_Rigidbody", &WaterBarrel::m_Rigidbody);
    t.Field("m_MassWithoutWater", &WaterBarrel::m_MassWithoutWater).Range(0.001, 100000).Unit("kg");
    t.Field("m_WaterFX", &WaterBarrel::m_WaterFX);
    t.Field("m_WaterQuantity", &WaterBarrel::m_WaterQuantity).Range(0, 100000);
    t.Field("m_DefaultStartSpeed", &WaterBarrel::m_DefaultStartSpeed).Range(0, 1000).Unit("m/s");
}

// Clamping the fraction to 0..1 keeps the mass between its two ends, before the kMinMass floor
// applies. With 5 of 10 units left, 40 kg at the start and 15 kg without water, the result is 15 +
// 0.5 × 25 = 27.5 kg.
float WaterBarrel::MassAt(float water, float quantity, float initialMass, float massWithoutWater)
{
    const float q = std::max(quantity, kMinWaterQuantity);
    const float fraction = std::clamp(water / q, 0.f, 1.f);
    return std::max(kMinMass, massWithoutWater + fraction * (initialMass - massWithoutWater));
}

void WaterBarrel::Awake()
{
    m_WaterQuantity = std::max(m_WaterQuantity, kMinWaterQuantity);
    m_MassWithoutWater = std::max(m_MassWithoutWater, kMinMass);
    m_DefaultStartSpeed = std::max(m_DefaultStartSpeed, 0.f);
    if (!m_Rigidbody)
        m_Rigidbody = GetComponent<Rigidbody>();
    if (!m_AudioSource)
        m_AudioSource = GetComponent<AudioSource>();
    if (!m_WaterFX)
        Log::Warningf("[WaterBarrel] - '{}' has no leak effect: hits drain it unseen.", name());
}

void WaterBarrel::Start()
{
    m_CurrentWaterQuantity = m_WaterQuantity;
    m_InitialMass = m_Rigidbody ? m_Rigidbody->mass() : m_MassWithoutWater;
}

void WaterBarrel::TakeDamage(HealthEventData damage)
{
    const Vector3 zero(0.f);
    // A zero point or direction counts as a hit without a location, so no hole can be placed.
    if (m_CurrentWaterQuantity <= 0.f || damage.HitPoint == zero || damage.HitDirection == zero)
        return;
    const Vector3 facing = damage.HitNormal != zero ? damage.HitNormal : -damage.HitDirection;
    const Quaternion rotation = Math::LookRotation(Math::Normalize(facing));
    ParticleSystem* leak = nullptr;
    if (ParticleSystem* fx = m_WaterFX.get())
        leak = Instantiate(fx, damage.HitPoint, rotation, transform());
    // Without an effect the hole still drains: a null entry counts as a leak.
    m_WaterLeaks.emplace_back(leak);
    // The first leak alone starts the sound; later ones share it.
    if (m_WaterLeaks.size() == 1)
        if (AudioSource* audio = m_AudioSource.get())
            audio->Play();
}

void WaterBarrel::Update()
{
    // The frame that empties the barrel still gets past this check, so that frame stops the jets
    // and the sound and sets the final mass.
    if (m_CurrentWaterQuantity <= 0.f || m_WaterLeaks.empty())
        return;
    m_CurrentWaterQuantity =
        std::max(0.f, m_CurrentWaterQuantity - Time::deltaTime() * static_cast<float>(m_WaterLeaks.size()));
    const float speed = std::clamp(m_DefaultStartSpeed * m_CurrentWaterQuantity / m_WaterQuantity, 0.f, m_DefaultStartSpeed);
    for (const auto& ref : m_WaterLeaks) {
        ParticleSystem* leak = ref.get();
        if (leak)
            leak->setStartSpeed(speed);
        if (speed <= 0.f) {
            if (leak)
                leak->Stop();
            if (AudioSource* audio = m_AudioSource.get())
                audio->Stop();
        }
    }
    if (Rigidbody* body = m_Rigidbody.get())
        body->setMass(MassAt(m_CurrentWaterQuantity, m_WaterQuantity, m_InitialMass, m_MassWithoutWater));
}

} // namespace Ordvane
