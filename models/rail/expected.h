#pragma once
// What ZIFFRAIL's tests expect that is the model's own: published vectors and the values
// its tests compare against. The reference machine's wirings, which the tests check the
// program against, are kept apart from it (tests/reference/machine.h).
#include <string>
#include <vector>

#include "tests/reference/machine.h"

namespace ZIFFRA_NS::expected {

// The published machine the reference enciphers as.
inline constexpr reference::Build kReference = reference::kRailway;

// The tests' published values and texts are the railway machine's.
inline constexpr bool kServiceValues = false;

// At the machine's defaults (wheels I II III, reflector and every ring and window at A),
// AAAAA enciphers to ZBIJB.
inline constexpr const char* kDefaultsVector[2] = {"AAAAA", "ZBIJB"};

// The settings file a fresh start writes.
inline constexpr const char* kFreshSettingsFile = "[walzenlage]\nright=III\nmid=II\nleft=I\nreflector=UKW\n\n"
    "[ringstellung]\nright=1\nmid=1\nleft=1\nreflector=1\n\n"
    "[grundstellung]\nright=1\nleft=1\nmid=1\nreflector=1\n\n"
    "[Text]\nalpharing=yes\nfilter=yes\nsound=no\n";

// A setting of other wheels than the start's, with what the model has besides (a plug, or
// the reflector's ring and window).
inline constexpr const char* kTypedSettings = "[walzenlage]\nleft=III\nmid=I\nright=II\n[ringstellung]\nreflector=5\n[grundstellung]\nreflector=9\n";

// The photograph beside the program, or null.
inline constexpr const char* kPhotoFile = nullptr;

// More published vectors: settings over the defaults, a plain text and its cipher.
inline constexpr reference::Vector kVectors[] = {
    {"", "AAAAA", "ZBIJB"},
};

// A whole setting, every part away from its start, as a settings file and as the tool's
// options, and other settings the options override.
inline constexpr const char* kWholeSettings = "[walzenlage]\nleft=III\nmid=I\nright=II\n"
    "[ringstellung]\nright=3\nmid=20\nleft=9\nreflector=2\n"
    "[grundstellung]\nright=4\nmid=5\nleft=6\nreflector=7\n";

inline constexpr const char* kWholeSettingsOptions[] = {"--wheels", "III,I,II", "--reflector", "UKW", "--rings", "B,I,T,C", "--ground", "gfed"};

inline constexpr const char* kOtherSettings = "";

// The tool's --trace of AA, a step and AAA at the defaults, or null; and its heading.
inline constexpr const char* kTraceAtDefaults = nullptr;

inline constexpr const char* kTraceHeading = "win  key right middle left refl left middle right lamp";

// A key-sheet setting, and the tool's arguments that each give it.
inline void SetKeySheetSetting(reference::Setting& s) {
  s.left = "III", s.mid = "I", s.right = "II";
  s.rings = {2, 1, 25, 16};
  s.ground = {16, 4, 21, 0};
}
inline std::vector<std::vector<std::string>> KeySheetArguments() {
  return {
      {"--key", "UKW III I II 03 02 26 17", "--ground", "QEVA"},
      {"--key", "ukw iii i ii CBZQ", "--ground", "Q E V A"},
      {"--wheels", "III I II", "--reflector", "UKW", "--rings", "03 02 26 17", "--ground", "17 05 22 01"},
  };
}

// A setting, its key-sheet line and the tool's options that give it back.
inline constexpr const char* kPrintedSettings =
    "[walzenlage]\nleft=II\nmid=III\nright=I\n[ringstellung]\nreflector=7\nleft=26\nmid=1\nright=13\n"
    "[grundstellung]\nreflector=3\nleft=24\nmid=2\nright=9\n";
inline constexpr const char* kPrintedKeySheet = "UKW II III I 07 26 01 13";
inline constexpr const char* kPrintedOptions = "--key \"UKW II III I 07 26 01 13\" --ground CXBI";

// The tool's setting of a message that a crib search finds again, its wheel order, and
// how the search's best candidate begins.
inline constexpr const char* kCribSetting[] = {"--wheels", "III,I,II", "--rings", "03,02,26,17", "--ground", "AQKD"};

inline constexpr const char* kCribWheels = "III,I,II";

inline constexpr const char* kCribFirstCandidate = "--key \"UKW III I II 01 01 ";

}  // namespace ZIFFRA_NS::expected
