#pragma once
// A lamp that flickers only while the staged figure ("GameObjectHatman") is near: the figure
// active, 0..3 m below the lamp (exclusive) and within 20 m. Otherwise the lamp keeps the
// intensity it was made with. The intensity is written every frame.
#include "platform/scene/GameObject.h"

namespace Platform {
class Light;
}

namespace HollowHouse {

class QT_LightBlinkTrigger : public Platform::Behaviour {
    HH_COMPONENT(QT_LightBlinkTrigger)
public:
    static constexpr float kNearSqr = 400.f; // squared metres (20 m)
    static constexpr float kMaxDrop = 3.f;   // metres the figure may stand below the lamp

    void Awake() override;
    void Start() override;
    void Update() override;
    // True while the figure makes this lamp flicker.
    bool FigureNear() const;

    float MinTime = 0.f;
    float MaxTime = 0.005f;
    float MinIntensity = 0.f;
    float MaxIntensity = 4.f;

private:
    Platform::Ref<Platform::Light> m_Light;
    Platform::Ref<Platform::GameObject> m_HatMan;
    float m_Intensity = 0.f; // the light's own, read on creation
    float m_CurIntensity = 0.f;
    float m_PauseTime = 0.f; // seconds
};

} // namespace HollowHouse
