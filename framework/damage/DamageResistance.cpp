#include "framework/damage/DamageResistance.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::DamageResistance, RegisterDamageResistanceFields)
{
    r.Field("m_GenericResistance", &DamageResistance::m_GenericResistance);
    r.Field("m_CutResistance", &DamageResistance::m_CutResistance);
    r.Field("m_HitResistance", &DamageResistance::m_HitResistance);
    r.Field("m_StabResistance", &DamageResistance::m_StabResistance);
    r.Field("m_BulletResistance", &DamageResistance::m_BulletResistance);
}

float DamageResistance::GetDamageResistance(const HealthEventData& damageData) const
{
    switch (damageData.DamageType) {
    case DamageType::Generic: return m_GenericResistance;
    case DamageType::Cut: return m_CutResistance;
    case DamageType::Hit: return m_HitResistance;
    case DamageType::Stab: return m_StabResistance;
    case DamageType::Bullet: return m_BulletResistance;
    }
    return 0.f;
}

} // namespace Ordvane
