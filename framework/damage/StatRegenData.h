#pragma once
// How a stat (health, stamina) regenerates: on or off, how long any use of it holds the
// regeneration back, and how fast it refills. A record set per vitals component; the next
// regeneration time is run-time state (game-clock seconds), not data.
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

struct StatRegenData {
    HH_RECORD_TYPE(StatRegenData);

    bool Enabled() const { return m_Enabled; }
    // The game clock has not reached the next regeneration time yet.
    bool IsPaused() const;
    bool CanRegenerate() const { return m_Enabled && !IsPaused(); }
    // Units to add this frame: m_Speed × the frame's duration.
    float RegenDelta() const;
    // Holds regeneration back for m_Pause seconds from now.
    void Pause();

    bool m_Enabled = true;
    float m_Pause = 2.f;  // seconds
    float m_Speed = 10.f; // units per second
    float m_NextRegenTime = 0.f; // game-clock seconds (run time)
};

} // namespace Ordvane
