#pragma once
// Which model a test binary is built for. The program asks what its machine has; the
// tests compare against each model's own published values and texts, so they name it.
#include <string_view>

#include "machine/model.h"

namespace ZIFFRA_NS {

inline constexpr bool kServ = std::string_view(kModel.cliName) == "serv";
inline constexpr bool kRail = std::string_view(kModel.cliName) == "rail";
static_assert(kServ != kRail, "the tests know ZIFFSERV and ZIFFRAIL");

}  // namespace ZIFFRA_NS
