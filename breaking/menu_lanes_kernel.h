#pragma once
// The menu test's first pass, written once for every instruction set: V names the set's
// vector operations on the 32 lanes of the guesses (26..31 are no guesses). Included only by
// the file of that set.
#include <cstdint>

#include "breaking/menu_lanes.h"

namespace ZIFFRA_NS {

template <typename V>
std::uint32_t LoopGuesses(const MenuWalk& walk, const std::uint8_t* const* scrambler) {
  using Reg = typename V::Reg;
  Reg plug[26];  // each reached letter's plug under every guess
  const Reg guess = V::Guesses();
  const int t = walk.testLetter;
  plug[t] = guess;
  std::uint32_t reached = 1u << t, standing = (1u << 26) - 1;
  for (int s = 0; s < walk.steps && standing; ++s) {
    const std::uint8_t* table = scrambler[walk.key[s]];
    const Reg v = V::Lookup(V::First(table), V::Rest(table), plug[walk.from[s]]);
    const int to = walk.to[s];
    if (reached >> to & 1) {
      standing &= V::Mask(V::Equal(v, plug[to]));
      continue;
    }
    // A plug joins two letters only: the new letter takes no letter already reached has
    // taken, nor a letter reached unless that one has taken it.
    const Reg self = V::Set(to);
    Reg clash = V::None();
    for (std::uint32_t r = reached; r; r &= r - 1) {
      const int x = __builtin_ctz(r);
      clash = V::Or(clash, V::Or(V::Equal(v, plug[x]), V::AndNot(V::Equal(plug[x], self), V::Equal(v, V::Set(x)))));
    }
    standing &= ~V::Mask(clash);
    reached |= 1u << to;
    plug[to] = v;
  }
  return standing & ((1u << 26) - 1);
}

}  // namespace ZIFFRA_NS
