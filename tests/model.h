#pragma once
// Which model a test binary is built for. The program asks what its machine has; the
// tests compare against each model's own published values and texts, so they name it.
#include <string_view>

#include "machine/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {

inline constexpr bool kServ = std::string_view(kModel.cliName) == "serv";
inline constexpr bool kRail = std::string_view(kModel.cliName) == "rail";
static_assert(kServ != kRail, "the tests know ZIFFSERV and ZIFFRAIL");

// The reference machine at the programs' start-up setting: wheels I, II, III from left to
// right, the first reflector, every ring and window at A, no plugs.
inline reference::Machine ReferenceAtStart() {
  reference::Setting start;
  start.rail = kRail;
  return reference::Machine(start);
}

}  // namespace ZIFFRA_NS
