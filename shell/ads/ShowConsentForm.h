#pragma once
// Drives the privacy-options button (on the same object): a tap opens the privacy-options
// form; the button is clickable only while the consent module says privacy options apply.
#include "platform/scene/GameObject.h"

namespace Shell {

class ShowConsentForm : public Platform::Behaviour {
    HH_COMPONENT(ShowConsentForm)
public:
    void Start() override;
    void Update() override; // follows the consent state (it changes when the form is answered)
    void ShowPrivacyOptionsForm();
    void UpdatePrivacyButton();
};

} // namespace Shell
