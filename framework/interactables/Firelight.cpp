/*
 * Drives one light through two writers that take turns. Toggle records the wanted state and starts
 * the Transition routine, which moves intensity and range to their targets over several frames.
 * Once that ends, Update takes over and adds noise to the intensity while the light is meant to be
 * on. m_IsInTransition decides which of the two may write.
 */
#include "framework/interactables/Firelight.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/math/Noise.h"
#include "platform/render/Light.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Firelight, Platform::Behaviour)
void Firelight::RegisterType(Platform::TypeBuilder<Firelight>& t)
{
    t.Field("m_ToggleDuration", &Firelight::m_ToggleDuration).Range(0, 60).Unit("s");
    t.Field("m_LightIntensity", &Firelight::m_LightIntensity).Range(0, 100);
    t.Field("m_LightRange", &Firelight::m_LightRange).Range(0, 1000).Unit("m");
    t.Field("m_IntensityNoise", &Firelight::m_IntensityNoise).Range(0, 100);
    t.Method("ToggleOn", [](Firelight& f) { f.Toggle(true); });
    t.Method("ToggleOff", [](Firelight& f) { f.Toggle(false); });
}

void Firelight::Awake()
{
    m_Light = GetComponent<Platform::Light>();
    if (!m_Light)
        Platform::Log::Warning("[Firelight] - No light on '" + name() + "'.");
}

void Firelight::Toggle(bool on)
{
    m_TargetState = on;
    // Without this stop, two fades with opposite targets would both move the light each frame.
    if (m_Transition)
        StopCoroutine(m_Transition);
    m_Transition = StartCoroutine(Transition(on));
}

Platform::Routine Firelight::Transition(bool on)
{
    m_IsInTransition = true;
    Platform::Light* light = m_Light.get();
    if (light && on)
        light->setEnabled(true);
    const float targetIntensity = on ? m_LightIntensity : 0.f;
    const float targetRange = on ? m_LightRange : 0.f;
    float elapsed = 0.f;
    // A zero duration skips the loop, and with it the divisions by m_ToggleDuration, and lands
    // directly on the target below.
    while (elapsed < m_ToggleDuration) {
        // Fetched again after each wait, since the light may have been destroyed in between.
        light = m_Light.get();
        if (!light)
            break;
        const float dt = Platform::Time::deltaTime();
        // The step is a share of the full fade: with intensity 1, duration 0.5 and a 0.02 s frame
        // it is 0.04, so about 25 frames go from 0 to 1.
        light->setIntensity(Platform::Math::MoveTowards(light->intensity(), targetIntensity,
                                                        dt * m_LightIntensity / m_ToggleDuration));
        light->setRange(Platform::Math::MoveTowards(light->range(), targetRange, dt * m_LightRange / m_ToggleDuration));
        elapsed += dt;
        co_await Platform::NextFrame();
    }
    // The flicker can leave the light above m_LightIntensity, which one full fade at the written
    // rate does not take down to 0: a finished fade lands exactly on its target.
    if ((light = m_Light.get())) {
        light->setIntensity(targetIntensity);
        light->setRange(targetRange);
    }
    m_IsInTransition = false;
    m_Transition = {};
}

void Firelight::Update()
{
    if (m_IsInTransition || !m_TargetState)
        return;
    if (Platform::Light* light = m_Light.get()) {
        const float t = Platform::Time::time();
        // Computed from the base value each frame, so the noise does not pile up.
        light->setIntensity(m_LightIntensity + Platform::Noise::Perlin(t, t + 3.f) * m_IntensityNoise);
    }
}

} // namespace Ordvane
