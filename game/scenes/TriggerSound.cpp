/*
 * Turns the player's first contact with a trigger into a one-time scare. Both OnTriggerEnter
 * overrides go through Claim, which filters the contact, switches the collider off, then counts
 * and captions the scare; sound and animation follow only when it returns true. The count is one
 * number shared by both classes, set to zero in Awake and read by the run report.
 */
#include "game/scenes/TriggerSound.h"

#include "framework/ui/hud/Captions.h"
#include "platform/animation/Animation.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using Platform::Log;

namespace {
int s_Played = 0; // scares of this run
} // namespace

HH_REGISTER_COMPONENT(HollowHouse::TriggerSound, Platform::Behaviour)
void TriggerSound::RegisterType(Platform::TypeBuilder<TriggerSound>& t)
{
    t.Field("m_Sound", &TriggerSound::m_Sound);
    t.Field("m_Volume", &TriggerSound::m_Volume).Range(0, 1).Unit("fraction");
    t.Field("m_Caption", &TriggerSound::m_Caption);
}

HH_REGISTER_COMPONENT(HollowHouse::TriggerAnimSound, HollowHouse::TriggerSound)
void TriggerAnimSound::RegisterType(Platform::TypeBuilder<TriggerAnimSound>&) {}

int TriggerSound::Played() { return s_Played; }

void TriggerSound::Awake()
{
    // A scene load starts a fresh run.
    s_Played = 0;
    // The lambda reads the counter when it is called, so the report gets the count of that moment
    // and not the zero set above.
    Platform::RunReport::SetGameField("scares_played", [] { return nlohmann::json(s_Played); });
}

bool TriggerSound::Claim(Platform::Collider* other)
{
    if (!other || other->gameObject()->name() != "Player")
        return false;
    Platform::Collider* own = GetComponent<Platform::Collider>();
    if (own && !own->enabled())
        return false; // already played (a second contact in the same step)
    // Switched off before anything is counted or played, so a further contact finds it disabled
    // and gets false.
    if (own)
        own->setEnabled(false);
    ++s_Played;
    if (!m_Caption.empty())
        Ordvane::Captions::Say(m_Caption, 3.f);
    return true;
}

void TriggerSound::PlaySound()
{
    if (m_Sound)
        Platform::AudioSource::PlayClipAtPoint(m_Sound, transform()->position(), m_Volume);
}

void TriggerSound::OnTriggerEnter(Platform::Collider* other)
{
    if (Claim(other))
        PlaySound();
}

void TriggerAnimSound::OnTriggerEnter(Platform::Collider* other)
{
    if (!Claim(other))
        return;
    if (auto* anim = GetComponent<Platform::Animation>())
        anim->Play();
    // A missing clip is only logged: the scare is already claimed and counted, and PlaySound does
    // nothing without a clip.
    if (!m_Sound)
        Log::Errorf("TriggerAnimSound: Sound not specified for - {}", name());
    PlaySound();
}

} // namespace HollowHouse
