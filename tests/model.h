#pragma once
// The model a test binary is built for: its traits, and the values its tests expect that
// are the model's own (models/<model>/expected.h, named by ZIFFRA_EXPECTED). The program
// asks what its machine has; a test compares against its model's expected values.
#include <string>

#include "machine/model.h"
#include "tests/reference/machine.h"

#ifndef ZIFFRA_EXPECTED
#error "ZIFFRA_EXPECTED must be defined by the build"
#endif
#include ZIFFRA_EXPECTED

namespace ZIFFRA_NS {

// Whether this binary is the first model's, which also runs the tests of what every model
// shares (a file that names several models, say) once.
inline constexpr bool kFirstModel = ZIFFRA_FIRST_MODEL;

// What the reference machine is built as for this model.
inline constexpr reference::Build kReference = expects::kReference;

// Window letters as the model shows them, from the wheels' (left to right): a fourth
// window, the settable reflector's, comes first.
inline std::string Shown(const std::string& wheels, char reflector = 'A') {
  return kModel.hasFourthWindow ? reflector + wheels : wheels;
}

// The reference machine at the programs' start-up setting: wheels I, II, III from left to
// right, the first reflector, every ring and window at A, no plugs.
inline reference::Machine ReferenceAtStart() {
  reference::Setting start;
  start.build = kReference;
  return reference::Machine(start);
}

}  // namespace ZIFFRA_NS
