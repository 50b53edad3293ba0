/*
 * Works out the consent state on each query from the stored answer and two flags held in memory,
 * so an answer outlives the object while the flags start again as false. An info update has to
 * succeed before the state can become Required, and only in that state does the first-time form
 * open. Results go back through MainThread::RunOnWorker instead of being called directly.
 */
#include "shell/ads/ConsentService.h"

#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/services/MainThread.h"

namespace Shell {

using Platform::SettingsStore;

namespace {
std::string Stored() { return SettingsStore::GetString(LocalConsentService::kKey, ""); }
// Any other stored text counts as no answer, so the question is asked again.
bool Answered()
{
    const std::string s = Stored();
    return s == "accepted" || s == "declined";
}
} // namespace

void LocalConsentService::RequestInfoUpdate(const ConsentRequest& request, ConsentDone done)
{
    // The injected error is used up by one call, so a retry succeeds. A failed update leaves both
    // flags as they were.
    std::optional<std::string> error = failNextUpdate;
    failNextUpdate.reset();
    if (!error) {
        m_Updated = true;
        m_NotRequired = request.debugGeography == "NotEEA";
    }
    MainThread::RunOnWorker([done, error] {
        if (done)
            done(error);
    });
}

void LocalConsentService::LoadAndShowFormIfRequired(ConsentDone dismissed)
{
    // Unknown also ends here, without a form or an error, so a dismissal alone does not prove that
    // advertisements may be requested.
    if (Status() != ConsentStatus::Required) {
        MainThread::RunOnWorker([dismissed] {
            if (dismissed)
                dismissed(std::nullopt);
        });
        return;
    }
    ShowDialog(false, std::move(dismissed));
}

void LocalConsentService::ShowPrivacyOptionsForm(ConsentDone dismissed)
{
    if (!m_Updated) {
        MainThread::RunOnWorker([dismissed] {
            if (dismissed)
                dismissed(std::string("consent information was not updated yet"));
        });
        return;
    }
    ShowDialog(true, std::move(dismissed));
}

void LocalConsentService::ShowDialog(bool privacyOptions, ConsentDone dismissed)
{
    // The dialog is a scene object: it lives on the main thread; its answer is reported from a
    // worker like the SDK's form result.
    ConsentDialog::Open(privacyOptions, [dismissed](bool accepted) {
        if (!SettingsStore::SetString(kKey, accepted ? "accepted" : "declined"))
            Platform::Log::Warning("The consent answer could not be saved; it holds for this session");
        MainThread::RunOnWorker([dismissed] {
            if (dismissed)
                dismissed(std::nullopt);
        });
    });
}

ConsentStatus LocalConsentService::Status() const
{
    // A stored answer counts even before the update, so a returning player is not held up by it.
    if (!m_Updated)
        return Answered() ? ConsentStatus::Obtained : ConsentStatus::Unknown;
    if (Answered())
        return ConsentStatus::Obtained;
    return m_NotRequired ? ConsentStatus::NotRequired : ConsentStatus::Required;
}

bool LocalConsentService::CanRequestAds() const
{
    const ConsentStatus s = Status();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

bool LocalConsentService::PrivacyOptionsRequired() const { return m_Updated && !m_NotRequired; }

bool LocalConsentService::PersonalisationAllowed() const
{
    // A stored answer outranks the geography: with "declined" and "NotEEA" the status is Obtained,
    // so this gives false.
    return Stored() == "accepted" || Status() == ConsentStatus::NotRequired;
}

void LocalConsentService::Reset()
{
    SettingsStore::DeleteKey(kKey);
    m_Updated = false;
    m_NotRequired = false;
}

} // namespace Shell
