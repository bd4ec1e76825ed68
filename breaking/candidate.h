#pragma once
// A setting found by the breaking search, and the order in which candidates are shown.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/model.h"

namespace ZIFFRA_NS {

struct CribCandidate {
  int reflector = 0;                    // index into the reflectors
  std::array<int, 3> wheels{0, 1, 2};  // left, middle, right: indices into the wheels
  std::array<int, 4> rings{};           // a settable reflector, left, middle, right; 0 = ring A
  std::array<int, 4> ground{};          // window letters at the message start, in the same order
  std::array<std::int8_t, 26> plugs{};  // the letter each letter is plugged to (itself: none)
  long score = 0;                       // MessageScore of the deciphered message
  long reading = 0;                     // LanguageReading of the whole deciphered message
  std::string text;                     // the start of the message deciphered with this setting
};

// How much a deciphered message looks like a text rather than random letters, in millionths,
// with no knowledge of its language: the index of coincidence of its letters (the chance
// that two letters drawn from it are equal) plus kPairWeight times that of its pairs of
// neighbouring letters. The pairs tell a text from a shuffle of its letters, and tell apart
// settings that differ in a few letters better than the letters alone.
inline constexpr int kPairWeight = 4;
long MessageScore(const std::uint8_t* letters, std::size_t count);

// The score a message of random letters has on average: a letter meets its like in 1 of 26,
// a pair in 1 of 676.
long RandomScore();
// The least score that stands clearly above random letters for a message of this length:
// several times the spread of random letters' scores above their average (the spread
// shrinks as the message grows).
long ClearScore(std::size_t letters);

// Best first: the higher score, then fewer plugs, then the smaller setting, so that every run and every
// merge of shards lists equal candidates in one order.
bool RanksBefore(const CribCandidate& a, const CribCandidate& b);

// Sorts best first, keeps the best of each setting and the first `top`.
void RankCandidates(std::vector<CribCandidate>& candidates, std::size_t top);

}  // namespace ZIFFRA_NS
