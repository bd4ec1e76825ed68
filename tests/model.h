#pragma once
// The model a test binary is built for: its traits, and the values its tests expect that
// are the model's own (models/<model>/expected.h, named by ZIFFRA_EXPECTED). The program
// asks what its machine has; a test compares against its model's expected values.
#include "machine/model.h"
#include "tests/reference/machine.h"

#ifndef ZIFFRA_EXPECTED
#error "ZIFFRA_EXPECTED must be defined by the build"
#endif
#include ZIFFRA_EXPECTED

namespace ZIFFRA_NS {

// Which published machine's values a test compares against, as the model's expected
// values declare it: the service machine's, or the railway machine's.
inline constexpr bool kServ = expected::kServiceValues;
inline constexpr bool kRail = !expected::kServiceValues;

// The reference machine at the programs' start-up setting: wheels I, II, III from left to
// right, the first reflector, every ring and window at A, no plugs.
inline reference::Machine ReferenceAtStart() {
  reference::Setting start;
  start.rail = kRail;
  return reference::Machine(start);
}

}  // namespace ZIFFRA_NS
