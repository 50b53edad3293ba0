#pragma once
// The game's type registration (hh_game), the framework's and the engine layer's first; see
// platform/Registration.h.

namespace HollowHouse {

void RegisterGameTypes();

} // namespace HollowHouse
