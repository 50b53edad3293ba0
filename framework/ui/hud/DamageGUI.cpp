/*
 * Turns a drop in health into two fades: a blood overlay and an arrow showing where the hit came
 * from. OnHealthChanged starts the cycles, each run as a coroutine that drives its image's alpha
 * until it ends. Update only reads the arrow fader's Fading flag and the last hit point, and turns
 * and places the arrow while the flag is set.
 */
#include "framework/ui/hud/DamageGUI.h"

#include "framework/camera/FirstPersonCamera.h"
#include "framework/damage/HealthEventData.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

#include <cmath>

namespace Ordvane {

using Platform::Vector3;

HH_REGISTER_RECORD(Ordvane::DamageGUI::ImageFader, RegisterDamageImageFaderFields)
{
    r.Field("m_Image", &DamageGUI::ImageFader::m_Image);
    r.Field("m_MinAlpha", &DamageGUI::ImageFader::m_MinAlpha).Range(0, 1).Unit("fraction");
    r.Field("m_FadeInSpeed", &DamageGUI::ImageFader::m_FadeInSpeed).Range(0, 100).Unit("1/s");
    r.Field("m_FadeOutSpeed", &DamageGUI::ImageFader::m_FadeOutSpeed).Range(0, 100).Unit("1/s");
    r.Field("m_FadeOutPause", &DamageGUI::ImageFader::m_FadeOutPause).Range(0, 10).Unit("s");
}

HH_REGISTER_COMPONENT(DamageGUI, HUD_DisplayerBehaviour)
void DamageGUI::RegisterType(Platform::TypeBuilder<DamageGUI>& t)
{
    t.Field("m_BloodScreenFader", &DamageGUI::m_BloodScreenFader);
    t.Field("m_DamageIndicatorRT", &DamageGUI::m_DamageIndicatorRT);
    t.Field("m_DamageIndicatorFader", &DamageGUI::m_DamageIndicatorFader);
    t.Field("m_DamageIndicatorDistance", &DamageGUI::m_DamageIndicatorDistance).Range(0, 512).Unit("canvas units");
}

void DamageGUI::ImageFader::DoFadeCycle(Platform::Behaviour* parent, float targetAlpha)
{
    if (!m_Image) {
        Platform::Log::Error("[ImageFader] - The image to fade is not assigned!");
        return;
    }
    // Two cycles on one image would pull its alpha towards different values, so the old one is
    // stopped first.
    if (m_Routine)
        parent->StopCoroutine(m_Routine);
    m_Routine = {};
    // With the default minimum, a target of -0.3 peaks at 0.4, -0.7 at 0.7 and -1.5 at 1.
    const float peak = Platform::Math::Clamp01(std::max(std::abs(targetAlpha), m_MinAlpha));
    if (!parent->gameObject()->activeInHierarchy())
        return; // routines cannot run on an inactive HUD: nothing to show
    m_Routine = parent->StartCoroutine("FadeCycle", Cycle(peak));
}

Platform::Routine DamageGUI::ImageFader::Cycle(float peak)
{
    Fading = true;
    auto alpha = [this] { return m_Image ? m_Image->color().a : 0.f; };
    auto setAlpha = [this](float a) {
        if (!m_Image)
            return;
        Platform::Color c = m_Image->color();
        c.a = a;
        m_Image->setColor(c);
    };
    // Each frame closes a share of the remaining gap: at speed 25 and 0.02 s a frame that is half
    // of it. The gap shrinks without reaching zero, so the loop ends within 0.01 and the peak is
    // then set exactly.
    while (m_Image && std::abs(alpha() - peak) > 0.01f) {
        setAlpha(alpha() + (peak - alpha()) * Platform::Math::Clamp01(m_FadeInSpeed * Platform::Time::deltaTime()));
        co_await Platform::NextFrame();
    }
    setAlpha(peak);
    if (m_FadeOutPause > 0.f)
        co_await Platform::WaitForSeconds(m_FadeOutPause);
    // The same decay towards zero: at the default 0.3, alpha 1 needs about 15 s to fall to 0.01.
    // The image is tested again after each wait because it may be gone by then.
    while (m_Image && alpha() > 0.01f) {
        setAlpha(alpha() - alpha() * Platform::Math::Clamp01(m_FadeOutSpeed * Platform::Time::deltaTime()));
        co_await Platform::NextFrame();
    }
    setAlpha(0.f);
    Fading = false;
}

void DamageGUI::OnPostAttachment()
{
    Ordvane::Player* player = Player();
    m_Subs.Begin(player);
    if (!player)
        return;
    HH_HUD_LISTEN(m_Subs, ChangeHealth, AddListener, RemoveListener,
                  [this](const HealthEventData& d) { OnHealthChanged(d); });
}

void DamageGUI::OnHealthChanged(const HealthEventData& data)
{
    Ordvane::Player* player = m_Subs.Player();
    if (!player || data.Delta >= 0.f)
        return;
    if (player->Health.Get() > 0.f)
        m_BloodScreenFader.DoFadeCycle(this, data.Delta / 100.f);
    if (data.HitPoint != Vector3(0.f)) {
        m_LastHitPoint = data.HitPoint;
        m_DamageIndicatorFader.DoFadeCycle(this, 1.f);
    }
}

Vector3 DamageGUI::ViewForward()
{
    Ordvane::Player* player = m_Subs.Player();
    Vector3 look = player->LookDirection.Get();
    if (Platform::Math::SqrMagnitude(look) < 1e-10f)
        if (FirstPersonCamera* cam = player->Camera())
            look = cam->transform()->forward();
    return look;
}

void DamageGUI::Update()
{
    Ordvane::Player* player = m_Subs.Player();
    if (!player || !m_DamageIndicatorFader.Fading || !m_DamageIndicatorRT)
        return;
    // Height is dropped so that looking up or down does not turn the arrow; a vector too short to
    // normalise becomes zero rather than being divided by almost nothing.
    auto flat = [](Vector3 v) {
        v.y = 0.f;
        const float len = Platform::Math::Magnitude(v);
        return len < 0.00001f ? Vector3(0.f) : v / len;
    };
    const Vector3 look = flat(ViewForward());
    const Vector3 hit = flat(m_LastHitPoint - player->transform()->position());
    float angle = Platform::Math::Angle(hit, look);
    // The cross product's y gives the side. For look (0, 0, 1) and hit (1, 0, 0) it is -1, so the
    // angle is a negative quarter turn, up becomes (1, 0) and the arrow sits at (128, 0) with the
    // default distance.
    if (Platform::Math::Cross(hit, look).y < 0.f)
        angle = -angle;
    Platform::Transform* t = m_DamageIndicatorRT->transform();
    t->setLocalRotation(Platform::Math::AngleAxis(angle, Vector3(0.f, 0.f, 1.f)));
    const Vector3 up = t->localRotation() * Platform::Math::Up();
    m_DamageIndicatorRT->setAnchoredPosition(Platform::Vector2(up.x, up.y) * static_cast<float>(m_DamageIndicatorDistance));
}

} // namespace Ordvane
