// The lane loop on 32-byte vectors with AVX2; built with -mavx2 and run only where the
// processor has it.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "machine/cipher_lanes_kernel.h"

namespace ZIFFRA_NS {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr std::size_t kLanes = 32;
  // The shuffle works in each 16-byte half of the register, so a table half is in both.
  static Reg Half(const std::uint8_t* p) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static Reg Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static void Store(char* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
  static Reg Set(int b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  static Reg Add(Reg a, Reg b) { return _mm256_add_epi8(a, b); }
  static Reg Sub(Reg a, Reg b) { return _mm256_sub_epi8(a, b); }
  static Reg Min(Reg a, Reg b) { return _mm256_min_epu8(a, b); }
  static Reg Equal(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
  static Reg Select(Reg mask, Reg a, Reg b) { return _mm256_blendv_epi8(b, a, mask); }
  // As the SSSE3 lookup: each half answers only the indexes that are its own.
  static Reg Lookup(Reg low, Reg high, Reg index) {
    return _mm256_or_si256(_mm256_shuffle_epi8(low, _mm256_adds_epu8(index, Set(0x70))),
                           _mm256_shuffle_epi8(high, _mm256_sub_epi8(index, Set(16))));
  }
};

}  // namespace

void EncipherLanesAvx2(const CipherTables& tables, const std::uint8_t* symbols, const std::uint8_t* right,
                       const std::uint8_t* mid, const std::uint8_t* left, std::size_t n, char* out) {
  EncipherLanes<Avx2>(tables, symbols, right, mid, left, n, out);
}

}  // namespace ZIFFRA_NS
#endif
