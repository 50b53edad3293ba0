#pragma once
// A menu's intro motion: each time it is enabled its groups of interface objects fly in from
// `val` units above, left, below or right (or grow from nothing), one after another, and the
// images of `Test` ignore pointer hits for the first 0.6 s so nothing is pressed mid-motion.
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class UIImage;
}

namespace HollowHouse {

class Trackstweener : public Platform::Behaviour {
    HH_COMPONENT(Trackstweener)
public:
    static constexpr float kBlockSeconds = 0.6f;

    void OnEnable() override;
    // Timed: the images of Test take pointer hits again.
    void EnableRayCasts();

    using Group = std::vector<Platform::Ref<Platform::GameObject>>;
    Group movefromTop_obj, fromLeft_obj, scalefrom_obj, fromRight_obj, fromDown_obj;
    std::vector<Platform::Ref<Platform::UIImage>> Test;
    int val = 700; // canvas units of the offset; 1500 with useLocal
    bool useLocal = false;

private:
    void SetRaycasts(bool on);
    // Moves every element of `group` from its place + `offset`, element i after delay(i).
    void MoveGroup(const Group& group, const Platform::Vector3& offset, bool local, float delay0, float step);
};

} // namespace HollowHouse
