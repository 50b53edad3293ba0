/*
 * Registers the layout overrides of one element, which the size queries of LayoutGroup read while
 * the component is enabled. A value of 0 counts as set, so a preferred size of 0 replaces the
 * element's own measure.
 */
#include "platform/ui/LayoutElement.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::LayoutElement, Platform::Behaviour)
void LayoutElement::RegisterType(TypeBuilder<LayoutElement>& t)
{
    // Takes the element out of the list from LayoutChildren, so it gets neither a place nor a gap.
    t.Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout);
    t.Field("m_MinWidth", &LayoutElement::m_MinWidth).Range(-1, 16384).Unit("canvas units (-1: not set)");
    t.Field("m_MinHeight", &LayoutElement::m_MinHeight).Range(-1, 16384).Unit("canvas units (-1: not set)");
    t.Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth).Range(-1, 16384).Unit("canvas units (-1: not set)");
    t.Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight).Range(-1, 16384).Unit("canvas units (-1: not set)");
    t.Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth).Range(-1, 1000).Unit("share (-1: not set)");
    t.Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight).Range(-1, 1000).Unit("share (-1: not set)");
}

} // namespace Platform
