/*
 * Moves the alpha of one image towards a target, with one routine at a time. Attachment subscribes
 * to the player, makes the image opaque and starts the opening fade; Death, Respawn and the two
 * bound methods then also go through StartFade, which stops the old routine before starting the
 * next.
 */
#include "framework/ui/core/ScreenFader.h"

#include "framework/core/Player.h"
#include "platform/core/Time.h"
#include "platform/ui/UIImage.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_COMPONENT(ScreenFader, UserInterfaceBehaviour)
void ScreenFader::RegisterType(Platform::TypeBuilder<ScreenFader>& t)
{
    t.Field("m_Image", &ScreenFader::m_Image);
    t.Field("m_FadeSpeed", &ScreenFader::m_FadeSpeed).Range(0, 100).Unit("1/s");
    t.Field("m_FadePause", &ScreenFader::m_FadePause).Range(0, 60).Unit("s");
    t.Method("FadeInScreen", &ScreenFader::FadeInScreen);
    t.Method("FadeOutScreen", &ScreenFader::FadeOutScreen);
}

Platform::Color ScreenFader::MoveTowardsAlpha(Platform::Color color, float alpha, float maxDelta)
{
    const float d = alpha - color.a;
    // A step that would reach or pass the target returns the target itself: from 0.95 towards 1
    // with maxDelta 0.1 gives 1, from 0.5 it gives 0.6.
    color.a = std::abs(d) <= maxDelta ? alpha : color.a + (d > 0.f ? maxDelta : -maxDelta);
    return color;
}

float ScreenFader::CurrentAlpha() const { return m_Image ? m_Image->color().a : 0.f; }

void ScreenFader::OnPostAttachment()
{
    // Attachment can run again; dropping the old listeners first keeps a single pair registered.
    Unsubscribe();
    if (Ordvane::Player* player = Player()) {
        m_Subscribed = player;
        m_DeathListener = player->Death.AddListener([this] { StartFade(1.f, 0.f); });
        m_RespawnListener = player->Respawn.AddListener([this] { StartFade(0.f, m_FadePause); });
    }
    if (m_Image) {
        Platform::Color c = m_Image->color();
        c.a = 1.f;
        m_Image->setColor(c);
    }
    StartFade(0.f, m_FadePause);
}

void ScreenFader::OnDestroy() { Unsubscribe(); }

void ScreenFader::Unsubscribe()
{
    if (Ordvane::Player* player = m_Subscribed.get()) {
        player->Death.RemoveListener(m_DeathListener);
        player->Respawn.RemoveListener(m_RespawnListener);
    }
    m_Subscribed = nullptr;
}

void ScreenFader::FadeInScreen() { StartFade(0.f, m_FadePause); }
void ScreenFader::FadeOutScreen() { StartFade(1.f, 0.f); }

void ScreenFader::StartFade(float targetAlpha, float pause)
{
    StopAllCoroutines();
    if (!gameObject()->activeInHierarchy()) {
        // Routines cannot run on an inactive object: land on the target at once.
        if (m_Image) {
            Platform::Color c = m_Image->color();
            c.a = targetAlpha;
            m_Image->setColor(c);
        }
        return;
    }
    StartCoroutine("C_FadeScreen", C_FadeScreen(targetAlpha, pause));
}

Platform::Routine ScreenFader::C_FadeScreen(float targetAlpha, float pause)
{
    // Restarted for each fade and raised by dt each frame: at speed 0.3 the first second moves
    // alpha by about 0.3 * (1 + 0.5) = 0.45.
    m_CurrentFadeSpeed = 1.f;
    if (pause > 0.f)
        co_await Platform::WaitForSeconds(pause);
    // The exact comparison can end the loop because the last step of MoveTowardsAlpha assigns the
    // target value.
    while (m_Image && m_Image->color().a != targetAlpha) {
        const float dt = Platform::Time::deltaTime();
        m_Image->setColor(MoveTowardsAlpha(m_Image->color(), targetAlpha, dt * m_FadeSpeed * m_CurrentFadeSpeed));
        m_CurrentFadeSpeed += dt;
        if (m_Image->color().a == targetAlpha)
            break;
        co_await Platform::NextFrame();
    }
}

} // namespace Ordvane
