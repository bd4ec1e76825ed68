// The breaking search's view of the machine, derived from the stored wirings.
#include "breaking/scrambler.h"

#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

constexpr int Mod(int x) { return ((x % 26) + 26) % 26; }

}  // namespace

int TurnoverOf(int wheel) { return turnoverconst[wheel] % 26; }

namespace {

// Walks back from `target`: a step that carried has one predecessor; one that did not has
// the predecessor where nothing but the right wheel moved, and, when the middle wheel
// stands at its turnover, also the one where it double-stepped onto it.
void Back(Windows target, int steps, int rt, int mt, std::size_t limit, std::vector<Windows>& out) {
  if (out.size() >= limit) return;
  if (steps == 0) {
    out.push_back(target);
    return;
  }
  const int right = Mod(target.right - 1);
  Windows before[2];
  int count = 0;
  if (target.right == rt) {
    before[count++] = {target.mid == mt ? Mod(target.left - 1) : target.left, Mod(target.mid - 1), right};
  } else {
    before[count++] = {target.left, target.mid, right};
    if (target.mid == mt) before[count++] = {Mod(target.left - 1), Mod(mt - 1), right};
  }
  for (int k = 0; k < count; ++k) {
    Windows next = before[k];
    StepWindows(next, rt, mt);
    if (next == target) Back(before[k], steps - 1, rt, mt, limit, out);
  }
}

}  // namespace

std::vector<Windows> WindowsBefore(Windows target, int steps, int rightTurnover, int midTurnover,
                                   std::size_t limit) {
  std::vector<Windows> out;
  Back(target, steps, rightTurnover, midTurnover, limit, out);
  return out;
}

Scrambler::Scrambler(const WheelOrder& order) {
  // A part at offset o takes contact c to W[c + o] - o.
  auto place = [](const char* wiring, std::uint8_t (*to)[26], std::uint8_t (*back)[26]) {
    for (int o = 0; o < 26; ++o) {
      for (int c = 0; c < 26; ++c) {
        const int out = Mod(wiring[Mod(c + o)] - 'A' - o);
        to[o][c] = static_cast<std::uint8_t>(out);
        if (back) back[o][out] = static_cast<std::uint8_t>(c);
      }
    }
  };
  const int wheels[3] = {order.left, order.mid, order.right};
  for (int w = 0; w < 3; ++w) place(fixed[wheels[w]], forward_[w], backward_[w]);
  place(fixedukw[order.reflector], reflector_, nullptr);
  for (int i = 0; i < 26; ++i) {
    const int letter = fixedetw[i] - 'A';
    letterOf_[i] = static_cast<std::uint8_t>(letter);
    contactOf_[letter] = static_cast<std::uint8_t>(i);
  }
}

int Scrambler::Letter(int reflector, int left, int mid, int right, int x) const {
  int c = contactOf_[x];
  c = forward_[2][right][c];
  c = forward_[1][mid][c];
  c = forward_[0][left][c];
  c = reflector_[reflector][c];
  c = backward_[0][left][c];
  c = backward_[1][mid][c];
  c = backward_[2][right][c];
  return letterOf_[c];
}

void Scrambler::FillBlock(int reflector, int left, int mid, std::uint8_t* block) const {
  // The turn through the middle and left wheels and the reflector is the same for the whole block.
  std::uint8_t inner[26];
  for (int c = 0; c < 26; ++c) {
    const int in = forward_[0][left][forward_[1][mid][c]];
    inner[c] = backward_[1][mid][backward_[0][left][reflector_[reflector][in]]];
  }
  for (int right = 0; right < 26; ++right) {
    const std::uint8_t *in = forward_[2][right], *out = backward_[2][right];
    for (int x = 0; x < 26; ++x) *block++ = letterOf_[out[inner[in[contactOf_[x]]]]];
  }
}

}  // namespace ZIFFRA_NS
