#pragma once
// Fills the pause menu's house texts from the level tool's guide (levels/HouseGuide.json, made
// from the house description): the map ("MapObject": one plan per floor, north up, rooms with
// their names, what opens them and the way out), the floors panel ("MapSelectionPanel"'s "Body")
// and the help page ("HelpPage"'s "Body"). The panels are found by name, active or not, once
// before the first frame; a scene without them (or without the guide) keeps what it has.
#include "platform/scene/GameObject.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {
class RectTransform;
}

namespace HollowHouse {

class HouseGuide : public Platform::Behaviour {
    HH_COMPONENT(HouseGuide)
public:
    void Start() override;
    // Rebuilds the map under `map` from `guide` (its "Title" child stays).
    static void BuildMap(Platform::GameObject* map, const nlohmann::json& guide);

private:
    std::string m_Guide = "levels/HouseGuide.json"; // content path
};

} // namespace HollowHouse
