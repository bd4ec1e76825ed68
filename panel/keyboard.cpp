// The full repaint of the machine panel: rails, lampboard, keyboard and decorations, with
// the whole layout derived from the client size at every repaint.
#include "panel/keyboard.h"

#include <algorithm>
#include <initializer_list>

#include "desktop/windows.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "panel/decorations.h"
#include "panel/keys.h"
#include "panel/wheels.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

// PaintKeyboard refreshes this geometry at each repaint, and key hits, lamp drawing and the parts
// list read it back, so it must match what was last drawn.
short butr, pitch, keyboardfont;
short lampx[26], lampy[26], keyx[26], keyy[26];
// wheelx and wheely are derived in PaintKeyboard; wheelpitch is only zeroed in this file.
short wheelx, wheely, wheelpitch;

void ResetKeyboard() {
  butr = pitch = keyboardfont = 0;
  for (short* places : {lampx, lampy, keyx, keyy}) std::fill_n(places, 26, 0);
  wheelx = wheely = wheelpitch = 0;
}

HFONT MakeLetterFont(short height) {
  // A negative height asks for character height, without the internal leading. The caller owns the
  // font and must deselect it before deleting it.
  return CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, BYTE{VARIABLE_PITCH} | FF_SWISS, "Arial");
}

void CentreLetter(HDC dc, char letter, short x, short y, short drop) {
  SIZE size{};
  GetTextExtentPoint(dc, &letter, 1, &size);
  // The text position is the letter's top left corner, so half its measured extent is taken off;
  // the extent depends on the font selected in dc.
  TextOut(dc, x - size.cx / 2, y - size.cy / 2 + drop, &letter, 1);
}

namespace {

// Rows of the lampboard and keyboard: first key index and number of keys.
struct Row {
  short first, count;
};
// The indices run on through the rows, 0-8, 9-16 and 17-25, and are shared by keyboard[], the
// lamps and the keys.
constexpr Row kRows[3] = {{0, 9}, {9, 8}, {17, 9}};

void DrawRail(HDC dc, short w, short y) {
  // LineTo leaves out its end point, so with w = 560 this line covers x 1 to 558, one pixel short
  // of either edge.
  MoveTo(dc, 1, y - 3);
  LineTo(dc, w - 1, y - 3);
  MoveTo(dc, 3, y);
  LineTo(dc, w - 3, y);
  MoveTo(dc, 5, y + 2);
  LineTo(dc, w - 5, y + 2);
}

// x of the k-th place of a row: row 2 starts butr right of row 1, row 3 butr left of it.
short RowX(short x0, int row, int k) {
  if (row == 0) return static_cast<short>(x0 + k * pitch);
  if (row == 1) return static_cast<short>(x0 + butr + k * pitch);
  // As pitch is 3 * butr, the offset comes to -butr: with x0 = 50 and butr = 20 the row starts at
  // 30.
  return static_cast<short>(x0 + 2 * butr - pitch + k * pitch);
}

}  // namespace

short PaintKeyboard(HWND panel, short withWheels) {
  HDC dc = GetDC(panel);
  if (!dc) return 0;  // no panel to draw on: the layout of the last repaint stays
  RECT rc{};
  GetClientRect(panel, &rc);
  const short w = static_cast<short>(rc.right);
  const short h = static_cast<short>(rc.bottom);

  SelectPalette(dc, hPal, 0);
  RealizePalette(dc);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);

  HBRUSH background = CreateSolidBrush(PALETTEINDEX(G64));
  HGDIOBJ oldBrush = SelectObject(dc, background);
  // PATCOPY fills with the selected brush, so the background brush must already be in dc.
  PatBlt(dc, 0, 0, w, h, PATCOPY);

  // The rows together span 8 * pitch + 3 * butr = 27 butr, so a 28th of the width leaves a margin.
  // A width of 560 gives butr 20, pitch 60 and keyboardfont 27; below 28 all three are 0.
  butr = static_cast<short>(w / 28);
  pitch = static_cast<short>(3 * butr);
  keyboardfont = static_cast<short>(((pitch / 2) * 9) / 10);
  HFONT font = MakeLetterFont(keyboardfont);
  HGDIOBJ oldFont = SelectObject(dc, font);

  // Centres that span, then steps 2 * butr in from its left edge, which row 3 sets: w = 560 gives
  // 10 + 40 = 50.
  const short x0 = static_cast<short>((w - 8 * pitch - 3 * butr) / 2 + 2 * butr);

  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  const COLORREF oldText = SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);

  // Rails run midway between key rows: h = 700 and pitch 60 put them at 590, 530 and 470, the keys
  // at 500, 560 and 620.
  const short y1 = static_cast<short>(h - pitch - pitch / 2 - butr);
  DrawRail(dc, w, y1);
  DrawRail(dc, w, static_cast<short>(y1 - pitch));
  DrawRail(dc, w, static_cast<short>(y1 - 2 * pitch));
  DrawRail(dc, w, static_cast<short>(h - 6 * pitch - pitch / 2 - 2 * butr));

  wheely = static_cast<short>(h - 6 * pitch - pitch / 2 - butr - 2 * pitch);

  // Lampboard. ZIFFSERV leaves the plain lamps to the filter while it is on.
  const short yl = static_cast<short>(h - 6 * pitch - pitch / 2);
  const bool plainLamps = !(kModel.hasLampFilter && filter);
  for (int row = 0; row < 3; ++row) {
    const short y = static_cast<short>(yl + row * pitch);
    for (int k = 0; k < kRows[row].count; ++k) {
      const int i = kRows[row].first + k;
      const short x = RowX(x0, row, k);
      if (plainLamps) {
        Ellipse(dc, x - butr, y - butr, x + butr, y + butr);
        CentreLetter(dc, keyboard[i], x, y);
      }
      // Stored even when the plain lamps are skipped, because the filter and the key rows below
      // are placed from these values.
      lampx[i] = x;
      lampy[i] = y;
      if constexpr (kModel.fixesLampJ) {
        // FixJ measures the letter by reading pixels back, so it has to follow the drawing of that
        // lamp.
        if (i == 15) FixJ(dc, x, y, GetTextColor(dc));
      }
    }
  }
  if (filter) {
    SIZE letter{};  // the height of the last lamp letter, L
    GetTextExtentPoint(dc, &keyboard[25], 1, &letter);
    DrawGreenFilter(dc, static_cast<short>(letter.cy / 2));
  }

  const short yk = static_cast<short>(lampy[17] - butr + pitch + pitch / 2);
  for (int row = 0; row < 3; ++row) {
    const short y = static_cast<short>(yk + row * pitch);
    for (int k = 0; k < kRows[row].count; ++k) {
      const int i = kRows[row].first + k;
      keyx[i] = RowX(x0, row, k);
      keyy[i] = y;
      // Reads keyx and keyy, so both are set first; it also changes the pen, brush and text colour
      // in dc.
      DrawReleasedKey(dc, static_cast<short>(i));
    }
  }

  DrawM4SerialLabel(dc, static_cast<short>(x0 + 3 * pitch),
                    static_cast<short>(keyy[17] + butr + butr / 4), static_cast<short>(2 * pitch),
                    static_cast<short>(2 * butr));
  wheelx = keyx[3];

  // The old objects go back in before the deletes, since GDI does not properly free an object
  // still selected.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldPen);
  DeleteObject(font);
  DeleteObject(background);
  DeleteObject(pen);
  SetBkMode(dc, OPAQUE);

  // SwingCover passes 0 and paints the wheels itself afterwards.
  if (withWheels == 1) PaintWheels(dc, kMaskAll);
  DrawSwitch(dc, static_cast<short>(wheelx + 3 * wheelpitch), static_cast<short>(wheely + 2 * butr),
             static_cast<short>(3 * butr + butr / 2));
  DrawScrewJacks(dc, lampx[8], static_cast<short>(wheely + 2 * butr));
  ReleaseDC(panel, dc);
  return 0;
}

}  // namespace ZIFFRA_NS
