#pragma once
// Random settings of the reference machine, for the tests and benchmarks that compare the
// program with it over many settings: a wheel order from the machine's wheels, every ring
// and window at random (the railway machine's reflector too), ZIFFSERV's reflector B or C
// and its plugs. The draws come in a fixed order, so a seed names one setting for good.
#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "tests/reference/machine.h"

namespace reference {

// The wheels of a machine, in the order of its wheel list.
inline std::span<const WheelData> WheelsOf(bool rail) {
  if (rail) return kRailWheels;
  return kServWheels;
}

// How many plug cables a random ZIFFSERV setting has: from fewest to most, at random.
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

inline RandomSetting MakeRandomSetting(std::mt19937& random, bool rail, PlugCount plugs = {}) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::span<const WheelData> list = WheelsOf(rail);
  std::array<int, 5> order{0, 1, 2, 3, 4};
  std::shuffle(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(list.size()), random);
  RandomSetting r;
  Setting& s = r.setting;
  s.rail = rail;
  std::copy_n(order.begin(), 3, r.wheels.begin());
  s.left = list[static_cast<std::size_t>(order[0])].name;
  s.mid = list[static_cast<std::size_t>(order[1])].name;
  s.right = list[static_cast<std::size_t>(order[2])].name;
  s.reflectorC = !rail && pick(2);
  for (std::size_t i = 0; i < 4; ++i) {
    s.rings[i] = pick(26);
    s.ground[i] = pick(26);
  }
  if (rail) return r;
  s.rings[0] = s.ground[0] = 0;  // ZIFFSERV's reflector neither turns nor has a ring
  std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::shuffle(letters.begin(), letters.end(), random);
  const int count = plugs.fewest + (plugs.most > plugs.fewest ? pick(plugs.most - plugs.fewest + 1) : 0);
  for (int p = 0; p < count; ++p) s.plugs += letters.substr(static_cast<std::size_t>(2 * p), 2) + " ";
  return r;
}

}  // namespace reference
