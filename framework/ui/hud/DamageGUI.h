#pragma once
// Damage feedback: a full-screen blood overlay that flashes with every hit the player survives
// (stronger for bigger hits) and an arrow around the screen centre that points towards where the
// last hit came from while it fades. Fades follow the scaled frame time (they stop while paused).
#include "framework/ui/core/HUD_DisplayerBehaviour.h"
#include "framework/ui/core/HudSubscriptions.h"
#include "platform/core/Math.h"
#include "platform/scene/Routine.h"

namespace Platform {
class UIImage;
class RectTransform;
} // namespace Platform

namespace Ordvane {

struct HealthEventData;

class DamageGUI : public HUD_DisplayerBehaviour {
    HH_COMPONENT(DamageGUI)
public:
    // Raises an image's alpha to a peak, holds it, and lets it fade out again.
    struct ImageFader {
        HH_RECORD_TYPE(ImageFader);
        bool Fading = false;
        Platform::Ref<Platform::UIImage> m_Image;
        float m_MinAlpha = 0.4f;     // 0..1: lowest peak of a cycle
        float m_FadeInSpeed = 25.f;  // 0..100: fraction per second of what is left
        float m_FadeOutSpeed = 0.3f; // 0..100
        float m_FadeOutPause = 0.5f; // seconds at the peak, 0..10
        Platform::RoutineHandle m_Routine{};

        // Starts a cycle towards |targetAlpha| (at least m_MinAlpha, at most 1) on `parent`,
        // replacing a running one; a new cycle continues from the current alpha.
        void DoFadeCycle(Platform::Behaviour* parent, float targetAlpha);
        Platform::Routine Cycle(float peak);
    };

    void OnPostAttachment() override;
    void Update() override;
    void OnDestroy() override { m_Subs.Clear(); }

    const ImageFader& BloodFader() const { return m_BloodScreenFader; }
    const ImageFader& IndicatorFader() const { return m_DamageIndicatorFader; }

private:
    void OnHealthChanged(const HealthEventData& data);
    // The view's horizontal forward: the player's LookDirection, or the camera's forward while
    // nothing writes LookDirection (it stays zero in this game).
    Platform::Vector3 ViewForward();

    ImageFader m_BloodScreenFader;
    Platform::Ref<Platform::RectTransform> m_DamageIndicatorRT;
    ImageFader m_DamageIndicatorFader;
    int m_DamageIndicatorDistance = 128; // canvas units from the centre, 0..512
    Platform::Vector3 m_LastHitPoint{0.f};
    HudSubscriptions m_Subs;
};

} // namespace Ordvane
