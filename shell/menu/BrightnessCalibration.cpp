/*
 * Lets the player judge the brightness on a dark symbol and stores the choice only at the end.
 * Show loads the stored value, slider moves go straight to the renderer, and Refresh redraws the
 * symbol from the renderer's brightness, so the renderer has to be set before Refresh. Done writes
 * the value and applies all global settings again.
 */
#include "shell/menu/BrightnessCalibration.h"

#include "framework/ui/hud/Captions.h"
#include "platform/render/Render.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/menu/GameSettings.h"

#include <cmath>

namespace HollowHouse {

HH_REGISTER_COMPONENT(HollowHouse::BrightnessCalibration, Platform::Behaviour)
void BrightnessCalibration::RegisterType(Platform::TypeBuilder<BrightnessCalibration>& t)
{
    t.Field("m_Panel", &BrightnessCalibration::m_Panel);
    t.Field("m_Slider", &BrightnessCalibration::m_Slider);
    t.Field("m_Symbol", &BrightnessCalibration::m_Symbol);
    t.Field("m_CaptionsLabel", &BrightnessCalibration::m_CaptionsLabel);
    t.Field("m_SymbolShade", &BrightnessCalibration::m_SymbolShade).Range(0, 1).Unit("fraction");
    t.Field("m_OpenOnFirstStart", &BrightnessCalibration::m_OpenOnFirstStart);
    t.Method("Show", &BrightnessCalibration::Show);
    t.Method("Done", &BrightnessCalibration::Done);
    t.Method("ToggleCaptions", &BrightnessCalibration::ToggleCaptions);
}

void BrightnessCalibration::Start()
{
    if (m_Slider)
        m_Slider->onValueChanged().AddListener([this](float v) { OnBrightness(v); });
    // A missing brightness key marks the first start. Done writes that key, so the screen does not
    // open by itself again afterwards.
    const bool firstStart = m_OpenOnFirstStart && !Platform::SettingsStore::HasKey(GameSettings::Brightness.key);
    if (m_Panel)
        m_Panel->SetActive(false);
    // On the very first start the consent card may still be up at the top of the screen, over
    // this screen's title: the picture screen waits until it is answered.
    m_ShowWhenConsentAnswered = firstStart;
    // Called directly so that, with no consent card up, the screen opens within Start.
    Update();
}

void BrightnessCalibration::Update()
{
    if (!m_ShowWhenConsentAnswered || Shell::ConsentDialog::Current())
        return;
    m_ShowWhenConsentAnswered = false;
    Show();
}

bool BrightnessCalibration::IsShowing() const { return m_Panel && m_Panel->activeSelf(); }

void BrightnessCalibration::Show()
{
    m_Brightness = GameSettings::Get(GameSettings::Brightness);
    if (m_Slider)
        m_Slider->setValue(m_Brightness);
    if (m_Panel)
        m_Panel->SetActive(true);
    Refresh();
}

void BrightnessCalibration::OnBrightness(float value)
{
    // A slider value that is not finite becomes 1, the neutral brightness, before it reaches the
    // renderer and the division in Refresh.
    m_Brightness = std::isfinite(value) ? value : 1.f;
    Platform::Render::SetBrightness(m_Brightness);
    Refresh();
}

void BrightnessCalibration::ToggleCaptions()
{
    Ordvane::Captions::SetEnabled(!Ordvane::Captions::Enabled());
    Refresh();
}

void BrightnessCalibration::Done()
{
    // Must come before ApplyGlobal, which reads the brightness back from the store and would
    // otherwise apply the old one.
    GameSettings::Set(GameSettings::Brightness, m_Brightness);
    GameSettings::ApplyGlobal();
    if (m_Panel)
        m_Panel->SetActive(false);
}

void BrightnessCalibration::Refresh()
{
    if (Platform::UIImage* symbol = m_Symbol.get()) {
        // A gamma curve: with a shade of 0.035, brightness 1 leaves 0.035, brightness 2 gives its
        // square root, about 0.187, and 0.5 gives its square, about 0.0012.
        const float shade = std::pow(m_SymbolShade, 1.f / Platform::Render::Brightness());
        symbol->setColor({shade, shade, shade, 1.f});
    }
    if (m_CaptionsLabel)
        m_CaptionsLabel->setText(Ordvane::Captions::Enabled() ? "CAPTIONS: ON" : "CAPTIONS: OFF");
}

} // namespace HollowHouse
