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

}  // namespace

long CoincidenceScore(const int* counts, long letters) {
  if (letters < 2) return 0;
  long same = 0;
  for (int i = 0; i < 26; ++i) same += static_cast<long>(counts[i]) * (counts[i] - 1);
  return std::lround(1e6 * static_cast<double>(same) / (static_cast<double>(letters) * (letters - 1)));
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
