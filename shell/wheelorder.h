#pragma once
// The "Walzenlage" dialog: reflector, wheel order and ring settings.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

BOOL GETWHEELORDER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
short InitReflectorList(HWND dialog);
short InitRingList(HWND dialog);
short InitWheelList(HWND dialog);
// 0 when every ring field is valid (the ring globals are then set), 1 otherwise.
short GetRingSettings(HWND dialog);

}  // namespace ZIFFRA_NS
