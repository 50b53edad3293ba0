#pragma once
// Every type of the game: the shell's (hh_shell) and those of every layer below, as the game's
// executable registers them; see platform/Registration.h.

namespace Shell {

void RegisterShellTypes();

} // namespace Shell
