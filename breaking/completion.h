#pragma once
// Completing a position that stood the crib test into a whole setting: the rings, the
// ground setting at the message start and the rest of the plugboard.
#include <cstdint>
#include <vector>

#include "breaking/candidate.h"
#include "breaking/scrambler.h"

namespace ZIFFRA_NS {

// What the crib test assumed: the offsets (window minus ring) of the wheels before the
// crib's first key, and where inside the crib the middle wheel steps.
struct Hypothesis {
  WheelOrder order;
  int reflector = 0;  // a settable reflector's offset
  int left = 0, mid = 0, right = 0;
  int carry = -1;           // crib key at which the right wheel carries the middle one; -1 none
  bool doubleStep = false;  // on the key after the carry the middle wheel steps again, with the left
  int place = 0;            // where the crib stands in the message
};

// The offsets of the left, middle and right wheels at crib key i (after its step).
inline void OffsetsAt(const Hypothesis& h, int i, int& left, int& mid, int& right) {
  const int carried = h.carry >= 0 && i >= h.carry, doubled = h.doubleStep && i > h.carry;
  left = (h.left + doubled) % 26;
  mid = (h.mid + carried + doubled) % 26;
  right = (h.right + i + 1) % 26;
}

// The message and the crib the search works on, letters 0..25.
struct CribText {
  std::vector<std::uint8_t> cipher, crib;
  std::vector<int> presses;  // key presses of each cipher letter, as in CribQuery, one for each
  int menuLetters = 0;  // the crib letters the test looks at
};

// Completes a hypothesis whose crib test left these plugs (-1: unknown; without a plugboard
// all -1 and never changed): finds the missing plugs by the score, tries every ring of the middle
// and right wheels that moves them as the hypothesis says and every ground setting that
// reaches it, and returns the best few that give back the whole crib, with their near
// settings, each deciphering the message differently (none when no ring and ground setting
// can make the hypothesis). Settings scoring below floor are not wanted: the caller holds
// enough better ones.
std::vector<CribCandidate> CompleteCandidate(const Hypothesis& h, const std::int8_t* menuPlugs,
                                             const Scrambler& scrambler, const CribText& text, long floor);

// Whether a hypothesis may be worth completing: with the ring option that does best with
// the plugs of the crib, those plugs score at least a quarter of the way from random letters
// to gate, and the plugs climbed from them and the option chosen again, as a completion does
// it, give back the whole crib and score at least gate. Far cheaper than a completion; a
// wrong hypothesis seldom passes, and without a plugboard every one passes (its completion
// is cheap).
bool StandsOut(const Hypothesis& h, const std::int8_t* menuPlugs, const Scrambler& scrambler, const CribText& text,
               long gate);

}  // namespace ZIFFRA_NS
