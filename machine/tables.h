#pragma once
// The machine models: stored wirings, key order, name lists and the model selector.
#include "machine/model.h"

namespace ZIFFRA_NS {

inline constexpr int kWheelCount = kModel.wheelCount;          // wheels the program offers
inline constexpr int kReflectorCount = kModel.reflectorCount;  // reflectors the program offers

// Key and lamp order, "QWERTZUIOASDFGHJKPYXCVBNML".
extern const char keyboard[27];
// The key of a capital: its place in the key order; -1 for any other character.
short KeyOf(char capital);

// Stored wirings: 26 capitals, contact i wired to letter i, at window A and ring A.
extern const char fixed[kWheelCount][30];
extern const char fixedukw[kReflectorCount][30];
extern const char fixedetw[30];
// Turnover constant of each wheel (the window position reached by the carrying step);
// ZIFFSERV's wheel V holds 26, which the loader folds to 0.
extern const short turnoverconst[kWheelCount];

// Name lists, 8-character slots ending at the first empty name.
extern char wheellist[32][8];
extern char refllist[32][8];

// The chosen parts by name, and ZIFFSERV's plugboard pairs.
extern char leftstr[8], midstr[8], rightstr[8], reflstr[8];
extern char steckerpair[13][8];

// 0 in ZIFFSERV, 4 in ZIFFRAIL; set by every settings load.
extern short m4;

// The names, pairs and m4 empty again, as at program start.
void ResetTables();

}  // namespace ZIFFRA_NS
