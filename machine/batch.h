#pragma once
// Batch enciphering of Message In, and the pause of the slow run.
#include "machine/model.h"

namespace ZIFFRA_NS {

short wheeldelay();  // waits about a tenth of a second; the first call measures the pause

}  // namespace ZIFFRA_NS
