/*
 * Plays the entrance of a screen each time its object is enabled: four groups slide in from the
 * sides and one grows from nothing, each element a little after the one before. OnEnable brings
 * the layout up to date, blocks clicks on the listed images, sets the timer that unblocks them,
 * and then starts the tweens towards the places just read.
 */
#include "game/scenes/Trackstweener.h"

#include "platform/scene/Transform.h"
#include "platform/tweening/Tween.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"

namespace HollowHouse {

using Platform::Vector3;

HH_REGISTER_COMPONENT(HollowHouse::Trackstweener, Platform::Behaviour)
void Trackstweener::RegisterType(Platform::TypeBuilder<Trackstweener>& t)
{
    t.Field("movefromTop_obj", &Trackstweener::movefromTop_obj);
    t.Field("fromLeft_obj", &Trackstweener::fromLeft_obj);
    t.Field("scalefrom_obj", &Trackstweener::scalefrom_obj);
    t.Field("fromRight_obj", &Trackstweener::fromRight_obj);
    t.Field("fromDown_obj", &Trackstweener::fromDown_obj);
    t.Field("Test", &Trackstweener::Test);
    t.Field("val", &Trackstweener::val).Range(-16384, 16384).Unit("canvas units");
    t.Field("useLocal", &Trackstweener::useLocal);
    t.Method("EnableRayCasts", &Trackstweener::EnableRayCasts);
}

void Trackstweener::SetRaycasts(bool on)
{
    for (const auto& image : Test)
        if (image)
            image->setRaycastTarget(on);
}

void Trackstweener::EnableRayCasts() { SetRaycasts(true); }

void Trackstweener::MoveGroup(const Group& group, const Vector3& offset, bool local, float delay0, float step)
{
    for (size_t i = 0; i < group.size(); ++i) {
        Platform::GameObject* go = group[i].get();
        if (!go)
            continue; // the index still counts it
        Platform::Transform* t = go->transform();
        // The current place is the end of the move, and the start is that place plus the offset:
        // home x 200 with v 1500 from the left runs from -1300 to 200.
        const Vector3 home = local ? t->localPosition() : t->position();
        auto& tween = local ? Platform::Tween::MoveLocal(t, home, 0.8f) : Platform::Tween::Move(t, home, 0.8f);
        // With a first delay of 0.1 and a step of 0.1 the third element starts after 0.3 s, even
        // if the second slot is empty.
        tween.setFrom(home + offset).setDelay(delay0 + step * static_cast<float>(i)).setEase(Platform::Ease::Spring);
    }
}

void Trackstweener::OnEnable()
{
    if (useLocal)
        val = 1500;
    // The elements' places come from the canvas layout, which has not run yet for an object
    // enabled this frame.
    Platform::UI::UpdateLayout();
    SetRaycasts(false);
    // Drops a timer left from an earlier enable, which would otherwise end the new block too soon.
    CancelInvoke("EnableRayCasts");
    Invoke("EnableRayCasts", kBlockSeconds);
    const float v = static_cast<float>(val);
    MoveGroup(movefromTop_obj, {0.f, v, 0.f}, useLocal, 0.f, 0.1f);
    MoveGroup(fromLeft_obj, {-v, 0.f, 0.f}, false, 0.1f, 0.1f);
    for (size_t i = 0; i < scalefrom_obj.size(); ++i) {
        Platform::GameObject* go = scalefrom_obj[i].get();
        if (!go)
            continue;
        Platform::Transform* t = go->transform();
        // Grows to the scale the element has now; the second one starts after 0.3 s and ends at
        // 0.8 s.
        Platform::Tween::Scale(t, t->localScale(), 0.5f)
            .setFrom(Vector3(0.f))
            .setDelay(0.1f + 0.2f * static_cast<float>(i))
            .setEase(Platform::Ease::OutBack);
    }
    MoveGroup(fromDown_obj, {0.f, -v, 0.f}, useLocal, 0.1f, 0.1f);
    // The wider step spreads this group out: its third element starts after 0.5 s, against 0.3 s
    // in the group from below.
    MoveGroup(fromRight_obj, {v, 0.f, 0.f}, false, 0.1f, 0.2f);
}

} // namespace HollowHouse
