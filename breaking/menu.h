#pragma once
// The menu of a crib: the letter pairs (plain, cipher) it puts side by side at each key,
// and the loop test of a plugboard guess through the scrambler at those keys.
#include <bit>
#include <cstdint>
#include <vector>

#include "machine/model.h"

namespace ZIFFRA_NS {

// Letters of a crib that the menu tests. The middle wheel steps at most once in them.
inline constexpr int kMenuLetters = 25;

struct Menu {
  int letters = 0;                     // pairs in the menu
  std::uint8_t plain[kMenuLetters]{};  // crib letter at key i
  std::uint8_t cipher[kMenuLetters]{};
  // The keys at which each letter stands, and the letter on the other side: those of
  // letter x are at first[x] to first[x + 1] - 1.
  std::uint8_t first[27]{};
  std::uint8_t key[2 * kMenuLetters]{}, other[2 * kMenuLetters]{};
  int testLetter = 0;               // the letter whose plug is guessed first
  std::vector<int> loopLetters;     // one letter of every other part of the menu with a loop
  // The links of the test letter's part, each once, in the order a walk from the test letter
  // meets them: from a letter already reached to the other end, at that key. Following them
  // in turn checks a guess quickly; the loops close early.
  int walkSteps = 0;
  std::uint8_t walkKey[kMenuLetters]{}, walkFrom[kMenuLetters]{}, walkTo[kMenuLetters]{};
};

// The menu of the crib laid on the cipher text at `place` (the crib must stand there).
Menu BuildMenu(const std::vector<std::uint8_t>& crib, const std::vector<std::uint8_t>& cipher, int place);

// The loop test: scrambler[i] is the scrambler's letter table at key i. Each guess of the test
// letter's plug is followed through every implication (a plug a-b means b-a, and a plug at one
// side of a key fixes the plug at the other); a guess that contradicts itself is dropped.
// Calls found(plugs) for every guess that stands, plugs[x] the plug of x or -1 where the menu
// says nothing. Other parts of the menu with a loop must stand with some guess too; a part
// that stands with exactly one guess adds its plugs.
template <typename Found>
void TestMenu(const Menu& menu, const std::uint8_t* const* scrambler, Found&& found);

// Follows the implications of plugging a with b; false on a contradiction.
bool Implications(const Menu& menu, const std::uint8_t* const* scrambler, std::int8_t* plugs, int a, int b);

// The guesses of the test letter's plug that may stand, a bit each: a guess is left out only
// where Implications would find a contradiction. All 26 are followed side by side along the
// links of the test letter's part in the walk's order, not along those the plugs reach beyond
// it, so a guess left in still needs Implications.
std::uint32_t GuessesThatMayStand(const Menu& menu, const std::uint8_t* const* scrambler);

// The same, first with the guesses in vector lanes along the test letter's part (LoopGuesses
// of the processor's instruction set), which leaves few of them on a menu with loops; only
// where many are left are they walked as GuessesThatMayStand walks them. GuessesThatMayStand
// alone where the processor has no byte shuffle.
std::uint32_t GuessesThatMayStandQuickly(const Menu& menu, const std::uint8_t* const* scrambler);

// The loop test of the guesses in mayStand, each followed through every implication.
template <typename Found>
void FollowGuesses(const Menu& menu, const std::uint8_t* const* scrambler, std::uint32_t mayStand, Found&& found);

template <typename Found>
void TestMenu(const Menu& menu, const std::uint8_t* const* scrambler, Found&& found) {
  FollowGuesses(menu, scrambler, GuessesThatMayStandQuickly(menu, scrambler), found);
}

// TestMenu with the guesses walked as GuessesThatMayStand walks them: the same stops, more
// slowly; the yardstick of the quick way.
template <typename Found>
void TestMenuByWalk(const Menu& menu, const std::uint8_t* const* scrambler, Found&& found) {
  FollowGuesses(menu, scrambler, GuessesThatMayStand(menu, scrambler), found);
}

template <typename Found>
void FollowGuesses(const Menu& menu, const std::uint8_t* const* scrambler, std::uint32_t mayStand, Found&& found) {
  for (std::uint32_t left = mayStand; left; left &= left - 1) {
    const int guess = std::countr_zero(left);
    std::int8_t plugs[26];
    for (std::int8_t& p : plugs) p = -1;
    if (!Implications(menu, scrambler, plugs, menu.testLetter, guess)) continue;
    bool stands = true;
    for (int letter : menu.loopLetters) {
      if (plugs[letter] >= 0) continue;
      int standing = 0;
      std::int8_t only[26];
      for (int g = 0; g < 26 && standing < 2; ++g) {
        std::int8_t trial[26];
        for (int i = 0; i < 26; ++i) trial[i] = plugs[i];
        if (!Implications(menu, scrambler, trial, letter, g)) continue;
        if (++standing == 1)
          for (int i = 0; i < 26; ++i) only[i] = trial[i];
      }
      if (standing == 0) {
        stands = false;
        break;
      }
      if (standing == 1)
        for (int i = 0; i < 26; ++i) plugs[i] = only[i];
    }
    if (stands) found(static_cast<const std::int8_t*>(plugs));
  }
}

}  // namespace ZIFFRA_NS
