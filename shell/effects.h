#pragma once
// The shell's side of the machine's visible effects (machine/effects.h).
#include "machine/model.h"

namespace ZIFFRA_NS {

// Fills in the machine's effects with the windows and menus of this program.
void InstallMachineEffects();

}  // namespace ZIFFRA_NS
