// The ziffra command-line tool, run as a program, against the machine of this model.
#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "machine/period.h"
#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

// Runs the ziffra program as a separate process and compares its output, messages and exit status
// with what the same machine gives inside the test. A test puts the in-process machine and the
// settings file on one setting, runs the tool, then lets the machine type the same letters and
// lays them out in groups. The tool starts afresh from its settings on each run, while the
// in-process machine keeps its wheel positions, so it must be loaded or reset before each
// comparison.
constexpr const char* kModelArg = kModel.cliName;

using core_test::Quote;
using core_test::Result;

class CliTest : public MachineTest {
 protected:
  // Passes the arguments as they stand. Tests use it directly where the model or the settings file
  // is itself what is being tried.
  Result Run(const std::vector<std::string>& args, const std::string& input = "") {
    return core_test::RunCommand(dir.path(), core_test::CommandLine(std::string(ZIFFRA_BIN_DIR) + "/ziffra", args),
                                 input);
  }
  // The tool with this model and its own settings file.
  Result Ziffra(std::vector<std::string> args, const std::string& input = "") {
    // A file that a test has already written is kept; otherwise an empty one is made, so that the
    // tool has a file to open.
    if (!std::filesystem::exists(settingsFile)) core_test::WriteAll(settingsFile, "");
    // Inserted in front, so the model stays the first argument and the test's own options follow
    // the settings file.
    args.insert(args.begin(), {kModelArg, "--settings", settingsFile.string()});
    return Run(args, input);
  }
  // Letters in groups, eight groups a line, as the tool writes them.
  static std::string Grouped(const std::string& letters, int group = 5) {
    std::string out;
    for (std::size_t n = 0; n < letters.size(); ++n) {
      // With groups of 5, a blank comes before letters 5, 10 and so on, counted from 0, and a line
      // end in place of the blank before letter 40; with groups of 4 the line ends before letter
      // 32.
      if (n && n % group == 0) out += n % (8 * group) == 0 ? '\n' : ' ';
      out += letters[n];
    }
    // No letters give no output at all, not an empty line.
    return out.empty() ? out : out + "\n";
  }
  // What the machine itself gives for these letters and marks from its present setting.
  static std::string Expected(const std::string& letters, int group = 5) {
    std::string out;
    for (char c : letters) {
      short mask = 0;
      if (c == '-') RotateRight(mask);
      // Each letter moves the wheels on, so a second call continues where the first one stopped.
      out += c == '-' ? '-' : static_cast<char>(EncodeDecode(c));
    }
    return Grouped(out, group);
  }
};

TEST_F(CliTest, EnciphersAsTheDesktopMachineDoes) {
  EXPECT_EQ(Ziffra({"--ground", Shown("AAA")}, std::string(expects::kDefaultsVector[0]) + "\n").out,
            std::string(expects::kDefaultsVector[1]) + "\n");
  for (const reference::Vector& v : expects::kVectors) {
    // Only the tool reads this setting; the in-process machine takes no part. The vector's cipher
    // is compared as it stands, so it must already be in the tool's groups.
    core_test::WriteAll(settingsFile, v.settings);
    EXPECT_EQ(Ziffra({}, v.plain).out, std::string(v.cipher) + "\n") << v.settings;
  }
  // Letters in either case, "-" steps and is kept, everything else is dropped; eight
  // groups a line.
  const std::string input = "Attack at dawn - 0600!\nRepeat: ATTACK AT DAWN, the bridge is open.";
  // The "-" takes a place in its group like a letter: the input begins "Attac katda wn-Re" once
  // blanks and digits are gone.
  std::string letters;
  for (char c : input)
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '-') letters += c;
  Load(expects::kWholeSettings);
  for (int group : {5, 4}) {
    // The pass before left the wheels moved on, while the new run of the tool begins at the start
    // position.
    DoReset();
    Result r = Ziffra({"--group", std::to_string(group)}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected(letters, group));
  }
  // The same setting from options: they override what the file holds.
  const std::vector<std::string> options(std::begin(expects::kWholeSettingsOptions),
                                         std::end(expects::kWholeSettingsOptions));
  // The file holds a different setting, so the right cipher shows that the options won.
  core_test::WriteAll(settingsFile, expects::kOtherSettings);
  const std::string before = core_test::ReadAll(settingsFile);
  DoReset();
  EXPECT_EQ(Ziffra(options, input).out, Expected(letters));
  EXPECT_EQ(core_test::ReadAll(settingsFile), before);  // never written
  // Reading the cipher back gives the letters.
  std::string cipher = Ziffra(options, input).out;
  std::string upper;
  for (char c : letters) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The cipher goes back in with its blanks and line ends, which are dropped, and its "-", which
  // steps the wheels again and so keeps both runs in step.
  EXPECT_EQ(Ziffra(options, cipher).out, Grouped(upper));
}

// Text longer than the tool reads at a time, with capitals, lower case, blanks, marks
// and "-" mixed, crosses its reads, its lines and its groups anywhere.
TEST_F(CliTest, LongMixedTextInGroupsAsTheMachineGives) {
  const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm  --\n.1";
  std::mt19937 rng(29);
  std::string input(150000, ' ');
  // The fixed seed gives the same text on every run, and the 1 taken from the size leaves out the
  // string's closing zero. Of the 72 characters 67 are letters or "-", so about 139,600 of the
  // 150,000 are kept.
  for (char& c : input) c = kAlphabet[rng() % (sizeof kAlphabet - 1)];
  std::string letters;
  for (char c : input)
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '-') letters += c;
  for (int group : {5, 4}) {
    // Loaded inside the loop, because typing the text for one group size leaves the wheels far
    // from this start.
    Load("[grundstellung]\nright=7\nmid=24\nleft=3\n");
    Result r = Ziffra({"--group", std::to_string(group)}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected(letters, group)) << "groups of " << group;
  }
}

TEST_F(CliTest, ReadsFilesInOrder) {
  Load();
  core_test::WriteAll(dir.path() / "one.txt", "HELLO ");
  core_test::WriteAll(dir.path() / "two.txt", "WORLD\n");
  Result r = Ziffra({(dir.path() / "one.txt").string(), (dir.path() / "two.txt").string()});
  EXPECT_EQ(r.status, 0);
  // The wheels and the groups run on from one file to the next, as if the text had been one.
  EXPECT_EQ(r.out, Expected("HELLOWORLD"));
  EXPECT_EQ(Ziffra({}, "").out, "");
}

TEST_F(CliTest, PrintsTheRotorPeriodReport) {
  Load("[grundstellung]\nleft=1\nmid=5\nright=1\n");
  Result r = Ziffra({"--period"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, PeriodReport() + "\n");
}

TEST_F(CliTest, TracesEachKeyStageByStageOverAllFilesUnderOneHeader) {
  Load();
  core_test::WriteAll(dir.path() / "one.txt", "aa 5-");
  core_test::WriteAll(dir.path() / "two.txt", "AAA\n");
  Result r = Ziffra({"--trace", (dir.path() / "one.txt").string(), (dir.path() / "two.txt").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // A model may have no stored trace; then the heading and the lamps below are the whole check.
  if (expects::kTraceAtDefaults) {
    EXPECT_EQ(r.out, expects::kTraceAtDefaults);
  }
  // The lamps are the groups the tool writes without --trace.
  DoReset();
  std::string lamps;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, expects::kTraceHeading);
  while (std::getline(lines, line)) lamps += line.back();
  // The blank and the 5 in the first file give no trace line, but the "-" does, which leaves six
  // lines over the two files.
  EXPECT_EQ(Grouped(lamps), Expected("AA-AAA"));
}

TEST_F(CliTest, BadCommandLinesNameTheValue) {
  const std::string reflectorRing = kModel.hasFourthWindow ? "1," : "";  // its ring comes first
  struct Case {
    std::vector<std::string> args;
    // Looked for anywhere in the error text, so the wording around it may change.
    const char* says;
  };
  const std::vector<Case> common = {
      {{"--wheels", "I,II,IX"}, "unknown wheel \"IX\""},
      {{"--wheels", "I,II,I"}, "wheel \"I\" used twice"},
      {{"--wheels", "I,II"}, "\"I,II\""},
      {{"--reflector", "D"}, "unknown reflector \"D\""},
      {{"--group", "6"}, "\"6\""},
      {{"--rings", reflectorRing + "1,2,27"}, "\"27\""},
      {{"--rings", reflectorRing + "1,x2,3"}, "\"x2\""},
      {{"--ground", Shown("AB")}, kModel.hasFourthWindow ? "4 positions" : "3 positions"},
      {{"--ground", Shown("AB1")}, "\"1\""},
      {{"--rings"}, "--rings needs a value"},
      {{"--frobnicate"}, "\"--frobnicate\""},
  };
  const std::vector<Case> plugboard = {
      {{"--plugs", "AB CA"}, "letter A plugged twice"},
      {{"--plugs", "AB C"}, "plug \"C\""},
      {{"--plugs", "AA"}, "plug \"AA\""},
      {{"--plugs", "A1"}, "plug \"A1\""},
  };
  // Even "AB", a proper pair, is refused where there is no plugboard.
  const std::vector<Case> noPlugboard = {{{"--plugs", "AB"}, "no plugboard"}, {{"--reflector", "B"}, "\"B\""}};
  std::vector<Case> cases = common;
  for (const Case& c : kModel.hasPlugboard ? plugboard : noPlugboard) cases.push_back(c);
  for (const Case& c : cases) {
    Result r = Ziffra(c.args, "AAAAA");
    EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // There was text to encipher, so empty output shows that the tool refused before writing any.
    EXPECT_EQ(r.out, "");
  }
  core_test::WriteAll(settingsFile, "[walzenlage]\nmid=VI\n");
  Result r = Ziffra({}, "AAAAA");
  // The file could be read but holds a bad value, so the status is 2 as for a bad option; 1 is for
  // files that cannot be read.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown wheel \"VI\""), std::string::npos) << r.err;
  // Goes through Run, since Ziffra would put a valid model in front.
  r = Run({"naval"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("usage:"), std::string::npos);
}

TEST_F(CliTest, UnreadableFilesNameTheFileAndTheReason) {
  const std::string missing = (dir.path() / "missing.txt").string();
  Result r = Ziffra({missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(missing + ": No such file or directory"), std::string::npos) << r.err;
  // On Linux a directory can be opened for reading and fails only at the read, so this tries
  // another error path than the missing file.
  r = Ziffra({dir.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Is a directory"), std::string::npos) << r.err;
  // Ziffra would name its own settings file first and create it, so the missing one is given
  // through Run.
  r = Run({kModelArg, "--settings", missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  r = Run({kModelArg, "--settings", dir.path().string()}, "AAAAA");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(dir.path().string() + ": Is a directory"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(CliTest, HelpAndVersion) {
  for (const auto& args : {std::vector<std::string>{"--help"}, {kModelArg, "--help"}}) {
    Result r = Run(args);
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // output begins.
    EXPECT_EQ(r.out.rfind("usage: ziffra MODEL", 0), 0u);
  }
  Result r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("ziffra ", 0), 0u);
}

}  // namespace
}  // namespace ZIFFRA_NS
