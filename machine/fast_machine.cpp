// Building the tool's tables from the machine's live tables, positions and turnover lists.
#include "machine/fast_machine.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/stepping.h"

namespace ZIFFRA_NS {

namespace {

int Mod26(int v) { return ((v % 26) + 26) % 26; }

// A wheel's table at window position p, from its live table at window position now: each
// advance shifts the table by one entry and lowers every value by one.
struct Wheel {
  const signed char* live;
  int now;
  int At(int p, int c) const {
    const int d = Mod26(p - now);
    return Mod26(live[(c + d) % 26] - d);
  }
  // The first contact that leads to value, as the machine's way back finds it; 0 if none.
  int BackAt(int p, int value) const {
    for (int c = 0; c < 26; ++c)
      if (At(p, c) == value) return c;
    return 0;
  }
};

int Back(const signed char* table, int value) { return Wheel{table, 0}.BackAt(0, value); }

bool IsPermutation(const signed char* table) {
  bool seen[26]{};
  for (int c = 0; c < 26; ++c) seen[Mod26(table[c])] = true;
  return std::all_of(seen, seen + 26, [](bool b) { return b; });
}

// True when the turnover list, up to its first negative entry, holds an entry t with
// t + offset == position (mod 26), as the key step asks.
bool InTurnList(const short* list, int position, int offset) {
  for (int i = 0; i < 32 && list[i] >= 0; ++i)
    if ((list[i] + offset + 26) % 26 == position) return true;
  return false;
}

}  // namespace

FastMachine::FastMachine() {
  const Wheel r{right, Mod26(rightindex)}, m{mid, Mod26(midindex)}, l{left, Mod26(leftindex)};
  const signed char* reflector = kModel.hasSettableReflector ? four : ukw;
  std::memset(&lanes_, 0, sizeof lanes_);
  auto& stage = lanes_.stage;
  for (int c = 0; c < 26; ++c) {
    if constexpr (!kModel.hasPlugboard) {
      stage[0][c] = static_cast<std::uint8_t>(Back(entry, c));
      stage[8][c] = static_cast<std::uint8_t>(Mod26(entry[c]));
    } else {
      stage[0][c] = static_cast<std::uint8_t>(Mod26(entry[Mod26(stecker[c])]));
      stage[8][c] = static_cast<std::uint8_t>(Back(stecker, Back(entry, c)));
    }
    const Wheel* wheels[3] = {&r, &m, &l};
    for (int w = 0; w < 3; ++w) {
      stage[1 + w][c] = static_cast<std::uint8_t>(wheels[w]->At(0, c));
      stage[7 - w][c] = static_cast<std::uint8_t>(wheels[w]->BackAt(0, c));
    }
    stage[4][c] = static_cast<std::uint8_t>(Mod26(reflector[c]));
  }
  lanesApply_ = IsPermutation(right) && IsPermutation(mid) && IsPermutation(left);
  for (int p = 0; p < 26; ++p) {
    for (int c = 0; c < 26; ++c) {
      if constexpr (!kModel.hasPlugboard) {
        in_[p][c] = static_cast<std::uint8_t>(r.At(p, Back(entry, c)));
        out_[p][c] = static_cast<std::uint8_t>(Mod26(entry[r.BackAt(p, c)]));
      } else {
        in_[p][c] = static_cast<std::uint8_t>(r.At(p, Mod26(entry[Mod26(stecker[c])])));
        out_[p][c] = static_cast<std::uint8_t>(Back(stecker, Back(entry, r.BackAt(p, c))));
      }
      midForward_[p][c] = static_cast<std::uint8_t>(m.At(p, c));
      midBack_[p][c] = static_cast<std::uint8_t>(m.BackAt(p, c));
      leftAndReflector_[p][c] = static_cast<std::uint8_t>(l.BackAt(p, Mod26(reflector[l.At(p, c)])));
    }
    carryRight_[p] = InTurnList(rightturn, p, 0);
    carryMid_[p] = InTurnList(midturn, p, 0);
    doubleMid_[p] = InTurnList(midturn, p, -1);
  }
  for (int p = 0; p < 26; ++p) {
    quietSteps_[p] = kNoCarry;
    for (int j = 1; j <= 26; ++j)
      if (carryRight_[(p + j) % 26]) {
        quietSteps_[p] = static_cast<std::uint8_t>(j - 1);
        break;
      }
  }
  right_ = static_cast<std::uint8_t>(r.now);
  mid_ = static_cast<std::uint8_t>(m.now);
  left_ = static_cast<std::uint8_t>(l.now);
  steps_ = !neutral;
  rightOnly_ = slowneutral != 0;
  Rebuild();
}

std::size_t Symbols(const char* text, std::size_t size, std::uint8_t* to) {
  constexpr std::uint64_t kEach = 0x0101010101010101, kHigh = 0x80 * kEach;
  std::size_t n = 0, i = 0;
  auto one = [&](unsigned char c) {
    const unsigned letter = (c | 0x20u) - 'a';  // either case
    if (letter < 26) to[n++] = static_cast<std::uint8_t>(letter);
    else if (c == '-') to[n++] = kStepAlone;
  };
  // Eight bytes at a time while all are letters: with every byte below 0x80, the bytes
  // folded to lower case are at least 'a' where adding 0x80 - 'a' sets their top bit, and
  // past 'z' where adding 0x80 - 'z' - 1 does; no sum carries into the next byte.
  for (; i + 8 <= size; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text + i, 8);
    const std::uint64_t lower = x | 0x20 * kEach;
    const std::uint64_t fromA = lower + (0x80 - 'a') * kEach, pastZ = lower + (0x80 - 'z' - 1) * kEach;
    if (((x | ~fromA | pastZ) & kHigh) == 0) {
      const std::uint64_t letters = lower - 'a' * kEach;
      std::memcpy(to + n, &letters, 8);
      n += 8;
    } else {
      for (int b = 0; b < 8; ++b) one(static_cast<unsigned char>(text[i + b]));
    }
  }
  for (; i < size; ++i) one(static_cast<unsigned char>(text[i]));
  return n;
}

const std::vector<CipherPath>& CipherPaths() {
  static const std::vector<CipherPath> paths = [] {
    std::vector<CipherPath> found{CipherPath::kScalar};
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("ssse3")) found.push_back(CipherPath::kSsse3);
    if (__builtin_cpu_supports("avx2")) found.push_back(CipherPath::kAvx2);
#endif
    return found;
  }();
  return paths;
}

const char* CipherPathName(CipherPath way) {
  switch (way) {
    case CipherPath::kSsse3: return "SSSE3";
    case CipherPath::kAvx2: return "AVX2";
    case CipherPath::kScalar: break;
  }
  return "scalar";
}

void FastMachine::Positions(std::size_t n, std::uint8_t* rightAt, std::uint8_t* midAt, std::uint8_t* leftAt) {
  // 0..25 and on: 32 bytes from entry p are the right wheel's positions after p, p+1, ...
  static constexpr auto kCycle = [] {
    std::array<std::uint8_t, 26 + 32> cycle{};
    for (std::size_t i = 0; i < cycle.size(); ++i) cycle[i] = static_cast<std::uint8_t>(i % 26);
    return cycle;
  }();
  std::size_t k = 0;
  while (k < n) {
    // The steps that move the right wheel alone, written 26 at a time with whole stores
    // that the next ones overwrite.
    std::size_t run = n - k;
    if (steps_ && !rightOnly_) {
      if (doubleMid_[mid_]) run = 0;
      else if (quietSteps_[right_] != kNoCarry) run = std::min<std::size_t>(run, quietSteps_[right_]);
    }
    for (std::size_t j = 0; j < run; j += 26) {
      if (steps_) std::memcpy(rightAt + k + j, kCycle.data() + right_ + 1, 32);
      else std::memset(rightAt + k + j, right_, 32);
      std::memset(midAt + k + j, mid_, 32);
      std::memset(leftAt + k + j, left_, 32);
    }
    if (steps_) right_ = static_cast<std::uint8_t>((right_ + run) % 26);
    k += run;
    if (k < n) {  // a step that moves the middle wheel
      Advance();
      rightAt[k] = right_;
      midAt[k] = mid_;
      leftAt[k] = left_;
      ++k;
    }
  }
}

void FastMachine::Encipher(const std::uint8_t* symbols, std::size_t n, char* out, CipherPath way) {
  if (way == CipherPath::kScalar || !lanesApply_) {
    for (std::size_t i = 0; i < n; ++i) {
      if (symbols[i] == kStepAlone) {
        Step();
        out[i] = '-';
      } else {
        out[i] = static_cast<char>('A' + Press(symbols[i]));
      }
    }
    return;
  }
  // A block at a time, so the positions stay in the nearest cache.
  constexpr std::size_t kBlock = 4096;
  std::uint8_t rightAt[kBlock + 32]{}, midAt[kBlock + 32]{}, leftAt[kBlock + 32]{};
  for (std::size_t done = 0; done < n; done += kBlock) {
    const std::size_t count = std::min(kBlock, n - done);
    Positions(count, rightAt, midAt, leftAt);
#if defined(__x86_64__) || defined(__i386__)
    if (way == CipherPath::kAvx2) EncipherLanesAvx2(lanes_, symbols + done, rightAt, midAt, leftAt, count, out + done);
    else EncipherLanesSsse3(lanes_, symbols + done, rightAt, midAt, leftAt, count, out + done);
#endif
  }
  Rebuild();
}

}  // namespace ZIFFRA_NS
