/*
 * Shows short messages as lines cloned from a template that Start switches off. PushMessage fills
 * in a clone and starts a coroutine for it, so several lines can wait and fade independently; the
 * coroutine destroys its line once the group's alpha has run down to zero.
 */
#include "framework/ui/core/MessageDisplayer.h"

#include "platform/core/Time.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Ordvane {

HH_REGISTER_COMPONENT(MessageDisplayer, Platform::Behaviour)
void MessageDisplayer::RegisterType(Platform::TypeBuilder<MessageDisplayer>& t)
{
    t.Field("m_MessageTemplate", &MessageDisplayer::m_MessageTemplate);
    t.Field("m_BaseMessageColor", &MessageDisplayer::m_BaseMessageColor).Range(0, 1);
    t.Field("m_FadeDelay", &MessageDisplayer::m_FadeDelay).Range(0, 60).Unit("s");
    t.Field("m_FadeSpeed", &MessageDisplayer::m_FadeSpeed).Range(0, 100).Unit("1/s");
}

void MessageDisplayer::Start()
{
    if (m_MessageTemplate)
        m_MessageTemplate->SetActive(false);
}

std::string MessageDisplayer::ToUpper(std::string text)
{
    // Changes ASCII letters only; the bytes of multi-byte UTF-8 characters fall outside a to z and
    // pass through intact.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string MessageDisplayer::ColorTag(const std::string& text, const Platform::Color& color)
{
    // Clamping keeps each channel within two hex digits: 0.5 gives 127.5, which rounds to 128 and
    // is written as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(Platform::Math::Clamp01(v) * 255.f)); };
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(color.r), byte(color.g), byte(color.b), text);
}

void MessageDisplayer::PushMessage(const std::string& message, Platform::Color color, float lineHeight)
{
    if (!m_MessageTemplate)
        return;
    // Alpha counts in the length, so only a colour with all four channels near zero selects the
    // base colour; opaque black (0, 0, 0, 1) has length 1 and is kept.
    const float len = std::sqrt(color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a);
    if (len < 0.00001f)
        color = m_BaseMessageColor;

    Platform::GameObject* templ = m_MessageTemplate.get();
    Platform::Transform* parent = templ->transform()->parent();
    Platform::GameObject* line = Platform::Instantiate(templ, parent);
    if (!line)
        return;
    line->SetActive(true);
    line->transform()->SetAsLastSibling();

    auto* text = line->GetComponentInChildren<Platform::Text>(true);
    auto* group = text ? text->GetComponent<Platform::CanvasGroup>() : nullptr;
    if (!text || !group) {
        // An incomplete template would otherwise leave an empty, never-fading line behind.
        Platform::Destroy(line);
        return;
    }
    text->setText(ToUpper(message));
    // The text itself stays opaque because the group carries the alpha; using it in both would
    // apply it twice.
    text->setColor({color.r, color.g, color.b, 1.f});
    if (auto* layout = text->GetComponent<Platform::LayoutElement>())
        layout->setPreferredHeight(lineHeight);
    group->setAlpha(color.a);
    StartCoroutine(C_FadeLine(line, group));
}

Platform::Routine MessageDisplayer::C_FadeLine(Platform::Ref<Platform::GameObject> line, Platform::Ref<Platform::CanvasGroup> group)
{
    co_await Platform::WaitForSeconds(m_FadeDelay);
    // Both references are tested again after each wait, since the line may be destroyed elsewhere
    // in the meantime.
    while (line && group) {
        Platform::CanvasGroup* g = group.get();
        // At m_FadeSpeed 2, a line starting at alpha 1 fades out in about half a second.
        g->setAlpha(g->alpha() - Platform::Time::deltaTime() * m_FadeSpeed);
        if (g->alpha() <= std::numeric_limits<float>::min()) {
            Platform::Destroy(line.get());
            co_return;
        }
        co_await Platform::NextFrame();
    }
}

} // namespace Ordvane
