#pragma once
// The ear of the scene, on the camera's object: 3D sounds are heard from its pose. With several
// enabled listeners the one enabled last hears; with none, the ear sits at the origin facing +z.
// The global volume and pause belong to all listeners (they outlive scene loads).
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

class AudioListener final : public Behaviour {
    HH_COMPONENT(AudioListener)
public:
    AudioListener() = default;
    ~AudioListener() override;

    // Master volume 0..1 applied after every source (ear ringing dips it); values are clamped.
    static float volume();
    static void setVolume(float v);
    // Holds every sound (their time stops) except sources that ignore the listener pause.
    static bool pause();
    static void setPause(bool paused);
    // Volume 1, not paused (Audio::Uninstall and tests). A new world starts so too.
    static void ResetGlobals();

    // The listener that hears this frame, or null.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;

};

} // namespace Platform
