/*
 * Default reactions to the player's look and use: the start and end hooks each play their sound,
 * the two update hooks do nothing, and a derived class overrides those it needs.
 */
#include "framework/interaction/InteractiveObject.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(InteractiveObject, Platform::Behaviour)
void InteractiveObject::RegisterType(Platform::TypeBuilder<InteractiveObject>& t)
{
    t.Field("m_InteractionEnabled", &InteractiveObject::m_InteractionEnabled);
    t.Field("m_InteractionText", &InteractiveObject::m_InteractionText);
    t.Field("m_RaycastStartAudio", &InteractiveObject::m_RaycastStartAudio);
    t.Field("m_RaycastEndAudio", &InteractiveObject::m_RaycastEndAudio);
    t.Field("m_InteractionStartAudio", &InteractiveObject::m_InteractionStartAudio);
    t.Field("m_InteractionEndAudio", &InteractiveObject::m_InteractionEndAudio);
    t.Field("m_InteractEvent", &InteractiveObject::m_InteractEvent);
}

namespace {
// One choice of clip method and volume for the four hooks below, so a change here alters them all
// alike.
void Play(SoundPlayer& sound) { sound.Play2D(ItemSelection::Method::RandomExcludeLast, 1.f); }
} // namespace

void InteractiveObject::OnRaycastStart(Player*) { Play(m_RaycastStartAudio); }
void InteractiveObject::OnRaycastUpdate(Player*) {}
void InteractiveObject::OnRaycastEnd(Player*) { Play(m_RaycastEndAudio); }

void InteractiveObject::OnInteractionStart(Player*)
{
    // The sound is requested before the handlers run, so whatever they do to this object comes
    // after it.
    Play(m_InteractionStartAudio);
    Platform::PersistentCall::InvokeAll(m_InteractEvent);
}

void InteractiveObject::OnInteractionUpdate(Player*) {}
void InteractiveObject::OnInteractionEnd(Player*) { Play(m_InteractionEndAudio); }

} // namespace Ordvane
