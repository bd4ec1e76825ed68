// The scrambler view: each component is a column of 26 blue pins on either side; only the
// two wires of the last key's signal are drawn in each, their pins red, and the reflector
// is a bracket joining the two rows it connects.
#include "views/scrambler.h"

#include <cstdio>

#include "machine/path.h"
#include "machine/stepping.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "views/wiring.h"

namespace ZIFFRA_NS {

namespace {

// A column, left to right, with the path entries of its signal: where the outgoing signal
// enters on the right and leaves on the left, where the returning one enters on the left
// and leaves on the right.
struct Column {
  char heading;
  const signed char* table;
  short entryIn, entryOut, returnIn, returnOut;
};

constexpr int kColumns = kModel.hasPlugboard ? 4 : 3;

const Column kPlugboardColumns[4] = {{'L', left, 4, 5, 6, 7},
                                     {'M', mid, 3, 4, 7, 8},
                                     {'R', right, 2, 3, 8, 9},
                                     {'S', stecker, 1, 2, 9, 10}};
const Column kPlainColumns[3] = {
    {'L', left, 3, 4, 5, 6}, {'M', mid, 2, 3, 6, 7}, {'R', right, 1, 2, 7, 8}};
const Column* const kTable = kModel.hasPlugboard ? kPlugboardColumns : kPlainColumns;

}  // namespace

short PaintScrambler(HWND window) {
  window = OpenWiringWindow();
  SetWindowText(window, "Scrambler");
  HDC dc = GetDC(window);
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, black);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  const WiringFont f = MeasureWiringFont(dc);
  const int c = f.charWidth, h = f.halfHeight;

  const int d = (r.bottom - r.top) / 29;
  const int w = (r.right - r.left) / 5;
  auto y = [d](int row) { return (row + 2) * d; };
  auto xl = [w, c](int k) { return w / 2 + c + k * w; };
  auto xr = [w, c, &xl](int k) { return xl(k) + w - 2 * c; };
  const bool present = path[0] >= 0;

  for (int k = 0; k < kColumns; ++k) {
    const Column& col = kTable[k];
    const int xLeft = xl(k), xRight = xr(k);
    TextOut(dc, (xLeft + xRight) / 2, d, &col.heading, 1);
    int upper = 0, lower = 0;
    for (int i = 0; i < 26; ++i) {
      const int to = col.table[i];
      DrawBluePin(dc, xRight, y(i));
      DrawBluePin(dc, xLeft, y(to));
      if (i == path[col.entryIn] || i == path[col.returnOut]) {
        MoveTo(dc, xRight, y(i));
        LineTo(dc, xLeft, y(to));
        DrawRedPin(dc, xRight, y(i));
      }
      if (to == path[col.entryOut] || to == path[col.returnIn]) DrawRedPin(dc, xLeft, y(to));
      if (to == path[col.entryOut]) upper = y(to);
      if (to == path[col.returnIn]) lower = y(to);
    }
    if (k == 0) {
      // The reflector: a bracket from the left wheel's output back to its return input.
      const int bend = xLeft - w / 4;
      TextOut(dc, bend, d, "U", 1);
      if (present) {
        MoveTo(dc, xLeft, upper);
        LineTo(dc, bend, upper);
        LineTo(dc, bend, lower);
        LineTo(dc, xLeft, lower);
        DrawRedPin(dc, xLeft, upper);
        DrawRedPin(dc, xLeft, lower);
      }
    }
  }

  // The entry wheel's contacts, each with the letter wired to it; in ZIFFRAIL they stand
  // where ZIFFSERV draws its plugboard column.
  const int labelX = kModel.hasPlugboard ? xr(3) + c : xl(3) + 3 * c;
  char label[8];
  for (int i = 0; i < 26; ++i) {
    const int n = std::snprintf(label, sizeof label, "%02d%c", i + 1, 'A' + entry[i]);
    TextOut(dc, labelX, y(i) - h / 2, label, n);
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(black);
  ReleaseDC(window, dc);
  return 0;
}

}  // namespace ZIFFRA_NS
