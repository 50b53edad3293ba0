#pragma once
// Removes broken fragments after a while: on creation every mesh renderer below the object
// (inactive ones too) is given one shared copy of m_FadeMaterial ("<name> - Clone"); once fading
// starts (before the first frame by default) the object is destroyed m_FadeDuration seconds
// later, or at once when it has no renderers.
#include "platform/math/AnimationCurve.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

namespace Ordvane {

class DebrisFader : public Platform::Behaviour {
    HH_COMPONENT(DebrisFader)
public:
    static constexpr float kMinFadeDuration = 0.01f; // s
    static constexpr float kMaxFadeDuration = 30.f;  // s

    void StartFading();
    bool StartedFading() const { return m_StartedFading; }
    float DestroyTime() const { return m_DestroyTime; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool m_StartAutomatically = true;
    float m_FadeDuration = 10.f; // s, 0.01..30
    std::shared_ptr<Platform::Material> m_FadeMaterial;
    Platform::AnimationCurve m_FadeCurve{{{0.f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};
    float m_DestroyTime = 0.f;
    std::vector<Platform::Ref<Platform::MeshRenderer>> m_Renderers;
    std::shared_ptr<Platform::Material> m_SharedMaterial;
    bool m_StartedFading = false;
};

} // namespace Ordvane
