#pragma once
// Start-up, the frame window and the message loop.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern HINSTANCE hInst;
extern HWND hwndFrame, hwndMDIClient, hwndActive;
extern HWND hwndKeyboard, hwndWiring, hwndPlain, hwndCipher;
extern HWND hwndEditPlain, hwndEditCipher;
extern short keyboarddepth, keyboardwidth, cipherwidth;
extern char argx[256];
extern const char szFrame[], szChild[];

extern HPALETTE hPal;
extern short G64, G92, G128, G192;  // palette indexes of the panel's greys

int WINMAIN(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show);
LRESULT BLANDFRAMEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL INITIALIZEAPPLICATION();
BOOL INITIALIZEINSTANCE(const char* commandLine, int show);
HWND MAKENEWCHILD(int x, int y, int width, int height, const char* title, DWORD style);
short BadWheelOrder();

}  // namespace ZIFFRA_NS
