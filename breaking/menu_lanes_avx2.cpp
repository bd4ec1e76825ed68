// The menu test's first pass on 32-byte vectors with AVX2; built with -mavx2 and run only
// where the processor has it.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "breaking/menu_lanes_kernel.h"

namespace ZIFFRA_NS {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static Reg Set(int b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  static Reg None() { return _mm256_setzero_si256(); }
  static Reg Guesses() {
    return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                            24, 25, 26, 27, 28, 29, 30, 31);
  }
  // A table's first 16 entries, and its other 10, in both halves of the register: the
  // shuffle works in each half alone.
  static Reg First(const std::uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
  }
  static Reg Rest(const std::uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 10)), 6));
  }
  // As in the SSSE3 pass: each part of the table answers only the indexes that are its own.
  static Reg Lookup(Reg first, Reg rest, Reg index) {
    return _mm256_or_si256(_mm256_shuffle_epi8(first, _mm256_adds_epu8(index, Set(0x70))),
                           _mm256_shuffle_epi8(rest, _mm256_sub_epi8(index, Set(16))));
  }
  static Reg Equal(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static std::uint32_t Mask(Reg a) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(a)); }
};

}  // namespace

std::uint32_t LoopGuessesAvx2(const MenuWalk& walk, const std::uint8_t* const* scrambler) {
  return LoopGuesses<Avx2>(walk, scrambler);
}

}  // namespace ZIFFRA_NS
#endif
