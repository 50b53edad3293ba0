/*
 * Enables, places and colours the four bars of the cross as one. SetDistance also stores the
 * spread, which callers read back through Distance() to work out the next step.
 */
#include "framework/ui/hud/DynamicCrosshair.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(DynamicCrosshair, Platform::Behaviour)
void DynamicCrosshair::RegisterType(Platform::TypeBuilder<DynamicCrosshair>& t)
{
    t.Field("m_Distance", &DynamicCrosshair::m_Distance).Range(0, 256).Unit("canvas units");
    t.Field("m_Left", &DynamicCrosshair::m_Left);
    t.Field("m_Right", &DynamicCrosshair::m_Right);
    t.Field("m_Down", &DynamicCrosshair::m_Down);
    t.Field("m_Up", &DynamicCrosshair::m_Up);
}

void DynamicCrosshair::SetActive(bool active)
{
    // Only the images are switched, so the stored spread is kept and the bars can still be moved
    // while hidden.
    for (auto* bar : {m_Left.get(), m_Right.get(), m_Down.get(), m_Up.get()})
        if (bar)
            bar->setEnabled(active);
}

void DynamicCrosshair::SetDistance(float distance)
{
    const std::pair<Platform::UIImage*, Platform::Vector2> bars[] = {
        {m_Left.get(), {-distance, 0.f}}, {m_Right.get(), {distance, 0.f}},
        {m_Down.get(), {0.f, -distance}}, {m_Up.get(), {0.f, distance}}};
    for (const auto& [bar, at] : bars)
        if (bar)
            if (auto* rt = bar->rectTransform())
                rt->setAnchoredPosition(at);
    // Stored even when bars are missing, so a caller stepping from Distance() still makes
    // progress.
    m_Distance = distance;
}

void DynamicCrosshair::SetColor(const Platform::Color& color)
{
    for (auto* bar : {m_Left.get(), m_Right.get(), m_Down.get(), m_Up.get()})
        if (bar)
            bar->setColor(color);
}

} // namespace Ordvane
