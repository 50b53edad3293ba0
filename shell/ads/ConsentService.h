#pragma once
// What the consent logic asks of a user-consent SDK, and the local stand-in. The stand-in keeps
// the user's answer in the settings key "consent" ("accepted" or "declined"); while no answer
// is stored, consent is required and its form is the ConsentDialog. Either answer lets
// advertisements be requested (declined: non-personalised ones); analytics run only after
// "accepted". The privacy-options form asks again and keeps the stored answer until a new one
// is given. Call-backs are raised on a worker thread; callers post them to the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Shell {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
    // Test mode only: where the configured test devices are placed ("EEA" or "NotEEA"); empty
    // uses the device's real geography (for the stand-in: consent is asked everywhere).
    std::string debugGeography;
    std::vector<std::string> testDeviceHashedIds;
};

using ConsentDone = std::function<void(std::optional<std::string> error)>;

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void RequestInfoUpdate(const ConsentRequest& request, ConsentDone done) = 0;
    virtual void LoadAndShowFormIfRequired(ConsentDone dismissed) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentDone dismissed) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual bool PrivacyOptionsRequired() const = 0;
    virtual bool PersonalisationAllowed() const = 0; // the user accepted
    virtual void Reset() = 0;                        // forget the answer (developer use only)
};

class LocalConsentService : public ConsentService {
public:
    static constexpr const char* kKey = "consent";

    void RequestInfoUpdate(const ConsentRequest& request, ConsentDone done) override;
    void LoadAndShowFormIfRequired(ConsentDone dismissed) override;
    void ShowPrivacyOptionsForm(ConsentDone dismissed) override;
    ConsentStatus Status() const override;
    bool CanRequestAds() const override;
    bool PrivacyOptionsRequired() const override;
    bool PersonalisationAllowed() const override;
    void Reset() override;

    // Tests: the next info update fails with this error.
    std::optional<std::string> failNextUpdate;

private:
    void ShowDialog(bool privacyOptions, ConsentDone dismissed);
    bool m_Updated = false;
    bool m_NotRequired = false; // "NotEEA" debug geography in test mode
};

} // namespace Shell
