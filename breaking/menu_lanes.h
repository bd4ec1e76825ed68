#pragma once
// The first pass of the menu test with the 26 guesses of the test letter's plug side by
// side, one guess a vector lane. Under a guess every letter of the test letter's part of the
// menu has one plug, found along the walk's links to letters not yet reached; each other
// link closes a loop and must give back the plug already found. The file with the vector
// code is built for its instruction set alone and includes nothing beyond this header and
// the set's intrinsics (and the pass written once for all sets), so none of its code is
// shared with the rest of the program.
#include <cstdint>

namespace ZIFFRA_NS {

// The walk over the test letter's part of a menu (Menu's walk).
struct MenuWalk {
  int testLetter;
  int steps;
  const std::uint8_t *key, *from, *to;
};

// Bit g set where guess g stands every loop of the walk and gives no two letters of the part
// one plug. A guess left out would contradict itself; one left in still needs the full test.
// scrambler[i] is the letter table at key i, 26 entries.
// One function for each instruction set, alike in what they give.
std::uint32_t LoopGuessesSsse3(const MenuWalk& walk, const std::uint8_t* const* scrambler);
std::uint32_t LoopGuessesAvx2(const MenuWalk& walk, const std::uint8_t* const* scrambler);

}  // namespace ZIFFRA_NS
