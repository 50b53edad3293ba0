#include "framework/inventory/ContainerGenerator.h"

#include "framework/inventory/ItemContainer.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::ContainerGenerator, RegisterContainerGeneratorFields)
{
    r.Field("m_Name", &ContainerGenerator::m_Name);
    r.Field("m_Flag", &ContainerGenerator::m_Flag);
    r.Field("m_Size", &ContainerGenerator::m_Size);
    r.Field("m_ItemGenerators", &ContainerGenerator::m_ItemGenerators);
    r.Field("m_ValidCategories", &ContainerGenerator::m_ValidCategories);
    r.Field("m_RequiredProperties", &ContainerGenerator::m_RequiredProperties);
}

std::shared_ptr<ItemContainer> ContainerGenerator::GenerateContainer() const
{
    auto container = std::make_shared<ItemContainer>(m_Name, m_Size, m_Flag, m_ValidCategories, m_RequiredProperties);
    for (int i = 0; i < m_ItemGenerators.Count() && i < container->Count(); ++i)
        if (auto item = m_ItemGenerators[i].GenerateItem())
            (*container)[i].SetItem(std::move(item));
    return container;
}

} // namespace Ordvane
