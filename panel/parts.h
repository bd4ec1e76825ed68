#pragma once
// The machine panel told as parts to the windowing layer, for assistive technology and
// the keyboard's focus mark: the wheel windows, the cover where there is one, the lamp switch, the
// 26 lamps and the 26 keys, with their places from the last full repaint.
#include "machine/model.h"
#include "platform/accessible.h"

namespace ZIFFRA_NS {

// A ListParts for the program's drawn windows: the panel's parts, -1 for other windows.
int ListPanelParts(HWND window, DrawnPart* parts, int capacity);

}  // namespace ZIFFRA_NS
