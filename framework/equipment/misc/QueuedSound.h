#pragma once
// A delayed sound waiting in the equipment handler's queue until the game clock reaches
// PlayTime. Points at the authored sound (so its clip selection state carries over from play to
// play) and remembers the component that owns it: a sound whose owner has gone is dropped.
// Run-time only; the queue is emptied whenever another item is wielded.
#include "framework/equipment/misc/DelayedSound.h"
#include "platform/scene/Component.h"

namespace Ordvane {

struct QueuedSound {
    QueuedSound(DelayedSound* sound, float playTime, Platform::Component* owner)
        : Sound(sound), PlayTime(playTime), Owner(owner)
    {
    }
    bool IsDue(float now) const { return now >= PlayTime; }

    DelayedSound* Sound;                    // owned by Owner's settings
    float PlayTime;                         // game-clock seconds
    Platform::Ref<Platform::Component> Owner; // null for sounds owned by the handler itself
    bool HasOwner = Owner.get() != nullptr;
};

} // namespace Ordvane
