#pragma once
// The signal path in text: one line per key with the window letters after the step and
// the contact the signal reaches at every stage of the path, as the Wiring Diagram marks
// them; a "-" steps the wheels and shows the step alone.
#include <cstdio>
#include <string>

#include "machine/model.h"
#include "machine/path_text.h"
#include "programs/ziffra/output.h"

namespace ZIFFRA_NS {

// Steps the machine for one character and gives its line, ending in a line end: letters
// (either case) and "-" make a line, anything else is dropped and gives "".
std::string TraceLine(char ch);
// Reads a stream to its end through the machine, writing a line per letter or mark,
// or until the output fails; false with errno on a read error.
bool TraceStream(std::FILE* in, Output& out);

}  // namespace ZIFFRA_NS
