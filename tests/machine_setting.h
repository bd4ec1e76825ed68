#pragma once
// The program's machine set to a setting of the reference machine, as the dialogs set it:
// for the tests that run both over the same random settings.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "machine/stepping.h"
#include "machine/tables.h"
#include "machine/wheels.h"
#include "settings/settings.h"
#include "tests/reference/machine.h"
#include "tests/reference/random_setting.h"

namespace ZIFFRA_NS {

// Wheels, reflector, rings, ground and plugs of s, built into the machine and reset to.
inline void SetMachine(const reference::Setting& s) {
  auto put = [](char (&to)[8], const std::string& from) { to[from.copy(to, sizeof to - 1)] = 0; };
  put(leftstr, s.left);
  put(midstr, s.mid);
  put(rightstr, s.right);
  put(reflstr, refllist[s.reflectorC ? 1 : 0]);
  fourring = static_cast<short>(s.rings[0]), leftring = static_cast<short>(s.rings[1]);
  midring = static_cast<short>(s.rings[2]), rightring = static_cast<short>(s.rings[3]);
  fourzero = static_cast<short>(s.ground[0]), leftzero = static_cast<short>(s.ground[1]);
  midzero = static_cast<short>(s.ground[2]), rightzero = static_cast<short>(s.ground[3]);
  for (auto& pair : steckerpair) std::memset(pair, 0, sizeof pair);
  const std::vector<std::string> pairs = reference::PlugPairs(s);
  for (std::size_t p = 0; p < pairs.size() && p < std::size(steckerpair); ++p) put(steckerpair[p], pairs[p]);
  BuildMachine();
  DoReset();
}

}  // namespace ZIFFRA_NS
