// The programs' icons: the frame shows a wheel window with its letter, a child a lamp.
#include "platform/gdi.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

void PaintFrameIcon(HDC dc, int size) {
  HBRUSH body = CreateSolidBrush(RGB(40, 40, 40));
  HBRUSH window = CreateSolidBrush(RGB(240, 240, 240));
  HGDIOBJ oldBrush = SelectObject(dc, body);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, 0, 0, size, size);
  SelectObject(dc, window);
  Rectangle(dc, size / 4, size / 8, size * 3 / 4, size * 7 / 8);
  HFONT font = CreateFont(-(size * 5 / 8), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          static_cast<BYTE>(int{VARIABLE_PITCH} | FF_SWISS), "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SIZE extent;
  GetTextExtentPoint(dc, "Z", 1, &extent);
  TextOut(dc, (size - extent.cx) / 2, (size - extent.cy) / 2, "Z", 1);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(font);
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
  Ellipse(dc, size / 8, size / 8, size * 7 / 8, size * 7 / 8);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(lamp);
  DeleteObject(panel);
}

}  // namespace ZIFFRA_NS
