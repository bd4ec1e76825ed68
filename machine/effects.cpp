/*
 * Holds the shared callback table, with every pointer null until assigned.
 */
#include "machine/effects.h"

namespace ZIFFRA_NS {

MachineEffects effects;

void ResetEffects() { effects = MachineEffects{}; }

}  // namespace ZIFFRA_NS
