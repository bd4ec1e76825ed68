// The trace steps the machine for each letter and prints its path (machine/path_text.h).
#include "programs/ziffra/trace.h"

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

// Each character read goes to TraceLine, which moves the live machine, so a line depends on all
// the keys before it.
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
  // Returning before Translate leaves the wheels where they are for a dropped character.
  if (key < 0) return "";
  short mask = 0;
  const short lamp = Translate(key, mask);
  return PathLine(ch, static_cast<char>(lamp));
}

bool TraceStream(std::FILE* in, Output& out) {
  int ch;
  while (out.ok() && (ch = std::fgetc(in)) != EOF) {
    const std::string line = TraceLine(static_cast<char>(ch));
    out.Write(line);
    if (!line.empty()) out.LineEnd();
  }
  // A failed output also ends the loop and still gives true, so the caller has to ask out.ok() as
  // well.
  return std::ferror(in) == 0;
}

}  // namespace ZIFFRA_NS
