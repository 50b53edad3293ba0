#include "shell/menu/SettingsApplier.h"

#include "platform/app/Application.h"
#include "shell/menu/GameSettings.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(SettingsApplier, Platform::Behaviour)
void SettingsApplier::RegisterType(Platform::TypeBuilder<SettingsApplier>&) {}

void SettingsApplier::Awake()
{
    GameSettings::ApplyGlobal();
    // The window options on the command line win over the stored ones for this run.
    if (!Platform::Application::Options().windowGiven)
        GameSettings::ApplyDisplay();
}

} // namespace HollowHouse
