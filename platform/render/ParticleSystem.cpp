/*
 * Simulates particles and turns them into camera-facing quads. Update moves and retires the living
 * ones, advances the emission clock and sends bursts and rate-driven births through Emit, which
 * enforces the particle limit. PrepareForCamera then rebuilds m_Quads for one view, and drawMesh
 * returns that mesh, so the two must run in this order. m_Emitting says whether births go on;
 * m_Playing can outlast it until the remaining particles have died. Positions are kept in world or
 * local space according to m_SimulationSpace.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Time.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Platform {

HH_REGISTER_RECORD(Platform::ParticleBurst, RegisterParticleBurstFields)
{
    r.Field("time", &ParticleBurst::time).Range(0, 3600).Unit("s").Field("count", &ParticleBurst::count).Range(0, 100000).Unit("particles");
}

HH_REGISTER_COMPONENT(Platform::ParticleSystem, Platform::Renderer)
void ParticleSystem::RegisterType(TypeBuilder<ParticleSystem>& t)
{
    t.Field("m_Duration", &ParticleSystem::m_Duration).Range(0, 3600).Unit("s")
        .Field("m_Looping", &ParticleSystem::m_Looping)
        .Field("m_PlayOnAwake", &ParticleSystem::m_PlayOnAwake)
        .Field("m_StartLifetime", &ParticleSystem::m_StartLifetime).Range(0, 3600).Unit("s")
        .Field("m_StartSpeed", &ParticleSystem::m_StartSpeed).Range(-1000, 1000).Unit("m/s")
        .Field("m_StartSize", &ParticleSystem::m_StartSize).Range(0, 1000).Unit("m")
        .Field("m_StartColor", &ParticleSystem::m_StartColor).Range(0, 1)
        .Field("m_EndColor", &ParticleSystem::m_EndColor).Range(0, 1)
        .Field("m_GravityModifier", &ParticleSystem::m_GravityModifier).Range(-100, 100).Unit("factor")
        .Field("m_SimulationSpace", &ParticleSystem::m_SimulationSpace)
        .Field("m_RateOverTime", &ParticleSystem::m_RateOverTime).Range(0, 100000).Unit("particles/s")
        .Field("m_Bursts", &ParticleSystem::m_Bursts)
        .Field("m_MaxParticles", &ParticleSystem::m_MaxParticles).Range(0, 100000).Unit("particles")
        .Field("m_ShapeAngle", &ParticleSystem::m_ShapeAngle).Range(0, 90).Unit("degrees")
        .Field("m_ShapeRadius", &ParticleSystem::m_ShapeRadius).Range(0, 1000).Unit("m");
    t.Method("Play", [](ParticleSystem& p) { p.Play(); });
    t.Method("Stop", [](ParticleSystem& p) { p.Stop(); });
}

namespace {
std::shared_ptr<Material> DefaultParticleMaterial()
{
    // Built once and shared by the systems that have no material of their own, so a change to it
    // shows in all of them.
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default-Particle";
        d->mainTexture = ProceduralTextures::SoftParticle(32);
        d->unlit = true;
        d->doubleSided = true;
        d->blend = BlendMode::Alpha;
        return d;
    }();
    return m;
}
constexpr float kGravity = 9.81f; // m/s², down the world's y
} // namespace

void ParticleSystem::Awake()
{
    m_Random.Seed(GetInstanceID());
    if (m_Materials.empty())
        setSharedMaterial(DefaultParticleMaterial());
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    // Only this system: children start through their own OnEnable, by their own m_PlayOnAwake.
    if (m_PlayOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable()
{
    Renderer::OnDisable();
    m_Playing = m_Emitting = false;
    m_Particles.clear();
}

template <class Fn> void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn)
{
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        fn(*p);
}

void ParticleSystem::Play(bool withChildren)
{
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A system still emitting is left alone. One that has finished emitting restarts at time
        // 0, and particles still alive stay.
        if (p.m_Playing && p.m_Emitting)
            return;
        p.m_Playing = p.m_Emitting = true;
        p.m_Time = 0.f;
        p.m_EmitDebt = 0.f;
        // Bursts at time 0 need includeFrom, since the ranges Update passes leave out their start.
        p.FireBursts(0.f, 0.f, true);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
        // Without clear, living particles go on moving and ageing in Update until they expire.
        p.m_Playing = p.m_Emitting = false;
        if (clear)
            p.m_Particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.m_Particles.clear(); });
}

void ParticleSystem::setDuration(float seconds)
{
    if (m_Playing) {
        Log::Warning("[ParticleSystem] - the duration can only be set while the system is stopped");
        return;
    }
    m_Duration = std::max(0.05f, seconds);
}

// Alive particles at most, whatever m_MaxParticles says: each is drawn as a quad every frame.
constexpr int kParticleCap = 100000;

void ParticleSystem::Emit(int count)
{
    // Only as many as there is room for: an authored burst of billions ends at once.
    const int room = std::clamp(m_MaxParticles, 0, kParticleCap) - static_cast<int>(m_Particles.size());
    // room is negative if the limit was lowered below the living count; the loop then does
    // nothing, as it does for a negative count.
    for (int i = 0; i < std::min(count, room); ++i)
        EmitOne();
}

void ParticleSystem::EmitOne()
{
    if (static_cast<int>(m_Particles.size()) >= std::clamp(m_MaxParticles, 0, kParticleCap))
        return;
    auto rnd = [this] { return m_Random.NextFloat01(); };
    // Direction uniform over the cone's cap around +z; start point on the disc.
    const float maxAngle = std::clamp(m_ShapeAngle, 0.f, 90.f) * Math::Deg2Rad;
    // Area on a sphere grows evenly with the cosine, so drawing the cosine, not the angle, avoids
    // crowding at the axis. With a 90 degree cone a draw of 0.5 gives cosine 0.5, which is 60
    // degrees off the axis.
    const float cosT = 1.f - rnd() * (1.f - std::cos(maxAngle));
    const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    const float phi = rnd() * 6.2831853f;
    Vector3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    // The root spreads the starts evenly over the area: a draw of 0.25 gives half the radius, a
    // circle holding a quarter of the disc.
    const float r = std::max(0.f, m_ShapeRadius) * std::sqrt(rnd());
    const float phi2 = rnd() * 6.2831853f;
    Vector3 pos(r * std::cos(phi2), r * std::sin(phi2), 0.f);

    Particle p;
    // Kept above zero, as PrepareForCamera divides the age by it.
    p.lifetime = std::max(1e-3f, m_StartLifetime);
    p.size = std::max(0.f, m_StartSize);
    // World particles are placed in the scene at birth and stay behind when the emitter moves;
    // local ones follow it through ToWorld.
    if (m_SimulationSpace == ParticleSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * m_StartSpeed;
    } else {
        p.position = pos;
        p.velocity = dir * m_StartSpeed;
    }
    m_Particles.push_back(p);
}

// The range is open at from and closed at to, so a burst on the border between two frames fires
// once.
void ParticleSystem::FireBursts(float from, float to, bool includeFrom)
{
    for (const auto& b : m_Bursts)
        if ((b.time > from || (includeFrom && b.time >= from)) && b.time <= to)
            Emit(b.count);
}

void ParticleSystem::Update()
{
    const float dt = Time::deltaTime();
    if (dt <= 0.f)
        return;
    // Age and move first, so particles born this frame start at the emitter.
    Vector3 gravity(0.f, -kGravity * m_GravityModifier, 0.f);
    // Local velocities need gravity in local axes, or a tilted emitter would bend its particles
    // the wrong way.
    if (m_SimulationSpace == ParticleSimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : m_Particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_Particles.end());

    if (m_Emitting) {
        // The floor keeps the loop below finite: a lap takes at least 0.05 s off to.
        const float duration = std::max(0.05f, m_Duration);
        float from = m_Time;
        float to = m_Time + dt;
        // Carries fractions of a particle between frames: at 10 per second a frame of 0.016 s adds
        // 0.16, so the seventh (1.12) yields one and leaves 0.12.
        m_EmitDebt += std::max(0.f, m_RateOverTime) * dt;
        // With duration 1, m_Time 0.9 and dt 0.2, to is 1.1: bursts in (0.9, 1] fire, to drops to
        // 0.1, those at 0 fire, and the call after the loop covers (0, 0.1]. Without looping,
        // emission ends at 1.
        while (to >= duration && m_Emitting) {
            FireBursts(from, duration, false);
            if (m_Looping) {
                to -= duration;
                from = 0.f;
                FireBursts(0.f, 0.f, true);
            } else {
                m_Emitting = false;
                to = duration;
            }
        }
        if (m_Emitting)
            FireBursts(from, to, false);
        m_Time = to;
        // The debt may be huge (an authored rate of 1e30): clamp before the cast, drop the excess.
        const int n = static_cast<int>(std::min(m_EmitDebt, static_cast<float>(kParticleCap)));
        m_EmitDebt = n < kParticleCap ? m_EmitDebt - static_cast<float>(n) : 0.f;
        // Births beyond the room are dropped, not owed, as the debt is already reduced.
        Emit(n);
    }
    if (!m_Emitting && m_Particles.empty())
        m_Playing = false;
}

Vector3 ParticleSystem::ToWorld(const Vector3& p) const
{
    return m_SimulationSpace == ParticleSimulationSpace::World ? p : transform()->TransformPoint(p);
}

const Mesh* ParticleSystem::drawMesh() const { return m_Particles.empty() ? nullptr : m_Quads.get(); }

// Run per view, since the order and the corners depend on the camera's position and axes. right
// and up must be unit vectors for the quads to have the particle's size.
void ParticleSystem::PrepareForCamera(const Vector3& cameraPosition, const Vector3& right, const Vector3& up)
{
    if (m_Particles.empty())
        return;
    if (!m_Quads)
        m_Quads = std::make_shared<Mesh>("Particles");
    // Back to front, so alpha blending within the system looks right.
    std::vector<Vector3> centres(m_Particles.size());
    std::vector<size_t> order(m_Particles.size());
    for (size_t i = 0; i < m_Particles.size(); ++i)
        centres[i] = ToWorld(m_Particles[i].position);
    std::iota(order.begin(), order.end(), size_t{0});
    // Squared distances sort like true ones without a root. Only the index list is sorted;
    // m_Particles keeps its order.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Math::SqrMagnitude(centres[a] - cameraPosition) > Math::SqrMagnitude(centres[b] - cameraPosition);
    });
    std::vector<Vector3> pos;
    std::vector<Vector3> nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<int> tri;
    pos.reserve(order.size() * 4);
    const Vector3 facing = Math::Normalize(Math::Cross(right, up));
    for (size_t i : order) {
        const Particle& p = m_Particles[i];
        const float h = p.size * 0.5f;
        // The ratio stays below 1 because Update removes particles whose age has reached their
        // lifetime.
        const Color c = Color::Lerp(m_StartColor, m_EndColor, p.age / p.lifetime);
        // A particle takes four vertices, so the second has base 4 and the triangles 4, 5, 6 and
        // 4, 6, 7.
        const int base = static_cast<int>(pos.size());
        const Vector3& ctr = centres[i];
        pos.insert(pos.end(), {ctr - right * h - up * h, ctr - right * h + up * h, ctr + right * h + up * h, ctr + right * h - up * h});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int k = 0; k < 4; ++k) {
            nrm.push_back(-facing);
            col.push_back(c);
        }
        tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m_Quads->setSubMeshCount(1);
    m_Quads->setVertices(std::move(pos));
    m_Quads->setNormals(std::move(nrm));
    m_Quads->setUv(std::move(uv));
    m_Quads->setColors(std::move(col));
    m_Quads->SetTriangles(tri, 0);
}

} // namespace Platform
