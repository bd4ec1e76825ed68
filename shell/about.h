#pragma once
// The About dialog, the dedication box and the machine information box.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

BOOL ABOUT(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
short Dedication(HWND owner);
short ShowInfo(HWND owner);

}  // namespace ZIFFRA_NS
