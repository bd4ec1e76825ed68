// The settings file: GetMachine reads it and builds the machine, PutMachine writes the
// present setting back.
#include "settings/settings.h"


#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "machine/effects.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "machine/wheels.h"
#include "platform/module.h"
#include "platform/profile.h"

namespace ZIFFRA_NS {

char localfile[256];
char mfile[256];
char wavedown[256];
char waveup[256];
char photofile[256];

short printerfontsize;
short alpharing;
short sound;
short filter;
COLORREF lampcolor;
COLORREF filtercolor;
short tgroup;
short group;
int settingsreaderror;

namespace {

constexpr const char* kWheelOrder = "walzenlage";
constexpr const char* kRings = "ringstellung";
constexpr const char* kGround = "grundstellung";
constexpr const char* kPlugs = "steckerverbindungen";
constexpr const char* kText = "Text";

ProfileFile loaded;            // the file as GetMachine read it, while it reads
char inheritedfile[256];       // an older install's settings beside the program, or empty
bool writeFailureShown;        // a write that failed has been reported in this run
bool readFailureShown;         // a read that failed has been reported in this run
bool ownfile;                  // mfile is the program's own file, found by FindFiles

}  // namespace

void ResetSettings() {
  for (char* text : {localfile, mfile, wavedown, waveup, photofile, inheritedfile}) std::memset(text, 0, 256);
  printerfontsize = 13;
  alpharing = 1;
  sound = 0;
  filter = 1;
  lampcolor = 0x0000FF;
  filtercolor = 0x00FF00;
  tgroup = group = 4;  // every load sets 5
  settingsreaderror = 0;
  loaded = ProfileFile{};
  writeFailureShown = readFailureShown = ownfile = false;
}

namespace {

const bool atStart = (ResetSettings(), true);

void ReadText(const char* section, const char* key, const char* defaultValue, char* buffer,
              int size) {
  GetProfileFileString(loaded, section, key, defaultValue, buffer, size);
}

// The leading number of text, read as "%d" reads it; false when it does not begin (after
// blanks and a sign) with a digit. Values beyond 16 bits are held at the 16-bit limits.
bool ParseNumber(const char* text, short& value) {
  while (*text == ' ' || *text == '\t') ++text;
  const char* digits = text + (*text == '+' || *text == '-');
  if (*digits < '0' || *digits > '9') return false;
  long v = std::strtol(text, nullptr, 10);
  value = static_cast<short>(v > SHRT_MAX ? SHRT_MAX : v < SHRT_MIN ? SHRT_MIN : v);
  return true;
}

// A number of the file; text that is not a number counts as the key's default.
short ReadNumber(const char* section, const char* key, const char* defaultValue) {
  char text[64];
  ReadText(section, key, defaultValue, text, sizeof text);
  short value = 0;
  if (!ParseNumber(text, value)) ParseNumber(defaultValue, value);
  return value;
}

// A position or ring setting, stored one higher than held; 0 or less gives 0.
short ReadSetting(const char* section, const char* key) {
  short v = ReadNumber(section, key, "1");
  return static_cast<short>(v <= 0 ? 0 : v - 1);
}

// A ground setting, folded into the 26 positions so that the reset reaches it.
short ReadGround(const char* key) { return static_cast<short>(ReadSetting(kGround, key) % 26); }

void ReadName(const char* section, const char* key, const char* defaultValue, char* name) {
  ReadText(section, key, defaultValue, name, 8);
}

bool ReadIs(const char* key, const char* defaultValue, const char* word) {
  char text[64];
  ReadText(kText, key, defaultValue, text, sizeof text);
  return std::strcmp(text, word) == 0;
}

// "rrr,ggg,bbb": three groups of three digits, the places between them skipped. Anything
// else gives the key's default colour.
bool ParseColor(const char* text, COLORREF& color) {
  if (std::strlen(text) < 11) return false;
  int part[3];
  for (int g = 0; g < 3; ++g) {
    part[g] = 0;
    for (int i = 0; i < 3; ++i) {
      char c = text[4 * g + i];
      if (c < '0' || c > '9') return false;
      part[g] = part[g] * 10 + (c - '0');
    }
  }
  color = static_cast<COLORREF>((part[0] % 256) + 256 * (part[1] % 256) + 65536 * (part[2] % 256));
  return true;
}

COLORREF ReadColor(const char* key, const char* defaultValue) {
  char text[64];
  ReadText(kText, key, defaultValue, text, sizeof text);
  COLORREF color = 0;
  if (!ParseColor(text, color)) ParseColor(defaultValue, color);
  return color;
}

// The writes of one PutMachine, made to the file at once.
struct Writes {
  ProfileEntry entries[32];
  char numbers[8][16];
  int count = 0, numberCount = 0;

  void Text(const char* section, const char* key, const char* value) {
    entries[count++] = {section, key, value};
  }
  void Number(const char* section, const char* key, int value) {
    char* text = numbers[numberCount++];
    std::snprintf(text, sizeof numbers[0], "%d", value);
    Text(section, key, text);
  }
};

// A write that failed is told once a run, so settings are never lost unnoticed.
void ReportWriteFailure(int error) {
  if (writeFailureShown) return;
  writeFailureShown = true;
  char text[512];
  std::snprintf(text, sizeof text, "Can't save settings\n'%s'\n%s", mfile[0] ? mfile : kSettingsFileName,
                ProfileErrorText(error));
  if (effects.warning) effects.warning(text);
}

// A settings file that is there but cannot be read is told once a run: the machine
// starts from its defaults, and the setting the file held would go at the next write.
void ReportReadFailure(int error) {
  if (readFailureShown || error == 0 || error == ENOENT) return;
  readFailureShown = true;
  char text[512];
  std::snprintf(text, sizeof text, "Can't read settings\n'%s'\n%s\nThe machine starts from its defaults.",
                mfile, ProfileErrorText(error));
  if (effects.warning) effects.warning(text);
}

// The program's own settings file is replaced whole at each write, so it is read as the
// writer takes it: a regular file along the running user's own links (a pipe given to
// the command-line tool is read as it is).
int ReadSettingsFile() {
  return ownfile ? ReadOwnProfileFile(mfile, loaded) : ReadProfileFile(mfile, loaded);
}

// Copies a name or pair into its 8-character slot, cut to 7 characters.
void CopyName(char* to, const char* from) {
  std::size_t n = std::strlen(from);
  if (n > 7) n = 7;
  std::memcpy(to, from, n);
  to[n] = 0;
}

// Joins directory and name into a 256-character path. A path that does not fit, or a directory
// that is not known, leaves it empty: a cut or relative path would name another file.
void JoinPath(char (&to)[256], const char* directory, const char* name) {
  int n = std::snprintf(to, sizeof to, "%s%s", directory, name);
  if (directory[0] == 0 || n < 0 || n >= static_cast<int>(sizeof to)) to[0] = 0;
}

// Step 1 of the load: where the program's files lie.
void FindFiles() {
  localfile[0] = 0;
  char exe[256];
  if (GetModuleFileName(nullptr, exe, sizeof exe) > 0) {
    char* slash = std::strrchr(exe, '/');
    if (slash) slash[1] = 0;
    std::snprintf(localfile, sizeof localfile, "%s", exe);
  }
  GetSettingsPath(kSettingsFileName, mfile, sizeof mfile);
  ownfile = true;
  GetInheritedSettingsPath(kSettingsFileName, inheritedfile, sizeof inheritedfile);
  writeFailureShown = false;
  JoinPath(wavedown, localfile, "keydown.wav");
  JoinPath(waveup, localfile, "keyup.wav");
  if constexpr (kModel.hasPhotograph) JoinPath(photofile, localfile, kModel.photoFile);
}

// The stored wiring of a reflector by its name; a name not offered takes the first.
int ReflectorNumber(const char* name) {
  for (int k = 0; k < kReflectorCount; ++k)
    if (std::strcmp(name, kModel.reflectorNames[k]) == 0) return k;
  return 0;
}

}  // namespace

short BuildMachine() {
  GetFixedRotor(left, leftstr, leftturn);
  GetFixedRotor(mid, midstr, midturn);
  GetFixedRotor(right, rightstr, rightturn);
  for (int i = 0; i < 26; ++i) entry[i] = static_cast<signed char>(fixedetw[i] - 'A');
  signed char* reflector = kModel.hasSettableReflector ? four : ukw;
  const char* wiring = fixedukw[ReflectorNumber(reflstr)];
  for (int i = 0; i < 26; ++i) reflector[i] = static_cast<signed char>(wiring[i] - 'A');
  for (int i = 0; i < 26; ++i) {
    if (reflector[reflector[i]] != i) {
      if (effects.warning) effects.warning("Error in reflector wiring.\nCheck .ini file.");
      break;
    }
  }
  if constexpr (kModel.hasPlugboard) GetSteckerFromPairs();
  SetRings();
  return 0;
}

short GetMachine(short) {
  if (mfile[0] == 0) FindFiles();
  settingsreaderror = ReadSettingsFile();
  // Until its first write, an installed program starts from what an older install kept.
  if (settingsreaderror == ENOENT && inheritedfile[0] && ReadProfileFile(inheritedfile, loaded) == 0)
    settingsreaderror = 0;
  ReportReadFailure(settingsreaderror);

  m4 = kModel.hasFourthWindow ? 4 : 0;

  wheellist[kWheelCount][0] = 0;
  for (auto& name : refllist) name[0] = 0;
  for (int k = 0; k < kReflectorCount; ++k) CopyName(refllist[k], kModel.reflectorNames[k]);

  leftzero = ReadGround("left");
  leftindex = 0;
  rightzero = ReadGround("right");
  rightindex = 0;
  midzero = ReadGround("mid");
  midindex = 0;
  if constexpr (kModel.hasSettableReflector) {
    fourzero = ReadGround("reflector");
    fourindex = 0;
  }

  ReadName(kWheelOrder, "left", "I", leftstr);
  ReadName(kWheelOrder, "mid", "II", midstr);
  ReadName(kWheelOrder, "right", "III", rightstr);

  rightring = ReadSetting(kRings, "right");
  midring = ReadSetting(kRings, "mid");
  leftring = ReadSetting(kRings, "left");
  if constexpr (kModel.hasSettableReflector) fourring = ReadSetting(kRings, "reflector");

  ringsetreverse = 1;
  group = 5;
  tgroup = 5;

  printerfontsize = ReadNumber(kText, "fontsize", "13");
  if (printerfontsize < 6) printerfontsize = 6;
  if (printerfontsize > 16) printerfontsize = 16;
  alpharing = !ReadIs("alpharing", "yes", "no");
  sound = ReadIs("sound", "no", "yes");
  filter = !ReadIs("filter", "yes", "no");
  lampcolor = ReadColor("lampcolor", "255,000,000");
  filtercolor = ReadColor("filtercolor", "000,255,000");

  ReadName(kWheelOrder, "reflector", kModel.reflectorNames[0], reflstr);

  if constexpr (kModel.hasPlugboard) {
    for (int n = 1; n <= 13; ++n) {
      char key[4], value[64], present[8];
      std::snprintf(key, sizeof key, "%d", n);
      CopyName(present, steckerpair[n - 1]);
      ReadText(kPlugs, key, present, value, sizeof value);
      CopyName(steckerpair[n - 1], value);  // cut to the slot
    }
  }

  loaded = ProfileFile{};
  BuildMachine();

  // The shell closes ZIFFSERV's cover and sets the options' check marks.
  if (effects.settingsLoaded) effects.settingsLoaded();
  return 0;
}

short PutMachine() {
  Writes w;
  if constexpr (kModel.settingsWheelsFromRight) {
    w.Text(kWheelOrder, "right", rightstr);
    w.Text(kWheelOrder, "mid", midstr);
    w.Text(kWheelOrder, "left", leftstr);
  } else {
    w.Text(kWheelOrder, "left", leftstr);
    w.Text(kWheelOrder, "mid", midstr);
    w.Text(kWheelOrder, "right", rightstr);
  }
  w.Text(kWheelOrder, "reflector", reflstr);

  w.Number(kRings, "right", rightring + 1);
  w.Number(kRings, "mid", midring + 1);
  w.Number(kRings, "left", leftring + 1);
  if constexpr (kModel.hasSettableReflector) w.Number(kRings, "reflector", fourring + 1);

  w.Number(kGround, "right", rightindex + 1);
  w.Number(kGround, "left", leftindex + 1);
  w.Number(kGround, "mid", midindex + 1);
  if constexpr (kModel.hasSettableReflector) w.Number(kGround, "reflector", fourindex + 1);

  static constexpr const char* kPairKeys[13] = {"1", "2", "3", "4",  "5",  "6", "7",
                                                "8", "9", "10", "11", "12", "13"};
  if constexpr (kModel.hasPlugboard)
    for (int n = 0; n < 13; ++n) w.Text(kPlugs, kPairKeys[n], steckerpair[n]);

  w.Text(kText, "alpharing", alpharing ? "yes" : "no");
  w.Text(kText, "filter", filter ? "yes" : "no");
  w.Text(kText, "sound", sound ? "yes" : "no");
  if constexpr (kModel.machineLetter != nullptr) w.Text(kText, "machine", kModel.machineLetter);

  int error = mfile[0] ? MakeSettingsDirectory(mfile) : ENAMETOOLONG;
  if (!error) error = WriteProfileFile(mfile, w.entries, w.count);
  if (error) ReportWriteFailure(error);
  return 0;
}

}  // namespace ZIFFRA_NS
