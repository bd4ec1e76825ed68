#pragma once
// The machine panel's geometry and its full repaint.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern short butr, pitch, keyboardfont;
extern short lampx[26], lampy[26], keyx[26], keyy[26];
extern short wheelx, wheely, wheelpitch;
void ResetKeyboard();  // the geometry above all 0 until the first paint, as at start

short PaintKeyboard(HWND panel, short withWheels);

// The bold Arial of the key and lamp letters, `height` pixels of character height.
HFONT MakeLetterFont(short height);
// Draws `letter` centred on (x, y) in the surface's text colour and mode, `drop` pixels
// lower (the pressed key's letter sits one pixel lower).
void CentreLetter(HDC dc, char letter, short x, short y, short drop = 0);

}  // namespace ZIFFRA_NS
