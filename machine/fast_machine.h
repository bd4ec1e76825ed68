#pragma once
// The machine's present setting folded into tables for enciphering long texts, the tool's
// own loop. The machine's live tables rotate at every step and are looked up backwards on
// the way back; here each answer is precomputed instead:
// - for each window position of the right wheel, the way in (plugboard, entry wheel,
//   right wheel) and the way out (right wheel backwards, entry wheel, plugboard), so the
//   right wheel's step changes only which row is used;
// - the rest of the path (middle wheel, left wheel, reflector and back) as one
//   permutation for the present middle and left positions, rebuilt only when one of them
//   moves, from per-position tables of the middle wheel and of left wheel plus reflector.
// The stepping follows the key step's rules (carry, double step, slow-neutral, neutral)
// with the turnover lists turned into a flag per window position. Everything is read
// from the machine once; the machine itself is left as it stands. Long runs of letters
// go through the lanes of the processor's vector unit where it has one (cipher_lanes.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/model.h"
#include "machine/cipher_lanes.h"

namespace ZIFFRA_NS {

// The ways through a run of letters this build has; which of them the processor runs is
// found at run time.
enum class CipherPath { kScalar, kSsse3, kAvx2 };

// The ways the processor runs, the scalar loop first and the fastest last.
const std::vector<CipherPath>& CipherPaths();
const char* CipherPathName(CipherPath path);

// The tool's input as symbols: the letters of either case as their numbers 0..25, "-" as
// kStepAlone, all else dropped; returns how many were written to to.
std::size_t Symbols(const char* text, std::size_t size, std::uint8_t* to);

class FastMachine {
 public:
  FastMachine();  // from the machine as it stands: loaded, ringed and at its ground

  // One key step, as the machine's key step; nothing when the machine is neutral.
  void Step() {
    if (Advance()) Rebuild();
  }
  // Steps, then sends letter number 0..25 through; the lamp's letter number.
  int Press(int letter) {
    Step();
    return out_[right_][inner_[in_[right_][letter]]];
  }
  // Symbols (letter numbers, or kStepAlone for "-") as Press and Step one by one would
  // answer them: capitals, and "-" for a step alone. symbols is read, and out written, up
  // to 31 bytes beyond n.
  void Encipher(const std::uint8_t* symbols, std::size_t n, char* out, CipherPath way = CipherPaths().back());

  // The window positions, left, middle, right.
  int leftWindow() const { return left_; }
  int midWindow() const { return mid_; }
  int rightWindow() const { return right_; }

 private:
  static constexpr std::uint8_t kNext[26] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                             14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0};
  // The windows' part of a step; true when the middle wheel moved.
  bool Advance() {
    if (!steps_) return false;
    right_ = kNext[right_];
    if (rightOnly_) return false;
    if (carryRight_[right_]) {
      mid_ = kNext[mid_];
      if (carryMid_[mid_]) left_ = kNext[left_];
      return true;
    }
    if (doubleMid_[mid_]) {
      mid_ = kNext[mid_];
      left_ = kNext[left_];
      return true;
    }
    return false;
  }
  // The windows after each of n steps, taken, into right, mid and left, each written up
  // to 31 bytes beyond n.
  void Positions(std::size_t n, std::uint8_t* right, std::uint8_t* mid, std::uint8_t* left);
  void Rebuild() {
    const std::uint8_t* forward = midForward_[mid_];
    const std::uint8_t* back = midBack_[mid_];
    const std::uint8_t* turn = leftAndReflector_[left_];
    for (int c = 0; c < 26; ++c) inner_[c] = back[turn[forward[c]]];
  }

  // Rows are 32 wide so a row is found by a shift.
  std::uint8_t in_[26][32], out_[26][32];
  std::uint8_t midForward_[26][32], midBack_[26][32], leftAndReflector_[26][32];
  std::uint8_t inner_[32];
  bool carryRight_[26], carryMid_[26], doubleMid_[26];
  // Steps from each right window position that do not carry, kNoCarry when none does.
  static constexpr std::uint8_t kNoCarry = 255;
  std::uint8_t quietSteps_[26];
  CipherTables lanes_;
  bool lanesApply_;  // the lanes need the wheels to be permutations, as the stored ones are
  std::uint8_t right_, mid_, left_;
  bool steps_, rightOnly_;
};

}  // namespace ZIFFRA_NS
