#pragma once
// The signal path in text: one line per key with the window letters after the step and
// the contact the signal reaches at every stage of the path, as the Wiring Diagram marks
// them; a "-" steps the wheels and shows the step alone.
#include <string>

#include "machine/model.h"
#include "machine/path_text.h"

namespace ZIFFRA_NS {

// Steps the machine for one character and gives its line, ending in a line end: letters
// (either case) and "-" make a line, anything else is dropped and gives "".
std::string TraceLine(char ch);

}  // namespace ZIFFRA_NS
