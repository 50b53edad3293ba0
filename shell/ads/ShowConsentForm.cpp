/*
 * Ties the button on its own object to the consent state reached through AdsManager: a click asks
 * the manager for the form, and each update sets again whether the button can be pressed.
 */
#include "shell/ads/ShowConsentForm.h"

#include "shell/ads/AdsManager.h"
#include "platform/ui/Button.h"

namespace Shell {

HH_REGISTER_COMPONENT(ShowConsentForm, Platform::Behaviour)
void ShowConsentForm::RegisterType(Platform::TypeBuilder<ShowConsentForm>& t)
{
    t.Method("ShowPrivacyOptionsForm", &ShowConsentForm::ShowPrivacyOptionsForm);
    t.Method("UpdatePrivacyButton", &ShowConsentForm::UpdatePrivacyButton);
}

void ShowConsentForm::Start()
{
    if (auto* button = GetComponent<Platform::Button>()) {
        // The listener holds a Ref and tests it, so a click after this component is gone does
        // nothing.
        Platform::Ref<ShowConsentForm> self = this;
        button->onClick().AddListener([self] {
            if (self)
                self->ShowPrivacyOptionsForm();
        });
    }
    UpdatePrivacyButton();
}

void ShowConsentForm::Update() { UpdatePrivacyButton(); }

void ShowConsentForm::ShowPrivacyOptionsForm()
{
    if (AdsManager* ads = AdsManager::instance())
        ads->ShowPrivacyOptionsForm();
}

void ShowConsentForm::UpdatePrivacyButton()
{
    auto* button = GetComponent<Platform::Button>();
    ConsentService* consent = AdsManager::Consent();
    // With no consent service the button is turned off too.
    if (button)
        button->setInteractable(consent && consent->PrivacyOptionsRequired());
}

} // namespace Shell
