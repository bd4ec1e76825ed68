#pragma once
// The table of German letter quadgrams that the build makes from German running text
// (resources/tools/make_language.cpp): for each four letters a, b, c, d (0..25) at
// ((a * 26 + b) * 26 + c) * 26 + d, the cost -log10 of their share of all quadgrams, times
// kQuadgramScale, rounded. Quadgrams never seen cost as if seen a tenth of a time.
#include <cstdint>

namespace language_table {

inline constexpr int kQuadgrams = 26 * 26 * 26 * 26;
extern const int kQuadgramScale;
extern const std::uint8_t kQuadgramCost[kQuadgrams];

}  // namespace language_table
