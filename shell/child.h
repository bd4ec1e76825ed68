#pragma once
// The procedure shared by the four child windows.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern short firstcreate, keyheld, buttonheld, buttonx, buttony, firstpaint;
void ResetChild();  // the globals above at their values at program start (set from here)

LRESULT BLANDMDICHILDWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ZIFFRA_NS
