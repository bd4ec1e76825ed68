#pragma once
// Key input, lamps and the key clicks.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern short lamplit, litkey, litletter, litx, lity;

short DoKey(HWND panel, short down, short x, short y);
short DoKeyKey(HWND panel, short down, short key);
short DoUnknownKey(HWND panel, short grouping);
short testwave(HWND window, const char* path);

}  // namespace ZIFFRA_NS
