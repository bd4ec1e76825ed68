// The lane loop on 16-byte vectors with SSSE3's byte shuffle; built with -mssse3 and run
// only where the processor has it.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "machine/cipher_lanes_kernel.h"

namespace ZIFFRA_NS {
namespace {

struct Ssse3 {
  using Reg = __m128i;
  static constexpr std::size_t kLanes = 16;
  static Reg Half(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  static Reg Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  static void Store(char* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
  static Reg Set(int b) { return _mm_set1_epi8(static_cast<char>(b)); }
  static Reg Add(Reg a, Reg b) { return _mm_add_epi8(a, b); }
  static Reg Sub(Reg a, Reg b) { return _mm_sub_epi8(a, b); }
  static Reg Min(Reg a, Reg b) { return _mm_min_epu8(a, b); }
  static Reg Equal(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
  static Reg Select(Reg mask, Reg a, Reg b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
  // The shuffle gives 0 where an index has its top bit set: indexes 0..15 lifted to
  // 0x70..0x7f reach the low half alone, 16..25 lowered by 16 the high half alone.
  static Reg Lookup(Reg low, Reg high, Reg index) {
    return _mm_or_si128(_mm_shuffle_epi8(low, _mm_adds_epu8(index, Set(0x70))),
                        _mm_shuffle_epi8(high, _mm_sub_epi8(index, Set(16))));
  }
};

}  // namespace

void EncipherLanesSsse3(const CipherTables& tables, const std::uint8_t* symbols, const std::uint8_t* right,
                        const std::uint8_t* mid, const std::uint8_t* left, std::size_t n, char* out) {
  EncipherLanes<Ssse3>(tables, symbols, right, mid, left, n, out);
}

}  // namespace ZIFFRA_NS
#endif
