/*
 * Turns a use into a delayed change of the beam. Start copies the authored timing into the
 * animator and the use threshold. TryUseOnce plays the click and the animation and flips
 * m_LastSwitchState at once, then leaves the light itself to the Switch coroutine. During that
 * delay m_LastSwitchState already holds the new state while IsLit still reports the old one.
 */
#include "framework/equipment/types/Flashlight.h"

#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/misc/LightEffect.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::Flashlight::FlashlightSettings, RegisterFlashlightSettingsFields)
{
    using S = Flashlight::FlashlightSettings;
    r.Field("Light", &S::Light);
    r.Field("LightFadeIn", &S::LightFadeIn);
    r.Field("SwitchDuration", &S::SwitchDuration).Range(0, 60).Unit("s");
    r.Field("AnimSwitchSpeed", &S::AnimSwitchSpeed).Range(0, 10).Unit("factor");
}
HH_REGISTER_RECORD(Ordvane::Flashlight::FlashlightAudioSettings, RegisterFlashlightAudioFields)
{
    using S = Flashlight::FlashlightAudioSettings;
    r.Field("SwitchOnClip", &S::SwitchOnClip);
    r.Field("SwitchOffClip", &S::SwitchOffClip);
}

HH_REGISTER_COMPONENT(Flashlight, EquipmentItem)
void Flashlight::RegisterType(Platform::TypeBuilder<Flashlight>& t)
{
    t.Field("m_FlashlightSettings", &Flashlight::m_FlashlightSettings);
    t.Field("m_FlashlightAudio", &Flashlight::m_FlashlightAudio);
}

void Flashlight::Start()
{
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetFloat("Use Speed", m_FlashlightSettings.AnimSwitchSpeed);
    // Read once here: a SwitchDuration changed later alters the wait in Switch but not the gap
    // between uses.
    m_UseThreshold = m_FlashlightSettings.SwitchDuration;
}

bool Flashlight::IsLit() const
{
    const LightEffect* light = m_FlashlightSettings.Light.get();
    return light && light->IsPlaying();
}

bool Flashlight::TryUseOnce(Platform::Camera*)
{
    const float now = Platform::Time::time();
    if (now < m_NextTimeCanUse)
        return false;
    // With the default 0.5 s, a use at 10.0 refuses others until 10.5, which is also when the beam
    // is due to change.
    m_NextTimeCanUse = now + m_UseThreshold;

    if (EquipmentHandler* handler = Handler())
        handler->PlayDelayedSound(m_LastSwitchState ? m_FlashlightAudio.SwitchOffClip : m_FlashlightAudio.SwitchOnClip, this);
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetTrigger("Use");
    // Flipped only after the sound is chosen, since that choice reads the state being left.
    m_LastSwitchState = !m_LastSwitchState;

    if (m_FlashlightSettings.Light)
        StartCoroutine(Switch(m_LastSwitchState));
    return true;
}

Platform::Routine Flashlight::Switch(bool on)
{
    // The light is looked up after the wait, so one that has gone in the meantime is skipped.
    co_await Platform::WaitForSeconds(m_FlashlightSettings.SwitchDuration);
    if (LightEffect* light = m_FlashlightSettings.Light.get()) {
        if (on)
            light->Play(m_FlashlightSettings.LightFadeIn);
        else
            light->Stop(m_FlashlightSettings.LightFadeIn);
    }
}

} // namespace Ordvane
