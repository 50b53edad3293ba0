/*
 * Passes ad, analytics, rating, promotion and sharing requests to callbacks, and leads from the
 * first scene to the next. The callbacks sit in one static AdServices that belongs to no
 * controller, so they can be set before one exists and outlast it; a request whose callback is
 * empty does nothing. Awake settles which controller is kept, and Start relies on that before it
 * makes the object persistent or loads a scene.
 */
#include "framework/core/AdController.h"

#include "framework/core/GameOptions.h"

#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

namespace Ordvane {

namespace {
constexpr const char* kMenuScene = "MainMenu";

AdServices& Backend()
{
    static AdServices s;
    return s;
}
} // namespace

HH_REGISTER_COMPONENT(AdController, Platform::Behaviour)
void AdController::RegisterType(Platform::TypeBuilder<AdController>& t)
{
    t.Field("gameTitle", &AdController::gameTitle);
    t.Field("isPortraitGame", &AdController::isPortraitGame);
    t.Field("moreGamesUrl", &AdController::moreGamesUrl);
    t.Field("useTestAds", &AdController::useTestAds);
    t.Field("m_FirstSceneDelay", &AdController::m_FirstSceneDelay).Range(0, 60).Unit("s");
    // The name has to match the string Start gives to Invoke.
    t.Method("OpenFirstScene", &AdController::OpenFirstScene);
}

void AdController::SetServices(AdServices services) { Backend() = std::move(services); }
const AdServices& AdController::Services() { return Backend(); }

void AdController::Awake()
{
    // A second controller (the first scene loaded again) leaves the kept one in charge.
    if (s_Instance && s_Instance.get() != this) {
        Platform::Destroy(gameObject());
        return;
    }
    s_Instance = this;
}

void AdController::Start()
{
    if (s_Instance.get() != this)
        return;
    // Only the controller of the first scene leads on; one placed in another scene (so that
    // scene can be started directly) just provides the services.
    const bool inFirstScene = Platform::SceneManager::GetActiveScene()->buildIndex() == 0;
    Platform::SceneManager::DontDestroyOnLoad(gameObject());
    if (!inFirstScene)
        return;
    // --skip-intro: no wait on the first scene and no loading screen, straight to the menu.
    if (GameOptions::Current().skipIntro) {
        m_FirstSceneDelay = 0.f;
        // A negative index means the menu is not in the build; the normal path below then runs
        // with a delay of 0.
        if (Platform::SceneManager::GetBuildIndex(kMenuScene) >= 0) {
            Platform::SceneManager::LoadScene(kMenuScene);
            return;
        }
    }
    // OpenFirstScene loads build index 1, which exists only with at least two scenes.
    if (Platform::SceneManager::sceneCountInBuildSettings() > 1)
        Invoke("OpenFirstScene", m_FirstSceneDelay);
}

void AdController::OnDestroy()
{
    // A duplicate being destroyed must leave the reference to the kept controller alone.
    if (s_Instance.get() == this)
        s_Instance = nullptr;
}

void AdController::OpenFirstScene() { Platform::SceneManager::LoadScene(1); }

void AdController::Ads(const char* format, const char* action)
{
    if (Backend().ads)
        Backend().ads(format, action);
}

void AdController::ShowRewardAd(int count)
{
    // Stored before the request, so the value is in place when the callback runs; it is stored
    // even when there is no callback.
    rewardType = count;
    Ads("rewarded", "show");
}

void AdController::LoadAndShowRewardAd(int count)
{
    rewardType = count;
    Ads("rewarded", "load");
}

void AdController::LogAnalyticsEvent(const std::string& message)
{
    if (Backend().analytics)
        Backend().analytics(message);
}

void AdController::CheckRateGame()
{
    if (Backend().checkRate)
        Backend().checkRate();
}

void AdController::ShowCrossPromotionAd()
{
    if (!crossPromotionShown && Backend().crossPromotion)
        Backend().crossPromotion();
}

void AdController::MoreGames()
{
    if (Backend().moreGames)
        Backend().moreGames();
}

void AdController::ShareVia(const char* kind, const std::string& text, const std::string& url)
{
    if (Backend().share)
        Backend().share(kind, text, url);
}

// Searches in two steps, first the set and then the format; a miss in either gives an empty
// string. useTestAds outranks the platform: "rewarded" is sought under "test" when it is on,
// otherwise under "ios" on Apple systems and "android" on everything else.
std::string AdController::UnitId(const std::string& format) const
{
#if defined(__APPLE__)
    const char* platformSet = "ios";
#else
    const char* platformSet = "android";
#endif
    auto set = adUnits.find(useTestAds ? "test" : platformSet);
    if (set == adUnits.end())
        return {};
    auto it = set->second.find(format);
    return it == set->second.end() ? std::string() : it->second;
}

} // namespace Ordvane
