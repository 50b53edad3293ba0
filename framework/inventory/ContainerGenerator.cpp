/*
 * Builds a live ItemContainer from its authored description: bounds the size, passes on the
 * filter, then puts the starting items straight into the slots.
 */
#include "framework/inventory/ContainerGenerator.h"

#include "framework/inventory/ItemContainer.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::ContainerGenerator, RegisterContainerGeneratorFields)
{
    r.Field("m_Name", &ContainerGenerator::m_Name);
    r.Field("m_Flag", &ContainerGenerator::m_Flag);
    r.Field("m_Size", &ContainerGenerator::m_Size).Range(1, 100).Unit("slots");
    r.Field("m_ItemGenerators", &ContainerGenerator::m_ItemGenerators);
    r.Field("m_ValidCategories", &ContainerGenerator::m_ValidCategories);
    r.Field("m_RequiredProperties", &ContainerGenerator::m_RequiredProperties);
}

std::shared_ptr<ItemContainer> ContainerGenerator::GenerateContainer() const
{
    // Each slot is an object of its own: an authored size far past 1..100 would eat memory.
    constexpr int kMaxSlots = 1000;
    // An authored 5000 becomes 1000, and -3 becomes 0, a container without slots. Either way the
    // mismatch is logged and generation goes on.
    const int size = std::clamp(m_Size, 0, kMaxSlots);
    if (size != m_Size)
        Platform::Log::Errorf("[ContainerGenerator] - The container '{}' asks for {} slots; it gets {}.", m_Name, m_Size, size);
    auto container = std::make_shared<ItemContainer>(m_Name, size, m_Flag, m_ValidCategories, m_RequiredProperties);
    // The shorter of the two counts ends the loop. A generator that yields no item leaves its slot
    // empty, and the next one still fills the slot of its own index.
    for (int i = 0; i < m_ItemGenerators.Count() && i < container->Count(); ++i)
        if (auto item = m_ItemGenerators[i].GenerateItem())
            (*container)[i].SetItem(std::move(item));
    return container;
}

} // namespace Ordvane
