#include "shell/child.h"

#include <cstdio>
#include <initializer_list>

#include "machine/wheels.h"
#include "messages/records.h"
#include "panel/decorations.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "panel/wheelkeys.h"
#include "panel/wheels.h"
#include "photo/photo.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/effects.h"
#include "shell/frame.h"
#include "views/wiring.h"

namespace ZIFFRA_NS {

// buttonx and buttony hold the place of the last left press, which KeyDown uses while buttonheld
// is set.
short firstcreate, keyheld, buttonheld, buttonx, buttony, firstpaint;

void ResetChild() {
  firstcreate = firstpaint = 1;  // the one-time start step and first paint still to come
  keyheld = buttonheld = buttonx = buttony = 0;
}

namespace {
const bool atStart = (ResetChild(), true);
}  // namespace

namespace {

bool IsMessageWindow(HWND hwnd) { return hwnd == hwndPlain || hwnd == hwndCipher; }

void RepaintWiring() {
  if (hwndWiring) PaintWiring(hwndWiring, ring, wheelname, wheelid);
}

// The one-time start step: the settings are read, the machine turned to its ground
// setting, and the photograph shown, or where there is none the greeting.
void StartStep(HWND hwnd) {
  // Cleared first, so a child window created later, or during this step, does not run it again.
  firstcreate = 0;
  GetMachine(-1);
  DoReset();
  if constexpr (kModel.hasPhotograph) {
    ShowPhoto(hwnd);
  } else {
    char text[128];
    std::snprintf(text, sizeof text, "%s%s", kModel.startGreeting, version);
    MessageBox(hwnd, text, "", MB_OK | MB_ICONINFORMATION);
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint enclose every branch, since a window left unvalidated would be sent
  // WM_PAINT again and again.
  BeginPaint(hwnd, &ps);
  if (hwnd == hwndWiring) {
    PaintWiring(hwndWiring, ring, wheelname, wheelid);
  } else if (hwnd == hwndKeyboard) {
    if constexpr (kModel.hasLampFilter) {
      // With the lamp filter on, the first picture is drawn once without it.
      if (firstpaint && filter) {
        filter = 0;
        PaintKeyboard(hwndKeyboard, 1);
        filter = 1;
      }
      firstpaint = 0;
    }
    PaintKeyboard(hwndKeyboard, 1);
  } else if (hwnd == hwndCipher) {
    PaintCipherText(hwndCipher, 1);
  } else if (hwnd == hwndPlain) {
    PaintPlainText(hwndPlain, 1);
  }
  EndPaint(hwnd, &ps);
}

// Shift, Ctrl and Alt are not keys of the machine: they neither count as a held key nor
// release one, so a capital typed with Shift is not swallowed.
bool IsModifier(UINT key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

void KeyDown(UINT key) {
  // A key that repeats while held down is dropped here until KeyUp, so one press counts once.
  if (keyheld) return;
  // With the mouse button down the key goes to SetWheelsFast with the pressed place instead;
  // keyheld stays 0, so the next key is taken too.
  if (buttonheld) {
    if (SetWheelsFast(hwndKeyboard, buttonx, buttony, static_cast<short>(key))) DoReset();
    return;
  }
  if (hwndActive != hwndKeyboard) return;
  if (MapVirtualKey(key, 2) == '-')
    DoUnknownKey(hwndKeyboard, 1);
  else if (!WheelKey(hwndKeyboard, key))  // the arrows set the wheels
    DoKeyKey(hwndKeyboard, 1, static_cast<short>(key));
  keyheld = 1;
  RepaintWiring();
}

void KeyUp(UINT key) {
  if (hwndActive != hwndKeyboard) return;
  DoKeyKey(hwndKeyboard, 0, static_cast<short>(key));
  keyheld = 0;
}

void ButtonDown(short x, short y) {
  buttonheld = 1;
  buttonx = x;
  buttony = y;
  if (keyheld || hwndActive != hwndKeyboard) return;
  // The border between wheels and keys lies midway: with wheely 100 and lampy[0] 300 it is 200, so
  // y = 250 goes to DoKey and y = 150 to SetWheels and, if that returns nonzero, on to SwingCover.
  const short half = static_cast<short>((lampy[0] + wheely) / 2);
  if (y > half)
    DoKey(hwndKeyboard, 1, x, y);
  else if (SetWheels(hwndKeyboard, 0, x, y))
    SwingCover(y);
  RepaintWiring();
}

void ButtonUp(short x, short y) {
  buttonheld = 0;
  if (hwndActive == hwndKeyboard) DoKey(hwndKeyboard, 0, x, y);
}

// The greying of the commands that act on the active message window.
void ActivationChanged(HWND hwnd, bool activated) {
  if (!activated) {
    // Cleared only if it still names this window, so a late deactivation cannot wipe out the
    // window activated in the meantime.
    if (hwndActive == hwnd) hwndActive = 0;
    return;
  }
  hwndActive = hwnd;
  HMENU menu = GetMenu(hwndFrame);
  const UINT state = IsMessageWindow(hwnd) ? MF_ENABLED : MF_GRAYED;
  for (UINT item : {CMD_SAVE_PT, CMD_OPEN_PT, CMD_SAVE_CT, CMD_OPEN_CT, CMD_PRINT})
    EnableMenuItem(menu, item, state);
}

}  // namespace

LRESULT BLANDMDICHILDWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      if (firstcreate) StartStep(hwnd);
      break;
    case WM_MOVE:
    case WM_SIZE:
      InvalidateIfOpen(hwndKeyboard);
      InvalidateIfOpen(hwndWiring);
      if (IsMessageWindow(hwnd))
        FitMessageEdit(hwnd == hwndPlain ? hwndEditPlain : hwndEditCipher, hwnd);
      break;
    case WM_PAINT:
      Paint(hwnd);
      break;
    case WM_GETMINMAXINFO: {
      LRESULT result = DefMDIChildProc(hwnd, msg, wParam, lParam);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxSize.y = keyboarddepth;
      return result;
    }
    case WM_KEYDOWN:
      if (!IsModifier(static_cast<UINT>(wParam))) KeyDown(static_cast<UINT>(wParam));
      break;
    case WM_KEYUP:
      if (!IsModifier(static_cast<UINT>(wParam))) KeyUp(static_cast<UINT>(wParam));
      break;
    case WM_LBUTTONDOWN:
      ButtonDown(static_cast<short>(GET_X_LPARAM(lParam)),
                 static_cast<short>(GET_Y_LPARAM(lParam)));
      break;
    case WM_LBUTTONUP:
      ButtonUp(static_cast<short>(GET_X_LPARAM(lParam)),
               static_cast<short>(GET_Y_LPARAM(lParam)));
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        if (hwnd == hwndWiring) hwndWiring = 0;
        if (hwnd == hwndCipher) hwndCipher = 0;
        if (hwnd == hwndPlain) hwndPlain = 0;
      }
      break;
    case WM_INITMENU:
      if (hwnd == hwndKeyboard || IsMessageWindow(hwnd))
        ModifyMenu(GetSystemMenu(hwnd, 0), 6, MF_BYPOSITION | MF_GRAYED, 0, "");
      break;
    case WM_PASTE:  // from the text control's context menu
      if (IsMessageWindow(hwnd)) SendMessage(hwndFrame, WM_COMMAND, CMD_PASTE, 0);
      break;
    case WM_MDIACTIVATE:
      ActivationChanged(hwnd, wParam != 0);
      break;
    default:
      break;
  }
  ShowStepEffects();
  return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

}  // namespace ZIFFRA_NS
