#pragma once
// Loading wheels, applying ring settings, and the reset to the ground setting.
#include "machine/model.h"

namespace ZIFFRA_NS {

extern short ringsetreverse;

void ResetWheelLoading();  // ringsetreverse back to 0

short GetFixedRotor(signed char* table, const char* name, short* turn);
short GetSteckerFromPairs();
short SetRings();
short SetRingsReverse();
// Turns every wheel forward to its ground setting, telling each step (effects.h).
short ZeroWheels();
short DoReset();
short NewZero();

}  // namespace ZIFFRA_NS
