#pragma once
// The windows and drawing state the desktop subsystems share with the shell, which
// creates them at start and defines them (shell/frame.cpp): the window handles, the
// panel's layout, the palette, the version text and the child-window maker.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern HINSTANCE hInst;
extern HWND hwndFrame, hwndMDIClient, hwndActive;
extern HWND hwndKeyboard, hwndWiring, hwndPlain, hwndCipher;
extern HWND hwndEditPlain, hwndEditCipher;
extern short keyboarddepth, keyboardwidth, cipherwidth;

extern HPALETTE hPal;
extern short G64, G92, G128, G192;  // palette indexes of the panel's greys

// The program's version text, from the model's resources/ files.
extern const char version[];

HWND MAKENEWCHILD(int x, int y, int width, int height, const char* title, DWORD style);

}  // namespace ZIFFRA_NS
