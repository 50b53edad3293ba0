#pragma once
// A full-screen image faded over the view: alpha 1 covers it (black), 0 reveals it. Every scene
// opens covered and clears after the pause; the player's Death covers it at once and Respawn
// clears it again. A new fade replaces the running one and starts from the current alpha.
// Fades run on the scaled clock (a paused game holds them) and speed up while they run: with
// the defaults a full fade takes about 1.8 s after the pause.
#include "framework/events/CallbackList.h"
#include "framework/ui/core/UserInterfaceBehaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class UIImage;
}

namespace Ordvane {

class ScreenFader : public UserInterfaceBehaviour {
    HH_COMPONENT(ScreenFader)
public:
    // To alpha 0 (reveals the view) after m_FadePause seconds.
    void FadeInScreen();
    // To alpha 1 (covers the view) at once.
    void FadeOutScreen();
    // `color` with its alpha moved towards `alpha` by at most `maxDelta`.
    static Platform::Color MoveTowardsAlpha(Platform::Color color, float alpha, float maxDelta);

    float CurrentAlpha() const;
    Platform::UIImage* Image() const { return m_Image.get(); }

    void OnPostAttachment() override;
    void OnDestroy() override;

private:
    void StartFade(float targetAlpha, float pause);
    Platform::Routine C_FadeScreen(float targetAlpha, float pause);
    void Unsubscribe();

    Platform::Ref<Platform::UIImage> m_Image;
    float m_FadeSpeed = 0.3f;       // alpha per second, before the growing multiplier
    float m_FadePause = 1.f;        // seconds before a fade-in starts
    float m_CurrentFadeSpeed = 1.f; // grows by one per second of a running fade

    Platform::Ref<Ordvane::Player> m_Subscribed; // the player whose Death/Respawn we hear
    ListenerId m_DeathListener, m_RespawnListener;
};

} // namespace Ordvane
