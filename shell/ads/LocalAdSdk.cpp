/*
 * Simulates an advertisement SDK on a clock that moves only in Update. Load queues a request with
 * a due time; Update takes out the due ones, builds a one-use full-screen advertisement or a
 * reusable banner for each that succeeds, and hands the outcome to a worker. Initialize merely
 * keeps its callback for the next Update, so without Update calls neither start-up nor a load
 * completes.
 */
#include "shell/ads/LocalAdSdk.h"

#include "platform/core/Log.h"
#include "platform/scene/Lifecycle.h"
#include "platform/ui/RectTransform.h"
#include "shell/ads/TestAdPanel.h"
#include "shell/services/MainThread.h"
#include "shell/services/PanelKit.h"
#include "shell/services/ShellConfig.h"

namespace Shell {

using namespace Platform;

namespace {

// Raises an event the way the SDK does: from a worker thread.
void Raise(const std::function<void()>& event)
{
    // Events nobody subscribed to are skipped here, so the advertisements can raise them without
    // checking first.
    if (event)
        MainThread::RunOnWorker(event);
}

TestAdPanel::Kind PanelKind(AdFormat f)
{
    switch (f) {
    case AdFormat::Rewarded: return TestAdPanel::Kind::Rewarded;
    case AdFormat::AppOpen: return TestAdPanel::Kind::AppOpen;
    case AdFormat::RewardedInterstitial: return TestAdPanel::Kind::RewardedInterstitial;
    default: return TestAdPanel::Kind::Interstitial;
    }
}

class FullScreenAd : public LoadedAd, public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdFormat f, float rewardSeconds, bool failShow) : m_Format(f), m_RewardSeconds(rewardSeconds), m_FailShow(failShow) {}
    AdFormat format() const override { return m_Format; }
    bool CanShow() const override { return !m_Used && !m_Destroyed; }
    void Show(std::function<void(const AdReward&)> onReward) override
    {
        if (!CanShow())
            return;
        // Set before the failure branch, so a failed show uses the advertisement up as well and
        // another attempt needs a new load.
        m_Used = true;
        if (m_FailShow) {
            // The strong reference keeps the advertisement alive until the worker has run, and the
            // handler is looked up only then.
            Raise([self = shared_from_this()] {
                if (self->onFailedToOpen)
                    self->onFailedToOpen("the test advertisement could not open");
            });
            return;
        }
        const bool rewarded = m_Format == AdFormat::Rewarded || m_Format == AdFormat::RewardedInterstitial;
        // The panel's callback holds only a weak reference, so an open panel does not keep the
        // advertisement alive. Once the owner has released or destroyed it, closing the panel
        // raises neither the reward nor the close event.
        std::weak_ptr<FullScreenAd> weak = shared_from_this();
        TestAdPanel::Open(PanelKind(m_Format), rewarded ? m_RewardSeconds : 0.f, [weak, rewarded, onReward](bool watched) {
            auto self = weak.lock();
            if (!self || self->m_Destroyed)
                return;
            // The reward is handed over ahead of the close event. A rewarded video left early
            // raises the close event alone.
            if (rewarded && watched && onReward)
                Raise([onReward] { onReward({"reward", 1.0}); });
            Raise(self->onClosed);
        });
        Raise(onImpression);
        Raise(onOpened);
    }
    void Hide() override {}
    void Destroy() override { m_Destroyed = true; }

private:
    AdFormat m_Format;
    float m_RewardSeconds;
    bool m_FailShow;
    bool m_Used = false;
    bool m_Destroyed = false;
};

// A drawn rectangle standing for a banner, in its own persistent canvas; it never takes
// touches, so it cannot steal a tap meant for the game's controls.
class BannerAd : public LoadedAd {
public:
    BannerAd(AdFormat f, const AdRequest& r) : m_Format(f), m_Request(r) {}
    // The view stays until Destroy or the next banner of its format: a banner the caller does
    // not keep (collapsible) stays on screen, as the SDK's does.
    AdFormat format() const override { return m_Format; }
    bool CanShow() const override { return !m_Destroyed; }
    void Show(std::function<void(const AdReward&)>) override
    {
        if (m_Destroyed)
            return;
        // The view is built on the first Show; Hide only deactivates it, so a later Show can bring
        // the same one back.
        if (!m_View)
            Build();
        if (GameObject* v = m_View.get())
            v->SetActive(true);
        Raise(onImpression);
    }
    void Hide() override
    {
        if (GameObject* v = m_View.get())
            v->SetActive(false);
    }
    void Destroy() override
    {
        // Blocks later Show calls, which would otherwise build the view again.
        m_Destroyed = true;
        Release();
    }

private:
    void Release()
    {
        if (GameObject* v = m_View.get())
            Platform::Destroy(v);
        m_View = nullptr;
    }
    void Build()
    {
        // Sizes in dp drawn at 2 reference pixels each on the 1920x1080 canvas.
        const float w = m_Request.size.width == 0 ? 1920.f : m_Request.size.width * 2.f;
        // A 320 by 50 request is drawn 640 by 100. Only the width treats 0 as full width (1920); a
        // height of 0 stays 0.
        const float h = m_Request.size.height * 2.f;
        const std::string name = std::string("TestBanner_") + AdFormatName(m_Format);
        // One view per format on screen: a banner loaded again (the collapsible one is not
        // kept by the caller) takes the place of the last.
        if (GameObject* old = GameObject::Find(name))
            Platform::Destroy(old);
        GameObject* root = PanelKit::Canvas(name.c_str(), 8000);
        GameObject* box = PanelKit::Box("Banner", root->transform(), {0.5f, 1.f}, {0.5f, 1.f}, {0.12f, 0.16f, 0.3f, 0.92f}, false);
        auto* rect = box->GetComponent<RectTransform>();
        Vector2 anchor{0.5f, 1.f};
        switch (m_Request.position) {
        case AdPosition::Top: anchor = {0.5f, 1.f}; break;
        case AdPosition::TopRight: anchor = {1.f, 1.f}; break;
        case AdPosition::Bottom: anchor = {0.5f, 0.f}; break;
        case AdPosition::BottomLeft: anchor = {0.f, 0.f}; break;
        }
        // With both anchors on one point the size delta is the full size, and the matching pivot
        // makes the box grow inwards from its edge: BottomLeft extends right and up from the
        // corner.
        rect->setAnchors(anchor, anchor);
        rect->setPivot(anchor);
        rect->setSizeDelta({w, h});
        PanelKit::Label("Label", box->transform(), {0.f, 0.f}, {1.f, 1.f},
            std::string("TEST BANNER (") + AdFormatName(m_Format) + ")", 26);
        m_View = root;
        PanelKit::KeepAcrossScenes(root);
    }

    AdFormat m_Format;
    AdRequest m_Request;
    Ref<GameObject> m_View;
    bool m_Destroyed = false;
};

} // namespace

void LocalAdSdk::Configure()
{
    // The settings are read once, by whichever of Initialize or Load comes first. Clearing the
    // flag beforehand keeps values set by hand.
    if (!fromShellConfig)
        return;
    fromShellConfig = false;
    const ShellSettings& s = ShellConfig::Get();
    loadSeconds = std::max(s.standInLoadSeconds, 0.f);
    rewardedSeconds = std::max(s.standInRewardedSeconds, 0.f);
    // Names that match no format are ignored, and the rest are added to the formats already in the
    // set.
    for (const std::string& name : s.standInFailLoads)
        if (auto f = AdFormatFromName(name))
            failLoads.insert(*f);
    for (const std::string& name : s.standInFailShows)
        if (auto f = AdFormatFromName(name))
            failShows.insert(*f);
}

void LocalAdSdk::Initialize(std::function<void(AdapterStatus)> done)
{
    Configure();
    m_InitDone = std::move(done);
}

void LocalAdSdk::Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done)
{
    Configure();
    ++m_Requests[format];
    m_LastRequest[format] = request;
    // With the clock at 10 and a load time of 1.5 the result is due at 11.5. Even a load time of 0
    // waits for the next Update.
    m_Pending.push_back({m_Clock + loadSeconds, format, unitId, request, std::move(done)});
}

void LocalAdSdk::Update(float realSeconds)
{
    // A negative frame time counts as 0, so the clock never runs backwards.
    m_Clock += std::max(realSeconds, 0.f);
    if (auto init = std::move(m_InitDone)) {
        // A moved-from std::function has an unspecified value, so it is cleared explicitly to keep
        // the callback from being delivered twice.
        m_InitDone = nullptr;
        AdapterStatus status;
        if (!reportNoStatus)
            status = std::map<std::string, std::string>{{"LocalStandIn", "Ready"}};
        MainThread::RunOnWorker([init, status] { init(status); });
    }
    // Results in request order; a result's own call-back may request again.
    std::vector<Pending> due;
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        if (it->due <= m_Clock) {
            // Due requests leave the queue before any result is handed out, so a callback that
            // calls Load does not add to the list being delivered.
            due.push_back(std::move(*it));
            it = m_Pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // The failure set is consulted at delivery, so a change made while a request is waiting
        // still affects it. A missing unit identifier takes precedence over the simulated failure
        // in the error text.
        if (p.unitId.empty() || failLoads.count(p.format)) {
            const std::string error = p.unitId.empty() ? "no ad unit identifier" : "no fill (test stand-in)";
            MainThread::RunOnWorker([done = p.done, error] { done(nullptr, error); });
            continue;
        }
        std::shared_ptr<LoadedAd> ad;
        if (IsFullScreen(p.format))
            ad = std::make_shared<FullScreenAd>(p.format, rewardedSeconds, failShows.count(p.format) > 0);
        else
            ad = std::make_shared<BannerAd>(p.format, p.request);
        MainThread::RunOnWorker([done = p.done, ad] { done(ad, std::nullopt); });
    }
}

int LocalAdSdk::loadRequests(AdFormat f) const
{
    auto it = m_Requests.find(f);
    return it == m_Requests.end() ? 0 : it->second;
}

// Null until the format is first requested. The pointer refers to the map's own entry, which the
// next Load of that format overwrites, so copy the request to compare it with a later one.
const AdRequest* LocalAdSdk::lastRequest(AdFormat f) const
{
    auto it = m_LastRequest.find(f);
    return it == m_LastRequest.end() ? nullptr : &it->second;
}

} // namespace Shell
