#pragma once
// Batch enciphering of Message In, and the pause of the slow run.
#include "machine/model.h"

namespace ZIFFRA_NS {

short wheeldelay();  // waits about a tenth of a second, processing no input

}  // namespace ZIFFRA_NS
