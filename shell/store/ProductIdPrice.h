#pragma once
// Shows a store product's localized price on the Text of its object (the menu's REMOVE ADS
// price label); refreshed before the first frame and on GetProductPrice.
#include "platform/scene/GameObject.h"

#include <string>

namespace Shell {

class ProductIdPrice : public Platform::Behaviour {
    HH_COMPONENT(ProductIdPrice)
public:
    void Start() override { GetProductPrice(); }
    void GetProductPrice();
    std::string productId = "noads";
};

} // namespace Shell
