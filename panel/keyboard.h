#pragma once
// The machine panel's geometry and its full repaint.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern short butr, pitch, keyboardfont;
extern short lampx[26], lampy[26], keyx[26], keyy[26];
extern short wheelx, wheely, wheelpitch;

short PaintKeyboard(HWND panel, short withWheels);

}  // namespace ZIFFRA_NS
