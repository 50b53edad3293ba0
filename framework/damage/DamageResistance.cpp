/*
 * Registers one fraction per damage type and selects among them by the type a hit carries.
 */
#include "framework/damage/DamageResistance.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::DamageResistance, RegisterDamageResistanceFields)
{
    // The quoted names are the keys used in data, so renaming one cuts existing records off from
    // its field.
    r.Field("m_GenericResistance", &DamageResistance::m_GenericResistance).Range(0, 1).Unit("fraction");
    r.Field("m_CutResistance", &DamageResistance::m_CutResistance).Range(0, 1).Unit("fraction");
    r.Field("m_HitResistance", &DamageResistance::m_HitResistance).Range(0, 1).Unit("fraction");
    r.Field("m_StabResistance", &DamageResistance::m_StabResistance).Range(0, 1).Unit("fraction");
    r.Field("m_BulletResistance", &DamageResistance::m_BulletResistance).Range(0, 1).Unit("fraction");
}

// Returns the fraction alone and leaves the subtraction to the caller: at 0.3, a hit of 20 loses 6
// and 14 remain.
float DamageResistance::GetDamageResistance(const HealthEventData& damageData) const
{
    switch (damageData.DamageType) {
    case DamageType::Generic: return m_GenericResistance;
    case DamageType::Cut: return m_CutResistance;
    case DamageType::Hit: return m_HitResistance;
    case DamageType::Stab: return m_StabResistance;
    case DamageType::Bullet: return m_BulletResistance;
    }
    // An enum with a fixed underlying type can hold a number without an enumerator, such as 7, so
    // control can get here.
    return 0.f;
}

} // namespace Ordvane
