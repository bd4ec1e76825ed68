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
  long score = 0;                       // index of coincidence of the deciphered message, in millionths
  std::string text;                     // the start of the message deciphered with this setting
};

// The index of coincidence, in millionths, of a text with these letter counts.
long CoincidenceScore(const int* counts, long letters);

// Best first: the higher score, then fewer plugs, then the smaller setting, so that every run and every
// merge of shards lists equal candidates in one order.
bool RanksBefore(const CribCandidate& a, const CribCandidate& b);

// Sorts best first, keeps one of each setting and the first `top`.
void RankCandidates(std::vector<CribCandidate>& candidates, std::size_t top);

}  // namespace ZIFFRA_NS
