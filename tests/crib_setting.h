#pragma once
// The reference machine's setting of a candidate of the breaking search, and its
// enciphering, for the tests and the benchmarks that check what a candidate deciphers.
#include <string>

#include "breaking/candidate.h"
#include "tests/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {

// The reference's wheels of this model, in the order of the model's wheel list.
inline const reference::WheelData* Wheels() { return kReference.wheels; }

inline reference::Setting SettingOf(const CribCandidate& c) {
  reference::Setting s;
  s.build = kReference;
  s.left = Wheels()[c.wheels[0]].name;
  s.mid = Wheels()[c.wheels[1]].name;
  s.right = Wheels()[c.wheels[2]].name;
  s.reflectorC = c.reflector == 1;
  for (int i = 0; i < 4; ++i) {
    s.rings[i] = c.rings[i];
    s.ground[i] = c.ground[i];
  }
  for (int x = 0; x < 26; ++x)
    if (c.plugs[x] > x) s.plugs += std::string{static_cast<char>('A' + x), static_cast<char>('A' + c.plugs[x])} + " ";
  return s;
}

// The letters the reference machine of setting s lights for the upper-case text.
inline std::string Encipher(const reference::Setting& s, const std::string& text) {
  reference::Machine machine(s);
  std::string out;
  for (char c : text) out += static_cast<char>('A' + machine.Press(c - 'A'));
  return out;
}

}  // namespace ZIFFRA_NS
