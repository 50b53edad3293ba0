#pragma once
// Room reverb where the device offers the effects extension (AudioDevice::SetReverb). A zone is a
// box of m_Size around its object (a zero size: everywhere); while the listener stands in one, its
// reverb is on, the smallest containing zone winning; with the listener in none the mix is dry.
// Resolved once per frame after Update. Without the extension (or headless) nothing changes, but
// Active() still says which zone the listener is in.
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

class AudioReverbZone final : public Behaviour {
    HH_COMPONENT(AudioReverbZone)
public:
    // The zone that holds the listener this frame, or null.
    static AudioReverbZone* Active();
    bool Contains(const Vector3& point) const;
    ReverbParams params() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static void Resolve();

    Vector3 m_Size{0.f}; // metres, world axes; zero = the whole scene
    // ReverbParams, field by field (seconds, linear gains).
    float m_DecayTime = ReverbParams{}.decayTime;
    float m_Gain = ReverbParams{}.gain;
    float m_ReflectionsGain = ReverbParams{}.reflectionsGain;
    float m_LateReverbGain = ReverbParams{}.lateReverbGain;
    float m_HfRatio = ReverbParams{}.hfRatio;
    float m_Density = ReverbParams{}.density;
    float m_Diffusion = ReverbParams{}.diffusion;
};

} // namespace Platform
