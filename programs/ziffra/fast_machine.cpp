// Building the tool's tables from the machine's live tables, positions and turnover lists.
#include "programs/ziffra/fast_machine.h"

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
  right_ = static_cast<std::uint8_t>(r.now);
  mid_ = static_cast<std::uint8_t>(m.now);
  left_ = static_cast<std::uint8_t>(l.now);
  steps_ = !neutral;
  rightOnly_ = slowneutral != 0;
  Rebuild();
}

}  // namespace ZIFFRA_NS
