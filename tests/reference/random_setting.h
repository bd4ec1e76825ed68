#pragma once
// Random settings of the reference machine, for the tests and benchmarks that compare the
// program with it over many settings: a wheel order from the machine's wheels, every ring
// and window at random (a settable reflector's too), one of two reflectors where there are
// two, and plugs where there is a plugboard. The draws come in a fixed order, so a seed
// names one setting for good.
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "tests/reference/machine.h"

namespace reference {

// How many plug cables a random setting with a plugboard has: from fewest to most, at random.
struct PlugCount {
  int fewest = 0, most = 13;
};

// The plug pairs of a setting, each of two letters, for the program's own forms of it.
inline std::vector<std::string> PlugPairs(const Setting& s) {
  std::string letters;
  for (char c : s.plugs)
    if (c >= 'A' && c <= 'Z') letters += c;
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i + 1 < letters.size(); i += 2) pairs.push_back(letters.substr(i, 2));
  return pairs;
}

struct RandomSetting {
  Setting setting;
  std::array<int, 3> wheels{};  // places in the machine's wheel list, left to right
};

inline RandomSetting MakeRandomSetting(std::mt19937& random, const Build& build, PlugCount plugs = {}) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<int> order(static_cast<std::size_t>(build.wheelCount));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), random);
  RandomSetting r;
  Setting& s = r.setting;
  s.build = build;
  std::copy_n(order.begin(), 3, r.wheels.begin());
  s.left = build.wheels[order[0]].name;
  s.mid = build.wheels[order[1]].name;
  s.right = build.wheels[order[2]].name;
  s.reflectorC = build.reflectors[1] != nullptr && pick(2) != 0;
  for (std::size_t i = 0; i < 4; ++i) {
    s.rings[i] = pick(26);
    s.ground[i] = pick(26);
  }
  if (!build.settableReflector) s.rings[0] = s.ground[0] = 0;  // it neither turns nor has a ring
  if (!build.plugboard) return r;
  std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::shuffle(letters.begin(), letters.end(), random);
  const int count = plugs.fewest + (plugs.most > plugs.fewest ? pick(plugs.most - plugs.fewest + 1) : 0);
  for (int p = 0; p < count; ++p) s.plugs += letters.substr(static_cast<std::size_t>(2 * p), 2) + " ";
  return r;
}

}  // namespace reference
