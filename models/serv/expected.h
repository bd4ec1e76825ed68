#pragma once
// What ZIFFSERV's tests expect that is the model's own: published vectors and the values
// its tests compare against. The reference machine's wirings, which the tests check the
// program against, are kept apart from it (tests/reference/machine.h).
#include <string>
#include <vector>

#include "tests/reference/machine.h"

namespace ZIFFRA_NS::expected {

// The published machine the reference enciphers as.
inline constexpr reference::Build kReference = reference::kService;

// The tests' published values and texts are the service machine's.
inline constexpr bool kServiceValues = true;

// At the machine's defaults (wheels I II III, reflector B, rings and ground A, no plugs),
// AAAAA enciphers to BDZGO.
inline constexpr const char* kDefaultsVector[2] = {"AAAAA", "BDZGO"};

// The settings file a fresh start writes.
inline constexpr const char* kFreshSettingsFile = "[walzenlage]\nleft=I\nmid=II\nright=III\nreflector=B\n\n"
    "[ringstellung]\nright=1\nmid=1\nleft=1\n\n"
    "[grundstellung]\nright=1\nleft=1\nmid=1\n\n"
    "[steckerverbindungen]\n1=\n2=\n3=\n4=\n5=\n6=\n7=\n8=\n9=\n10=\n11=\n12=\n13=\n\n"
    "[Text]\nalpharing=yes\nfilter=yes\nsound=no\nmachine=A\n";

// A setting of other wheels than the start's, with what the model has besides (a plug, or
// the reflector's ring and window).
inline constexpr const char* kTypedSettings = "[walzenlage]\nleft=V\nmid=I\nright=IV\n[steckerverbindungen]\n1=QZ\n";

// The photograph beside the program, or null.
inline constexpr const char* kPhotoFile = "ZIFFSERV.BMP";

// More published vectors: settings over the defaults, a plain text and its cipher.
inline constexpr reference::Vector kVectors[] = {
    {"[ringstellung]\nright=2\nmid=2\nleft=2\n", "AAAAA", "EWTYX"},
};

// A whole setting, every part away from its start, as a settings file and as the tool's
// options, and other settings the options override.
inline constexpr const char* kWholeSettings = "[walzenlage]\nleft=IV\nmid=II\nright=V\nreflector=C\n"
    "[ringstellung]\nright=3\nmid=20\nleft=9\n"
    "[grundstellung]\nright=4\nmid=5\nleft=6\n"
    "[steckerverbindungen]\n1=AV\n2=BS\n";

inline constexpr const char* kWholeSettingsOptions[] = {"--wheels", "iv,ii,v", "--reflector", "c", "--rings", "9,20,3", "--ground", "FED", "--plugs", "av bs"};

inline constexpr const char* kOtherSettings = "[walzenlage]\nleft=I\n[steckerverbindungen]\n1=QZ\n";

// The tool's --trace of AA, a step and AAA at the defaults, or null; and its heading.
inline constexpr const char* kTraceAtDefaults = "win key plug right middle left refl left middle right plug lamp\n"
    "AAB A   01   01    03     04   06   19   19     05    02   02B\n"
    "AAC A   01   01    04     11   14   11   02     10    04   04D\n"
    "AAD -\n"
    "AAE A   01   01    06     09   22   23   14     20    07   07G\n"
    "AAF A   01   01    07     18   21   03   25     22    15   15O\n"
    "AAG A   01   01    23     06   07   12   05     26    23   23W\n";

inline constexpr const char* kTraceHeading = "win key plug right middle left refl left middle right plug lamp";

// A key-sheet setting, and the tool's arguments that each give it.
inline void SetKeySheetSetting(reference::Setting& s) {
  s.left = "IV", s.mid = "II", s.right = "V", s.reflectorC = true;
  s.rings = {0, 8, 19, 2};
  s.ground = {0, 5, 4, 3};
  s.plugs = "AV BS CG DL FU HZ IN KM OW RX";
}
inline std::vector<std::vector<std::string>> KeySheetArguments() {
  return {
      {"--key", "C IV II V 09 20 03 AV BS CG DL FU HZ IN KM OW RX", "--ground", "FED"},
      {"--key", "c iv ii v I T C av bs cg dl fu hz in km ow rx", "--ground", "F E D"},
      {"--key", "C,IV,II,V,ITC,AV,BS,CG,DL,FU,HZ,IN,KM,OW,RX", "--ground", "6,5,4"},
      {"--wheels", "IV II V", "--reflector", "C", "--rings", "09 20 03", "--ground", "06 05 04", "--plugs",
       "AV BS CG DL FU HZ IN KM OW RX"},
      {"--wheels", "IV, II, V", "--reflector", "C", "--rings", "9, 20, 3", "--ground", "FED", "--plugs",
       "AV,BS,CG,DL,FU,HZ,IN,KM,OW,RX"},
  };
}

// A setting, its key-sheet line and the tool's options that give it back.
inline constexpr const char* kPrintedSettings =
    "[walzenlage]\nleft=V\nmid=I\nright=III\nreflector=C\n[ringstellung]\nleft=26\nmid=1\nright=13\n"
    "[grundstellung]\nleft=24\nmid=2\nright=9\n[steckerverbindungen]\n1=QZ\n2=AK\n";
inline constexpr const char* kPrintedKeySheet = "C V I III 26 01 13 QZ AK";
inline constexpr const char* kPrintedOptions = "--key \"C V I III 26 01 13 QZ AK\" --ground XBI";

// The tool's setting of a message that a crib search finds again, its wheel order, and
// how the search's best candidate begins.
inline constexpr const char* kCribSetting[] = {"--wheels", "II,V,I", "--reflector", "C", "--rings", "05,17,09", "--ground", "QKD", "--plugs", "AV BS CG DL FU HZ IN KM OW RX"};

inline constexpr const char* kCribWheels = "II,V,I";

inline constexpr const char* kCribFirstCandidate = "--key \"C II V I 01 01 ";

}  // namespace ZIFFRA_NS::expected
