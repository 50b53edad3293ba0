#pragma once
// The local stand-in for the advertising SDK. Loads complete after `loadSeconds` of real time
// and report from a worker thread; full-screen formats show a TestAdPanel, banners a drawn
// TestBanner rectangle in their position. Failures can be scripted per format (shell.json
// "ads.standIn", or the fields below in tests) so the logic above sees the SDK's error paths.
#include "shell/ads/AdSdk.h"

#include <set>

namespace Shell {

class LocalAdSdk : public AdSdk {
public:
    float loadSeconds = 0.5f;     // real seconds from a request to its result
    float rewardedSeconds = 5.f;  // real seconds a rewarded stand-in runs before the reward
    std::set<AdFormat> failLoads; // these formats answer every load with a "no fill" error
    std::set<AdFormat> failShows; // these formats fail to open their content
    bool reportNoStatus = false;  // initialization reports no adapter status
    // Take the timings and scripted failures from shell.json "ads.standIn" on first use (the
    // game's stand-in); tests set the fields themselves.
    bool fromShellConfig = false;

    void SetRaiseEventsOnMainThread(bool onMainThread) override { m_MainThreadEvents = onMainThread; }
    void Initialize(std::function<void(AdapterStatus)> done) override;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override { m_TestDevices = ids; }
    void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) override;
    void Update(float realSeconds) override;

    int loadRequests(AdFormat f) const;       // requests made so far for a format (tests)
    const std::vector<std::string>& testDevices() const { return m_TestDevices; }
    const AdRequest* lastRequest(AdFormat f) const;

private:
    struct Pending {
        float due = 0.f;
        AdFormat format;
        std::string unitId;
        AdRequest request;
        LoadDone done;
    };
    float m_Clock = 0.f; // real seconds this stand-in has been updated for
    std::vector<Pending> m_Pending;
    std::function<void(AdapterStatus)> m_InitDone;
    std::vector<std::string> m_TestDevices;
    std::map<AdFormat, int> m_Requests;
    std::map<AdFormat, AdRequest> m_LastRequest;
    bool m_MainThreadEvents = false;
    void Configure();
};

} // namespace Shell
