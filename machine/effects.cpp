#include "machine/effects.h"

namespace ZIFFRA_NS {

MachineEffects effects;

}  // namespace ZIFFRA_NS
