// The single-component wiring diagram: the component's right-hand contacts in a column at
// the right, its left-hand contacts at the left, one line per wire. The wire the outgoing
// signal entered on is red, the one the returning signal left on blue (both red in the
// reflector, which joins them).
#include "views/wiring.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/windows.h"
#include "machine/path.h"
#include "machine/path_text.h"
#include "machine/tables.h"
#include "panel/keys.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "views/scrambler.h"

namespace ZIFFRA_NS {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The block is 5 wide and 3 high with (x, y) at its centre: x = 10, y = 20 fills 8 to 12 and 19 to
// 21.
void SetBlock(HDC dc, int x, int y, COLORREF color) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -2; dx <= 2; ++dx) SetPixel(dc, x + dx, y + dy, color);
}

// The path entries where each view's outgoing signal enters the component and where the
// returning signal leaves it, both on the component's right-hand side.
struct ViewContacts {
  // Compared as text with the name passed to PaintWiring, so the spelling must match the caller's.
  const char* view;
  short entrySlot, exitSlot;
};
// The signal passes the same parts in reverse on its way back, so each pair adds up to 11: the
// right wheel is entered at 2 and left at 9. Without a plugboard the path is two entries shorter
// and the sum is 9.
constexpr ViewContacts kPlugboardContacts[] = {{"steckerboard", 1, 10}, {"Right", 2, 9},
                                               {"Middle", 3, 8},        {"Left", 4, 7},
                                               {"Umkehrwalze", 5, 6}};
constexpr ViewContacts kPlainContacts[] = {
    {"Right", 1, 8}, {"Middle", 2, 7}, {"Left", 3, 6}, {"Umkehrwalze", 4, 5}};

ViewContacts ContactsOf(const char* view) {
  if constexpr (kModel.hasPlugboard) {
    for (const ViewContacts& v : kPlugboardContacts)
      if (std::strcmp(view, v.view) == 0) return v;
  } else {
    for (const ViewContacts& v : kPlainContacts)
      if (std::strcmp(view, v.view) == 0) return v;
  }
  // A name outside the model's table gets no slots, and PaintWiring then marks no wire.
  return {view, -1, -1};
}

// Wheel views carry the name of the wheel now fitted, as in "Right - III"; a view without one
// keeps its own name.
void BuildTitle(char* title, std::size_t size, const char* view) {
  const char* name = nullptr;
  if (std::strcmp(view, "Left") == 0) name = leftstr;
  else if (std::strcmp(view, "Middle") == 0) name = midstr;
  else if (std::strcmp(view, "Right") == 0) name = rightstr;
  else if (std::strcmp(view, "Umkehrwalze") == 0) name = reflstr;
  if (!name) {
    std::snprintf(title, size, "%s", view);
  } else {
    // Comparing pointers is enough, since name was set to that very array above. The name is cut
    // at eight characters, so the longest title stays well within the caller's 48 bytes.
    const bool fixedReflector = !kModel.hasSettableReflector && name == reflstr;
    std::snprintf(title, size, "%s - %.8s", fixedReflector ? "Reflector" : view, name);
  }
}

}  // namespace

void DrawPin(HDC dc, int x, int y) { SetBlock(dc, x, y, kRed); }
void DrawBluePin(HDC dc, int x, int y) { SetBlock(dc, x, y, kBlue); }
void DrawRedPin(HDC dc, int x, int y) { SetBlock(dc, x, y, kRed); }

HWND OpenWiringWindow() {
  // A handle whose window has gone some other way counts as closed too.
  if (hwndWiring && !IsWindow(hwndWiring)) hwndWiring = 0;
  // An open window is reused, so its place and size last until it is closed.
  if (!hwndWiring)
    hwndWiring = MAKENEWCHILD(keyboardwidth, 0, cipherwidth, keyboarddepth, "Wiring Diagram", 0);
  return hwndWiring;
}

WiringFont MeasureWiringFont(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // Text is placed by its top edge, so half the line height above a row centres it there: a height
  // of 15 gives 7.
  return {(tm.tmHeight + tm.tmExternalLeading) / 2, tm.tmAveCharWidth};
}

namespace {

// Tells a screen reader what the view shows: the path of the last key, as the trace
// prints it under its header.
void DescribeView(HWND window) {
  const std::string text = path[0] >= 0 ? TraceHeader() + PathLine(keyboard[path[0]], static_cast<char>(litletter)) : "";
  DescribeWindow(window, text.c_str());
}

}  // namespace

short PaintWiring(HWND window, short, const char* view, const signed char* table) {
  if (std::strcmp(view, "scrambler") == 0) {
    const short painted = PaintScrambler(window);
    DescribeView(OpenWiringWindow());
    return painted;
  }
  char title[48];
  BuildTitle(title, sizeof title, view);
  const ViewContacts contacts = ContactsOf(view);
  const bool present = path[0] >= 0;
  const short entryRow = present && contacts.entrySlot >= 0 ? path[contacts.entrySlot] : -1;
  const short exitRow = present && contacts.exitSlot >= 0 ? path[contacts.exitSlot] : -1;

  window = OpenWiringWindow();
  DescribeView(window);
  HDC dc = GetDC(window);
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  const WiringFont f = MeasureWiringFont(dc);
  const int c = f.charWidth, h = f.halfHeight, gap = 2 * c + c / 2;

  const int d = (r.bottom - r.top) / 29;
  auto y = [d](int row) { return d + d / 2 + row * d; };
  const int xr = r.right - 2 * gap, xl = r.left + 2 * gap;

  HPEN black = CreatePen(PS_SOLID, 1, kBlack);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  const bool reflector = std::strcmp(view, "Umkehrwalze") == 0;
  HPEN third = CreatePen(PS_SOLID, 1, reflector ? kRed : kBlue);
  HGDIOBJ oldPen = SelectObject(dc, black);
  const bool plugboard = std::strcmp(title, "steckerboard") == 0;
  char label[8];
  for (int i = 0; i < 26; ++i) {
    SelectObject(dc, i == exitRow ? third : i == entryRow ? red : black);
    const int to = table ? table[i] : i;
    MoveTo(dc, xr, y(i));
    LineTo(dc, xl, y(to));
    DrawPin(dc, xr, y(i));
    DrawPin(dc, xl, y(to));
    int n = std::snprintf(label, sizeof label, "%02d", i + 1);
    TextOut(dc, xl - gap, y(i) - h, label, n);
    n = std::snprintf(label, sizeof label, i == exitRow ? "%02d>" : i == entryRow ? "%02d<" : "%02d", i + 1);
    TextOut(dc, xr + c / 4, y(i) - h, label, n);
    if (plugboard) {
      const char letter = static_cast<char>('A' + i);
      TextOut(dc, xr + 3 * c, y(i) - h, &letter, 1);
    }
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(black);
  DeleteObject(red);
  DeleteObject(third);
  ReleaseDC(window, dc);
  SetWindowText(window, title);
  return 0;
}

}  // namespace ZIFFRA_NS
