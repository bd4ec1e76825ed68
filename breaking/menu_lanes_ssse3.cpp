// The menu test's first pass on two 16-byte vectors with SSSE3's byte shuffle; built with
// -mssse3 and run only where the processor has it.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "breaking/menu_lanes_kernel.h"

namespace ZIFFRA_NS {
namespace {

struct Ssse3 {
  struct Reg {
    __m128i low, high;  // lanes 0..15 and 16..31
  };
  static __m128i Byte(int b) { return _mm_set1_epi8(static_cast<char>(b)); }
  static Reg Set(int b) { return {Byte(b), Byte(b)}; }
  static Reg None() { return {_mm_setzero_si128(), _mm_setzero_si128()}; }
  static Reg Guesses() {
    return {_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
            _mm_setr_epi8(16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31)};
  }
  // A table's first 16 entries, and its other 10.
  static __m128i First(const std::uint8_t* table) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table)); }
  static __m128i Rest(const std::uint8_t* table) {
    return _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 10)), 6);
  }
  // The shuffle gives 0 where an index has its top bit set: indexes 0..15 lifted to
  // 0x70..0x7f reach the first entries alone, 16..25 lowered by 16 the others alone.
  static __m128i Lookup(__m128i first, __m128i rest, __m128i index) {
    return _mm_or_si128(_mm_shuffle_epi8(first, _mm_adds_epu8(index, Byte(0x70))),
                        _mm_shuffle_epi8(rest, _mm_sub_epi8(index, Byte(16))));
  }
  static Reg Lookup(__m128i first, __m128i rest, Reg index) {
    return {Lookup(first, rest, index.low), Lookup(first, rest, index.high)};
  }
  static Reg Equal(Reg a, Reg b) { return {_mm_cmpeq_epi8(a.low, b.low), _mm_cmpeq_epi8(a.high, b.high)}; }
  static Reg Or(Reg a, Reg b) { return {_mm_or_si128(a.low, b.low), _mm_or_si128(a.high, b.high)}; }
  static Reg AndNot(Reg a, Reg b) { return {_mm_andnot_si128(a.low, b.low), _mm_andnot_si128(a.high, b.high)}; }
  static std::uint32_t Mask(Reg a) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(a.low)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(a.high)) << 16;
  }
};

}  // namespace

std::uint32_t LoopGuessesSsse3(const MenuWalk& walk, const std::uint8_t* const* scrambler) {
  return LoopGuesses<Ssse3>(walk, scrambler);
}

}  // namespace ZIFFRA_NS
#endif
