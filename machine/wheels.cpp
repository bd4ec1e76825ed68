// Loading wheels by name, the plugboard from its pairs, ring settings, and the reset to
// the ground setting.
#include "machine/wheels.h"

#include <cstring>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "panel/keyboard.h"
#include "panel/wheels.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

short ringsetreverse;

short GetFixedRotor(signed char* table, const char* name, short* turn) {
  for (int w = 0; w < kWheelCount; ++w) {
    if (std::strcmp(name, wheellist[w]) != 0) continue;
    turn[0] = turnoverconst[w];
    for (int i = 0; i < 26; ++i) table[i] = static_cast<signed char>(fixed[w][i] - 'A');
  }
  if (turn[0] > 25) turn[0] = 0;
  turn[1] = -1;
  return 0;
}

short GetSteckerFromPairs() {
  for (int i = 0; i < 26; ++i) stecker[i] = static_cast<signed char>(i);
  // A pair that is not two different capitals, or that reuses a letter of an earlier
  // pair, plugs nothing: the plugboard must stay an involution inside the 26 letters.
  bool used[26] = {};
  for (const char* pair : steckerpair) {
    if (pair[0] == 0 || (pair[0] == ' ' && pair[1] == ' ')) continue;
    if (pair[0] < 'A' || pair[0] > 'Z' || pair[1] < 'A' || pair[1] > 'Z') continue;
    int a = pair[0] - 'A', b = pair[1] - 'A';
    if (a == b || used[a] || used[b]) continue;
    used[a] = used[b] = true;
    stecker[a] = static_cast<signed char>(b);
    stecker[b] = static_cast<signed char>(a);
  }
  return 0;
}

namespace {

// A ring setting above 25 acts as its remainder.
void BackTimes(signed char* table, short ring) {
  for (int n = ((ring % 26) + 26) % 26; n > 0; --n) BackTable(table);
}

// Turns one position forward to its ground setting, repainting its window each step.
void ZeroOne(HDC dc, short (*advance)(), const short& index, short zero, short mask) {
  while (index != zero) {
    advance();
    if (dc) PaintWheels(dc, mask);
  }
}

}  // namespace

short SetRings() { return SetRingsReverse(); }

short SetRingsReverse() {
  BackTimes(right, rightring);
  BackTimes(left, leftring);
  BackTimes(mid, midring);
  BackTimes(four, fourring);
  fourindex = midindex = leftindex = rightindex = 0;
  return 0;
}

// A null drawing context (no panel yet, or the command-line tool) turns the wheels
// without drawing.
short ZeroWheels(HDC dc) {
  ZeroOne(dc, IncMid, midindex, midzero, kMaskMid);
  ZeroOne(dc, IncLeft, leftindex, leftzero, kMaskLeft);
  ZeroOne(dc, IncRight, rightindex, rightzero, kMaskRight);
  if (m4 == 4) ZeroOne(dc, IncFour, fourindex, fourzero, kMaskFour);
  return 0;
}

short DoReset() {
  HDC dc = hwndKeyboard ? GetDC(hwndKeyboard) : nullptr;
  ZeroWheels(dc);
  if (dc) ReleaseDC(hwndKeyboard, dc);
  ZapPath();
  if (hwndWiring) InvalidateRect(hwndWiring, nullptr, 1);
  return 0;
}

short NewZero() {
  rightzero = rightindex;
  midzero = midindex;
  leftzero = leftindex;
  if (m4 == 4) fourzero = fourindex;
  return 0;
}

short SetWheelsFast(HWND, short x, short y, short key) {
  if (GetKeyState(VK_CONTROL) < 0) return 0;
  EnableMenuItem(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_BYCOMMAND | MF_GRAYED);
  short l = static_cast<short>((key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key) - 'A');
  if (l < 0 || l > 25) return 0;
  if (y > lampy[0]) return 0;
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
  if (m4 == 4) fourzero = leftindex;
  leftzero = midindex;
  midzero = rightindex;
  rightzero = l;
  return 1;
}

}  // namespace ZIFFRA_NS
