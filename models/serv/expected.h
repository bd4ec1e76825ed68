#pragma once
// What ZIFFSERV's tests expect that is the model's own: published vectors and the values
// its tests compare against. The reference machine's wirings, which the tests check the
// program against, are kept apart from it (tests/reference/machine.h).
#include <string>
#include <vector>

#include "tests/reference/machine.h"

namespace ZIFFRA_NS::expects {

// The published machine the reference enciphers as.
inline constexpr reference::Build kReference = reference::kService;

// At the machine's defaults (wheels I II III, reflector B, rings and ground A, no plugs),
// AAAAA enciphers to BDZGO.
inline constexpr const char* kDefaultsVector[2] = {"AAAAA", "BDZGO"};

// The settings file a fresh start writes.
inline constexpr const char* kFreshSettingsFile =
    "[walzenlage]\nleft=I\nmid=II\nright=III\nreflector=B\n\n"
    "[ringstellung]\nright=1\nmid=1\nleft=1\n\n"
    "[grundstellung]\nright=1\nleft=1\nmid=1\n\n"
    "[steckerverbindungen]\n1=\n2=\n3=\n4=\n5=\n6=\n7=\n8=\n9=\n10=\n11=\n12=\n13=\n\n"
    "[Text]\nalpharing=yes\nfilter=yes\nsound=no\nmachine=A\n";

// A setting of other wheels than the start's, with what the model has besides (a plug, or
// the reflector's ring and window).
inline constexpr const char* kTypedSettings =
    "[walzenlage]\nleft=V\nmid=I\nright=IV\n[steckerverbindungen]\n1=QZ\n";

// The photograph beside the program, or null.
inline constexpr const char* kPhotoFile = "ZIFFSERV.BMP";

// More published vectors: settings over the defaults, a plain text and its cipher.
inline constexpr reference::Vector kVectors[] = {
    {"[ringstellung]\nright=2\nmid=2\nleft=2\n", "AAAAA", "EWTYX"},
};

// A whole setting, every part away from its start, as a settings file and as the tool's
// options, and other settings the options override.
inline constexpr const char* kWholeSettings =
    "[walzenlage]\nleft=IV\nmid=II\nright=V\nreflector=C\n"
    "[ringstellung]\nright=3\nmid=20\nleft=9\n"
    "[grundstellung]\nright=4\nmid=5\nleft=6\n"
    "[steckerverbindungen]\n1=AV\n2=BS\n";

inline constexpr const char* kWholeSettingsOptions[] = {"--wheels", "iv,ii,v", "--reflector", "c",
                                                        "--rings",  "9,20,3",  "--ground",    "FED",
                                                        "--plugs",  "av bs"};

inline constexpr const char* kOtherSettings = "[walzenlage]\nleft=I\n[steckerverbindungen]\n1=QZ\n";

// The tool's --trace of AA, a step and AAA at the defaults, or null; and its heading.
inline constexpr const char* kTraceAtDefaults =
    "win key plug right middle left refl left middle right plug lamp\n"
    "AAB A   01   01    03     04   06   19   19     05    02   02B\n"
    "AAC A   01   01    04     11   14   11   02     10    04   04D\n"
    "AAD -\n"
    "AAE A   01   01    06     09   22   23   14     20    07   07G\n"
    "AAF A   01   01    07     18   21   03   25     22    15   15O\n"
    "AAG A   01   01    23     06   07   12   05     26    23   23W\n";

inline constexpr const char* kTraceHeading =
    "win key plug right middle left refl left middle right plug lamp";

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
      {"--wheels", "IV II V", "--reflector", "C", "--rings", "09 20 03", "--ground", "06 05 04",
       "--plugs", "AV BS CG DL FU HZ IN KM OW RX"},
      {"--wheels", "IV, II, V", "--reflector", "C", "--rings", "9, 20, 3", "--ground", "FED",
       "--plugs", "AV,BS,CG,DL,FU,HZ,IN,KM,OW,RX"},
  };
}

// A setting, its key-sheet line and the tool's options that give it back.
inline constexpr const char* kPrintedSettings =
    "[walzenlage]\nleft=V\nmid=I\nright=III\nreflector=C\n[ringstellung]\nleft=26\nmid=1\nright="
    "13\n"
    "[grundstellung]\nleft=24\nmid=2\nright=9\n[steckerverbindungen]\n1=QZ\n2=AK\n";
inline constexpr const char* kPrintedKeySheet = "C V I III 26 01 13 QZ AK";
inline constexpr const char* kPrintedOptions = "--key \"C V I III 26 01 13 QZ AK\" --ground XBI";

// The tool's setting of a message that a crib search finds again, its wheel order, and
// how the search's best candidate begins.
inline constexpr const char* kCribSetting[] = {
    "--wheels", "II,V,I",   "--reflector", "C",       "--rings",
    "05,17,09", "--ground", "QKD",         "--plugs", "AV BS CG DL FU HZ IN KM OW RX"};

inline constexpr const char* kCribWheels = "II,V,I";

inline constexpr const char* kCribFirstCandidate = "--key \"C II V I 01 01 ";

// A search without a crib of the same setting: the message's letters, its reflector, and
// the one shard that holds its setting (the left offset, window Q less ring 05, is 12, of
// 26 shards with the wheel order and reflector given).
inline constexpr int kNoCribLetters = 400;
inline constexpr const char* kNoCribReflector = "C";
inline constexpr const char* kNoCribShard = "13/26";

// The panel's caption once Arrange All has made it again.
inline constexpr const char* kPanelTitleAgain = "ZiffServ";

// The keys of the settings file the program writes, in their order.
inline constexpr const char* kPutMachineKeys =
    "[walzenlage] left mid right reflector [ringstellung] right mid left "
    "[grundstellung] right left mid [steckerverbindungen] 1 2 3 4 5 6 7 8 9 10 11 12 13 "
    "[Text] alpharing filter sound machine ";

// The reflector's view's title at the start-up setting.
inline constexpr const char* kReflectorViewTitle = "Reflector - B";

// The message print's heading with the version; the Print Map's heading and its setting
// line at the start.
inline constexpr const char* kPrintHeading =
    "Ziffra Simulator For Windows. Version 1.0.0 build 006";

inline constexpr const char* kPrintMapHeading = "Ziffra Version 1.0.0 build 006";

inline constexpr const char* kPrintMapSetting =
    "Rotor Order: B I II III Ringstellung: A A A [01 01 01]";

// The frame's and the panel's captions at the start, the greeting where there is no
// photograph, and the caption of the one-instance message.
inline constexpr const char* kFrameCaption = "ZIFFSERV";

inline constexpr const char* kPanelTitle = "Ziffra";

inline constexpr const char* kStartGreeting = nullptr;

inline constexpr const char* kInstanceCaption = "ZiffServ";

// The setting lines of Print Pt-Ct at rings B C Z, ground D E F and plugs AB CD (the
// railway machine's reflector: ring H, window I).
inline std::vector<std::string> PrintedSettingLines(const std::string&) {
  return {"Rotor Order: B I II III Ringstellung: B C Z [02 03 26]", "Steckers: AB CD",
          "Message Key: D E F [04 05 06]"};
}

// The About box's caption, and the dedication's.
inline constexpr const char* kAboutCaption = "ZiffServ";

inline constexpr const char* kDedicationCaption = "Service Ziffra 'A'";

// The information box: its caption and its text.
inline constexpr const char* kInformationCaption = "Service Ziffra";

inline constexpr const char* kInformationBox =
    "Wheel\tNotch\tWindow\tWiring\n\n"
    "I\tY\tQ\tEKMFLGDQVZNTOWYHXUSPAIBRCJ\n"
    "II\tM\tE\tAJDKSIRUXBLHWTMCQGZNPYFVOE\n"
    "III\tD\tV\tBDFHJLCPRTXVZNYEIWGAKMUSQO\n"
    "IV\tR\tJ\tESOVPZJAYQUIRHXLNFTGKDCMWB\n"
    "V\tH\tZ\tVZBRGITYUPSDNHLXAWMJQOFECK\n\n"
    "UKW B\t\t\tYRUHQSLDPXNGOKMIEBFZCWVJAT\n"
    "UKW C\t\t\tFVPJIAOYEDRZXWGCTKUQSBNMHL\n"
    "ETW\t\t\tABCDEFGHIJKLMNOPQRSTUVWXYZ\n";

// The key-sheet dialog: the line at the start, another good line, and lines typed into it
// with the line it shows afterwards, or null and the box that refuses it.
inline constexpr const char* kStartKeySheet = "B I II III 01 01 01";

inline constexpr const char* kOtherKeySheet = "C III II I 01 01 01";

inline constexpr const char* kKeySheetCases[][3] = {
    {"B II IV V 02 21 12 AV BS CG DL FU HZ IN KM OW RX",
     "B II IV V 02 21 12 AV BS CG DL FU HZ IN KM OW RX", nullptr},
    {"c, i, v, iii  a b z", "C I V III 01 02 26", nullptr},
    {"B I II III AAA PQ", "B I II III 01 01 01 PQ", nullptr},
    {"", nullptr, "Error in Reflector."},
    {"A I II III 01 01 01", nullptr, "Error in Reflector."},
    {"B I I III 01 01 01", nullptr, "Error in Walzenlage."},
    {"B I II VI 01 01 01", nullptr, "Error in Walzenlage."},
    {"B I II", nullptr, "Error in Walzenlage."},
    {"B I II III 01 27 01", nullptr, "Error in Ringstellung."},
    {"B I II III 01 01", nullptr, "Error in Ringstellung."},
    {"B I II III 01 01 01 AB BC", nullptr, "Error in Steckerverbindungen."},
    {"B I II III 01 01 01 AA", nullptr, "Error in Steckerverbindungen."},
    {"B I II III 01 01 01 A", nullptr, "Error in Steckerverbindungen."},
};

// A key-sheet line typed into the Key Sheet dialog, the setting it gives, and some of the
// settings file's values after it.
inline constexpr const char* kTypedKeySheet = "b ii iv v 02 21 12 av bs cg dl fu hz in km ow rx";
inline void SetTypedKeySheet(reference::Setting& s) {
  s.left = "II", s.mid = "IV", s.right = "V";
  s.rings = {0, 1, 20, 11};
  s.plugs = "AVBSCGDLFUHZINKMOWRX";
}
inline constexpr const char* kTypedKeySheetStored[][3] = {{"ringstellung", "mid", "21"},
                                                          {"steckerverbindungen", "10", "RX"}};

// The keys that choose the print item of the File menu with the panel active.
inline constexpr const char* kPrintFromFileMenu[] = {"c"};

}  // namespace ZIFFRA_NS::expects
