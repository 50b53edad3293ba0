/*
 * Gives a light a new random intensity whenever a random pause has run out. The pause starts at
 * zero, so the first Update with BlinkOn set already draws one; clearing BlinkOn freezes the last
 * intensity.
 */
#include "game/scenes/QT_LightBlink.h"

#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Light.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(HollowHouse::QT_LightBlink, Platform::Behaviour)
void QT_LightBlink::RegisterType(Platform::TypeBuilder<QT_LightBlink>& t)
{
    t.Field("MinTime", &QT_LightBlink::MinTime).Range(0, 60).Unit("s");
    t.Field("MaxTime", &QT_LightBlink::MaxTime).Range(0, 60).Unit("s");
    t.Field("MinIntensity", &QT_LightBlink::MinIntensity).Range(0, 100);
    t.Field("MaxIntensity", &QT_LightBlink::MaxIntensity).Range(0, 100);
    t.Field("BlinkOn", &QT_LightBlink::BlinkOn);
}

void QT_LightBlink::Awake() { m_Light = GetComponent<Platform::Light>(); }

void QT_LightBlink::Update()
{
    if (!BlinkOn)
        return;
    pauseTime -= Platform::Time::deltaTime();
    if (pauseTime > 0.f)
        return;
    // Time overrun is dropped, not carried over: a 0.005 s pause in a 0.016 s frame gives one
    // draw, not three.
    pauseTime = Platform::Random::Range(MinTime, MaxTime);
    if (Platform::Light* l = m_Light.get())
        l->setIntensity(Platform::Random::Range(MinIntensity, MaxIntensity));
}

} // namespace HollowHouse
