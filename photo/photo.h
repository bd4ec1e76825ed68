#pragma once
// ZIFFSERV's photograph of the machine: a borderless modal window without controls that
// shows the picture file beside the program, 5 seconds the first time in a run and 30
// after, or until a click.
#include "machine/model.h"
#include "platform/dialog.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern short photoshown;  // the photograph was shown once in this run
// The photograph's state as at program start: not shown, nothing loaded.
void ResetPhoto();

// The dialog procedure of the template "DialGen"; the dialog always ends with 1.
BOOL MACHINEPHOTO(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 when the picture was read and the window placed and sized for it, else 0.
short LoadPhoto(HWND window);
short PaintPhoto(HWND window);
// Shows the photograph over owner (the start-up and "&View machine...").
void ShowPhoto(HWND owner);

}  // namespace ZIFFRA_NS
