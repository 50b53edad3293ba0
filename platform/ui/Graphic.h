#pragma once
// Base of everything the canvas draws and hits: a colour, a raycast-target switch and a colour
// multiplier that cross-fades over time (button tints, slot highlights). Drawn colour =
// m_Color x multiplier x the alpha of the canvas groups above.
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;

namespace Platform {

struct UIDrawContext;

class Graphic : public Behaviour {
    HH_COMPONENT(Graphic)
public:
    Color color() const { return m_Color; }
    void setColor(const Color& c) { m_Color = c; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void setRaycastTarget(bool v) { m_RaycastTarget = v; }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    // The multiplier (white = none), fading towards `target` over `duration` seconds of real
    // time when `ignoreTimeScale`, else of game time. `useAlpha` false keeps the current alpha.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color colorMultiplier() const { return m_Multiplier; }
    void setColorMultiplier(const Color& c) { m_Multiplier = c; m_FadeLeft = 0.f; }
    bool isFading() const { return m_FadeLeft > 0.f; }
    // Advances a running fade; called by the canvas system after Update.
    void AdvanceFade(float scaledDt, float unscaledDt);

    // Layout: the size this element would like (text measures itself; others their rect).
    virtual Vector2 PreferredSize() const;
    // Drawing with ImGui; `tint` multiplies the element's own colours (the multiplier times the
    // canvas groups' alpha).
    virtual void Draw(ImDrawList* list, const UIDrawContext& ctx, const Color& tint) const { (void)list; (void)ctx; (void)tint; }

protected:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;

private:
    Color m_Multiplier = Color::White();
    Color m_FadeFrom = Color::White();
    Color m_FadeTo = Color::White();
    float m_FadeLeft = 0.f;
    float m_FadeDuration = 0.f;
    bool m_FadeUnscaled = true;
};

// What drawing needs besides the element: screen height for the y flip, and the texture lookup.
struct UIDrawContext {
    float screenHeight = 0.f;
};

} // namespace Platform
