#pragma once
// The machine model this copy of the subsystems is built for. The build compiles the
// shared subsystems once per model with ZIFFRA_MODEL set (1 ZIFFSERV, 2 ZIFFRAIL) and
// ZIFFRA_NS naming the model's namespace, so both models can live in one executable.
// Code chooses with `if constexpr (kServ)`, never with #ifdef blocks or at run time.

#ifndef ZIFFRA_MODEL
#error "ZIFFRA_MODEL must be defined by the build"
#endif

namespace ZIFFRA_NS {

inline constexpr bool kServ = ZIFFRA_MODEL == 1;  // ZIFFSERV: the service machine
inline constexpr bool kRail = ZIFFRA_MODEL == 2;  // ZIFFRAIL: the railway machine
static_assert(kServ != kRail, "exactly one model");

}  // namespace ZIFFRA_NS
