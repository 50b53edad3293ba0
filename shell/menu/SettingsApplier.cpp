#include "shell/menu/SettingsApplier.h"

#include "shell/menu/GameSettings.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(SettingsApplier, Platform::Behaviour)
void SettingsApplier::RegisterType(Platform::TypeBuilder<SettingsApplier>&) {}

void SettingsApplier::Awake() { GameSettings::ApplyGlobal(); }

} // namespace HollowHouse
