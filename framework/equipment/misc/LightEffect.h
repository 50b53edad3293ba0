#pragma once
// Drives every light below its object as one effect: a fade-in when it starts, a pulse (once or
// looping) while it plays, a Perlin flicker, and a fade-out that ends with the lights switched
// off. The flashlight's beam, the muzzle light of guns and lingering fire use it. Runs per frame
// in Update, on the scaled game clock, so it freezes while the game is paused.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace Platform {
class Light;
}

namespace Ordvane {

class LightEffect final : public Platform::Behaviour {
    HH_COMPONENT(LightEffect)
public:
    enum class PlayMode { Once = 0, Loop = 1 };

    struct PulseSettings {
        HH_RECORD_TYPE(PulseSettings);
        bool Enabled = false;
        PlayMode Mode = PlayMode::Once;
        float Duration = 0.f;                       // seconds of one pulse (0 counts as 0.001)
        Platform::Color Color = Platform::Color::White(); // colour at the pulse's peak
        float IntensityAmplitude = 0.f;             // added intensity at the peak, × base intensity
        float RangeAmplitude = 0.f;                 // added range at the peak, × base range
        float ColorWeight = 0.f;                    // 0..1: how far the peak moves toward Color
    };

    struct NoiseSettings {
        HH_RECORD_TYPE(NoiseSettings);
        bool Enabled = false;
        float Intensity = 0.05f; // flicker strength, × base intensity and range
        float Speed = 1.f;       // noise samples per game second
    };

    // Collects the lights below this object (inactive ones too) and switches them off.
    void Awake() override;
    void Update() override;

    // Starts the effect (nothing while it plays). With `fadeIn` the lights rise over
    // m_FadeInTime; a fade-out still under way is cancelled and the rise starts from its level.
    void Play(bool fadeIn);
    // Ends the effect. With `fadeOut` the lights sink over m_FadeOutTime and then switch off;
    // without, they stay switched on at zero intensity.
    void Stop(bool fadeOut);
    bool IsPlaying() const { return m_IsPlaying; }

    // Scales the applied intensity, e.g. for a weaker muzzle light when aiming; 1 at creation.
    float IntensityMultiplier = 1.f;

    // Read-only state for displays and tests.
    float Weight() const { return m_Weight; }
    bool LightsEnabled() const { return m_LightsEnabled; }
    const std::vector<Platform::Ref<Platform::Light>>& Lights() const { return m_Lights; }

private:
    void SwitchLights(bool on);

    bool m_PlayOnAwake = false;
    float m_Intensity = 1.f;
    float m_Range = 1.f; // metres
    Platform::Color m_Color{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
    float m_FadeInTime = 0.5f;  // seconds; 0 = at once
    float m_FadeOutTime = 0.5f; // seconds; 0 = at once
    PulseSettings m_Pulse;
    NoiseSettings m_Noise;

    bool m_IsPlaying = false;
    bool m_LightsEnabled = false;
    bool m_FadingIn = false;
    bool m_FadingOut = false;
    bool m_PulseActive = false;
    float m_Weight = 0.f;     // 0..1 fade weight
    float m_PulseTimer = 0.f; // seconds into the current pulse
    std::vector<Platform::Ref<Platform::Light>> m_Lights; // owned by their objects below this one
};

HH_ENUM_NAMES(LightEffect::PlayMode, "Once", "Loop");

} // namespace Ordvane
