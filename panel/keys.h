#pragma once
// Key input, lamps and the key clicks.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern short lamplit, litkey, litletter, litx, lity;
void ResetKeys();  // no lamp lit, as at program start

short DoKey(HWND panel, short down, short x, short y);
short DoKeyKey(HWND panel, short down, short key);
short DoUnknownKey(HWND panel, short grouping);
short testwave(HWND window, const char* file);

// The key pictures at the centre of key i, drawn with the letter font selected: a black
// disc in a white ring, and the pressed key whose ring lies inside the key's radius.
void DrawReleasedKey(HDC dc, short i);
void DrawPressedKey(HDC dc, short i);

}  // namespace ZIFFRA_NS
