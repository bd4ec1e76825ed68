#pragma once
// The lane loop, written once over a vector type; included only by the files built for
// one instruction set each, so nothing here may have external linkage.
#include <cstddef>
#include <cstdint>

#include "machine/cipher_lanes.h"

namespace ZIFFRA_NS {
namespace {

// V: a vector of Lanes bytes with Load, Store, Set, Add, Sub, Min (unsigned), Equal,
// Select(mask, a, b), and Lookup(low, high, index) of a 26-entry table held as two
// 16-entry halves, for indexes 0..25.
template <class V>
void EncipherLanes(const CipherTables& t, const std::uint8_t* symbols, const std::uint8_t* right,
                   const std::uint8_t* mid, const std::uint8_t* left, std::size_t n, char* out) {
  using R = typename V::Reg;
  R low[9], high[9];
  for (int s = 0; s < 9; ++s) {
    low[s] = V::Half(t.stage[s]);
    high[s] = V::Half(t.stage[s] + 16);
  }
  const R n26 = V::Set(26), letterA = V::Set('A'), dash = V::Set('-'), stepAlone = V::Set(kStepAlone);
  auto mod26 = [&](R v) { return V::Min(v, V::Sub(v, n26)); };  // for 0..51
  auto stage = [&](int s, R v, R offset) { return V::Lookup(low[s], high[s], mod26(V::Add(v, offset))); };
  for (std::size_t i = 0; i < n; i += V::kLanes) {
    const R symbol = V::Load(symbols + i);
    const R r = V::Load(right + i), m = V::Load(mid + i), l = V::Load(left + i);
    // The offsets between the frames of neighbouring parts, 0..25 or 1..26.
    const R rightIn = r, midIn = mod26(V::Add(V::Sub(m, r), n26)), leftIn = mod26(V::Add(V::Sub(l, m), n26));
    const R reflectorIn = V::Sub(n26, l);
    R v = V::Lookup(low[0], high[0], symbol);
    v = stage(1, v, rightIn);
    v = stage(2, v, midIn);
    v = stage(3, v, leftIn);
    v = stage(4, v, reflectorIn);
    v = stage(5, v, l);
    v = stage(6, v, V::Sub(n26, leftIn));
    v = stage(7, v, V::Sub(n26, midIn));
    v = stage(8, v, V::Sub(n26, rightIn));
    V::Store(out + i, V::Select(V::Equal(symbol, stepAlone), dash, V::Add(v, letterA)));
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
