#pragma once
// The tool's loop with many letters side by side in the processor's vector registers,
// one letter a lane. Each wheel at window position p is its table at position 0 turned
// by p: the way through it is t[(c + p) mod 26] - p. So a lane needs only the three
// window positions at its letter's step, and nine lookups in fixed 26-entry tables, each
// after adding the lane's offset between one part's frame and the next and taking it
// modulo 26, send all lanes through at once. Each instruction set's loop is built in a
// file of its own with that set enabled, which includes nothing beyond this header and
// the set's intrinsics, so no code built for it is shared with the rest of the program.
#include <cstddef>
#include <cstdint>

namespace ZIFFRA_NS {

// The nine stages of the way through, in order: the way in (plugboard and entry wheel),
// right, middle and left wheel at position 0, the reflector, the left, middle and right
// wheel backwards at position 0, the way out. Rows of 32, entries 26..31 zero.
struct CipherTables {
  alignas(32) std::uint8_t stage[9][32];
};

inline constexpr std::uint8_t kStepAlone = 26;  // the symbol of "-": a step, no letter

// out[i] = 'A' + the lamp for symbols[i] (a letter number 0..25) with the right, middle
// and left wheel at right[i], mid[i], left[i]; "-" for kStepAlone. Every array is read,
// and out written, up to 31 bytes beyond n.
void EncipherLanesSsse3(const CipherTables& tables, const std::uint8_t* symbols, const std::uint8_t* right,
                        const std::uint8_t* mid, const std::uint8_t* left, std::size_t n, char* out);
void EncipherLanesAvx2(const CipherTables& tables, const std::uint8_t* symbols, const std::uint8_t* right,
                       const std::uint8_t* mid, const std::uint8_t* left, std::size_t n, char* out);

}  // namespace ZIFFRA_NS
