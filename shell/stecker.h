#pragma once
// The "Steckerverbindungen" dialog: ZIFFSERV's plugboard pairs.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

BOOL GETSTECKER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ZIFFRA_NS
