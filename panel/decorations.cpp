// The parts around keys, lamps and wheel windows that make the panel read as the machine:
// the lamp switch, screws, screw jacks, the maker's label, the lamp filter, ZIFFSERV's
// wheel cover and its touch-up of the lamp letter J.
#include "panel/decorations.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "desktop/windows.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "panel/keyboard.h"
#include "panel/wheels.h"
#include "platform/gdi.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

short opencover;
short jlampx, jlampy, jfixx, jfixy, jsize, jfail;

void ResetDecorations() {
  opencover = 0;
  jlampx = jlampy = jfail = 0;
  jfixx = jfixy = jsize = -1;  // the J not yet measured
}

namespace {
const bool atStart = (ResetDecorations(), true);
}  // namespace

namespace {

constexpr double kPi = 3.1415927;

// Floating results become pixel coordinates by dropping the fraction.
short Px(double v) { return static_cast<short>(v); }

// The engraving: one letter every 5 degrees along the circle, each turned to follow it.
void EngraveArc(HDC dc, short cx, short cy, double radius, short height, const char* text, double a,
                int o) {
  for (const char* c = text; *c; ++c) {
    const SelectScope font(dc,
                           CreateFont(-height, 0, o, o, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      BYTE{FIXED_PITCH} | FF_MODERN, "Courier New"),
                           SelectScope::kDelete);
    TextOut(dc, Px(cx + std::cos(a) * radius), Px(cy - std::sin(a) * radius), c, 1);
    a -= kPi / 36;
    o -= 50;
  }
}

void Disc(HDC dc, short x, short y, short r) { Ellipse(dc, x - r, y - r, x + r, y + r); }

// Lamp i on the filter plate: its disc and letter in the pen, brush and text colour selected.
void FilterLamp(HDC dc, short i, short halfHeight) {
  Disc(dc, lampx[i], lampy[i], butr);
  SIZE size{};
  GetTextExtentPoint(dc, &keyboard[i], 1, &size);
  TextOut(dc, lampx[i] - size.cx / 2, lampy[i] - halfHeight, &keyboard[i], 1);
}

}  // namespace

short SwingCover(short y) {
  if constexpr (!kModel.hasCover) return 0;
  // A click in or just above the wheel band leaves an open cover open. 0 is no click but a
  // request to close or flip (a key press, the dialogs, "&Open Cover"), which must hold
  // even on a panel so short that the line lies above its top edge.
  if (opencover && y > 0 && y > wheely - 2 * keyboardfont) return 0;
  opencover = static_cast<short>(!opencover);
  PaintKeyboard(hwndKeyboard, 0);
  HDC dc = GetDC(hwndKeyboard);
  PaintWheels(dc, kMaskAll);
  ReleaseDC(hwndKeyboard, dc);
  return 0;
}

short ScrewHead(HDC dc, short x, short y, short r, short kind, short index) {
  SelectPalette(dc, hPal, 0);
  RealizePalette(dc);
  const SelectScope brush(dc, CreateSolidBrush(PALETTEINDEX(index)), SelectScope::kDelete);
  Ellipse(dc, x - r, y - r, x + r, y + r);
  const short e = Px(0.7071 * r);
  switch (kind) {
    case 0: Chord(dc, x - r, y - r, x + r, y + r, x - r, y, x + r, y); break;
    case 1: Chord(dc, x - r, y - r, x + r, y + r, x + e, y - e, x - e, y + e); break;
    case 2: Chord(dc, x - r, y - r, x + r, y + r, x - e, y - e, x + e, y + e); break;
    case 3: Chord(dc, x - r, y - r, x + r, y + r, x, y - r, x, y + r); break;
    default: break;  // a screw without a slot
  }
  return 0;
}

short DrawBox(HDC dc, short x0, short y0, short x1, short y1) {
  const SelectScope pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), SelectScope::kDelete);
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y0);
  LineTo(dc, x1, y1);
  LineTo(dc, x0, y1);
  LineTo(dc, x0, y0);
  return 0;
}

short DrawScrewJacks(HDC dc, short x, short y) {
  const short e = static_cast<short>((8 * butr) / 10);
  const short d = static_cast<short>((8 * pitch) / 20);
  const short s = static_cast<short>(e / 2);
  SelectPalette(dc, hPal, 0);
  RealizePalette(dc);
  const SelectScope brush(dc, CreateSolidBrush(PALETTEINDEX(G92)), SelectScope::kDelete);
  Disc(dc, x, static_cast<short>(y - d), e);
  Disc(dc, x, static_cast<short>(y + d), e);
  Disc(dc, x, static_cast<short>(y - d), s);
  Disc(dc, x, static_cast<short>(y + d), s);
  return 0;
}

short DrawSwitch(HDC dc, short cx, short cy, short radius) {
  const short R = radius;
  SelectPalette(dc, hPal, 0);
  RealizePalette(dc);
  HBRUSH backBrush = CreateSolidBrush(PALETTEINDEX(G64));
  HBRUSH ringBrush = CreateSolidBrush(PALETTEINDEX(G128));
  HPEN backPen = CreatePen(PS_SOLID, 1, PALETTEINDEX(G64));
  HPEN ringPen = CreatePen(PS_SOLID, 1, PALETTEINDEX(G128));

  HGDIOBJ oldBrush = SelectObject(dc, ringBrush);
  HGDIOBJ oldPen = SelectObject(dc, backPen);
  Chord(dc, cx - R, cy - R, cx + R, cy + R, cx + R, cy, cx - R, cy);

  const short r2 = static_cast<short>((2 * R) / 3);
  const double dist = (r2 + R) / 2.0;
  SelectObject(dc, backBrush);
  Disc(dc, cx, cy, r2);

  const short e = Px((R - r2) / 2.0);
  SelectObject(dc, ringBrush);
  SelectObject(dc, ringPen);
  Disc(dc, Px(cx - dist), cy, e);
  Disc(dc, Px(cx + dist), cy, e);

  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  const short letters = static_cast<short>(e + 1);
  EngraveArc(dc, cx, cy, R - 4.0, letters, "aus Sammler 4V", 1.37881, 3490);
  EngraveArc(dc, cx, cy, R - 4.0, letters, "hel Batterie dkl", 3.01942, 830);

  // The screws at the ring's ends keep the ring's pen; ticks, lever and centre screw are
  // drawn in black.
  const short screw = static_cast<short>(butr / 3);
  ScrewHead(dc, Px(cx - dist), cy, screw, 1, G92);
  ScrewHead(dc, Px(cx + dist), cy, screw, 2, G92);

  SelectObject(dc, GetStockObject(BLACK_PEN));
  for (double a : {0.349, 1.308, 1.833, 2.793}) {
    MoveTo(dc, Px(cx + std::cos(a) * r2), Px(cy - std::sin(a) * r2));
    LineTo(dc, Px(cx + std::cos(a) * (r2 + 5)), Px(cy - std::sin(a) * (r2 + 5)));
  }

  // The lever, always in the same position; its angles turn clockwise on the screen.
  const double v = 2 * butr * 0.8;
  const double u = v / 3.0;
  const double len = std::sqrt(u * u + v * v);
  const double phi = v != 0.0 ? std::atan(u / v) : 0.0;
  const double t = 0.34906;
  double a4 = 2 * kPi - phi + t;
  if (a4 > 2 * kPi) a4 -= 2 * kPi;
  const struct {
    double angle, distance;
  } corners[5] = {
      {phi + t, len}, {kPi - phi + t, len}, {kPi + t, 1.2 * len}, {kPi + phi + t, len}, {a4, len}};
  POINT lever[5];
  for (int k = 0; k < 5; ++k) {
    lever[k] = {Px(cx + std::cos(corners[k].angle) * corners[k].distance),
                Px(cy + std::sin(corners[k].angle) * corners[k].distance)};
  }
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Polygon(dc, lever, 5);

  ScrewHead(dc, cx, cy, screw, 2, G92);

  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(backBrush);
  DeleteObject(ringBrush);
  DeleteObject(backPen);
  DeleteObject(ringPen);
  return 0;
}

short DrawGreenFilter(HDC dc, short halfHeight) {
  SelectPalette(dc, hPal, 0);
  RealizePalette(dc);
  HPEN platePen = CreatePen(PS_SOLID, 1, PALETTEINDEX(8));
  HBRUSH plateBrush = CreateSolidBrush(PALETTEINDEX(8));
  HPEN lampPen = CreatePen(PS_SOLID, 1, PALETTEINDEX(10));
  HBRUSH lampBrush = CreateSolidBrush(PALETTEINDEX(10));

  HGDIOBJ oldPen = SelectObject(dc, platePen);
  HGDIOBJ oldBrush = SelectObject(dc, plateBrush);
  Rectangle(dc, lampx[17] - butr - 5, lampy[0] - butr - 6, lampx[8] + butr + 5,
            lampy[17] + butr + 6);

  SelectObject(dc, lampPen);
  SelectObject(dc, lampBrush);
  const COLORREF oldText = SetTextColor(dc, PALETTEINDEX(9));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  for (short i = 0; i < 26; ++i) FilterLamp(dc, i, halfHeight);
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);

  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(platePen);
  DeleteObject(plateBrush);
  DeleteObject(lampPen);
  DeleteObject(lampBrush);
  return 0;
}

short DrawFilterLamp(HDC dc, short i) {
  SIZE letter{};  // the height of the last lamp letter, L, as the full repaint measures it
  GetTextExtentPoint(dc, &keyboard[25], 1, &letter);
  HPEN lampPen = CreatePen(PS_SOLID, 1, PALETTEINDEX(10));
  HBRUSH lampBrush = CreateSolidBrush(PALETTEINDEX(10));
  HGDIOBJ oldPen = SelectObject(dc, lampPen);
  HGDIOBJ oldBrush = SelectObject(dc, lampBrush);
  const COLORREF oldText = SetTextColor(dc, PALETTEINDEX(9));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  FilterLamp(dc, i, static_cast<short>(letter.cy / 2));
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(lampPen);
  DeleteObject(lampBrush);
  return 0;
}

short DrawM4SerialLabel(HDC dc, short x, short y, short width, short size) {
  const SelectScope font(
      dc,
      CreateFont(-(size / 3), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, BYTE{VARIABLE_PITCH} | FF_SWISS, "Arial"),
      SelectScope::kDelete);
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const short lh = static_cast<short>(tm.tmHeight + tm.tmExternalLeading);
  PatBlt(dc, x, y, width, 3 * lh, WHITENESS);

  const char* first = kModel.plateText[0];
  const char* second = kModel.plateText[1];
  const short firstY = static_cast<short>(kModel.plateFirstRoundsUp ? y + lh - lh / 2 : y + lh / 2);
  const short centre = static_cast<short>(x + width / 2);
  for (int line = 0; line < 2; ++line) {
    const char* text = line == 0 ? first : second;
    const int length = static_cast<int>(std::char_traits<char>::length(text));
    SIZE extent{};
    GetTextExtentPoint(dc, text, length, &extent);
    TextOut(dc, centre - extent.cx / 2, firstY + line * lh, text, length);
  }

  SetTextColor(dc, oldText);
  return 0;
}

namespace {

// One phase of the J search: walk from the point while the pixel read meets the phase's
// condition; the count includes the read that ended it. Over 20 reads is a failure.
short Walk(HDC dc, short& x, short& y, short dx, short dy, bool bright) {
  short count = 0;
  for (;;) {
    const int green = GetGValue(GetPixel(dc, x, y));
    x = static_cast<short>(x + dx);
    y = static_cast<short>(y + dy);
    ++count;
    if (bright ? !(green > 128) : !(green < 128)) return count;
    if (count > 20) {
      jfail = 1;
      return count;
    }
  }
}

void PaintPatch(HDC dc, COLORREF color) {
  for (int i = -2; i < jsize; ++i)
    for (int j = 0; j < jsize - 1; ++j) SetPixel(dc, jfixx - i, jfixy + j, color);
}

}  // namespace

short FixJ(HDC dc, short x, short y, COLORREF color) {
  if constexpr (!kModel.fixesLampJ) return 0;
  if (jsize == -1) {
    jlampx = x;
    jlampy = y;
  } else if (x != jlampx || y != jlampy) {
    return 0;  // only the lamp J of the first repaint is touched up
  }
  if (jfixx > 0) {
    if (!jfail) PaintPatch(dc, color);
    return 0;
  }
  short px = x, py = y;
  Walk(dc, px, py, 1, 0, false);
  Walk(dc, px, py, 1, 0, true);  // across the stem
  px = static_cast<short>(px - 2);
  Walk(dc, px, py, 0, -1, true);
  py = static_cast<short>(py + 2);
  jsize = Walk(dc, px, py, -1, 0, true);  // along the top of the letter
  if (!jfail) {
    jfixx = px;
    jfixy = py;
    PaintPatch(dc, color);
  }
  return 0;
}

}  // namespace ZIFFRA_NS
