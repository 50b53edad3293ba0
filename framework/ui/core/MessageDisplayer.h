#pragma once
// Short on-screen lines (pickups, hints): each message is a copy of an inactive template line,
// upper-cased with its colour tags, shown for m_FadeDelay seconds and then faded out and
// destroyed. The template needs a Text in its children (with a LayoutElement) and a
// CanvasGroup on that text; a template missing either shows nothing and leaves no line behind.
#include "framework/core/Singleton.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasGroup.h"

#include <string>

namespace Ordvane {

class MessageDisplayer : public Singleton<MessageDisplayer> {
    HH_COMPONENT(MessageDisplayer)
public:
    // `color` all zero (length below 1e-5) means the base colour; its alpha is the line's
    // starting opacity, the text itself is drawn opaque. `lineHeight` in canvas units.
    void PushMessage(const std::string& message, Platform::Color color = {0, 0, 0, 0}, float lineHeight = 16.f);
    // Upper case, byte by byte (ASCII letters only; tags and other bytes pass through).
    static std::string ToUpper(std::string text);
    // "<color=#RRGGBB>text</color>" with the colour's red, green, blue in upper-case hex.
    static std::string ColorTag(const std::string& text, const Platform::Color& color);

    Platform::GameObject* MessageTemplate() const { return m_MessageTemplate.get(); }

    void Start() override;

private:
    Platform::Routine C_FadeLine(Platform::Ref<Platform::GameObject> line, Platform::Ref<Platform::CanvasGroup> group);

    Platform::Ref<Platform::GameObject> m_MessageTemplate;
    Platform::Color m_BaseMessageColor{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
    float m_FadeDelay = 3.f;   // seconds a line stays before fading
    float m_FadeSpeed = 0.3f;  // alpha lost per second while fading
};

} // namespace Ordvane
