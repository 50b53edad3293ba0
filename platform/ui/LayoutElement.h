#pragma once
// Sizes a layout group reads for this element instead of its own measure. Values below 0 are
// unset. Widths and heights in canvas units; flexible values are shares of the spare space.
#include "platform/scene/GameObject.h"

namespace Platform {

class LayoutElement final : public Behaviour {
    HH_COMPONENT(LayoutElement)
public:
    bool ignoreLayout() const { return m_IgnoreLayout; }
    void setIgnoreLayout(bool v) { m_IgnoreLayout = v; }
    float minWidth() const { return m_MinWidth; }
    float minHeight() const { return m_MinHeight; }
    float preferredWidth() const { return m_PreferredWidth; }
    float preferredHeight() const { return m_PreferredHeight; }
    float flexibleWidth() const { return m_FlexibleWidth; }
    float flexibleHeight() const { return m_FlexibleHeight; }
    void setMinWidth(float v) { m_MinWidth = v; }
    void setMinHeight(float v) { m_MinHeight = v; }
    void setPreferredWidth(float v) { m_PreferredWidth = v; }
    void setPreferredHeight(float v) { m_PreferredHeight = v; }
    void setFlexibleWidth(float v) { m_FlexibleWidth = v; }
    void setFlexibleHeight(float v) { m_FlexibleHeight = v; }

private:
    bool m_IgnoreLayout = false;
    float m_MinWidth = -1.f;
    float m_MinHeight = -1.f;
    float m_PreferredWidth = -1.f;
    float m_PreferredHeight = -1.f;
    float m_FlexibleWidth = -1.f;
    float m_FlexibleHeight = -1.f;
};

} // namespace Platform
