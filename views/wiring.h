#pragma once
// The Wiring Diagram window: one component's 26 wires in their present rotation, with the
// wires the last key used marked, or the whole scrambler (views/scrambler.h).
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

// Draws the view named `view` ("scrambler", "Right", "Middle", "Left", "Umkehrwalze",
// ZIFFSERV's "steckerboard") of `table` into the Wiring Diagram, creating the window
// first when it is closed. The ring setting has no effect on the picture.
short PaintWiring(HWND window, short ring, const char* view, const signed char* table);

// 5 x 3 pixel pins centred on (x, y).
void DrawPin(HDC dc, int x, int y);  // pure red
void DrawBluePin(HDC dc, int x, int y);
void DrawRedPin(HDC dc, int x, int y);

// The Wiring Diagram as it is, or created anew when it is closed: right of the panel and
// as high as it, titled "Wiring Diagram".
HWND OpenWiringWindow();

// Half the fixed-pitch font's line height and its average character width, as both
// views place their texts.
struct WiringFont {
  int halfHeight;
  int charWidth;
};
WiringFont MeasureWiringFont(HDC dc);

}  // namespace ZIFFRA_NS
