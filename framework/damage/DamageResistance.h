#pragma once
// Fractions of incoming damage removed, per damage type (0 = none removed, 1 = immune).
// A record: vitals hold it by value ("m_DamageResistance": {"m_BulletResistance": 0.3}).
#include "framework/damage/HealthEventData.h"
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

struct DamageResistance {
    HH_RECORD_TYPE(DamageResistance);

    // The fraction for the record's DamageType; 0 for a value outside the enumeration.
    float GetDamageResistance(const HealthEventData& damageData) const;

    float m_GenericResistance = 0.1f;
    float m_CutResistance = 0.1f;
    float m_HitResistance = 0.1f;
    float m_StabResistance = 0.1f;
    float m_BulletResistance = 0.1f;
};

} // namespace Ordvane
