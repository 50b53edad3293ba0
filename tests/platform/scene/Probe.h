/*
 * Tests empty the log, drive the engine and compare entries such as "a:Start" in order. The
 * registered fields cover a number, single references, a list of references and an enumeration for
 * the scene file tests.
 */
#pragma once
// A component that writes every engine call it receives into a shared log, for ordering tests.
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace TestSupport {

enum class Mood { Calm, Angry };
HH_ENUM_NAMES(Mood, "Calm", "Angry");

inline std::vector<std::string>& Events()
{
    // A static inside an inline function is one object for the whole program, so the probe and the
    // test files share this log.
    static std::vector<std::string> e;
    return e;
}

class Probe : public Platform::Behaviour {
    HH_COMPONENT(Probe)
public:
    std::string label = "p";
    float m_Value = 1.5f;
    Platform::Ref<Platform::GameObject> m_Target;
    Platform::Ref<Probe> m_Other;
    std::vector<Platform::Ref<Platform::Transform>> m_Points;
    Mood m_Mood = Mood::Calm;
    int invoked = 0;

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Ping() { ++invoked; Log("Ping"); }

    void Log(const char* what) { Events().push_back(Label() + ":" + what); }
    // Falls back to label while the probe has no game object to take a name from.
    std::string Label() const { return gameObject() ? name() : label; }
};

} // namespace TestSupport
