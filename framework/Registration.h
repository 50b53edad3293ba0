#pragma once
// The framework's type registration (hh_framework), the engine layer's first; see
// platform/Registration.h.

namespace Ordvane {

void RegisterFrameworkTypes();

} // namespace Ordvane
