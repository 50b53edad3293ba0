/*
 * Runs a clean-up timer: StartFading stores a deadline on the game clock and Update compares the
 * time with it until the object is destroyed. Awake has to come first, because it clamps the
 * duration the deadline is built from and collects the renderers Update checks.
 */
#include "framework/destructibles/DebrisFader.h"

#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Lifecycle.h"

#include <algorithm>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_COMPONENT(DebrisFader, Platform::Behaviour)
void DebrisFader::RegisterType(TypeBuilder<DebrisFader>& t)
{
    t.Field("m_StartAutomatically", &DebrisFader::m_StartAutomatically);
    t.Field("m_FadeDuration", &DebrisFader::m_FadeDuration).Range(0.01, 30).Unit("s");
    t.Field("m_FadeMaterial", &DebrisFader::m_FadeMaterial);
    t.Field("m_FadeCurve", &DebrisFader::m_FadeCurve);
    t.Method("StartFading", &DebrisFader::StartFading);
}

void DebrisFader::Awake()
{
    m_FadeDuration = std::clamp(m_FadeDuration, kMinFadeDuration, kMaxFadeDuration);
    m_Renderers.clear();
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true))
        m_Renderers.emplace_back(renderer);
    if (m_Renderers.empty() || !m_FadeMaterial)
        return;
    // Copying leaves the authored material untouched, and a single copy means one change to it
    // reaches all the listed renderers.
    m_SharedMaterial = std::make_shared<Material>(*m_FadeMaterial);
    m_SharedMaterial->name = m_FadeMaterial->name + " - Clone";
    for (const auto& renderer : m_Renderers)
        renderer->setSharedMaterial(m_SharedMaterial);
}

void DebrisFader::Start()
{
    if (m_StartAutomatically)
        StartFading();
}

void DebrisFader::StartFading()
{
    m_StartedFading = true;
    // Calling again moves the deadline: with 10 s, calls at times 2 and 5 give 15, not 12.
    m_DestroyTime = Time::time() + m_FadeDuration;
}

void DebrisFader::Update()
{
    if (m_StartedFading && (m_Renderers.empty() || Time::time() >= m_DestroyTime))
        Destroy(gameObject());
}

} // namespace Ordvane
