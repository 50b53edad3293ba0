#pragma once
// CPU particles drawn as camera-facing quads (muzzle flashes, impacts, fire, smoke, leaks).
// Emission: m_RateOverTime particles per second while playing plus bursts at set times of each
// cycle of m_Duration seconds; particles leave the object's position (a disc of m_ShapeRadius)
// along its +z within a cone of m_ShapeAngle degrees at m_StartSpeed m/s, live m_StartLifetime
// seconds, fall with m_GravityModifier x 9.81 m/s², and fade from m_StartColor to m_EndColor.
// World simulation leaves particles behind when the object moves; Local carries them along.
// Simulates in Update on the game clock (paused when the time scale is 0), headless too.
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace Platform {

enum class ParticleSimulationSpace { Local, World };

struct ParticleBurst {
    HH_RECORD_TYPE(ParticleBurst);
    float time = 0.f; // seconds into the cycle
    int count = 10;
};

class ParticleSystem : public Renderer {
    HH_COMPONENT(ParticleSystem)
public:
    // Starts (or restarts a stopped) cycle; bursts at time 0 come out at once. withChildren
    // also plays the particle systems below this object.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their life unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not (up to m_MaxParticles alive).
    void Emit(int count);

    // Playing from Play until Stop, or until a non-looping cycle ended and its particles died.
    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Emitting; }
    bool isStopped() const { return !m_Playing && m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    float time() const { return m_Time; } // seconds into the current cycle

    float duration() const { return m_Duration; }
    // Only while stopped (warning otherwise, value kept).
    void setDuration(float seconds);
    bool loop() const { return m_Looping; }
    void setLoop(bool v) { m_Looping = v; }
    float startSpeed() const { return m_StartSpeed; }
    void setStartSpeed(float v) { m_StartSpeed = v; }
    float startSize() const { return m_StartSize; }
    void setStartSize(float v) { m_StartSize = v > 0.f ? v : 0.f; }
    float startLifetime() const { return m_StartLifetime; }
    void setStartLifetime(float v) { m_StartLifetime = v > 0.f ? v : 0.f; }
    Color startColor() const { return m_StartColor; }
    void setStartColor(Color c) { m_StartColor = c; }
    Color endColor() const { return m_EndColor; }
    void setEndColor(Color c) { m_EndColor = c; }
    float rateOverTime() const { return m_RateOverTime; }
    void setRateOverTime(float v) { m_RateOverTime = v > 0.f ? v : 0.f; }
    float gravityModifier() const { return m_GravityModifier; }
    void setGravityModifier(float v) { m_GravityModifier = v; }
    ParticleSimulationSpace simulationSpace() const { return m_SimulationSpace; }
    void setSimulationSpace(ParticleSimulationSpace s) { m_SimulationSpace = s; }
    bool playOnAwake() const { return m_PlayOnAwake; }
    void setPlayOnAwake(bool v) { m_PlayOnAwake = v; }
    std::vector<ParticleBurst>& bursts() { return m_Bursts; }

    // Renderer side.
    const Mesh* drawMesh() const override;
    Matrix4 drawMatrix() const override { return Matrix4(1.f); }
    void PrepareForCamera(const Vector3& cameraPosition, const Vector3& right, const Vector3& up) override;
    bool translucent() const override { return true; }

    void Awake() override;
    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
    };
    template <class Fn> void ForSelfAndChildren(bool withChildren, Fn&& fn);
    void EmitOne();
    void FireBursts(float from, float to, bool includeFrom);
    Vector3 ToWorld(const Vector3& p) const;

    float m_Duration = 5.f;
    bool m_Looping = true;
    bool m_PlayOnAwake = true;
    float m_StartLifetime = 5.f;
    float m_StartSpeed = 5.f;
    float m_StartSize = 1.f;
    Color m_StartColor = Color::White();
    Color m_EndColor = {1.f, 1.f, 1.f, 0.f};
    float m_GravityModifier = 0.f;
    ParticleSimulationSpace m_SimulationSpace = ParticleSimulationSpace::Local;
    float m_RateOverTime = 10.f;
    std::vector<ParticleBurst> m_Bursts;
    int m_MaxParticles = 1000;
    float m_ShapeAngle = 25.f; // cone half-angle, degrees, 0..90
    float m_ShapeRadius = 0.f; // metres

    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    bool m_Emitting = false;
    float m_Time = 0.f;
    float m_EmitDebt = 0.f; // fractional particles owed by the rate
    Pcg32 m_Random;
    mutable std::shared_ptr<Mesh> m_Quads; // billboards of the last camera, world space
};

HH_ENUM_NAMES(ParticleSimulationSpace, "Local", "World");

} // namespace Platform
