// The live scrambler state, the key step with carry and double step, and hand turning.
#include "machine/stepping.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "machine/effects.h"

namespace ZIFFRA_NS {

namespace {

constexpr std::array<signed char, 26> Numbers(const char* letters) {
  std::array<signed char, 26> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<signed char>(letters[i] - 'A');
  return table;
}

// The contents before the first settings load: the service wheels III, II and I, the
// entry wheel in key order and reflector B. A wheel name that matches nothing keeps them.
constexpr auto kInitialRight = Numbers("BDFHJLCPRTXVZNYEIWGAKMUSQO");
constexpr auto kInitialMid = Numbers("AJDKSIRUXBLHWTMCQGZNPYFVOE");
constexpr auto kInitialLeft = Numbers("EKMFLGDQVZNTOWYHXUSPAIBRCJ");
constexpr auto kInitialEntry = Numbers("QWERTZUIOASDFGHJKPYXCVBNML");
constexpr auto kInitialReflector = Numbers("YRUHQSLDPXNGOKMIEBFZCWVJAT");

template <std::size_t N>
constexpr void Fill(signed char (&to)[N], const std::array<signed char, N>& from) {
  for (std::size_t i = 0; i < N; ++i) to[i] = from[i];
}

}  // namespace

signed char right[26], mid[26], left[26], four[26];
signed char ukw[26];
signed char entry[26];
signed char stecker[26];

short rightindex, midindex, leftindex, fourindex;
short rightzero, midzero, leftzero, fourzero;
short rightring, midring, leftring, fourring;
short rightturn[32], midturn[32], leftturn[32];

short neutral;
short slowneutral;

void ResetStepping() {
  Fill(right, kInitialRight);
  Fill(mid, kInitialMid);
  Fill(left, kInitialLeft);
  Fill(four, kInitialLeft);
  Fill(entry, kInitialEntry);
  Fill(ukw, kInitialReflector);
  for (int i = 0; i < 26; ++i) stecker[i] = static_cast<signed char>(i);
  rightindex = midindex = leftindex = fourindex = 0;
  rightzero = midzero = leftzero = fourzero = 0;
  rightring = midring = leftring = fourring = 0;
  for (short* turn : {rightturn, midturn, leftturn}) {
    std::fill_n(turn, 32, 0);
    turn[0] = -1;  // an empty list
  }
  neutral = slowneutral = 0;
}

namespace {
const bool atStart = (ResetStepping(), true);
}  // namespace

namespace {
// Sixteen table entries at once, so the key step's shift and decrement is a few vector
// operations instead of a loop of 26.
typedef signed char Bytes16 __attribute__((vector_size(16)));
}  // namespace

// Entries 1..16 become entries 0..15 and entries 10..25 become 9..24 (the overlap gets
// the same values twice); entry 0 becomes entry 25.
void AdvanceTable(signed char* x) {
  Bytes16 low, high;
  std::memcpy(&low, x + 1, 16);
  std::memcpy(&high, x + 10, 16);
  const signed char first = x[0];
  low = low == 0 ? 25 : low - 1;
  high = high == 0 ? 25 : high - 1;
  std::memcpy(x, &low, 16);
  std::memcpy(x + 9, &high, 16);
  x[25] = static_cast<signed char>(first == 0 ? 25 : first - 1);
}

void BackTable(signed char* x) {
  signed char last = x[25];
  for (int i = 25; i > 0; --i) x[i] = static_cast<signed char>(x[i - 1] == 25 ? 0 : x[i - 1] + 1);
  x[0] = static_cast<signed char>(last == 25 ? 0 : last + 1);
}

namespace {

void Advance(signed char* x, short& p) {
  AdvanceTable(x);
  p = static_cast<short>(p == 25 ? 0 : p + 1);
}

void Back(signed char* x, short& p) {
  BackTable(x);
  p = static_cast<short>(p == 0 ? 25 : p - 1);
}

// True when the list, up to its first negative entry, holds an entry t with
// t + offset == position (mod 26).
bool InTurnList(const short* list, short position, short offset) {
  for (int i = 0; i < 32 && list[i] >= 0; ++i)
    if ((list[i] + offset + 26) % 26 == position) return true;
  return false;
}

}  // namespace

short RotateRight(short& mask) {
  EnablePrintPair(true);
  mask |= kMaskRight;
  Advance(right, rightindex);
  if (slowneutral) return 0;
  if (InTurnList(rightturn, rightindex, 0)) {
    // The right wheel has carried; a middle wheel carried onto its own turnover entry
    // takes the left wheel along in the same key press.
    Advance(mid, midindex);
    mask |= kMaskMid;
    if (InTurnList(midturn, midindex, 0)) {
      Advance(left, leftindex);
      mask |= kMaskLeft;
    }
  } else if (InTurnList(midturn, midindex, -1)) {
    // The double step: a middle wheel at its turnover letter moves again, with the left.
    Advance(mid, midindex);
    Advance(left, leftindex);
    mask |= kMaskMid | kMaskLeft;
  }
  return 0;
}

short RotateMid(short&) {
  Advance(mid, midindex);
  return 0;
}

short RotateLeft(short&) {
  Advance(left, leftindex);
  return 0;
}

short IncRight() { Advance(right, rightindex); return 0; }
short IncMid() { Advance(mid, midindex); return 0; }
short IncLeft() { Advance(left, leftindex); return 0; }
short IncFour() { Advance(four, fourindex); return 0; }
short DecRight() { Back(right, rightindex); return 0; }
short DecMid() { Back(mid, midindex); return 0; }
short DecLeft() { Back(left, leftindex); return 0; }
short DecFour() { Back(four, fourindex); return 0; }

}  // namespace ZIFFRA_NS
