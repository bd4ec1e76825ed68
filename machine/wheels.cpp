// Loading wheels by name, the plugboard from its pairs, ring settings, and the reset to
// the ground setting.
#include "machine/wheels.h"

#include <cstring>

#include "machine/effects.h"
#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

short ringsetreverse;

void ResetWheelLoading() { ringsetreverse = 0; }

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

// Turns one position forward to its ground setting, telling each step.
void ZeroOne(short (*advance)(), const short& index, short zero, short mask) {
  while (index != zero) {
    advance();
    if (effects.wheelsMoved) effects.wheelsMoved(mask);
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

short ZeroWheels() {
  ZeroOne(IncMid, midindex, midzero, kMaskMid);
  ZeroOne(IncLeft, leftindex, leftzero, kMaskLeft);
  ZeroOne(IncRight, rightindex, rightzero, kMaskRight);
  if (m4 == 4) ZeroOne(IncFour, fourindex, fourzero, kMaskFour);
  return 0;
}

short DoReset() {
  if (effects.resetTurning) effects.resetTurning(true);
  ZeroWheels();
  if (effects.resetTurning) effects.resetTurning(false);
  ZapPath();
  if (effects.pathCleared) effects.pathCleared();
  return 0;
}

short NewZero() {
  rightzero = rightindex;
  midzero = midindex;
  leftzero = leftindex;
  if (m4 == 4) fourzero = fourindex;
  return 0;
}

}  // namespace ZIFFRA_NS
