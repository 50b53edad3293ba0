#include "platform/ui/LayoutElement.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::LayoutElement, Platform::Behaviour)
void LayoutElement::RegisterType(TypeBuilder<LayoutElement>& t)
{
    t.Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout);
    t.Field("m_MinWidth", &LayoutElement::m_MinWidth);
    t.Field("m_MinHeight", &LayoutElement::m_MinHeight);
    t.Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth);
    t.Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight);
    t.Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth);
    t.Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight);
}

} // namespace Platform
