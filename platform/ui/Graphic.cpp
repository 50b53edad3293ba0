/*
 * Runs the cross-fade of the colour multiplier. CrossFadeColor either sets the multiplier at once
 * or stores both end colours and the time left, and AdvanceFade then moves the multiplier on until
 * that time is used up.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UI.h"

namespace Platform {

HH_REGISTER_ABSTRACT(Platform::Graphic, Platform::Behaviour)
void Graphic::RegisterType(TypeBuilder<Graphic>& t)
{
    t.Field("m_Color", &Graphic::m_Color).Range(0, 1);
    t.Field("m_RaycastTarget", &Graphic::m_RaycastTarget);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha)
{
    Color to = target;
    if (!useAlpha)
        to.a = m_Multiplier.a;
    if (duration <= 0.f) {
        m_Multiplier = to;
        m_FadeLeft = 0.f;
        return;
    }
    // Starting from the multiplier as it is now lets a new fade replace a running one without a
    // jump.
    m_FadeFrom = m_Multiplier;
    m_FadeTo = to;
    m_FadeDuration = duration;
    m_FadeLeft = duration;
    m_FadeUnscaled = ignoreTimeScale;
    UI::Track(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    Color to = m_Multiplier;
    to.a = alpha;
    CrossFadeColor(to, duration, ignoreTimeScale, true);
}

void Graphic::AdvanceFade(float scaledDt, float unscaledDt)
{
    if (m_FadeLeft <= 0.f)
        return;
    m_FadeLeft -= m_FadeUnscaled ? unscaledDt : scaledDt;
    if (m_FadeLeft <= 0.f) {
        m_FadeLeft = 0.f;
        // The exact target is set here, since a step past the end would push the blend factor
        // above 1.
        m_Multiplier = m_FadeTo;
        return;
    }
    // With 0.5 s left of a 2 s fade the factor is 1 - 0.25 = 0.75.
    m_Multiplier = Color::Lerp(m_FadeFrom, m_FadeTo, 1.f - m_FadeLeft / m_FadeDuration);
}

Vector2 Graphic::PreferredSize() const
{
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().size() : Vector2(0.f);
}

} // namespace Platform
