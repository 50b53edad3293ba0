#pragma once
// A hand torch: each use flips its beam (a LightEffect in the item's first-person object) after
// the switch animation has had SwitchDuration seconds to press the button. Off each time it is
// taken out: the beam lives and dies with the first-person object.
#include "framework/equipment/types/EquipmentItem.h"

namespace Ordvane {

class LightEffect;

class Flashlight final : public EquipmentItem {
    HH_COMPONENT(Flashlight)
public:
    struct FlashlightSettings {
        HH_RECORD_TYPE(FlashlightSettings);
        Platform::Ref<LightEffect> Light;
        bool LightFadeIn = false;   // fade the beam in and out instead of switching it at once
        float SwitchDuration = 0.5f; // seconds from the use to the beam changing; also the use threshold
        float AnimSwitchSpeed = 1.f;
    };
    struct FlashlightAudioSettings {
        HH_RECORD_TYPE(FlashlightAudioSettings);
        DelayedSound SwitchOnClip;
        DelayedSound SwitchOffClip;
    };

    void Start() override;
    bool TryUseOnce(Platform::Camera* camera) override;

    // The beam is on, or about to be switched on.
    bool LastSwitchState() const { return m_LastSwitchState; }
    // True while the beam shines (switched on and not yet switched off).
    bool IsLit() const;

private:
    Platform::Routine Switch(bool on);

    FlashlightSettings m_FlashlightSettings;
    FlashlightAudioSettings m_FlashlightAudio;
    bool m_LastSwitchState = false;
};

} // namespace Ordvane
