#pragma once
// The shell's side of the machine's visible effects (machine/effects.h).
#include "machine/model.h"

namespace ZIFFRA_NS {

// Fills in the machine's effects with the windows and menus of this program.
void InstallMachineEffects();
// Shows on the menu what the key steps of the message just handled asked for: a run of
// steps (the period search, the batch run) greys or enables the print-pair item once, at
// the end of its command, as every step doing so would have left it.
void ShowStepEffects();

}  // namespace ZIFFRA_NS
