#pragma once
// The whole scrambler in the Wiring Diagram: the reflector bracket, the wheels, ZIFFSERV's
// plugboard and the entry wheel's contacts, with the wires of the last key.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

short PaintScrambler(HWND window);

}  // namespace ZIFFRA_NS
