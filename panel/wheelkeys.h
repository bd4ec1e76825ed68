#pragma once
// The ground setting from the keyboard: Left and Right choose a wheel window, Up and Down
// turn the chosen wheel one step as a click on its thumbwheel does.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

// Wheel windows counted from the left: the reflector's where the machine shows it, then
// the left, middle and right wheel.
inline constexpr int kWheelWindows = kModel.hasFourthWindow ? 4 : 3;
extern short chosenwheel;  // the window the arrows act on, counted from the left
void ResetWheelKeys();     // the leftmost window chosen, as at program start

// Acts on an arrow key pressed on the panel; false for any other key.
bool WheelKey(HWND panel, UINT key);

// The window counted from the left as the painters number it (0 middle, 1 right, 2 left,
// 3 the reflector), and the point a click turns it one step at: forward below the
// thumbwheel's centre, back above it.
int PaintedWheel(int fromLeft);
POINT ThumbWheelClick(int fromLeft, bool forward);

}  // namespace ZIFFRA_NS
