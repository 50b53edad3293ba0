#pragma once
// An on/off control: a click flips it; its check graphic fades in while on. Value listeners
// and data-wired handlers run on every change (not on setIsOnWithoutNotify).
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class Toggle final : public Selectable, public IPointerClickHandler {
    HH_COMPONENT(Toggle)
public:
    bool isOn() const { return m_IsOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    UIEvent<bool>& onValueChanged() { return m_Changed; }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    void ShowCheck(bool instant);
    bool m_IsOn = true;
    Ref<Graphic> m_Graphic; // the check mark
    std::vector<PersistentCall> m_OnValueChanged;
    UIEvent<bool> m_Changed;
};

} // namespace Platform
