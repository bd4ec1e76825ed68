#pragma once
// The accelerator table "Ziffraaccelerators", the same in both programs.
#include "machine/model.h"
#include "platform/resources.h"

namespace ZIFFRA_NS {

extern const AcceleratorResource acceleratortable;

}  // namespace ZIFFRA_NS
