/*
 * Registers the probe's members by name, so that scene files can set its m_ fields and Invoke can
 * find Ping.
 */
#include "Probe.h"

HH_REGISTER_COMPONENT(TestSupport::Probe, Platform::Behaviour)
void TestSupport::Probe::RegisterType(Platform::TypeBuilder<Probe>& t)
{
    t.Field("m_Value", &Probe::m_Value);
    t.Field("m_Target", &Probe::m_Target);
    t.Field("m_Other", &Probe::m_Other);
    t.Field("m_Points", &Probe::m_Points);
    t.Field("m_Mood", &Probe::m_Mood);
    t.Method("Ping", &Probe::Ping);
}
