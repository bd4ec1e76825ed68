// The programs' icons: each frame shows its machine (drawn by the model's own painter,
// models/<model>/icon.cpp, with its look), a child a lamp.
#include "platform/gdi.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

// Draws body, windows and lamp in that order, each over the one before. look.windows must be at
// least 1, as it is a divisor, and look.letters needs that many characters.
void PaintMachineIcon(HDC dc, int size, const IconLook& look) {
  HBRUSH body = CreateSolidBrush(look.body);
  HBRUSH window = CreateSolidBrush(look.window);
  HBRUSH lamp = CreateSolidBrush(look.lamp);
  HGDIOBJ oldBrush = SelectObject(dc, body);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, 0, 0, size, size);
  // Windows side by side across the top half, a narrow gap between them.
  const int margin = size / 8 > 0 ? size / 8 : 1;
  // At size 64 with three windows the margin is 8, the pitch 16, the gap 3 and the width 13, so
  // the windows start at 9, 25 and 41. The minimum of 1 keeps margin, gap and width from vanishing
  // at small sizes.
  const int pitch = (size - 2 * margin) / look.windows;
  const int gap = pitch / 5 > 0 ? pitch / 5 : 1;
  const int width = pitch - gap > 1 ? pitch - gap : 1;
  const int top = margin, bottom = size / 2;
  HFONT font = CreateFont(-(bottom - top) * 3 / 4, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          static_cast<BYTE>(int{VARIABLE_PITCH} | FF_SWISS), "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SelectObject(dc, window);
  for (int i = 0; i < look.windows; ++i) {
    const int left = margin + gap / 2 + i * pitch;
    Rectangle(dc, left, top, left + width, bottom);
    // Letters only where they can be read.
    if (size >= 48) {
      SIZE extent;
      GetTextExtentPoint(dc, look.letters + i, 1, &extent);
      TextOut(dc, left + (width - extent.cx) / 2, top + (bottom - top - extent.cy) / 2, look.letters + i, 1);
    }
  }
  SelectObject(dc, lamp);
  const int r = size * 3 / 16 > 1 ? size * 3 / 16 : 1, cx = size / 2, cy = size * 3 / 4;
  // The extra 1 makes up for the right and bottom edges, which Ellipse leaves out, and keeps the
  // lamp centred on cx, cy.
  Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
  // The context gets its own objects back first, because a brush or font still selected cannot be
  // properly deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(font);
  DeleteObject(lamp);
  DeleteObject(window);
  DeleteObject(body);
}

void PaintChildIcon(HDC dc, int size) {
  HBRUSH panel = CreateSolidBrush(RGB(40, 40, 40));
  HBRUSH lamp = CreateSolidBrush(RGB(255, 220, 80));
  HGDIOBJ oldBrush = SelectObject(dc, panel);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, 0, 0, size, size);
  SelectObject(dc, lamp);
  // An eighth is left free on each side: at size 32 the lamp spans 4 to 28.
  Ellipse(dc, size / 8, size / 8, size * 7 / 8, size * 7 / 8);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(lamp);
  DeleteObject(panel);
}

}  // namespace ZIFFRA_NS
