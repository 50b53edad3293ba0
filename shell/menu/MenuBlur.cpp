/*
 * Moves the veil image from the alpha it has now to a target through a tween that rewrites only
 * the alpha and keeps the colour; BlurIn and BlurOut differ in that target alone.
 */
#include "shell/menu/MenuBlur.h"

#include "platform/ui/UIImage.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(MenuBlur, Platform::Behaviour)
void MenuBlur::RegisterType(Platform::TypeBuilder<MenuBlur>& t)
{
    t.Field("m_Veil", &MenuBlur::m_Veil);
    t.Field("m_InAlpha", &MenuBlur::m_InAlpha).Range(0, 1).Unit("fraction");
    t.Field("m_OutAlpha", &MenuBlur::m_OutAlpha).Range(0, 1).Unit("fraction");
    t.Field("m_Duration", &MenuBlur::m_Duration).Range(0, 60).Unit("s");
}

void MenuBlur::FadeTo(float alpha)
{
    // Recorded before the veil is tested, so targetAlpha answers even without one.
    m_Target = alpha;
    if (!m_Veil)
        return;
    // A running tween is cancelled first, or two would write the alpha at once. The new one starts
    // from the current alpha, so reversing at 0.5 continues from 0.5 without a jump.
    if (m_Tween)
        Platform::Tween::Cancel(m_Tween);
    Platform::Ref<Platform::UIImage> veil = m_Veil;
    const float from = veil->color().a;
    m_Tween = Platform::Tween::Value(gameObject(), from, alpha, m_Duration, [veil](float a) {
                  if (!veil)
                      return;
                  Platform::Color c = veil->color();
                  c.a = a;
                  veil->setColor(c);
              })
                  .setEase(Platform::Ease::OutQuad)
                  .setIgnoreTimeScale()
                  .id();
}

} // namespace HollowHouse
