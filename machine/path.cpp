// The letter path of each model. ZIFFSERV: plugboard, straight entry wheel, three wheels,
// reflector `ukw`, and back. ZIFFRAIL: entry wheel in key order, three wheels, the
// settable reflector `four`, and back.
#include "machine/path.h"

#include <algorithm>
#include <initializer_list>

#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

short path[32];

short WhichEntry(short value, const signed char* table) {
  for (short i = 0; i < 26; ++i)
    if (table[i] == value) return i;
  return 0;
}

namespace {

// The way back looks each contact up in the inverse of a table. Every table keeps its
// inverse here, built when the table's position counter stood at builtAt. Since a wheel's
// table and counter move together, the inverse after d more advances is
// inverse[(v + d) mod 26] - d (mod 26), so a key step needs no rebuild. Anything else that
// writes a table (a load, the period search's restore) is caught by checking each answer
// against the table, which rebuilds the inverse. Every live table is a permutation, so
// the answer is WhichEntry's.
struct Inverse {
  const signed char* table;
  const short* position;  // the counter that moves with the table
  signed char of[26];
  short builtAt;
};

const short kFixed = 0;  // the counter of a table that never turns
Inverse backRight{right, &rightindex, {}, 0}, backMid{mid, &midindex, {}, 0},
    backLeft{left, &leftindex, {}, 0}, backEntry{entry, &kFixed, {}, 0},
    backStecker{stecker, &kFixed, {}, 0};

// Rare: only after a load, a restore or a hand-made table.
[[gnu::noinline]] short Rebuild(Inverse& inverse, short value) {
  for (signed char& i : inverse.of) i = 0;
  for (short i = 25; i >= 0; --i) {
    const signed char v = inverse.table[i];
    if (v >= 0 && v < 26) inverse.of[v] = static_cast<signed char>(i);
  }
  inverse.builtAt = *inverse.position;
  return inverse.of[value];
}

inline short Back(Inverse& inverse, short value) {
  if (value < 0 || value > 25) return 0;
  int d = *inverse.position - inverse.builtAt;
  if (d < 0) d += 26;
  if (d < 0 || d > 25) return Rebuild(inverse, value);
  int v = value + d;
  if (v > 25) v -= 26;
  int r = inverse.of[v] - d;
  if (r < 0) r += 26;
  if (inverse.table[r] == value) return static_cast<short>(r);
  return Rebuild(inverse, value);
}

// Sends letter number l through the scrambler; when slots is set, records each contact
// from slot 1 on. Returns the lamp's letter number.
short Scramble(short l, short* slots) {
  auto note = [&](short c) {
    if (slots) *slots++ = c;
    return c;
  };
  short c;
  if constexpr (!kModel.hasPlugboard) {
    c = note(Back(backEntry, l));
  } else {
    note(entry[l]);
    c = note(entry[stecker[l]]);
  }
  c = note(right[c]);
  c = note(mid[c]);
  c = note(left[c]);
  c = note(kModel.hasSettableReflector ? four[c] : ukw[c]);
  c = note(Back(backLeft, c));
  c = note(Back(backMid, c));
  c = note(Back(backRight, c));
  if constexpr (!kModel.hasPlugboard) return entry[c];
  c = Back(backStecker, Back(backEntry, c));
  note(c);
  return c;
}

}  // namespace

short Translate(short key, short& mask) {
  if (!neutral) RotateRight(mask);
  path[0] = key;
  return static_cast<short>(Scramble(static_cast<short>(keyboard[key] - 'A'), path + 1) + 'A');
}

short EncodeDecode(short ch) {
  if (!neutral) {
    short mask = 0;
    RotateRight(mask);
  }
  short l;
  if (ch >= 'A' && ch <= 'Z')
    l = static_cast<short>(ch - 'A');
  else if (ch >= 'a' && ch <= 'z')
    l = static_cast<short>(ch - 'a');
  else
    return ch;
  return static_cast<short>(Scramble(l, nullptr) + 'A');
}

void ZapPath() {
  for (short& slot : path) slot = -1;
}

void ResetPath() {
  ZapPath();
  for (Inverse* inverse : {&backRight, &backMid, &backLeft, &backEntry, &backStecker}) {
    std::fill_n(inverse->of, 26, 0);
    inverse->builtAt = 0;
  }
}

namespace {
const bool atStart = (ResetPath(), true);
}  // namespace

}  // namespace ZIFFRA_NS
