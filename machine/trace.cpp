// The trace steps the machine for each letter and prints its path (machine/path_text.h).
#include "machine/trace.h"

#include "machine/keysheet.h"
#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

std::string TraceLine(char ch) {
  if (ch == '-') {
    short mask = 0;
    if (!neutral) RotateRight(mask);
    return StepLine();
  }
  const int letter = Letter(ch);
  const char capital = static_cast<char>('A' + letter);
  const short key = letter >= 0 ? KeyOf(capital) : -1;
  if (key < 0) return "";
  short mask = 0;
  const short lamp = Translate(key, mask);
  return PathLine(capital, static_cast<char>(lamp));
}

}  // namespace ZIFFRA_NS
