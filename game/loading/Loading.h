#pragma once
// The loading scene's screen: loads the scene named in `nextlevel` in the background and shows a
// fill bar, a percentage and, on the very first start of an installation, a one-time notice.
//
// To send the player somewhere through the loading screen, ask for the scene "Loading" and set
// `nextlevel` before that scene starts (the load takes effect at the end of the frame), or call
// LoadThrough(target), which does both.
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <memory>
#include <string>

namespace Platform {
class UIImage;
class Text;
} // namespace Platform

namespace HollowHouse {

class Loading : public Platform::Behaviour {
    HH_COMPONENT(Loading)
public:
    static constexpr const char* kLoadingScene = "Loading";
    static constexpr const char* kDefaultTarget = "MainMenu";
    static constexpr const char* kFirstLoadingKey = "doneFirstLoading"; // "true" once shown
    static constexpr const char* kFirstTimeNotice = "This Is One Time Loading, Please Wait...";
    static constexpr const char* kNotice = "Loading Resources, Please Wait...";

    // Scene the next loading screen loads; process-wide, survives scene changes. Empty = MainMenu.
    static inline std::string nextlevel;
    // Set before the first frame of the loading scene; null once that scene is gone.
    static inline Platform::Ref<Loading> instance;

    // The cached screen, or the first one in the loaded scenes (then cached); null when none.
    static Loading* Instance();
    // Sets `nextlevel` to `target` and asks for the loading scene (end of this frame). False,
    // with an error logged, when the build has no loading scene.
    static bool LoadThrough(const std::string& target);

    // Bar fill for a loader progress (0..1, the loader holds at 0.9): progress × 1.15 in 0..1.
    static float FillFor(float progress);
    // Percentage text: progress × 100 × 1.115 rounded half to even, not clamped, then "%".
    static std::string PercentTextFor(float progress);

    void Start() override;
    void Update() override;

    // Logs the target and starts its background load; it replaces this scene when done.
    void NextScene();

    float progressScaleValue = 0.f; // the bar's current fill, 0..1
    const std::shared_ptr<Platform::AsyncOperation>& AsyncOperationObj() const { return m_Operation; }

private:
    // Kept for an advertisement request 0.2 s into the loading screen; it requests nothing.
    void LoadAdStep() {}

    Platform::Ref<Platform::UIImage> fillBar;
    Platform::Ref<Platform::Text> progressTxt;
    Platform::Ref<Platform::Text> oneTimeLoadingTxt;
    std::shared_ptr<Platform::AsyncOperation> m_Operation;
    static inline Platform::Ref<Loading> s_Cached; // cache behind Instance()
};

} // namespace HollowHouse
