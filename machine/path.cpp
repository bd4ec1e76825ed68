// The letter path of each model. ZIFFSERV: plugboard, straight entry wheel, three wheels,
// reflector `ukw`, and back. ZIFFRAIL: entry wheel in key order, three wheels, the
// settable reflector `four`, and back.
#include "machine/path.h"

#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

short path[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

short WhichEntry(short value, const signed char* table) {
  for (short i = 0; i < 26; ++i)
    if (table[i] == value) return i;
  return 0;
}

namespace {

// Sends letter number l through the scrambler; when slots is set, records each contact
// from slot 1 on. Returns the lamp's letter number.
short Scramble(short l, short* slots) {
  auto note = [&](short c) {
    if (slots) *slots++ = c;
    return c;
  };
  short c;
  if constexpr (kRail) {
    c = note(WhichEntry(l, entry));
  } else {
    note(entry[l]);
    c = note(entry[stecker[l]]);
  }
  c = note(right[c]);
  c = note(mid[c]);
  c = note(left[c]);
  c = note(kRail ? four[c] : ukw[c]);
  c = note(WhichEntry(c, left));
  c = note(WhichEntry(c, mid));
  c = note(WhichEntry(c, right));
  if constexpr (kRail) return entry[c];
  c = WhichEntry(WhichEntry(c, entry), stecker);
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

}  // namespace ZIFFRA_NS
