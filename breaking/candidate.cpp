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

// MessageScore with counters of type Count, wide enough for count letters: the search
// scores short messages millions of times, and clearing the pairs' counters is much of it.
template <typename Count>
long ScoreOf(const std::uint8_t* letters, std::size_t count) {
  Count counts[26] = {}, pairs[26 * 26] = {};
  long sameLetters = 0, samePairs = 0;  // each thing meets the ones of its kind before it
  for (std::size_t j = 0; j < count; ++j) {
    sameLetters += counts[letters[j]]++;
    if (j > 0) samePairs += pairs[letters[j - 1] * 26 + letters[j]]++;
  }
  const long n = static_cast<long>(count);
  return Coincidence(sameLetters, n) + kPairWeight * Coincidence(samePairs, n - 1);
}

}  // namespace

long MessageScore(const std::uint8_t* letters, std::size_t count) {
  return count <= 0xffff ? ScoreOf<std::uint16_t>(letters, count) : ScoreOf<long>(letters, count);
}

int PlugPairs(const CribCandidate& c) {
  int pairs = 0;
  for (std::size_t x = 0; x < c.plugs.size(); ++x) pairs += c.plugs[x] > static_cast<int>(x);
  return pairs;
}

bool RanksBefore(const CribCandidate& a, const CribCandidate& b) {
  if (a.score != b.score) return a.score > b.score;
  // Of equal scores, the setting with fewer plugs explains the message more simply.
  if (PlugPairs(a) != PlugPairs(b)) return PlugPairs(a) < PlugPairs(b);
  return Setting(a) < Setting(b);
}

long RandomScore() { return std::lround(1e6 / 26 + kPairWeight * 1e6 / 676); }

long ClearScore(std::size_t letters) {
  // Scores this many times the spread above the average are not chance, though the search
  // keeps the best of millions of settings.
  constexpr double kSpreads = 7;
  const double n = static_cast<double>(letters < 3 ? 3 : letters);
  // The variance of an index of coincidence of n random things of k kinds: (1/k)(1 - 1/k)
  // over the n(n-1)/2 pairs compared.
  auto variance = [](double k, double things) { return (1 / k) * (1 - 1 / k) / (things * (things - 1) / 2); };
  const double spread = std::sqrt(variance(26, n) + kPairWeight * kPairWeight * variance(676, n - 1));
  return RandomScore() + std::lround(kSpreads * 1e6 * spread);
}

void RankCandidates(std::vector<CribCandidate>& candidates, std::size_t top) {
  std::sort(candidates.begin(), candidates.end(), RanksBefore);
  // Of equal settings the first, best, stays, wherever the others stand.
  std::vector<std::size_t> order(candidates.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return Setting(candidates[a]) < Setting(candidates[b]); });
  std::vector<bool> repeated(candidates.size(), false);
  for (std::size_t i = 1; i < order.size(); ++i)
    repeated[order[i]] = Setting(candidates[order[i]]) == Setting(candidates[order[i - 1]]);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < candidates.size() && kept < top; ++i)
    if (!repeated[i]) {
      if (kept != i) candidates[kept] = std::move(candidates[i]);
      ++kept;
    }
  candidates.resize(kept);
}

}  // namespace ZIFFRA_NS
