/*
 * Makes a lamp flicker while a certain figure is near and otherwise holds it at its original
 * intensity. Awake records that intensity before Update first overwrites it, Start looks the
 * figure up once by name, and Update asks FigureNear each frame which of the two values to write.
 */
#include "game/scenes/QT_LightBlinkTrigger.h"

#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Light.h"
#include "platform/scene/Transform.h"

#include <glm/gtx/norm.hpp>

namespace HollowHouse {

HH_REGISTER_COMPONENT(HollowHouse::QT_LightBlinkTrigger, Platform::Behaviour)
void QT_LightBlinkTrigger::RegisterType(Platform::TypeBuilder<QT_LightBlinkTrigger>& t)
{
    t.Field("MinTime", &QT_LightBlinkTrigger::MinTime).Range(0, 60).Unit("s");
    t.Field("MaxTime", &QT_LightBlinkTrigger::MaxTime).Range(0, 60).Unit("s");
    t.Field("MinIntensity", &QT_LightBlinkTrigger::MinIntensity).Range(0, 100);
    t.Field("MaxIntensity", &QT_LightBlinkTrigger::MaxIntensity).Range(0, 100);
}

void QT_LightBlinkTrigger::Awake()
{
    m_Light = GetComponent<Platform::Light>();
    if (m_Light)
        m_Intensity = m_CurIntensity = m_Light->intensity();
}

void QT_LightBlinkTrigger::Start() { m_HatMan = Platform::GameObject::Find("GameObjectHatman"); }

bool QT_LightBlinkTrigger::FigureNear() const
{
    const Platform::GameObject* figure = m_HatMan.get();
    // No figure found, or an inactive one, counts as far away, so the lamp burns steadily.
    if (!figure || !figure->activeInHierarchy())
        return false;
    const Platform::Vector3 lamp = transform()->position(), at = figure->transform()->position();
    const float above = lamp.y - at.y;
    // Compares squares to spare a root. A lamp 2 m above and 10 m to the side gives 4 + 100 = 104,
    // which is near; exactly 3 m above is not.
    return above > 0.f && above < kMaxDrop && glm::distance2(lamp, at) < kNearSqr;
}

void QT_LightBlinkTrigger::Update()
{
    float intensity = m_Intensity;
    if (FigureNear()) {
        // The pause runs only while the figure is near, so on its return the last flicker value
        // holds for the time that was left.
        m_PauseTime -= Platform::Time::deltaTime();
        if (m_PauseTime <= 0.f) {
            m_PauseTime = Platform::Random::Range(MinTime, MaxTime);
            m_CurIntensity = Platform::Random::Range(MinIntensity, MaxIntensity);
        }
        intensity = m_CurIntensity;
    }
    if (Platform::Light* l = m_Light.get())
        l->setIntensity(intensity);
}

} // namespace HollowHouse
