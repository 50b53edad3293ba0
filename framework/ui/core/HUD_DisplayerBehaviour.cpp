/*
 * Registers the HUD display base as abstract, with no fields of its own.
 */
#include "framework/ui/core/HUD_DisplayerBehaviour.h"

namespace Ordvane {

HH_REGISTER_ABSTRACT(HUD_DisplayerBehaviour, UserInterfaceBehaviour)
void HUD_DisplayerBehaviour::RegisterType(Platform::TypeBuilder<HUD_DisplayerBehaviour>&) {}

} // namespace Ordvane
