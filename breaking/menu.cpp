// The menu of a crib and the loop test of a plugboard guess.
#include "breaking/menu.h"

#include <cstring>
#include <iterator>
#include <numeric>

#include "breaking/menu_lanes.h"

namespace ZIFFRA_NS {

namespace {

int Root(int (&parent)[26], int x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

}  // namespace

Menu BuildMenu(const std::vector<std::uint8_t>& crib, const std::vector<std::uint8_t>& cipher, int place) {
  Menu menu;
  menu.letters = static_cast<int>(crib.size() < kMenuLetters ? crib.size() : kMenuLetters);
  int parent[26], edges[26] = {}, nodes[26] = {};
  std::iota(std::begin(parent), std::end(parent), 0);
  for (int i = 0; i < menu.letters; ++i) {
    const std::uint8_t p = crib[static_cast<std::size_t>(i)], c = cipher[static_cast<std::size_t>(place + i)];
    menu.plain[i] = p;
    menu.cipher[i] = c;
    parent[Root(parent, p)] = Root(parent, c);
  }
  std::vector<std::pair<int, int>> links[26];  // (key, other letter)
  for (int i = 0; i < menu.letters; ++i) {
    links[menu.plain[i]].push_back({i, menu.cipher[i]});
    links[menu.cipher[i]].push_back({i, menu.plain[i]});
  }
  int at = 0;
  for (int x = 0; x < 26; ++x) {
    menu.first[x] = static_cast<std::uint8_t>(at);
    for (auto [key, other] : links[x]) {
      menu.key[at] = static_cast<std::uint8_t>(key);
      menu.other[at++] = static_cast<std::uint8_t>(other);
    }
  }
  menu.first[26] = static_cast<std::uint8_t>(at);
  // The test letter: the one with the most links in the largest part of the menu.
  for (int x = 0; x < 26; ++x) {
    if (links[x].empty()) continue;
    ++nodes[Root(parent, x)];
    edges[Root(parent, x)] += static_cast<int>(links[x].size());
  }
  int best = -1;
  for (int x = 0; x < 26; ++x) {
    if (links[x].empty()) continue;
    const int part = Root(parent, x);
    if (best < 0 || edges[part] > edges[Root(parent, best)] ||
        (part == Root(parent, best) && links[x].size() > links[best].size()))
      best = x;
  }
  menu.testLetter = best < 0 ? 0 : best;
  // The walk over the test letter's part, breadth first, so that short loops close first.
  {
    bool reached[26] = {}, taken[kMenuLetters] = {};
    int queue[26], head = 0, tail = 0;
    queue[tail++] = menu.testLetter;
    reached[menu.testLetter] = true;
    while (head < tail) {
      const int x = queue[head++];
      for (auto [key, other] : links[x]) {
        if (taken[key]) continue;
        taken[key] = true;
        menu.walkKey[menu.walkSteps] = static_cast<std::uint8_t>(key);
        menu.walkFrom[menu.walkSteps] = static_cast<std::uint8_t>(x);
        menu.walkTo[menu.walkSteps++] = static_cast<std::uint8_t>(other);
        if (!reached[other]) {
          reached[other] = true;
          queue[tail++] = other;
        }
      }
    }
  }
  // Each link is counted at both ends: a part has a loop when its links reach its letters.
  for (int x = 0; x < 26; ++x) {
    const int part = Root(parent, x);
    if (part != x || part == Root(parent, menu.testLetter)) continue;
    if (edges[part] / 2 < nodes[part]) continue;
    for (int y = 0; y < 26; ++y) {
      if (!links[y].empty() && Root(parent, y) == part) {
        menu.loopLetters.push_back(y);
        break;
      }
    }
  }
  return menu;
}

std::uint32_t GuessesThatMayStand(const Menu& menu, const std::uint8_t* const* scrambler) {
  // plugs[g][x]: the plug of x under guess g, or -1. Each step follows one link for all
  // guesses at once, those already refuted too: a loop of fixed length without branches keeps
  // the processor's units busy where one guess alone would wait on each lookup.
  alignas(32) std::int8_t plugs[26][32];
  std::memset(plugs, -1, sizeof plugs);
  const int t = menu.testLetter;
  for (int g = 0; g < 26; ++g) {
    plugs[g][t] = static_cast<std::int8_t>(g);
    plugs[g][g] = static_cast<std::int8_t>(t);
  }
  std::uint32_t standing = (1u << 26) - 1;
  for (int s = 0; s < menu.walkSteps && standing; ++s) {
    const std::uint8_t* table = scrambler[menu.walkKey[s]];
    const int from = menu.walkFrom[s], to = menu.walkTo[s];
    std::uint32_t kept = 0;
    for (int g = 0; g < 26; ++g) {
      std::int8_t* row = plugs[g];
      const int v = table[row[from]];
      const int a = row[to], b = row[v];
      const bool open = (a & b) < 0;  // both unknown
      // Stored either way, without a branch the processor could not foresee. The letter the
      // walk reaches is never left unknown, even under a refuted guess, so that the lookup
      // from it stays inside the table.
      row[to] = static_cast<std::int8_t>(a < 0 ? v : a);
      row[v] = static_cast<std::int8_t>(open ? to : b);
      kept |= static_cast<std::uint32_t>(open || a == v) << g;
    }
    standing &= kept;
  }
  return standing;
}

std::uint32_t GuessesThatMayStandQuickly(const Menu& menu, const std::uint8_t* const* scrambler) {
#if defined(__x86_64__) || defined(__i386__)
  static const auto lanes = __builtin_cpu_supports("avx2")    ? LoopGuessesAvx2
                            : __builtin_cpu_supports("ssse3") ? LoopGuessesSsse3
                                                              : nullptr;
  if (lanes) {
    // Following a guess through every implication costs about what walking all 26 side by
    // side costs over a few of them.
    constexpr int kFollowedAlone = 8;
    const std::uint32_t standing =
        lanes({menu.testLetter, menu.walkSteps, menu.walkKey, menu.walkFrom, menu.walkTo}, scrambler);
    std::uint32_t beyond = standing;  // the guesses left after the first kFollowedAlone
    for (int k = 0; k < kFollowedAlone && beyond; ++k) beyond &= beyond - 1;
    return beyond ? standing & GuessesThatMayStand(menu, scrambler) : standing;
  }
#endif
  return GuessesThatMayStand(menu, scrambler);
}

// Fills plugs in place and leaves them half filled on a contradiction, so callers pass a copy they
// can drop.
bool Implications(const Menu& menu, const std::uint8_t* const* scrambler, std::int8_t* plugs, int a, int b) {
  std::uint8_t pending[52];
  int count = 0;
  auto plug = [&](int x, int y) {
    // A letter already plugged must agree; if only y is taken, plugs[x] is -1 and the guess fails.
    if (plugs[x] >= 0 || plugs[y] >= 0) return plugs[x] == y;
    plugs[x] = static_cast<std::int8_t>(y);
    plugs[y] = static_cast<std::int8_t>(x);
    pending[count++] = static_cast<std::uint8_t>(x);
    if (x != y) pending[count++] = static_cast<std::uint8_t>(y);
    return true;
  };
  if (!plug(a, b)) return false;
  while (count > 0) {
    const int x = pending[--count];
    const int y = plugs[x];
    // At this key the scrambler turns x's plug y into the plug of the letter opposite.
    for (int l = menu.first[x]; l < menu.first[x + 1]; ++l)
      if (!plug(menu.other[l], scrambler[menu.key[l]][y])) return false;
  }
  return true;
}

}  // namespace ZIFFRA_NS
