#pragma once
// Wheel windows and thumbwheels.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

short PaintWheels(HDC dc, short mask);
short PaintM4Wheels(HDC dc, short mask);
short PaintM3Wheels(HDC dc, short mask);
short SetWheels(HWND panel, short button, short x, short y);
short SetM4Wheels(HWND panel, short x, short y);
short SetM3Wheels(HWND panel, short x, short y);
// Sets a ground setting from a key typed while the button is held on the panel at
// (x, y): 1 when one was changed, else 0.
short SetWheelsFast(HWND panel, short x, short y, short key);
short ThumbWheel(HDC dc, short x, short y, short tw, short th);

// The centre x of a wheel window and of its thumbwheel, for the windows in the order
// they are painted and hit-tested: 0 middle, 1 right, 2 left, 3 ZIFFRAIL's reflector.
short WheelWindowX(int n);
short ThumbWheelX(int n);

}  // namespace ZIFFRA_NS
