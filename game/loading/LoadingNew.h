#pragma once
// A faded loading overlay: fades its canvas group in over 1 s, loads `sceneToLoad` in the
// background while showing a slider and a percentage, and once the new scene is in place fades
// out over 1 s and goes away.
//
// One load serves both the display and the overlay: it starts at once, with activation held
// until the fade-in has ended, so the new scene never appears under a half-faded overlay. The
// overlay's root object is kept across the scene switch so the fade-out can run in the new scene.
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <memory>
#include <string>

namespace Platform {
class CanvasGroup;
class Slider;
class Text;
} // namespace Platform

namespace HollowHouse {

class LoadingNew : public Platform::Behaviour {
    HH_COMPONENT(LoadingNew)
public:
    static constexpr float kFadeSeconds = 1.f; // fade-in and fade-out, unscaled seconds

    // Display value for a loader progress: progress / 0.9 in 0..1 (the loader holds at 0.9).
    static float ValueFor(float progress);
    // value × 100 rounded half to even, then "%".
    static std::string PercentTextFor(float value);

    void Start() override;
    void Update() override;

    // Starts the overlay again (for a control); ignored while a load is running.
    void StartGame();

    bool IsLoading() const { return m_Running; }
    float progressValue = 0.f; // 0..1
    const std::shared_ptr<Platform::AsyncOperation>& loadingOperation() const { return m_Operation; }

private:
    Platform::Routine LoadingRoutine();
    // Moves the alpha from its current value to `targetValue` over `duration` unscaled seconds.
    Platform::Routine FadeLoadingScreen(float targetValue, float duration);

    Platform::Ref<Platform::GameObject> loadingScreen;
    std::string sceneToLoad;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Slider> progressBar;
    Platform::Ref<Platform::Text> percentLoaded;
    std::shared_ptr<Platform::AsyncOperation> m_Operation;
    bool m_Running = false;
};

} // namespace HollowHouse
