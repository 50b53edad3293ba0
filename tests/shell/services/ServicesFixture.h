#pragma once
// Service tests: a kept AdController object carrying the shell's service components, as the
// shipped scenes place them, over the local stand-ins with a private settings and state folder,
// a hand-driven real-time clock and fast stand-in loads.
#include "framework/core/AdController.h"
#include "platform/settings/SettingsStore.h"
#include "shell/ads/AdsManager.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/ads/LocalAdSdk.h"
#include "shell/ads/TestAdPanel.h"
#include "shell/notifications/Notifynow.h"
#include "shell/rate/RateScript.h"
#include "shell/remote/RemoteServicesManager.h"
#include "shell/services/MainThread.h"
#include "shell/services/ServiceFolders.h"
#include "shell/services/ShellServices.h"
#include "shell/share/ShareManager.h"
#include "shell/store/Store.h"
#include "support/Headless.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace ServiceTesting {

class ServicesFixture : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        m_Dir = std::filesystem::temp_directory_path()
            / ("hh-services-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        Platform::SettingsStore::Open(m_Dir / "config");
        Shell::ServiceFolders::SetStateOverride(m_Dir / "state");
        Shell::AdsManager::ResetProcessState();
        Shell::RemoteServicesManager::ResetProcessState();
        Shell::RateScript::rateCount = 0;
        Shell::InstallLocalServices();
        sdk = std::make_shared<Shell::LocalAdSdk>();
        sdk->loadSeconds = 0.1f;
        sdk->rewardedSeconds = 1.f;
        consent = std::make_shared<Shell::LocalConsentService>();
        Shell::AdsManager::SetSdk(sdk, consent);
        Shell::AdsManager::s_Clock = [this] { return clock; };
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Shell::AdsManager::ResetProcessState();
        Shell::AdsManager::SetSdk(nullptr, nullptr);
        Ordvane::AdController::SetServices({});
        Shell::ServiceFolders::SetStateOverride({});
        std::filesystem::remove_all(m_Dir);
    }

    // The controller object with every service component, as Startup.json carries them.
    Ordvane::AdController* MakeServices()
    {
        Platform::GameObject* go = Platform::GameObject::Create("AdController");
        auto* ac = go->AddComponent<Ordvane::AdController>();
        go->AddComponent<Shell::AdsManager>();
        go->AddComponent<Shell::RemoteServicesManager>();
        go->AddComponent<Shell::Store>();
        go->AddComponent<Shell::RateScript>();
        go->AddComponent<Shell::ShareManager>();
        go->AddComponent<Shell::Notifynow>();
        return ac;
    }
    // Frames of 0.02 s that also move the hand-driven clock.
    void Run(float seconds)
    {
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            clock += 0.02;
            Step(1);
        }
    }
    void Answer(bool accept)
    {
        Run(0.1f);
        Shell::ConsentDialog* d = Shell::ConsentDialog::Current();
        ASSERT_NE(d, nullptr) << "the consent form should be open";
        accept ? d->Accept() : d->Decline();
        Run(0.3f); // the answer, the SDK's start and the first loads
    }
    // Starts the services with consent answered and the first loads landed.
    Ordvane::AdController* Started(bool accept = true)
    {
        Ordvane::AdController* ac = MakeServices();
        Answer(accept);
        return ac;
    }
    static Shell::AdsManager* Ads() { return Shell::AdsManager::instance(); }
    std::string ReadState(const std::string& name) const
    {
        std::ifstream in(m_Dir / "state" / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_Dir;
    std::shared_ptr<Shell::LocalAdSdk> sdk;
    std::shared_ptr<Shell::LocalConsentService> consent;
    double clock = 1000.0; // real seconds
};

} // namespace ServiceTesting
