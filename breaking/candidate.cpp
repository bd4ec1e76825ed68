// Scores and the order of candidates.
#include "breaking/candidate.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ZIFFRA_NS {

namespace {

auto Setting(const CribCandidate& c) {
  return std::tie(c.reflector, c.wheels, c.rings, c.ground, c.plugs);
}

// The index of coincidence, in millionths, of `total` things among which `same` pairs are
// alike.
long Coincidence(long same, long total) {
  if (total < 2) return 0;
  return std::lround(2e6 * static_cast<double>(same) / (static_cast<double>(total) * static_cast<double>(total - 1)));
}

}  // namespace

long MessageScore(const std::uint8_t* letters, std::size_t count) {
  int counts[26] = {}, pairs[26 * 26] = {};
  long sameLetters = 0, samePairs = 0;  // each thing meets the ones of its kind before it
  for (std::size_t j = 0; j < count; ++j) {
    sameLetters += counts[letters[j]]++;
    if (j > 0) samePairs += pairs[letters[j - 1] * 26 + letters[j]]++;
  }
  const long n = static_cast<long>(count);
  return Coincidence(sameLetters, n) + kPairWeight * Coincidence(samePairs, n - 1);
}

int PlugPairs(const CribCandidate& c) {
  int pairs = 0;
  for (int x = 0; x < 26; ++x) pairs += c.plugs[x] > x;
  return pairs;
}

bool RanksBefore(const CribCandidate& a, const CribCandidate& b) {
  if (a.score != b.score) return a.score > b.score;
  // Of equal scores, the setting with fewer plugs explains the message more simply.
  if (PlugPairs(a) != PlugPairs(b)) return PlugPairs(a) < PlugPairs(b);
  return Setting(a) < Setting(b);
}

void RankCandidates(std::vector<CribCandidate>& candidates, std::size_t top) {
  std::sort(candidates.begin(), candidates.end(), RanksBefore);
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const CribCandidate& a, const CribCandidate& b) { return Setting(a) == Setting(b); }),
                   candidates.end());
  if (candidates.size() > top) candidates.resize(top);
}

}  // namespace ZIFFRA_NS
