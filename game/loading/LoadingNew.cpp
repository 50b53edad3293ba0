#include "game/loading/LoadingNew.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(LoadingNew, Platform::Behaviour)
void LoadingNew::RegisterType(Platform::TypeBuilder<LoadingNew>& t)
{
    t.Field("loadingScreen", &LoadingNew::loadingScreen);
    t.Field("sceneToLoad", &LoadingNew::sceneToLoad);
    t.Field("canvasGroup", &LoadingNew::canvasGroup);
    t.Field("progressBar", &LoadingNew::progressBar);
    t.Field("percentLoaded", &LoadingNew::percentLoaded);
    t.Method("StartGame", &LoadingNew::StartGame);
}

float LoadingNew::ValueFor(float progress) { return Math::Clamp01(progress / 0.9f); }

std::string LoadingNew::PercentTextFor(float value) { return std::to_string(Math::RoundToInt(value * 100.f)) + "%"; }

void LoadingNew::Start() { StartGame(); }

void LoadingNew::StartGame()
{
    if (m_Running)
        return;
    m_Operation = SceneManager::LoadSceneAsync(sceneToLoad);
    if (!m_Operation)
        return; // not in the build list; the scene manager has logged it
    m_Operation->allowSceneActivation = false;
    m_Running = true;
    StartCoroutine(LoadingRoutine());
}

void LoadingNew::Update()
{
    if (!m_Operation)
        return;
    progressValue = ValueFor(m_Operation->progress);
    if (progressBar)
        progressBar->setValue(progressValue);
    if (percentLoaded)
        percentLoaded->setText(PercentTextFor(progressValue));
}

Routine LoadingNew::LoadingRoutine()
{
    if (loadingScreen)
        loadingScreen->SetActive(true);
    co_await FadeLoadingScreen(1.f, kFadeSeconds);

    // The overlay outlives the scene it was started from, to fade out over the new one.
    SceneManager::DontDestroyOnLoad(transform()->root()->gameObject());
    m_Operation->allowSceneActivation = true;
    // The routine stops with this component, so `this` outlives the wait.
    co_await WaitUntil([this] { return m_Operation->isDone; });

    co_await FadeLoadingScreen(0.f, kFadeSeconds);
    if (loadingScreen)
        loadingScreen->SetActive(false);
    m_Running = false;
    // Kept only for the switch: a later visit to the first scene brings its own overlay.
    Destroy(transform()->root()->gameObject());
}

Routine LoadingNew::FadeLoadingScreen(float targetValue, float duration)
{
    if (!canvasGroup)
        co_return;
    const float start = canvasGroup->alpha();
    float t = 0.f;
    while (t < duration) {
        canvasGroup->setAlpha(start + Math::Clamp01(t / duration) * (targetValue - start));
        co_await NextFrame();
        if (!canvasGroup)
            co_return;
        t += Time::unscaledDeltaTime();
    }
    canvasGroup->setAlpha(targetValue);
}

} // namespace HollowHouse
