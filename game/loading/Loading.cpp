/*
 * Runs the loading screen between two scenes, with the static `nextlevel` carrying the target
 * across the scene change. LoadThrough requests the loading scene and sets the target; Start of
 * the new screen reads it and calls NextScene, which begins the background load. Update then
 * copies the progress of that operation to the bar and the text until it is done.
 */
#include "game/loading/Loading.h"

#include "framework/ui/core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/scene/Find.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace HollowHouse {

using Platform::Log;
using Platform::SceneManager;

HH_REGISTER_COMPONENT(Loading, Platform::Behaviour)
void Loading::RegisterType(Platform::TypeBuilder<Loading>& t)
{
    t.Field("fillBar", &Loading::fillBar);
    t.Field("progressTxt", &Loading::progressTxt);
    t.Field("oneTimeLoadingTxt", &Loading::oneTimeLoadingTxt);
    t.Method("LoadAdStep", &Loading::LoadAdStep);
    t.Method("NextScene", &Loading::NextScene);
}

Loading* Loading::Instance()
{
    if (!s_Cached)
        s_Cached = Platform::FindObjectOfType<Loading>();
    return s_Cached.get();
}

bool Loading::LoadThrough(const std::string& target)
{
    // The target changes only once the request is accepted, so a refusal leaves the previous one
    // in place.
    if (!SceneManager::LoadScene(kLoadingScene))
        return false;
    nextlevel = target;
    return true;
}

// The factor fills the bar before the loader's hold point: 0.5 gives 0.575, and 0.9 gives 1.035,
// clamped to 1.
float Loading::FillFor(float progress) { return Platform::Math::Clamp01(progress * 1.15f); }

std::string Loading::PercentTextFor(float progress)
{
    // At the hold point 0.9 this gives 100.35, shown as "100%"; 0.5 gives 55.75, shown as "56%".
    return std::to_string(Platform::Math::RoundToInt(progress * 100.f * 1.115f)) + "%";
}

void Loading::Start()
{
    Invoke("LoadAdStep", 0.2f);
    // The interface's home button returns to the menu through this screen.
    Ordvane::UIManager::SetHomeHandler([] { LoadThrough(kDefaultTarget); });

    const bool firstTime = Platform::SettingsStore::GetString(kFirstLoadingKey) != "true";
    if (firstTime)
        Platform::SettingsStore::SetString(kFirstLoadingKey, "true");
    if (oneTimeLoadingTxt)
        oneTimeLoadingTxt->setText(firstTime ? kFirstTimeNotice : kNotice);

    instance = this;
    progressScaleValue = 0.f;
    // Must precede NextScene, which uses the name as it stands. The name is not cleared
    // afterwards, so a later loading screen given no new target loads the same scene again.
    if (nextlevel.empty())
        nextlevel = kDefaultTarget;
    NextScene();
}

void Loading::NextScene()
{
    Log::Message("nextlevel " + nextlevel);
    m_Operation = SceneManager::LoadSceneAsync(nextlevel);
    // When the menu itself was refused there is nothing left to fall back on; m_Operation stays
    // null and Update does nothing.
    if (m_Operation || nextlevel == kDefaultTarget)
        return;
    // A target outside the build list would leave the player on this screen for good: go to
    // the menu instead (the refusal is already logged by the scene manager).
    Log::Warningf("Loading: no scene '{}' to load, going to {} instead", nextlevel, kDefaultTarget);
    nextlevel = kDefaultTarget;
    m_Operation = SceneManager::LoadSceneAsync(nextlevel);
}

void Loading::Update()
{
    if (!m_Operation || m_Operation->isDone)
        return;
    const float progress = m_Operation->progress;
    progressScaleValue = FillFor(progress);
    if (fillBar)
        fillBar->setFillAmount(progressScaleValue);
    if (progressTxt)
        progressTxt->setText(PercentTextFor(progress));
}

} // namespace HollowHouse
