// The wheel windows at the top of the panel, their thumbwheels, and turning a wheel by
// hand. ZIFFRAIL shows four windows with letters and always-working thumbwheels;
// ZIFFSERV three numbered windows under a cover that must be open to turn them.
#include "panel/wheels.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "desktop/windows.h"
#include "machine/effects.h"
#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "machine/wheels.h"
#include "panel/decorations.h"
#include "panel/keyboard.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace ZIFFRA_NS {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr short kSlotless = 4;  // any kind past 3 draws a screw without a slot

// One wheel as the painters and the hand setting see it.
struct Wheel {
  // The wheel's bit in a paint mask; a painter skips the window when it is clear.
  short bit;
  // The position shown, counted from 0: PaintM4Wheels draws 0 as A, PaintM3Wheels draws it as 01.
  short* index;
  // The ground setting, which TurnByHand sets equal to the position after a turn.
  short* zero;
  const short* turn;  // 0: no turnover marks shown
  short (*inc)();
  short (*dec)();
};

// The windows in the order they are painted and hit-tested: middle, right, left,
// reflector (ZIFFRAIL). Turnover marks are only shown where the list is given.
Wheel WheelAt(int n) {
  // The rows hold pointers to the machine's own variables, so writing through index or zero
  // changes the machine itself. Any n other than 0, 1 or 2 gets the fourth wheel.
  switch (n) {
    case 0: return {kMaskMid, &midindex, &midzero, midturn, IncMid, DecMid};
    case 1: return {kMaskRight, &rightindex, &rightzero, rightturn, IncRight, DecRight};
    case 2:
      return {kMaskLeft, &leftindex, &leftzero, kModel.hasLeftTurnover ? leftturn : nullptr, IncLeft,
              DecLeft};
    default: return {kMaskFour, &fourindex, &fourzero, nullptr, IncFour, DecFour};
  }
}
// The windows TurnByHand tests; with 3, the default row of WheelAt is not reached from there.
constexpr int kWheels = kModel.hasFourthWindow ? 4 : 3;

// Red when the wheel does not step: everything under neutral, all but the right wheel
// under slowneutral.
COLORREF SymbolColor(int n) {
  if (neutral) return kRed;
  if (slowneutral && n != 1) return kRed;
  return kBlack;
}

// Two by two pixels, with (x, y) as the upper left one.
void Dot(HDC dc, short x, short y, COLORREF color) {
  SetPixel(dc, x, y, color);
  SetPixel(dc, x + 1, y, color);
  SetPixel(dc, x, y + 1, color);
  SetPixel(dc, x + 1, y + 1, color);
}

// The turnover marks of a window: red at a turnover position, green one step before it.
void TurnoverDots(HDC dc, const short* turn, short position, short redX, short greenX, short y) {
  // The list ends at its first negative entry or after 32 entries, so a shorter list needs a
  // negative end mark.
  for (int k = 0; k < 32 && turn[k] >= 0; ++k) {
    const short t = turn[k];
    if (position == t) Dot(dc, redX, y, kRed);
    // One step before position 0 is 25, hence the wrap: a turnover at 0 shows green at 25, a
    // turnover at 17 shows green at 16.
    if (position == (t == 0 ? 25 : t - 1)) Dot(dc, greenX, y, kGreen);
  }
}

// The negative height asks for the height of the characters, not of the whole cell. The caller
// owns the font and must delete it once it is no longer selected.
HFONT WheelFont(short height, int weight) {
  return CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, BYTE{VARIABLE_PITCH} | FF_MODERN,
                    "Arial");
}

}  // namespace

// The places follow wheelpitch, which both painters set before they draw, so hit tests agree with
// what was painted. With wheelx 200 and wheelpitch 40 the windows 2, 0, 1 lie at 160, 200 and 240,
// and window 3 at 120.
short WheelWindowX(int n) {
  switch (n) {
    case 0: return wheelx;
    case 1: return static_cast<short>(wheelx + wheelpitch);
    case 2: return static_cast<short>(wheelx - wheelpitch);
    default: return static_cast<short>(wheelx - 2 * wheelpitch);
  }
}
// Each thumbwheel sits half a pitch to the right of its window: with wheelx 200 and wheelpitch 40,
// at 220, 260, 180 and 140 for n from 0 to 3.
short ThumbWheelX(int n) {
  switch (n) {
    case 0: return static_cast<short>(wheelx + wheelpitch / 2);
    case 1: return static_cast<short>(wheelx + wheelpitch + wheelpitch / 2);
    case 2: return static_cast<short>(wheelx - wheelpitch / 2);
    default: return static_cast<short>(wheelx - wheelpitch - wheelpitch / 2);
  }
}

// The mask holds the bits of the wheels to repaint. With all of them set the painters also draw
// what surrounds the windows; a single bit redraws just that window.
short PaintWheels(HDC dc, short mask) {
  SelectPalette(dc, hPal, 0);
  RealizePalette(dc);
  if constexpr (kModel.hasFourthWindow) return PaintM4Wheels(dc, mask);
  return PaintM3Wheels(dc, mask);
}

short ThumbWheel(HDC dc, short x, short y, short tw, short th) {
  Rectangle(dc, x - tw, y - th, x + tw, y + th);
  // The ridges come in pairs around y, y ± s and y ± 2s. With th 20, s is 8 and the outermost
  // ridges lie 18 from the centre, still inside the rectangle.
  const short s = static_cast<short>((th / 5) * 2);
  const short ridges[] = {static_cast<short>(y - 3),         static_cast<short>(y + 3),
                          static_cast<short>(y + s - 2),     static_cast<short>(y + s + 2),
                          static_cast<short>(y - s - 2),     static_cast<short>(y - s + 2),
                          static_cast<short>(y + 2 * s - 2), static_cast<short>(y + 2 * s + 2),
                          static_cast<short>(y - 2 * s - 2), static_cast<short>(y - 2 * s + 2)};
  for (short ry : ridges) {
    MoveTo(dc, x - tw, ry);
    LineTo(dc, x + tw, ry);
  }
  return 0;
}

// The window is sized from a W in the full keyboard font, while the letter is drawn at 0.7 of that
// height, which leaves a margin around it. Brush and font of the dc are put back at the end.
short PaintM4Wheels(HDC dc, short mask) {
  HFONT measure = WheelFont(keyboardfont, FW_NORMAL);
  HGDIOBJ oldFont = SelectObject(dc, measure);
  SIZE size{};
  GetTextExtentPoint(dc, "W", 1, &size);
  const short hw = static_cast<short>(size.cx / 2 + 1);
  const short hh = static_cast<short>(size.cy / 2 + 2);

  // This must come before the first ThumbWheelX or WheelWindowX, which read it.
  wheelpitch = pitch;
  const short ew = static_cast<short>(hw + 4);
  // Half the height of the ellipse: with hh 10 it is 20 + 5 + 2 = 27, and the thumbwheel's th
  // becomes 27 + 3 = 30, so it stands out a little above and below.
  const short eh = static_cast<short>(2 * hh + hh / 2 + hh / 4);
  const short tw = static_cast<short>(butr / 4);
  const short th = static_cast<short>(eh + eh / 8);
  const short sr = static_cast<short>(butr / 3);

  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // The thumbwheels come before the windows, so an ellipse that overlaps one lies on top. Turning
  // a single wheel does not redraw them.
  if ((mask & kMaskAll) == kMaskAll) {
    for (int n : {2, 0, 1, 3}) ThumbWheel(dc, ThumbWheelX(n), wheely, tw, th);
  }

  HFONT letters = WheelFont(static_cast<short>(0.7 * keyboardfont), FW_BOLD);
  SelectObject(dc, letters);
  // The screw kinds for each window, indexed as in WheelAt: first the screw above, then the one
  // below.
  static constexpr short kSlots[4][2] = {{1, 0}, {2, 0}, {0, 1}, {0, 1}};
  for (int n = 0; n < 4; ++n) {
    const Wheel wh = WheelAt(n);
    if (!(mask & wh.bit)) continue;
    const short cx = WheelWindowX(n);
    Ellipse(dc, cx - ew, wheely - eh, cx + ew, wheely + eh);
    Rectangle(dc, cx - hw, wheely - hh, cx + hw, wheely + hh);
    ScrewHead(dc, cx, static_cast<short>(wheely - hh - 2 * sr), sr, kSlots[n][0], G128);
    ScrewHead(dc, cx, static_cast<short>(wheely + hh + 2 * sr), sr, kSlots[n][1], G128);
    const char symbol = static_cast<char>('A' + *wh.index);
    SIZE ls{};
    // Letters differ in width, so each is measured to be centred in its window.
    GetTextExtentPoint(dc, &symbol, 1, &ls);
    SetTextColor(dc, SymbolColor(n));
    TextOut(dc, cx - ls.cx / 2, wheely - ls.cy / 2, &symbol, 1);
    if (wh.turn) {
      TurnoverDots(dc, wh.turn, *wh.index, static_cast<short>(cx + hw / 2),
                   static_cast<short>(cx - hw / 2), static_cast<short>(wheely - ls.cy / 2 - 1));
    }
  }

  SelectObject(dc, oldBrush);
  // The old font goes back first, because a font still selected in a dc must not be deleted. The
  // brush is a stock object and needs no deletion.
  SelectObject(dc, oldFont);
  DeleteObject(measure);
  DeleteObject(letters);
  return 0;
}

// The numbered windows, with a cover around them that opencover shows raised or closed. As in
// PaintM4Wheels, the sizes come from the full font and the numbers are drawn at 0.7 of it.
short PaintM3Wheels(HDC dc, short mask) {
  HFONT measure = WheelFont(keyboardfont, FW_BOLD);
  HGDIOBJ oldFont = SelectObject(dc, measure);
  SIZE size{};
  GetTextExtentPoint(dc, "00", 2, &size);
  const short hw = static_cast<short>(size.cx / 2);
  const short m = static_cast<short>(size.cy / 2 + size.cy / 4);

  wheelpitch = static_cast<short>(pitch + pitch / 8);
  const short tw = static_cast<short>(butr / 4);
  const short th = static_cast<short>(2 * m + m / 2);
  const short sr = static_cast<short>(butr / 3);

  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HFONT numbers = WheelFont(static_cast<short>(0.7 * keyboardfont), FW_BOLD);
  SelectObject(dc, numbers);
  // Text is drawn on an opaque ground of the same grey as GRAY_BRUSH, so the box behind the digits
  // does not show against the window.
  SetBkColor(dc, kGrey);
  SetBkMode(dc, OPAQUE);

  const short wp = wheelpitch;
  if ((mask & 7) == 7) {
    const short xl = static_cast<short>(wheelx - wp - wp / 2);
    // The right edge lies a quarter pitch further out than the left one, since the right wheel's
    // thumbwheel is centred one and a half pitches from wheelx. With wp 40 the cover runs from
    // wheelx - 60 to wheelx + 70.
    const short xr = static_cast<short>(wheelx + wp + wp / 2 + wp / 4);
    const short xs = static_cast<short>(wp + wp / 4);
    const short top = static_cast<short>(wheely - 5 * m + m / 2);
    if (opencover) {
      const short lid = static_cast<short>(wheely - 4 * m);
      MoveTo(dc, xl, lid);
      LineTo(dc, xr, lid);
      MoveTo(dc, xl + 3, lid - 4);
      LineTo(dc, xr, lid - 4);
      MoveTo(dc, xl, lid);
      // Both side edges of the raised lid slant a quarter pitch to the right on their way to the
      // top of the panel.
      LineTo(dc, xl + wp / 4, 0);
      MoveTo(dc, xr, lid);
      LineTo(dc, wheelx + wp + wp / 2 + wp / 2, 0);
      for (int n : {2, 0, 1}) ThumbWheel(dc, ThumbWheelX(n), wheely, tw, th);
      // The raised lid's screws have no slot; they take the darker grey of the panel.
      ScrewHead(dc, wheelx, top, sr, kSlotless, G92);
      ScrewHead(dc, static_cast<short>(wheelx - xs), top, sr, kSlotless, G92);
      ScrewHead(dc, static_cast<short>(wheelx + xs), top, sr, kSlotless, G92);
    } else {
      // Closed, the cover reaches from 5m above the centre line to 3m below it, with the hinge
      // strip in its top 2m. No thumbwheels are drawn, matching SetWheels, which turns nothing
      // then.
      const short hinge = static_cast<short>(wheely - 3 * m - m / 2);
      DrawBox(dc, xl, static_cast<short>(wheely - 5 * m), xr, static_cast<short>(wheely + 3 * m));
      DrawBox(dc, xl, static_cast<short>(wheely - 5 * m), xr, static_cast<short>(wheely - 3 * m));
      MoveTo(dc, xl, wheely - 4 * m - 1);
      LineTo(dc, xr, wheely - 4 * m - 1);
      MoveTo(dc, xl, wheely - 4 * m + 1);
      LineTo(dc, xr, wheely - 4 * m + 1);
      ScrewHead(dc, wheelx, top, sr, 1, G128);
      ScrewHead(dc, wheelx, hinge, sr, 2, G128);
      ScrewHead(dc, static_cast<short>(wheelx - xs), top, sr, 2, G128);
      ScrewHead(dc, static_cast<short>(wheelx - xs), hinge, sr, 1, G128);
      ScrewHead(dc, static_cast<short>(wheelx + xs), top, sr, 1, G128);
      ScrewHead(dc, static_cast<short>(wheelx + xs), hinge, sr, 0, G128);
      static constexpr short kSlots[3][2] = {{1, 0}, {2, 0}, {0, 1}};
      const short above = static_cast<short>(wheely - m - sr - 3);
      const short below = static_cast<short>(wheely + m + sr + 3);
      for (int n : {0, 2, 1}) {
        ScrewHead(dc, WheelWindowX(n), above, sr, kSlots[n][0], G128);
        ScrewHead(dc, WheelWindowX(n), below, sr, kSlots[n][1], G128);
      }
    }
  }

  for (int n = 0; n < 3; ++n) {
    const Wheel wh = WheelAt(n);
    if (!(mask & wh.bit)) continue;
    const short cx = WheelWindowX(n);
    // An open window is 3 pixels shorter at top and bottom; a closed one gets a light frame
    // instead, 2 pixels wide at the sides and 3 above and below.
    if (opencover) {
      SelectObject(dc, GetStockObject(GRAY_BRUSH));
      Rectangle(dc, cx - hw, wheely - m + 3, cx + hw, wheely + m - 3);
    } else {
      SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
      Rectangle(dc, cx - hw - 2, wheely - m - 3, cx + hw + 2, wheely + m + 3);
      SelectObject(dc, GetStockObject(GRAY_BRUSH));
      Rectangle(dc, cx - hw, wheely - m, cx + hw, wheely + m);
    }
    // Twelve bytes hold any int with its sign and the closing zero. Position 0 gives "01" and 25
    // gives "26".
    char number[12];
    std::snprintf(number, sizeof number, "%02d", *wh.index + 1);
    SIZE ns{};
    GetTextExtentPoint(dc, number, 2, &ns);
    SetTextColor(dc, SymbolColor(n));
    TextOut(dc, cx - ns.cx / 2, wheely - ns.cy / 2, number, 2);
    const short dotX = static_cast<short>(cx - ns.cx / 2);
    TurnoverDots(dc, wh.turn, *wh.index, dotX, dotX, static_cast<short>(wheely - ns.cy / 2 - 3));
  }

  SelectObject(dc, oldBrush);
  SelectObject(dc, oldFont);
  DeleteObject(measure);
  DeleteObject(numbers);
  return 0;
}

// 0 means the click was dealt with, 1 that it was not. Under a closed cover the answer is 1
// wherever the click lies, and WheelKey then goes on to SwingCover.
short SetWheels(HWND panel, short, short x, short y) {
  if constexpr (kModel.hasFourthWindow) return SetM4Wheels(panel, x, y);
  if (opencover) return SetM3Wheels(panel, x, y);
  return 1;
}

namespace {

// The hand setting shared by both programs once the click lies in the wheel band.
short TurnByHand(HWND panel, short x, short y) {
  ZapPath();
  HDC dc = GetDC(panel);
  for (int n = 0; n < kWheels; ++n) {
    // A thumbwheel takes clicks up to 7 pixels to either side of its centre; the first that
    // matches is turned and ends the loop.
    if (std::abs(x - ThumbWheelX(n)) >= 8) continue;
    const Wheel wh = WheelAt(n);
    // Above the line turns back, below it forward. A click on the line itself would turn nothing,
    // but both callers have already dropped anything nearer than 5 pixels.
    if (y < wheely) wh.dec();
    if (y > wheely) wh.inc();
    *wh.zero = *wh.index;
    PaintWheels(dc, wh.bit);
    ReleaseDC(panel, dc);
    return 0;
  }
  ReleaseDC(panel, dc);
  return 1;
}

}  // namespace

// The band reaches three font heights from the centre line: with keyboardfont 12, a distance of 37
// returns 1 and one of 36 is still inside. Less than 5 pixels from the line returns 0 with no
// wheel turned.
short SetM4Wheels(HWND panel, short x, short y) {
  EnablePrintPair(false);
  const int dy = std::abs(y - wheely);
  if (dy > 3 * keyboardfont) return 1;
  if (dy < 5) return 0;
  return TurnByHand(panel, x, y);
}

// Reached through SetWheels only with the cover open. The band and the dead strip are those of
// SetM4Wheels.
short SetM3Wheels(HWND panel, short x, short y) {
  const int dy = std::abs(y - wheely);
  if (dy > 3 * keyboardfont) return 1;
  if (dy < 5) return 0;
  EnablePrintPair(false);
  return TurnByHand(panel, x, y);
}

// A letter typed with the button held on the wheel windows sets the ground setting
// (the caller resets after a 1).
short SetWheelsFast(HWND, short x, short y, short key) {
  if (GetKeyState(VK_CONTROL) < 0) return 0;
  EnablePrintPair(false);
  // Small letters count as capitals, so c and C both give 2. Other keys fall outside 0 to 25 and
  // change no ground setting: the digit 1 gives -16.
  short l = static_cast<short>((key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key) - 'A');
  if (l < 0 || l > 25) return 0;
  if (y > lampy[0]) return 0;
  // A window is hit within 9 pixels of its centre in both directions.
  auto hit = [&](int wx) { return (x - wx < 10 && wx - x < 10) && (y - wheely < 10 && wheely - y < 10); };
  short* zero = nullptr;
  if (hit(wheelx)) zero = &midzero;
  else if (hit(wheelx + wheelpitch)) zero = &rightzero;
  else if (hit(wheelx - wheelpitch)) zero = &leftzero;
  else if (m4 == 4 && hit(wheelx - 2 * wheelpitch)) zero = &fourzero;
  if (zero) {
    NewZero();
    *zero = l;
    return 1;
  }
  if (y < wheely / 2) return 0;
  // Off the windows the letter enters at the right and the rest moves one place left: wheels at A,
  // B, C and a typed D give B, C, D. The values come from the current positions, not the old
  // ground setting, so typing several letters in a row relies on the caller's reset after each.
  if (m4 == 4) fourzero = leftindex;
  leftzero = midindex;
  midzero = rightindex;
  rightzero = l;
  return 1;
}


}  // namespace ZIFFRA_NS
