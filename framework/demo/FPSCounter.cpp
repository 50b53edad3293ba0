/*
 * Counts frames and turns the count into a rate each time a measuring period of real time ends,
 * then refreshes the text and its visibility.
 */
#include "framework/demo/FPSCounter.h"

#include "platform/core/Time.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace Ordvane {

HH_REGISTER_COMPONENT(FPSCounter, Platform::Behaviour)
void FPSCounter::RegisterType(Platform::TypeBuilder<FPSCounter>&) {}

void FPSCounter::Start()
{
    m_FpsNextPeriod = Platform::Time::realtimeSinceStartup() + fpsMeasurePeriod;
    m_Text = GetComponent<Platform::Text>();
    ApplyShowSetting();
}

void FPSCounter::ApplyShowSetting()
{
    const bool show = Platform::SettingsStore::GetInt(kShowSettingKey, 0) != 0;
    if (Platform::Text* t = m_Text.get(); t && t->enabled() != show)
        t->setEnabled(show);
}

void FPSCounter::Update()
{
    ++m_FpsAccumulator;
    if (Platform::Time::realtimeSinceStartup() <= m_FpsNextPeriod)
        return;
    // 30 frames in a 0.5 s period give 60; the cast drops any fraction.
    m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    // Moves on from the old deadline, not from the current time, so a late frame does not shift
    // later periods.
    m_FpsNextPeriod += fpsMeasurePeriod;
    if (m_Text)
        m_Text->setText(std::to_string(m_CurrentFps) + " FPS");
    ApplyShowSetting();
}

} // namespace Ordvane
