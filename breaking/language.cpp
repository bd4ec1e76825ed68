// The language score: a rolling index of the last four letters into the quadgram table.
#include "breaking/language.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "breaking/language_table.h"

namespace ZIFFRA_NS {

namespace {

// The score of random letters (each letter and pair as likely as any other).
constexpr long kRandomScore = 1'000'000 / 26 + kPairWeight * 1'000'000 / (26 * 26);

}  // namespace

double LanguageScore(std::string_view letters) {
  long cost = 0, quadgrams = 0;
  int index = 0, run = 0;  // the last letters as a number in base 26, and how many there are
  for (char c : letters) {
    if (c < 'A' || c > 'Z') {
      run = 0;
      continue;
    }
    index = (index * 26 + (c - 'A')) % language_table::kQuadgrams;
    if (++run < 4) continue;
    cost += language_table::kQuadgramCost[index];
    ++quadgrams;
  }
  if (quadgrams == 0) return 0;
  return -static_cast<double>(cost) / static_cast<double>(quadgrams * language_table::kQuadgramScale);
}

long LanguageReading(std::string_view letters) {
  return std::lround(LanguageScore("X" + std::string(letters)) * 1e6);
}

void RankByLanguage(std::vector<CribCandidate>& candidates) {
  if (candidates.empty()) return;
  // Those that score at least as random letters do; where none does, those level with the best.
  const long close = std::min(candidates.front().score, kRandomScore);
  const auto end = std::find_if(candidates.begin(), candidates.end(),
                                [&](const CribCandidate& c) { return c.score < close; });
  std::stable_sort(candidates.begin(), end, [](const CribCandidate& a, const CribCandidate& b) { return a.reading > b.reading; });
}

std::size_t LanguagePool(std::size_t top) { return std::max<std::size_t>(4 * top, 32); }

void ChooseCandidates(std::vector<CribCandidate>& candidates, std::size_t top) {
  RankCandidates(candidates, LanguagePool(top));
  RankByLanguage(candidates);
  if (candidates.size() > top) candidates.resize(top);
}

}  // namespace ZIFFRA_NS
