// The command-line tool: the machine of the desktop program, set from its settings file
// and the options, enciphers the input files or standard input in groups.
#include "programs/ziffra/cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "machine/effects.h"
#include "machine/model.h"
#include "machine/path.h"
#include "machine/period.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "machine/wheels.h"
#include "platform/profile.h"
#include "programs/ziffra/trace.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

namespace {

// Positions of a ring or ground list: serv left, middle, right; rail the reflector first.
constexpr int kPositions = kRail ? 4 : 3;
constexpr const char* kPositionNames = kRail ? "reflector, left, middle, right" : "left, middle, right";
constexpr const char* kModelName = kServ ? "serv" : "rail";

struct Options {
  const char* settings = nullptr;
  const char* wheels = nullptr;
  const char* reflector = nullptr;
  const char* rings = nullptr;
  const char* ground = nullptr;
  const char* plugs = nullptr;
  const char* group = nullptr;
  bool period = false;
  bool trace = false;
  std::vector<const char*> files;
};

std::FILE* errors;

int Fail(int status, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fputs("ziffra: ", errors);
  std::vfprintf(errors, format, args);
  std::fputc('\n', errors);
  va_end(args);
  return status;
}

// The machine's warnings (a faulty reflector wiring) go to standard error.
void Warn(const char* text) { Fail(0, "%s", text); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

int Letter(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return -1;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> items;
  for (;;) {
    std::size_t comma = text.find(',');
    items.push_back(Trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

// A ring or ground list into positions 0..25, in the order of kPositionNames.
// Returns 0, or the exit status after the error was reported.
int ParseList(const char* option, const char* what, const char* text, short* values) {
  std::string_view all = Trim(text);
  std::vector<std::string_view> items;
  if (all.find(',') != std::string_view::npos) {
    items = Split(all);
  } else {
    for (std::size_t i = 0; i < all.size(); ++i) items.push_back(all.substr(i, 1));
  }
  if (static_cast<int>(items.size()) != kPositions)
    return Fail(2, "%s needs %d positions (%s), got %zu: \"%s\"", option, kPositions,
                kPositionNames, items.size(), text);
  const bool listed = all.find(',') != std::string_view::npos;
  for (int i = 0; i < kPositions; ++i) {
    std::string item(items[i]);
    if (!listed && Letter(item[0]) < 0)
      return Fail(2, "%s \"%s\" in \"%s\" is not a letter", what, item.c_str(), text);
    bool digits = !item.empty() && item.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
      long v = item.size() > 4 ? 0 : std::strtol(item.c_str(), nullptr, 10);
      if (v < 1 || v > 26)
        return Fail(2, "%s \"%s\" is out of range (1 to 26 or A to Z)", what, item.c_str());
      values[i] = static_cast<short>(v - 1);
    } else if (item.size() == 1 && Letter(item[0]) >= 0) {
      values[i] = static_cast<short>(Letter(item[0]));
    } else {
      return Fail(2, "%s \"%s\" is not a number 1 to 26 or a letter", what, item.c_str());
    }
  }
  return 0;
}

std::string NameList(const char (*names)[8], int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i) list += ' ';
    list += names[i];
  }
  return list;
}

int WheelIndex(std::string_view name) {
  for (int w = 0; w < kWheelCount; ++w)
    if (name == wheellist[w]) return w;
  return -1;
}

void CopySlot(char* slot, std::string_view text) {
  std::size_t n = text.size() < 7 ? text.size() : 7;
  std::memcpy(slot, text.data(), n);
  slot[n] = 0;
}

// The wheel order, from --wheels or the settings file; unknown or repeated wheels are
// refused, since the desktop program would encipher with some other wheel.
int SetWheels(const char* option) {
  char* slots[3] = {leftstr, midstr, rightstr};
  if (option) {
    std::vector<std::string_view> names = Split(option);
    if (names.size() != 3)
      return Fail(2, "--wheels needs 3 wheels (left, middle, right), got %zu: \"%s\"",
                  names.size(), option);
    for (int i = 0; i < 3; ++i) {
      std::string name = Upper(names[i]);
      if (WheelIndex(name) < 0)
        return Fail(2, "unknown wheel \"%.*s\" (%s wheels: %s)", static_cast<int>(names[i].size()),
                    names[i].data(), kModelName, NameList(wheellist, kWheelCount).c_str());
      CopySlot(slots[i], name);
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (WheelIndex(slots[i]) < 0)
      return Fail(2, "unknown wheel \"%s\" in the settings file %s (%s wheels: %s)", slots[i],
                  mfile, kModelName, NameList(wheellist, kWheelCount).c_str());
    for (int j = 0; j < i; ++j)
      if (std::strcmp(slots[i], slots[j]) == 0)
        return Fail(2, "wheel \"%s\" used twice", slots[i]);
  }
  return 0;
}

int SetReflector(const char* option) {
  if (!option) return 0;
  std::string name = Upper(Trim(option));
  for (int r = 0; r < kReflectorCount; ++r) {
    if (name == refllist[r]) {
      CopySlot(reflstr, name);
      return 0;
    }
  }
  return Fail(2, "unknown reflector \"%s\" (%s reflectors: %s)", option, kModelName,
              NameList(refllist, kReflectorCount).c_str());
}

// Pairs of two different letters, separated by blanks or commas; no letter twice.
int SetPlugs(const char* option) {
  if (!option) return 0;
  if constexpr (kRail) return Fail(2, "rail has no plugboard (--plugs \"%s\")", option);
  char pairs[13][8] = {};
  int count = 0;
  int usedBy[26];
  for (int& u : usedBy) u = -1;
  std::string_view text = option;
  while (!text.empty()) {
    std::size_t start = text.find_first_not_of(" ,");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    std::size_t end = text.find_first_of(" ,");
    std::string_view pair = text.substr(0, end);
    text.remove_prefix(pair.size());
    std::string p(pair);
    int a = p.size() == 2 ? Letter(p[0]) : -1, b = p.size() == 2 ? Letter(p[1]) : -1;
    if (a < 0 || b < 0 || a == b)
      return Fail(2, "plug \"%s\" is not a pair of two different letters", p.c_str());
    for (int l : {a, b})
      if (usedBy[l] >= 0)
        return Fail(2, "letter %c plugged twice (\"%s\" and \"%s\")", 'A' + l, pairs[usedBy[l]],
                    p.c_str());
    usedBy[a] = usedBy[b] = count;
    pairs[count][0] = static_cast<char>('A' + a);
    pairs[count][1] = static_cast<char>('A' + b);
    ++count;  // 26 letters, none twice: at most 13 pairs
  }
  std::memcpy(steckerpair, pairs, sizeof pairs);
  return 0;
}

// The globals of a ring or ground list's positions, in the order of kPositionNames:
// the reflector, then left, middle, right, of which ZIFFSERV has the last three.
std::array<short*, kPositions> Slots(std::array<short*, 4> all) {
  std::array<short*, kPositions> slots;
  std::copy(all.end() - kPositions, all.end(), slots.begin());
  return slots;
}
std::array<short*, kPositions> RingSlots() { return Slots({&fourring, &leftring, &midring, &rightring}); }
std::array<short*, kPositions> GroundSlots() { return Slots({&fourzero, &leftzero, &midzero, &rightzero}); }

// An input file, or null with the reason; a directory is refused here, before any output.
std::FILE* OpenInput(const char* name, int& error) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) {
    error = errno;
    return nullptr;
  }
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    error = EISDIR;
    return nullptr;
  }
  return f;
}

// Writes the enciphered text in groups, eight groups a line, through a buffer of its own.
struct GroupWriter {
  GroupWriter(std::FILE* to, int groupLength) : out(to), length(groupLength) {}
  std::FILE* out;
  int length;
  int inGroup = 0, groups = 0;
  bool any = false;
  char buffer[1 << 16];
  std::size_t used = 0;

  void Put(char c) {
    if (used > sizeof buffer - 2) Flush();
    if (inGroup == length) {
      inGroup = 0;
      buffer[used++] = ++groups == 8 ? '\n' : ' ';
      if (groups == 8) groups = 0;
    }
    buffer[used++] = c;
    ++inGroup;
    any = true;
  }
  void Flush() {
    std::fwrite(buffer, 1, used, out);
    used = 0;
  }
  void End() {
    if (any) buffer[used++] = '\n';
    Flush();
  }
};

void Encipher(const char* data, std::size_t size, GroupWriter& writer) {
  for (std::size_t i = 0; i < size; ++i) {
    char c = data[i];
    if (Letter(c) >= 0) {
      writer.Put(static_cast<char>(EncodeDecode(c)));
    } else if (c == '-') {
      short mask = 0;
      if (!neutral) RotateRight(mask);
      writer.Put('-');
    }
  }
}

// Reads a stream to its end through the machine; false with errno on a read error.
bool EncipherStream(std::FILE* in, GroupWriter& writer) {
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) Encipher(chunk, n, writer);
  return std::ferror(in) == 0;
}

const char** Slot(Options& o, std::string_view name) {
  if (name == "--settings") return &o.settings;
  if (name == "--wheels") return &o.wheels;
  if (name == "--reflector") return &o.reflector;
  if (name == "--rings") return &o.rings;
  if (name == "--ground") return &o.ground;
  if (name == "--plugs") return &o.plugs;
  if (name == "--group") return &o.group;
  return nullptr;
}

// Returns -1 to go on, or the exit status.
int ParseArguments(int argc, char** argv, Options& o, std::FILE* out) {
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (onlyFiles || arg == "-" || arg.substr(0, 1) != "-") {
      o.files.push_back(argv[i]);
      continue;
    }
    if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kCliUsage, out);
      return 0;
    } else if (arg == "--version") {
      std::fprintf(out, "%s\n", kCliVersion);
      return 0;
    } else if (arg == "--period") {
      o.period = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else {
      std::size_t eq = arg.find('=');
      const char** slot = Slot(o, arg.substr(0, eq));
      if (!slot) return Fail(2, "unknown option \"%s\" (see ziffra --help)", argv[i]);
      if (eq != std::string_view::npos) {
        *slot = argv[i] + eq + 1;
      } else if (i + 1 < argc) {
        *slot = argv[++i];
      } else {
        return Fail(2, "%s needs a value", argv[i]);
      }
    }
  }
  return -1;
}

}  // namespace

int RunCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  errors = err;
  effects.warning = Warn;
  Options o;
  if (int status = ParseArguments(argc, argv, o, out); status >= 0) return status;

  int groupLength = 5;
  if (o.group) {
    std::string g(Trim(o.group));
    if (g != "4" && g != "5") return Fail(2, "group length \"%s\" must be 4 or 5", o.group);
    groupLength = g[0] - '0';
  }
  short rings[kPositions], ground[kPositions];
  if (o.rings)
    if (int s = ParseList("--rings", "ring setting", o.rings, rings)) return s;
  if (o.ground)
    if (int s = ParseList("--ground", "ground setting", o.ground, ground)) return s;

  if (o.settings) {
    if (std::strlen(o.settings) >= sizeof mfile)
      return Fail(2, "settings file name too long: \"%s\"", o.settings);
    std::strcpy(mfile, o.settings);
  }
  // The file is read once, so a pipe works; only the program's own file may be missing.
  GetMachine(-1);
  if (settingsreaderror && (o.settings || settingsreaderror != ENOENT))
    return Fail(1, "cannot read settings file %s: %s", mfile, ProfileErrorText(settingsreaderror));

  if (int s = SetWheels(o.wheels)) return s;
  if (int s = SetReflector(o.reflector)) return s;
  if (int s = SetPlugs(o.plugs)) return s;
  if (o.rings)
    for (int i = 0; i < kPositions; ++i) *RingSlots()[i] = rings[i];
  if (o.ground)
    for (int i = 0; i < kPositions; ++i) *GroundSlots()[i] = ground[i];
  BuildMachine();
  DoReset();

  if (o.period) {
    std::string report = PeriodReport();
    if (report.empty()) return Fail(1, "%s", kPeriodFailure);
    std::fprintf(out, "%s\n", report.c_str());
  } else {
    // Every file is opened before anything is written, so a wrong name costs no output.
    std::vector<std::FILE*> inputs;
    auto closeAll = [&] {
      for (std::FILE* f : inputs)
        if (f != in) std::fclose(f);
    };
    for (const char* name : o.files) {
      int error = 0;
      std::FILE* f = std::strcmp(name, "-") == 0 ? in : OpenInput(name, error);
      if (!f) {
        closeAll();
        return Fail(1, "cannot read %s: %s", name, std::strerror(error));
      }
      inputs.push_back(f);
    }
    if (inputs.empty()) inputs.push_back(in);
    GroupWriter writer(out, groupLength);
    if (o.trace) std::fputs(TraceHeader().c_str(), out);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (!(o.trace ? TraceStream(inputs[i], out) : EncipherStream(inputs[i], writer))) {
        int error = errno;
        writer.End();
        closeAll();
        return Fail(1, "cannot read %s: %s", o.files.empty() ? "standard input" : o.files[i],
                    std::strerror(error));
      }
    }
    writer.End();
    closeAll();
  }
  if (std::fflush(out) != 0 || std::ferror(out))
    return Fail(1, "cannot write the output: %s", std::strerror(errno));
  return 0;
}

}  // namespace ZIFFRA_NS
