// Key input on the machine panel: a press steps the machine, lights the lamp of the
// enciphered letter, records both letters and clicks; the release puts the lamp out.
// Only what changes is redrawn, on a surface taken for the one operation.
#include "panel/keys.h"

#include <cstdlib>

#include "desktop/windows.h"
#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "panel/decorations.h"
#include "panel/keyboard.h"
#include "panel/wheels.h"
#include "platform/gdi.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

short lamplit, litkey, litletter, litx, lity;

void ResetKeys() { lamplit = litkey = litletter = litx = lity = 0; }

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The lamp letter in `color` over the lamp as it is; ZIFFSERV thickens the J.
void DrawLampLetter(HDC dc, COLORREF color) {
  SetTextColor(dc, color);
  CentreLetter(dc, static_cast<char>(litletter), litx, lity);
  if constexpr (kModel.fixesLampJ) {
    if (litletter == 'J') FixJ(dc, litx, lity, color);
  }
}

// The lit lamp put out: drawn whole as the full repaint leaves a dark lamp, a black disc
// with its white letter or the filter's disc, so no edge of the lit letter stays.
void PutLampOut(HDC dc) {
  const short lamp = WhichEntry(litletter, reinterpret_cast<const signed char*>(keyboard));
  if (filter) {
    DrawFilterLamp(dc, lamp);
    return;
  }
  Ellipse(dc, litx - butr, lity - butr, litx + butr, lity + butr);
  DrawLampLetter(dc, kWhite);
}

// What DoKey selects for its one operation and puts back at its end.
struct KeySurface {
  HDC dc;
  HFONT font;
  HGDIOBJ oldFont, oldBrush, oldPen;
  COLORREF oldText;
};

KeySurface Begin(HWND panel) {
  KeySurface s{};
  s.dc = GetDC(panel);
  SelectPalette(s.dc, hPal, 0);
  RealizePalette(s.dc);
  s.oldText = SetTextColor(s.dc, RGB(0, 0, 0));
  SetBkMode(s.dc, TRANSPARENT);
  s.font = MakeLetterFont(keyboardfont);
  s.oldFont = SelectObject(s.dc, s.font);
  s.oldBrush = SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  s.oldPen = SelectObject(s.dc, GetStockObject(BLACK_PEN));
  return s;
}

void End(HWND panel, KeySurface& s, short mask) {
  SelectObject(s.dc, s.oldFont);
  SelectObject(s.dc, s.oldBrush);
  SelectObject(s.dc, s.oldPen);
  SetTextColor(s.dc, s.oldText);
  SetBkMode(s.dc, OPAQUE);
  DeleteObject(s.font);
  if (mask != 0) PaintWheels(s.dc, mask);
  ReleaseDC(panel, s.dc);
}

short HitKey(short x, short y) {
  for (short i = 0; i < 26; ++i) {
    if (std::abs(x - keyx[i]) < butr && std::abs(y - keyy[i]) < butr) return i;
  }
  return -1;
}

}  // namespace

void DrawReleasedKey(HDC dc, short i) {
  const short x = keyx[i], y = keyy[i], r = butr;
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Ellipse(dc, x - r - 2, y - r - 2, x + r + 2, y + r + 2);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Ellipse(dc, x - r, y - r, x + r, y + r);
  SetTextColor(dc, kWhite);
  CentreLetter(dc, keyboard[i], x, y);
}

void DrawPressedKey(HDC dc, short i) {
  const short x = keyx[i], y = keyy[i], r = butr;
  HPEN backPen = CreatePen(PS_SOLID, 1, PALETTEINDEX(G64));
  HBRUSH backBrush = CreateSolidBrush(PALETTEINDEX(G64));
  SelectObject(dc, backPen);
  SelectObject(dc, backBrush);
  Ellipse(dc, x - r - 3, y - r - 3, x + r + 3, y + r + 3);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Ellipse(dc, x - r, y - r, x + r, y + r);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Ellipse(dc, x - r, y - r, x + r, y + r);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Ellipse(dc, x - r + 2, y - r + 2, x + r - 2, y + r - 2);
  DeleteObject(backPen);
  DeleteObject(backBrush);
  SetTextColor(dc, kWhite);
  CentreLetter(dc, keyboard[i], x, y, 1);
}

short DoKey(HWND panel, short down, short x, short y) {
  // ZIFFSERV: a press first closes the open cover, which repaints the panel on its own
  // surfaces before this operation takes one.
  if constexpr (kModel.hasCover) {
    if (down && opencover) SwingCover(0);
  }
  short mask = 0;
  KeySurface s = Begin(panel);
  if (down) {
    const short i = HitKey(x, y);
    if (i >= 0) {
      litkey = i;
      lamplit = 1;
      const COLORREF lit = filter ? filtercolor : lampcolor;
      litletter = Translate(i, mask);
      const short lamp = WhichEntry(litletter, reinterpret_cast<const signed char*>(keyboard));
      litx = lampx[lamp];
      lity = lampy[lamp];
      // Appends both letters with their group spaces and refreshes both message windows.
      AppendKeyed(keyboard[i], static_cast<char>(litletter));
      DrawLampLetter(s.dc, lit);
      DrawPressedKey(s.dc, i);
      if (sound) testwave(hwndActive, wavedown);
    }
  } else if (lamplit) {
    lamplit = 0;
    PutLampOut(s.dc);
    if (sound) testwave(hwndActive, waveup);
    DrawReleasedKey(s.dc, litkey);
  }
  End(panel, s, mask);
  return 0;
}

short DoKeyKey(HWND panel, short down, short key) {
  if (GetKeyState(VK_CONTROL) < 0) return 0;  // Ctrl combinations are commands
  // The layer reports a letter key by its capital in either case; the codes of the lower
  // case letters belong to the keypad and function keys, which press no panel key.
  if (key < 'A' || key > 'Z') return 0;
  for (short i = 0; i < 26; ++i) {
    if (keyboard[i] == key) return DoKey(panel, down, keyx[i], keyy[i]);
  }
  return 0;
}

short DoUnknownKey(HWND panel, short grouping) {
  if constexpr (kModel.hasCover) {
    if (opencover) SwingCover(0);
  }
  short mask = 0;
  if (!neutral) RotateRight(mask);
  if (mask != 0 && grouping) {
    HDC dc = GetDC(panel);
    PaintWheels(dc, mask);
    ReleaseDC(panel, dc);
  }
  AppendMark(grouping);
  return 0;
}

short testwave(HWND, const char* file) {
  if (!file || !*file) return 0;
  MCI_OPEN_PARMS open{};
  open.lpstrDeviceType = "waveaudio";
  open.lpstrElementName = file;
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open) != 0) return 0;
  // No notification is asked for, so the play call needs no callback window.
  MCI_PLAY_PARMS play{};
  mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_WAIT, &play);
  MCI_GENERIC_PARMS close{};
  mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, &close);
  return 0;
}

}  // namespace ZIFFRA_NS
