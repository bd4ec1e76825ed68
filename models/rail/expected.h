#pragma once
// What ZIFFRAIL's tests expect that is the model's own: published vectors and the values
// its tests compare against. The reference machine's wirings, which the tests check the
// program against, are kept apart from it (tests/reference/machine.h).
#include <string>
#include <vector>

#include "tests/reference/machine.h"

namespace ZIFFRA_NS::expects {

// The published machine the reference enciphers as.
inline constexpr reference::Build kReference = reference::kRailway;

// At the machine's defaults (wheels I II III, reflector and every ring and window at A),
// AAAAA enciphers to ZBIJB.
inline constexpr const char* kDefaultsVector[2] = {"AAAAA", "ZBIJB"};

// The settings file a fresh start writes.
inline constexpr const char* kFreshSettingsFile =
    "[walzenlage]\nright=III\nmid=II\nleft=I\nreflector=UKW\n\n"
    "[ringstellung]\nright=1\nmid=1\nleft=1\nreflector=1\n\n"
    "[grundstellung]\nright=1\nleft=1\nmid=1\nreflector=1\n\n"
    "[Text]\nalpharing=yes\nfilter=yes\nsound=no\n";

// A setting of other wheels than the start's, with what the model has besides (a plug, or
// the reflector's ring and window).
inline constexpr const char* kTypedSettings =
    "[walzenlage]\nleft=III\nmid=I\nright=II\n[ringstellung]\nreflector=5\n[grundstellung]"
    "\nreflector=9\n";

// The photograph beside the program, or null.
inline constexpr const char* kPhotoFile = nullptr;

// More published vectors: settings over the defaults, a plain text and its cipher.
inline constexpr reference::Vector kVectors[] = {
    {"", "AAAAA", "ZBIJB"},
};

// A whole setting, every part away from its start, as a settings file and as the tool's
// options, and other settings the options override.
inline constexpr const char* kWholeSettings =
    "[walzenlage]\nleft=III\nmid=I\nright=II\n"
    "[ringstellung]\nright=3\nmid=20\nleft=9\nreflector=2\n"
    "[grundstellung]\nright=4\nmid=5\nleft=6\nreflector=7\n";

inline constexpr const char* kWholeSettingsOptions[] = {
    "--wheels", "III,I,II", "--reflector", "UKW", "--rings", "B,I,T,C", "--ground", "gfed"};

inline constexpr const char* kOtherSettings = "";

// The tool's --trace of AA, a step and AAA at the defaults, or null; and its heading.
inline constexpr const char* kTraceAtDefaults = nullptr;

inline constexpr const char* kTraceHeading =
    "win  key right middle left refl left middle right lamp";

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
      {"--wheels", "III I II", "--reflector", "UKW", "--rings", "03 02 26 17", "--ground",
       "17 05 22 01"},
  };
}

// A setting, its key-sheet line and the tool's options that give it back.
inline constexpr const char* kPrintedSettings =
    "[walzenlage]\nleft=II\nmid=III\nright=I\n[ringstellung]\nreflector=7\nleft=26\nmid=1\nright="
    "13\n"
    "[grundstellung]\nreflector=3\nleft=24\nmid=2\nright=9\n";
inline constexpr const char* kPrintedKeySheet = "UKW II III I 07 26 01 13";
inline constexpr const char* kPrintedOptions = "--key \"UKW II III I 07 26 01 13\" --ground CXBI";

// The tool's setting of a message that a crib search finds again, its wheel order, and
// how the search's best candidate begins.
inline constexpr const char* kCribSetting[] = {"--wheels",    "III,I,II", "--rings",
                                               "03,02,26,17", "--ground", "AQKD"};

inline constexpr const char* kCribWheels = "III,I,II";

inline constexpr const char* kCribFirstCandidate = "--key \"UKW III I II 01 01 ";

// A search without a crib of the same setting: the message's letters, its reflector, and
// the one shard that holds its setting (the reflector's offset, A less 03, is 24 and the
// left one 15, of 26 x 26 shards with the wheel order given).
inline constexpr int kNoCribLetters = 150;
inline constexpr const char* kNoCribReflector = "UKW";
inline constexpr const char* kNoCribShard = "640/676";

// The panel's caption once Arrange All has made it again.
inline constexpr const char* kPanelTitleAgain = "Ziffra";

// The keys of the settings file the program writes, in their order.
inline constexpr const char* kPutMachineKeys =
    "[walzenlage] right mid left reflector [ringstellung] right mid left reflector "
    "[grundstellung] right left mid reflector [Text] alpharing filter sound ";

// The reflector's view's title at the start-up setting.
inline constexpr const char* kReflectorViewTitle = "Umkehrwalze - UKW";

// The message print's heading with the version; the Print Map's heading and its setting
// line at the start.
inline constexpr const char* kPrintHeading =
    "Ziffra-R Simulator For Windows. Version 1.0.0 Build 004";

inline constexpr const char* kPrintMapHeading = nullptr;

inline constexpr const char* kPrintMapSetting = nullptr;

// The frame's and the panel's captions at the start, the greeting where there is no
// photograph, and the caption of the one-instance message.
inline constexpr const char* kFrameCaption = "ZiffRail";

inline constexpr const char* kPanelTitle = "Railway Ziffra";

inline constexpr const char* kStartGreeting =
    "Railway Ziffra\nCipher Simulator\n\nVersion 1.0.0 Build 004";

inline constexpr const char* kInstanceCaption = "ZIFFRA-R";

// The setting lines of Print Pt-Ct at rings B C Z, ground D E F and plugs AB CD (the
// railway machine's reflector: ring H, window I).
inline std::vector<std::string> PrintedSettingLines(const std::string& reflector) {
  return {"Rotor order: " + reflector + " I II III Ringstellung: H B C Z", "Message Key: I D E F"};
}

// The About box's caption, and the dedication's.
inline constexpr const char* kAboutCaption = "Railway Ziffra Cipher";

inline constexpr const char* kDedicationCaption = "Railway Ziffra";

// The information box: its caption and its text.
inline constexpr const char* kInformationCaption = "Railway Ziffra";

inline constexpr const char* kInformationBox =
    "Wheel\tNotch\tWindow\tWiring\n\n"
    "I\tV\tN\tJGDQOXUSCAMIFRVTPNEWKBLZYH\n"
    "II\tM\tE\tNTZPSFBOKMWRCJDIVLAEYUXHGQ\n"
    "III\tG\tY\tJVIUBHTCDYAKEQZPOSGXNRMWFL\n\n"
    "UKW\t\t\tQYHOGNECVPUZTFDJAXWMKISRBL\n"
    "ETW\t\t\tQWERTZUIOASDFGHJKPYXCVBNML\n";

// The key-sheet dialog: the line at the start, another good line, and lines typed into it
// with the line it shows afterwards, or null and the box that refuses it.
inline constexpr const char* kStartKeySheet = "UKW I II III 01 01 01 01";

inline constexpr const char* kOtherKeySheet = "UKW III II I 01 01 01 01";

inline constexpr const char* kKeySheetCases[][3] = {
    {"UKW III I II 03 02 26 17", "UKW III I II 03 02 26 17", nullptr},
    {"ukw ii iii i c a z b", "UKW II III I 03 01 26 02", nullptr},
    {"B I II III 01 01 01 01", nullptr, "Error in Reflector."},
    {"UKW I I II 01 01 01 01", nullptr, "Error in Walzenlage."},
    {"UKW I II IV 01 01 01 01", nullptr, "Error in Walzenlage."},
    {"UKW I II III 01 01 01", nullptr, "Error in Ringstellung."},
    {"UKW I II III 00 01 01 01", nullptr, "Error in Ringstellung."},
    {"UKW I II III 01 01 01 01 AB", nullptr, "Error in Ringstellung."},
};

// A key-sheet line typed into the Key Sheet dialog, the setting it gives, and some of the
// settings file's values after it.
inline constexpr const char* kTypedKeySheet = "ukw iii i ii 03 02 26 17";
inline void SetTypedKeySheet(reference::Setting& s) {
  s.left = "III", s.mid = "I", s.right = "II";
  s.rings = {2, 1, 25, 16};
}
inline constexpr const char* kTypedKeySheetStored[][3] = {{"ringstellung", "reflector", "3"}};

// The keys that choose the print item of the File menu with the panel active.
inline constexpr const char* kPrintFromFileMenu[] = {"Down", "Return"};

}  // namespace ZIFFRA_NS::expects
