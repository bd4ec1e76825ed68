#pragma once
// The live scrambler state and its stepping. Each wheel is a 26-entry table of its wiring
// as seen from the fixed contacts at its present position; a step rotates the table.
#include "machine/model.h"

namespace ZIFFRA_NS {

extern signed char right[26], mid[26], left[26], four[26];
extern signed char ukw[26];      // ZIFFSERV's reflector, never rotated
extern signed char entry[26];    // entry wheel: contact c carries letter entry[c]
extern signed char stecker[26];  // ZIFFSERV's plugboard, an involution

extern short rightindex, midindex, leftindex, fourindex;  // window positions 0..25
extern short rightzero, midzero, leftzero, fourzero;      // ground setting
extern short rightring, midring, leftring, fourring;      // ring settings, 0 = A
extern short rightturn[32], midturn[32], leftturn[32];    // turnover lists, end at < 0

extern short neutral;      // nonzero: nothing steps
extern short slowneutral;  // nonzero: only the right wheel steps

// Moved-wheel mask bits.
inline constexpr short kMaskLeft = 1, kMaskMid = 2, kMaskRight = 4, kMaskFour = 8,
                       kMaskAll = 15;

// Every global above back to its value at program start (set from here as the program
// loads): the service wheels III, II, I at A, no rings, empty turnover lists.
void ResetStepping();

short RotateRight(short& mask);  // one key step, with carry and double step
short RotateMid(short& mask);
short RotateLeft(short& mask);
short IncRight();
short IncMid();
short IncLeft();
short IncFour();
short DecRight();
short DecMid();
short DecLeft();
short DecFour();

// The table half of an advance and of a move back, leaving the window counter alone
// (the ring application turns tables only).
void AdvanceTable(signed char* table);
void BackTable(signed char* table);

}  // namespace ZIFFRA_NS
