#pragma once
// A machine setting as a key sheet prints it, one line: the reflector, the wheels left to
// right, the ring settings, then the plugboard pairs, e.g. "B I II III 01 01 01 AV BS CG";
// ZIFFRAIL's line has the reflector's ring first and no pairs: "UKW III I II 03 02 26 17".
// The ground setting is not part of the line. Here are the parsers of each field (shared
// with the single options --wheels, --rings, ...), of the whole line, and its formatter.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "machine/model.h"

namespace ZIFFRA_NS {

// Positions of a ring or ground list: left, middle, right, after a settable reflector.
inline constexpr int kPositions = kModel.hasSettableReflector ? 4 : 3;
using Positions = std::array<short, kPositions>;  // 0..25, 0 = A

struct KeySheet {
  std::string reflector;              // a name of refllist, in capitals
  std::array<std::string, 3> wheels;  // names of wheellist, left, middle, right
  Positions rings{};
  std::vector<std::string> plugs;  // pairs of two capitals, ZIFFSERV only
};

// The number of a letter of either case, 0 for A; -1 for any other character.
inline int Letter(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return -1;
}
// The text with its small letters made capitals, as names are compared.
inline std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}
// The place of a wheel's name (in capitals) in wheellist, or -1.
int WheelIndex(std::string_view name);

// Each parser fills its value and returns true, or returns false with `error` saying
// what is wrong and what was expected, with an example. Items are separated by blanks,
// commas or both; letters may be in either case.
bool ParseWheels(std::string_view text, std::array<std::string, 3>& wheels, std::string& error);
bool ParseReflector(std::string_view text, std::string& reflector, std::string& error);
// Letters one a position ("BLA"), or items that are numbers 1 to 26 or letters
// ("02 21 12", "2,21,12", "B U L").
bool ParsePositions(std::string_view text, Positions& values, std::string& error);
bool ParsePlugs(std::string_view text, std::vector<std::string>& pairs, std::string& error);
// The fields of a line, in order, for telling which one is wrong; kEnd is what follows
// the last field (ZIFFRAIL's line has no plugboard pairs).
enum class KeySheetField { kReflector, kWheels, kRings, kPlugs, kEnd };
// A whole line; the error names the field that is wrong, and so does wrong when given.
bool ParseKeySheet(std::string_view line, KeySheet& sheet, std::string& error, KeySheetField* wrong = nullptr);

// The line as a key sheet prints it, rings as two-digit numbers.
std::string FormatKeySheet(const KeySheet& sheet);
// Positions as letters, "AAA" (ZIFFRAIL "AAAA"), as --ground takes them.
std::string FormatPositions(const Positions& values);
// The options that give this setting and ground to ziffra: --key "..." --ground XXX.
std::string KeySheetOptions(const KeySheet& sheet, const Positions& ground);

// The present machine's parts, rings and plugboard pairs (as loaded by the settings
// file and the options), and its ground setting.
KeySheet MachineKeySheet();
Positions MachineGround();
// Sets the machine's parts, rings and plugboard pairs from the sheet; the machine is
// built from them by BuildMachine.
void SetMachineKeySheet(const KeySheet& sheet);
void SetMachineGround(const Positions& ground);

}  // namespace ZIFFRA_NS
