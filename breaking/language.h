#pragma once
// How much a deciphered message reads as German, by the letter quadgrams of German text
// written as operators wrote it; and the order of candidates that it settles.
#include <cstddef>
#include <string_view>
#include <vector>

#include "breaking/candidate.h"

namespace ZIFFRA_NS {

// The mean log10 probability of the text's quadgrams in German (upper-case letters; any
// other character breaks the run of letters): about -4 for German, -7 for random
// letters. 0 for a text with no quadgram.
double LanguageScore(std::string_view letters);
// The language score of a whole message in millionths, as a candidate carries it: a whole
// number, so that a candidate read back from a shard's line ranks as it did where it was
// found. A message begins as a word does, so its first letters are read as after a blank.
long LanguageReading(std::string_view letters);

// Reorders candidates ranked best first (RankCandidates): those that score above random
// letters go by the language reading of the whole message, since the index of coincidence cannot
// tell the exact setting from its near ones (a ring or a plug or two off); the rest stay
// behind them as they were.
void RankByLanguage(std::vector<CribCandidate>& candidates);

// How many of the best candidates by score the language chooses the best `top` from: the
// exact setting often scores a little below near settings of it that read worse.
std::size_t LanguagePool(std::size_t top);

// The best `top` of candidates in any order: the best LanguagePool(top) of them by score
// (RankCandidates), ordered by the language (RankByLanguage) and cut to `top`.
void ChooseCandidates(std::vector<CribCandidate>& candidates, std::size_t top);

}  // namespace ZIFFRA_NS
