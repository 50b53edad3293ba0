#pragma once
// Deactivates its objects before the first frame (staged props that wait for their scare).
#include "platform/scene/GameObject.h"

#include <vector>

namespace HollowHouse {

class DisableAtStart : public Platform::Behaviour {
    HH_COMPONENT(DisableAtStart)
public:
    void Start() override;

    std::vector<Platform::Ref<Platform::GameObject>> m_Objects;
};

} // namespace HollowHouse
