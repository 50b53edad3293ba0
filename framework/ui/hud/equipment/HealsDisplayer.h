#pragma once
// How many healing items the heals container holds ("x N", counting slots that hold an item,
// not units; "NULL" without the container) and a low-health hint.
#include "framework/ui/core/HUD_DisplayerBehaviour.h"
#include "framework/ui/core/HudSubscriptions.h"

#include <string>

namespace Platform {
class CanvasGroup;
class Text;
} // namespace Platform

namespace Ordvane {

class Inventory;

class HealsDisplayer : public HUD_DisplayerBehaviour {
    HH_COMPONENT(HealsDisplayer)
public:
    void OnPostAttachment() override;
    void OnDestroy() override;

private:
    void UpdateCount();
    void OnChanged_Health(float health);
    void StopListeningToInventory();

    Platform::Ref<Platform::Text> m_HealsAmountText;
    std::string m_HealsContainerName = "Backpack";
    float m_LowHealthThreshold = 30.f; // health below which the hint shows
    Platform::Ref<Platform::CanvasGroup> m_HealCanvas;
    Platform::Ref<Ordvane::Inventory> m_Inventory;
    ListenerId m_InventoryListener{};
    HudSubscriptions m_Subs;
};

} // namespace Ordvane
