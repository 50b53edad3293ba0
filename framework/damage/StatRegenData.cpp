/*
 * Times the regeneration of a stat against the game clock: Pause sets the moment it may resume,
 * and IsPaused compares the clock with it.
 */
#include "framework/damage/StatRegenData.h"

#include "platform/core/Time.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::StatRegenData, RegisterStatRegenDataFields)
{
    r.Field("m_Enabled", &StatRegenData::m_Enabled);
    r.Field("m_Pause", &StatRegenData::m_Pause).Range(0, 600).Unit("s");
    r.Field("m_Speed", &StatRegenData::m_Speed).Range(0, 10000).Unit("1/s");
}

bool StatRegenData::IsPaused() const { return Platform::Time::time() < m_NextRegenTime; }

float StatRegenData::RegenDelta() const { return m_Speed * Platform::Time::deltaTime(); }

// Pauses restart rather than add up: with m_Pause 2, calls at 10 s and 11 s end at 13 s.
void StatRegenData::Pause() { m_NextRegenTime = Platform::Time::time() + m_Pause; }

} // namespace Ordvane
