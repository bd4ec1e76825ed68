#pragma once
// The letter path in text, a line per key, as ziffra's trace prints it and the Wiring
// Diagram tells a screen reader: the window letters after the step and the contact the
// signal reaches at every stage of the path, as the Wiring Diagram marks them.
#include <string>

#include "machine/model.h"

namespace ZIFFRA_NS {

// The header naming each stage once, ending in a line end.
std::string TraceHeader();
// The window letters and "-", for a step alone, ending in a line end.
std::string StepLine();
// The window letters and the path of the last key, which was key and lit lamp (capital
// letters), ending in a line end.
std::string PathLine(char key, char lamp);

}  // namespace ZIFFRA_NS
