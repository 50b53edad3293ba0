/*
 * Formats the current number as text and routes each change through SetValue, so listeners hear of
 * it.
 */
#include "framework/inventory/ItemProperty.h"

#include <algorithm>
#include <spdlog/fmt/fmt.h>

namespace Ordvane {

std::string ItemProperty::Float::ToString() const { return fmt::format("{}", m_Current); }

void ItemProperty::Value::SetValue(const Float& value)
{
    m_Float = value;
    Changed.Send(this);
}

void ItemProperty::Value::AdjustValue(float adjustment, float clampMin, float clampMax)
{
    // Adding 5 to 28 within 0 to 30 gives 33, then 30.
    float current = std::min(m_Float.m_Current + adjustment, clampMax);
    current = std::max(current, clampMin);
    SetValue(Float{current, m_Float.m_Default});
}

} // namespace Ordvane
