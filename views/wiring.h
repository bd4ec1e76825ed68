#pragma once
// The Wiring Diagram window's drawing.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

short PaintWiring(HWND window, short ring, const char* view, const signed char* table);

}  // namespace ZIFFRA_NS
