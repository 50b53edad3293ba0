/*
 * Drives a group of child lights from one shared weight between 0 and 1. Play and Stop only set
 * state; Update does the work each frame, building intensity, range and colour from the base
 * values plus pulse and noise, then advancing the fade and writing the result to the lights. Awake
 * has to collect the lights first, since SwitchLights and Update work from that list.
 */
#include "framework/equipment/misc/LightEffect.h"

#include "platform/core/Time.h"
#include "platform/math/Noise.h"
#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

namespace {
constexpr float kPi = 3.14159265358979f;
}

HH_REGISTER_RECORD(Ordvane::LightEffect::PulseSettings, RegisterLightEffectPulseFields)
{
    using S = LightEffect::PulseSettings;
    r.Field("Enabled", &S::Enabled);
    r.Field("Mode", &S::Mode);
    r.Field("Duration", &S::Duration).Range(0, 60).Unit("s");
    r.Field("Color", &S::Color).Range(0, 1);
    r.Field("IntensityAmplitude", &S::IntensityAmplitude).Range(-10, 100).Unit("× base intensity");
    r.Field("RangeAmplitude", &S::RangeAmplitude).Range(-10, 100).Unit("× base range");
    r.Field("ColorWeight", &S::ColorWeight).Range(0, 1).Unit("fraction");
}
HH_REGISTER_RECORD(Ordvane::LightEffect::NoiseSettings, RegisterLightEffectNoiseFields)
{
    using S = LightEffect::NoiseSettings;
    r.Field("Enabled", &S::Enabled);
    r.Field("Intensity", &S::Intensity).Range(0, 10).Unit("factor");
    r.Field("Speed", &S::Speed).Range(0, 1000).Unit("1/s");
}

HH_REGISTER_COMPONENT(LightEffect, Platform::Behaviour)
void LightEffect::RegisterType(Platform::TypeBuilder<LightEffect>& t)
{
    t.Field("m_PlayOnAwake", &LightEffect::m_PlayOnAwake);
    t.Field("m_Intensity", &LightEffect::m_Intensity).Range(0, 100);
    t.Field("m_Range", &LightEffect::m_Range).Range(0, 1000).Unit("m");
    t.Field("m_Color", &LightEffect::m_Color).Range(0, 1);
    t.Field("m_FadeInTime", &LightEffect::m_FadeInTime).Range(0, 60).Unit("s");
    t.Field("m_FadeOutTime", &LightEffect::m_FadeOutTime).Range(0, 60).Unit("s");
    t.Field("m_Pulse", &LightEffect::m_Pulse);
    t.Field("m_Noise", &LightEffect::m_Noise);
    t.Method("Play", [](LightEffect& e) { e.Play(true); });
    t.Method("Stop", [](LightEffect& e) { e.Stop(true); });
}

void LightEffect::Awake()
{
    m_Lights.clear();
    for (Platform::Light* light : GetComponentsInChildren<Platform::Light>(true))
        m_Lights.emplace_back(light);
    SwitchLights(false);
    IntensityMultiplier = 1.f;
    if (m_PlayOnAwake && !m_IsPlaying)
        Play(true);
}

// Ignored while already playing, so a running pulse is not restarted; Stop has to come first. No
// light is touched here: Update switches them on.
void LightEffect::Play(bool fadeIn)
{
    if (m_IsPlaying)
        return;
    m_IsPlaying = true;
    m_PulseActive = true;
    m_FadingIn = fadeIn;
    // A fade-out left running would take the lights down again once the fade-in ends; a
    // fade-in over lights that are still lit rises from where they are instead of popping to 0.
    const bool stillLit = m_FadingOut && m_LightsEnabled;
    m_FadingOut = false;
    m_Weight = fadeIn ? (stillLit ? m_Weight : 0.f) : 1.f;
    m_PulseTimer = 0.f;
}

// With a fade, the weight stays where it is and Update lowers it from there. Without one it drops
// to 0, and the next Update writes zero intensity.
void LightEffect::Stop(bool fadeOut)
{
    m_IsPlaying = false;
    m_PulseActive = false;
    // A fade-in left running would bring a stopped light back up to full.
    m_FadingIn = false;
    m_FadingOut = fadeOut;
    if (!fadeOut)
        m_Weight = 0.f;
}

void LightEffect::SwitchLights(bool on)
{
    for (const auto& ref : m_Lights) {
        Platform::Light* light = ref.get();
        if (!light)
            continue;
        light->setEnabled(on);
        if (!on)
            light->setIntensity(0.f);
    }
    m_LightsEnabled = on;
}

void LightEffect::Update()
{
    const float dt = Platform::Time::deltaTime();
    float intensity = m_Intensity;
    float range = m_Range;
    Platform::Color color = m_Color;

    if (m_IsPlaying && m_Pulse.Enabled && m_PulseActive) {
        // The floor keeps the division below valid for a zero duration. With 0.2 s, a timer at
        // 0.05 s gives sin(0) and so w = 0.5.
        const float duration = std::max(m_Pulse.Duration, 0.001f);
        // 0 at the start and end of a pulse, 1 in its middle.
        const float w = (std::sin((2.f * m_PulseTimer / duration - 0.5f) * kPi) + 1.f) * 0.5f;
        // Amplitudes are relative to the base: intensity 2 with amplitude 0.5 peaks at 3, and
        // amplitude -1 reaches 0 in mid-pulse.
        intensity += m_Pulse.IntensityAmplitude * m_Intensity * w;
        range += m_Pulse.RangeAmplitude * m_Range * w;
        color = Platform::Color::Lerp(m_Color, m_Pulse.Color, std::max(m_Pulse.ColorWeight * w, 0.f));
        m_PulseTimer += dt;
        if (m_PulseTimer > m_Pulse.Duration) {
            m_PulseTimer = 0.f;
            // In any other mode the timer has simply started over for the next pulse.
            if (m_Pulse.Mode == PlayMode::Once)
                m_PulseActive = false;
        }
    }

    // Reached once a Once pulse has run out; the fade-out begins within this same Update. With
    // pulses disabled m_PulseActive stays true, so the effect plays until Stop is called.
    if (m_IsPlaying && !m_PulseActive)
        Stop(true);

    if (m_LightsEnabled && m_Noise.Enabled) {
        const float n = Platform::Noise::Perlin(Platform::Time::time() * m_Noise.Speed, 0.f) * m_Noise.Intensity;
        intensity += m_Intensity * n;
        range += m_Range * n;
    }

    if (m_FadingIn) {
        // The fade time covers the full span from 0 to 1: at 0.5 s, a 0.1 s frame moves the weight
        // by 0.2. A zero time jumps straight to the end and avoids the division.
        m_Weight = m_FadeInTime > 0.f ? Platform::Math::MoveTowards(m_Weight, 1.f, dt / m_FadeInTime) : 1.f;
        if (m_Weight >= 1.f)
            m_FadingIn = false;
    } else if (m_FadingOut) {
        m_Weight = m_FadeOutTime > 0.f ? Platform::Math::MoveTowards(m_Weight, 0.f, dt / m_FadeOutTime) : 0.f;
        if (m_Weight <= 0.f) {
            m_FadingOut = false;
            // Switching off also zeroes the intensity, so nothing is left to write this frame.
            SwitchLights(false);
            return;
        }
    }

    // After Play the lights come on here, in the same Update that writes their first values; an
    // idle effect goes no further.
    if (!m_LightsEnabled) {
        if (!m_IsPlaying)
            return;
        SwitchLights(true);
    }

    for (const auto& ref : m_Lights) {
        Platform::Light* light = ref.get();
        if (!light)
            continue;
        // The weight scales intensity alone; range and colour are not faded.
        light->setIntensity(IntensityMultiplier * intensity * m_Weight);
        light->setRange(range);
        light->setColor(color);
    }
}

} // namespace Ordvane
