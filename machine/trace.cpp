// The trace steps the machine for each letter and prints its path (machine/path_text.h).
#include "machine/trace.h"

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

short KeyOf(char capital) {
  for (short k = 0; k < 26; ++k)
    if (keyboard[k] == capital) return k;
  return -1;
}

}  // namespace

std::string TraceLine(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (ch == '-') {
    short mask = 0;
    if (!neutral) RotateRight(mask);
    return StepLine();
  }
  const short key = ch >= 'A' && ch <= 'Z' ? KeyOf(ch) : -1;
  if (key < 0) return "";
  short mask = 0;
  const short lamp = Translate(key, mask);
  return PathLine(ch, static_cast<char>(lamp));
}

}  // namespace ZIFFRA_NS
