// The command-line tool: the machine of the desktop program, set from its settings file
// and the options, enciphers the input files or standard input in groups.
#include "programs/ziffra/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/effects.h"
#include "machine/fast_machine.h"
#include "machine/keysheet.h"
#include "machine/model.h"
#include "machine/period.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "machine/trace.h"
#include "machine/wheels.h"
#include "platform/profile.h"
#include "programs/ziffra/crib.h"
#include "programs/ziffra/fail.h"
#include "programs/ziffra/output.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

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

namespace {

constexpr const char* kModelName = kModel.cliName;

struct Options {
  const char* settings = nullptr;
  const char* key = nullptr;
  const char* wheels = nullptr;
  const char* reflector = nullptr;
  const char* rings = nullptr;
  const char* ground = nullptr;
  const char* plugs = nullptr;
  const char* group = nullptr;
  bool period = false;
  bool trace = false;
  bool help = false;
  bool version = false;
  CribOptions crib;  // the breaking mode's own options
  std::vector<const char*> files;
};

// The machine's warnings (a faulty reflector wiring) go to standard error.
void Warn(const char* text) { Fail(0, "%s", text); }

// The wheel order the settings file left, when no option replaced it: unknown or
// repeated wheels are refused, since the desktop program would encipher with some other
// wheel.
int CheckFileWheels() {
  const char* slots[3] = {leftstr, midstr, rightstr};
  for (int i = 0; i < 3; ++i) {
    if (WheelIndex(slots[i]) < 0) {
      std::string names;
      for (int w = 0; w < kWheelCount; ++w) names += std::string(w ? " " : "") + wheellist[w];
      return Fail(2, "unknown wheel \"%s\" in the settings file %s (%s wheels: %s)", slots[i], mfile,
                  kModelName, names.c_str());
    }
    for (int j = 0; j < i; ++j)
      if (std::strcmp(slots[i], slots[j]) == 0)
        return Fail(2, "wheel \"%s\" used twice in the settings file %s", slots[i], mfile);
  }
  return 0;
}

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

// Writes the enciphered text in groups, eight groups a line.
class GroupWriter {
 public:
  GroupWriter(Output& to, int groupLength) : out(to), length_(groupLength) {}
  Output& out;

  // text is readable 8 bytes beyond n.
  void Write(const char* text, std::size_t n) {
    if (length_ == 5) Write<5>(text, n);
    else Write<4>(text, n);
  }
  void End() {
    if (any_) out.Put('\n');
  }

 private:
  // The state between groups (the group complete, the next separator a line end) is
  // reached once; from there whole lines are copied a group at a time.
  template <int kLength>
  void Write(const char* text, std::size_t n) {
    if (n) any_ = true;
    constexpr std::size_t kLine = 8 * kLength;
    while (n) {
      if (inGroup_ == kLength && groups_ == 7 && n >= kLine) {
        char* to = out.Claim(kLine + 8 + 8);
        *to++ = '\n';
        for (int g = 0; g < 8; ++g, to += kLength + 1, text += kLength) {
          std::memcpy(to, text, 8);
          if (g < 7) to[kLength] = ' ';
        }
        out.Commit(kLine + 8);
        out.LineEnd();
        n -= kLine;
        continue;
      }
      if (inGroup_ == kLength) {
        inGroup_ = 0;
        if (++groups_ == 8) {
          groups_ = 0;
          out.Put('\n');
          out.LineEnd();
        } else {
          out.Put(' ');
        }
      }
      out.Put(*text++);
      --n;
      ++inGroup_;
    }
  }

  int length_;
  int inGroup_ = 0, groups_ = 0;
  bool any_ = false;
};

constexpr std::size_t kChunk = 65536;  // read at a time

// A chunk of input through the machine to the writer. When someone may be watching, what
// was typed is answered line by line, each line as it ends.
void Encipher(const char* data, std::size_t size, FastMachine& machine, GroupWriter& writer) {
  static std::uint8_t symbols[kChunk + 32];
  static char letters[kChunk + 32];
  while (size) {
    const void* lineEnd = writer.out.interactive() ? std::memchr(data, '\n', size) : nullptr;
    const std::size_t piece = lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - data) + 1 : size;
    const std::size_t n = Symbols(data, piece, symbols);
    machine.Encipher(symbols, n, letters);
    writer.Write(letters, n);
    if (lineEnd) writer.out.LineEnd();
    data += piece;
    size -= piece;
  }
}

// Reads a stream to its end through the machine, or until the output fails; false with
// errno on a read error. It reads what the system has at hand rather than waiting for a
// full buffer, so a line typed at a terminal is enciphered when it is entered.
bool EncipherStream(std::FILE* in, FastMachine& machine, GroupWriter& writer) {
  static char chunk[kChunk];
  while (writer.out.ok()) {
    const ssize_t n = read(fileno(in), chunk, sizeof chunk);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Encipher(chunk, static_cast<std::size_t>(n), machine, writer);
  }
  return true;
}

// The trace of a stream to its end, a line per letter or mark, or until the output fails;
// false with errno on a read error.
bool TraceStream(std::FILE* in, Output& out) {
  int ch;
  while (out.ok() && (ch = std::fgetc(in)) != EOF) {
    const std::string line = TraceLine(static_cast<char>(ch));
    out.Write(line);
    if (!line.empty()) out.LineEnd();
  }
  return std::ferror(in) == 0;
}

const char** Slot(Options& o, std::string_view name) {
  if (name == "--settings") return &o.settings;
  if (name == "--key") return &o.key;
  if (name == "--wheels") return &o.wheels;
  if (name == "--reflector") return &o.reflector;
  if (name == "--rings") return &o.rings;
  if (name == "--ground") return &o.ground;
  if (name == "--plugs") return &o.plugs;
  if (name == "--group") return &o.group;
  if (name == "--crib") return &o.crib.crib;
  if (name == "--top") return &o.crib.top;
  if (name == "--threads") return &o.crib.threads;
  if (name == "--shard") return &o.crib.shard;
  return nullptr;
}

// Returns -1 to go on, or the exit status.
int ParseArguments(int argc, char** argv, Options& o) {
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
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--period") {
      o.period = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--no-crib") {
      o.crib.noCrib = true;
    } else if (arg == "--merge") {
      o.crib.merge = true;
    } else if (arg == "--quiet") {
      o.crib.quiet = true;
    } else {
      std::size_t eq = arg.find('=');
      // Only the options main skips over when it looks for the model take a value.
      const char** slot = CliOptionTakesValue(arg.substr(0, eq)) ? Slot(o, arg.substr(0, eq)) : nullptr;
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

// The setting the options give, over what the settings file left in the machine.
struct Choice {
  bool wheels = false, reflector = false, rings = false, plugs = false, ground = false;
  KeySheet sheet;
  Positions groundSetting{};
};

// Parses every setting option, once the settings file has given the model's name lists;
// returns 0 or the exit status after the error was reported.
int ParseSetting(const Options& o, Choice& c) {
  std::string error;
  if (o.key) {
    for (const char* other : {o.wheels, o.reflector, o.rings, o.plugs})
      if (other) return Fail(2, "--key gives the wheels, reflector, rings and plugs; give none of them with it");
    if (!ParseKeySheet(o.key, c.sheet, error)) return Fail(2, "--key \"%s\": %s", o.key, error.c_str());
    c.wheels = c.reflector = c.rings = c.plugs = true;
  }
  if (o.wheels && !(c.wheels = ParseWheels(o.wheels, c.sheet.wheels, error)))
    return Fail(2, "--wheels: %s", error.c_str());
  if (o.reflector && !(c.reflector = ParseReflector(o.reflector, c.sheet.reflector, error)))
    return Fail(2, "--reflector: %s", error.c_str());
  if (o.rings && !(c.rings = ParsePositions(o.rings, c.sheet.rings, error)))
    return Fail(2, "--rings: %s", error.c_str());
  if (o.ground && !(c.ground = ParsePositions(o.ground, c.groundSetting, error)))
    return Fail(2, "--ground: %s", error.c_str());
  if (o.plugs && !(c.plugs = ParsePlugs(o.plugs, c.sheet.plugs, error)))
    return Fail(2, "--plugs \"%s\": %s", o.plugs, error.c_str());
  return 0;
}

// The breaking mode: the setting is what it looks for, so no part of one may be given
// beyond the wheel order and the reflector, which narrow the search. A settings file may be
// named, as scripts name one for every run; the search reads none.
int Break(Options& o, std::FILE* in, std::FILE* out) {
  if (o.crib.crib && o.crib.merge) return Fail(2, "--merge combines the outputs of shards; it takes no --crib");
  if (o.crib.noCrib && o.crib.merge) return Fail(2, "--merge combines the outputs of shards; it takes no --no-crib");
  if (o.crib.noCrib && o.crib.crib)
    return Fail(2, "--no-crib searches without a crib; give --crib TEXT or --no-crib, not both");
  const std::pair<const char*, bool> excluded[] = {
      {"--key", o.key != nullptr},           {"--rings", o.rings != nullptr},
      {"--ground", o.ground != nullptr},     {"--plugs", o.plugs != nullptr}, {"--group", o.group != nullptr},
      {"--period", o.period},                {"--trace", o.trace}};
  for (auto [name, given] : excluded)
    if (given)
      return Fail(2, "%s cannot be given with %s", name,
                  o.crib.merge ? "--merge" : o.crib.noCrib ? "--no-crib" : "--crib");
  o.crib.wheels = o.wheels;
  o.crib.reflector = o.reflector;
  o.crib.files = o.files;
  return RunCrib(o.crib, in, out, errors);
}

void ApplySetting(const Choice& c) {
  KeySheet sheet = MachineKeySheet();
  if (c.wheels) sheet.wheels = c.sheet.wheels;
  if (c.reflector) sheet.reflector = c.sheet.reflector;
  if (c.rings) sheet.rings = c.sheet.rings;
  if (c.plugs) sheet.plugs = c.sheet.plugs;
  SetMachineKeySheet(sheet);
  if (c.ground) SetMachineGround(c.groundSetting);
}

int Run(const Options& o, std::FILE* in, Output& out) {
  int groupLength = 5;
  if (o.group) {
    const std::string_view g = o.group;
    if (g != "4" && g != "5") return Fail(2, "--group: \"%s\" is not a group length: 4 or 5 was expected", o.group);
    groupLength = g[0] - '0';
  }

  if (o.settings) {
    if (std::strlen(o.settings) >= sizeof mfile)
      return Fail(2, "settings file name too long: \"%s\"", o.settings);
    std::strcpy(mfile, o.settings);
  }
  // The file is read once, so a pipe works; only the program's own file may be missing.
  GetMachine(-1);
  if (settingsreaderror && (o.settings || settingsreaderror != ENOENT))
    return Fail(1, "cannot read settings file %s: %s", mfile, ProfileErrorText(settingsreaderror));
  Choice choice;
  if (int s = ParseSetting(o, choice)) return s;
  if (!choice.wheels)
    if (int s = CheckFileWheels()) return s;
  ApplySetting(choice);
  BuildMachine();
  DoReset();

  if (o.period) {
    std::string report = PeriodReport();
    if (report.empty()) return Fail(1, "%s", kPeriodFailure);
    out.Write(report);
    out.Put('\n');
    return -1;
  }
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
  FastMachine machine;
  if (o.trace) out.Write(TraceHeader());
  for (std::size_t i = 0; i < inputs.size() && out.ok(); ++i) {
    if (!(o.trace ? TraceStream(inputs[i], out) : EncipherStream(inputs[i], machine, writer))) {
      const int error = errno;
      writer.End();
      out.Flush();
      closeAll();
      return Fail(1, "cannot read %s: %s", o.files.empty() ? "standard input" : o.files[i], std::strerror(error));
    }
  }
  writer.End();
  closeAll();
  return -1;
}

}  // namespace

int RunCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  errors = err;
  effects.warning = Warn;
  Options o;
  if (int status = ParseArguments(argc, argv, o); status >= 0) return status;
  if (o.help) return PrintCliText(kCliUsage, out, err);
  if (o.version) return PrintCliText(kCliVersion, out, err);
  if (o.crib.crib || o.crib.merge || o.crib.noCrib) return Break(o, in, out);
  Output output(out, in);
  const int status = Run(o, in, output);
  if (!output.Flush()) return Fail(1, "cannot write the output: %s", std::strerror(output.error()));
  return status < 0 ? 0 : status;
}

}  // namespace ZIFFRA_NS
