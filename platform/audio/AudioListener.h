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
    static float volume() { return s_Volume; }
    static void setVolume(float v);
    // Holds every sound (their time stops) except sources that ignore the listener pause.
    static bool pause() { return s_Pause; }
    static void setPause(bool paused) { s_Pause = paused; }
    // Volume 1, not paused (Audio::Uninstall and tests).
    static void ResetGlobals() { s_Volume = 1.f; s_Pause = false; }

    // The listener that hears this frame, or null.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float s_Volume = 1.f;
    static inline bool s_Pause = false;
};

} // namespace Platform
