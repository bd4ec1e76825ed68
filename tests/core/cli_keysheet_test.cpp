// Key sheets on ziffra's command line: a whole line in --key, lists with blanks or
// commas, options before the model, errors that name the field, and the printed form
// of a setting read back by the tool. Expected letters come from the reference machine.
#include <sstream>
#include <vector>

#include "machine/keysheet.h"
#include "programs/ziffra/cli.h"
#include "support.h"
#include "tests/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {
namespace {

constexpr const char* kModelArg = kModel.cliName;

using core_test::Quote;
using core_test::Result;

// Runs the built ziffra program as a separate command and compares its output with a reference
// machine computed in the test. Run passes the arguments untouched, for tests about their order;
// Ziffra puts the model and empty settings in front, so that only the options under test set the
// machine.
class CliKeySheetTest : public MachineTest {
 protected:
  // ziffra with the arguments as given (the model among them), on empty settings.
  Result Run(const std::vector<std::string>& args, const std::string& input = "") {
    return core_test::RunCommand(dir.path(), core_test::CommandLine(std::string(ZIFFRA_BIN_DIR) + "/ziffra", args),
                                 input);
  }
  Result Ziffra(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {kModelArg, "--settings", "/dev/null"});
    return Run(args, input);
  }
  // The reference machine's groups for these letters.
  static std::string Reference(const reference::Setting& s, const std::string& letters) {
    // Builds the layout the tool prints: groups of five letters, eight groups to a line, and a
    // line end. At n = 5 a blank is added, at n = 40 a line break instead.
    reference::Machine machine(s);
    std::string out;
    for (std::size_t n = 0; n < letters.size(); ++n) {
      if (n && n % 5 == 0) out += n % 40 == 0 ? '\n' : ' ';
      out += static_cast<char>('A' + machine.Press(letters[n] - 'A'));
    }
    return out + "\n";
  }
  // With 48 letters the output runs past one line of 40 and ends in an incomplete group of three,
  // so both cases of the layout are covered.
  const std::string message = "ATTACKATDAWNTHEBRIDGEISOPENREPEATTHEBRIDGEISOPEN";
};

TEST_F(CliKeySheetTest, KeySheetLinesAndListsGiveTheReferenceMachine) {
  reference::Setting s;
  s.build = kReference;
  struct Case {
    std::vector<std::string> args;
  };
  expects::SetKeySheetSetting(s);
  std::vector<Case> cases;
  for (const auto& args : expects::KeySheetArguments()) cases.push_back({args});
  const std::string expected = Reference(s, message);
  for (const Case& c : cases) {
    Result r = Ziffra(c.args, message);
    EXPECT_EQ(r.status, 0) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, expected) << c.args[1];
  }
}

TEST_F(CliKeySheetTest, OptionsMayComeBeforeTheModel) {
  reference::Setting s;
  s.build = kReference;
  const std::string expected = Reference(s, "AAAAA");
  for (const auto& args : {std::vector<std::string>{"--ground", Shown("AAA"), "--settings", "/dev/null", kModelArg},
                           {"--settings=/dev/null", kModelArg, "--ground", Shown("AAA")},
                           {"--settings", "/dev/null", "--", kModelArg, "-"}}) {
    Result r = Run(args, "AAAAA");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
  Result r = Run({"--ground", "AAA"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no model given"), std::string::npos) << r.err;
}

TEST_F(CliKeySheetTest, ErrorsNameTheFieldAndGiveAnExample) {
  // A line or list one ring short is a wrong count; a settable reflector's ring comes first.
  const std::string ringBlank = kModel.hasFourthWindow ? "1 " : "", ringComma = kModel.hasFourthWindow ? "1," : "";
  const std::string reflector = std::string(kReference.reflectorNames[0]) + " ";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> says;
  };
  std::vector<Case> cases = {
      {{"--rings", ringBlank + "01 01"}, {"--rings:", "were expected, e.g.", "01 01 01"}},
      {{"--rings", ringComma + "1,,1"}, {"--rings:", "\"\" is not a number"}},
      {{"--wheels", "I II"}, {"--wheels:", "3 wheels (left, middle, right) were expected, e.g."}},
      {{"--key", ""}, {"the reflector: missing", "a key sheet line gives"}},
      {{"--key", "X I II III 1 1 1 1"}, {"the reflector: unknown reflector \"X\""}},
      {{"--key", reflector + "I II"}, {"the wheels: 3 wheels"}},
      {{"--key", reflector + "I II IX " + ringBlank + "1 1 1"}, {"the wheels: unknown wheel \"IX\""}},
      {{"--key", reflector + "I I III " + ringBlank + "1 1 1"}, {"the wheels: wheel \"I\" used twice"}},
      {{"--key", reflector + "I II III"}, {"the rings: missing"}},
      {{"--key", reflector + "I II III " + ringBlank + "1 1 27"}, {"the rings: \"27\" is out of range"}},
      {{"--key", reflector + "I II III " + ringBlank + "1 1"}, {"the rings: "}},
      {{"--key", reflector + "I II III " + ringBlank + "1 1 1", "--wheels", "I II III"},
       {"give none of them with it"}},
  };
  if constexpr (kModel.hasPlugboard) {
    cases.push_back({{"--key", reflector + "I II III 1 1 1 AB AC"}, {"the plugboard pairs: letter A plugged twice"}});
    cases.push_back({{"--key", reflector + "I II III AAA ABC"}, {"the plugboard pairs: plug \"ABC\""}});
  } else {
    cases.push_back({{"--key", reflector + "I II III " + ringBlank + "1 1 1 AB"},
                     {std::string(kModel.cliName) + " has no plugboard"}});
  }
  for (const Case& c : cases) {
    Result r = Ziffra(c.args, "AAAAA");
    EXPECT_EQ(r.status, 2) << c.args[1] << ": " << r.err;
    for (const std::string& says : c.says) EXPECT_NE(r.err.find(says), std::string::npos) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// The printed form of a setting, handed back to the tool, sets the machine the printer saw.
TEST_F(CliKeySheetTest, PrintedSettingsReadBack) {
  Load(expects::kPrintedSettings);
  const KeySheet sheet = MachineKeySheet();
  EXPECT_EQ(FormatKeySheet(sheet), expects::kPrintedKeySheet);
  const std::string options = KeySheetOptions(sheet, MachineGround());
  EXPECT_EQ(options, expects::kPrintedOptions);
  KeySheet parsed;
  std::string error;
  ASSERT_TRUE(ParseKeySheet(FormatKeySheet(sheet), parsed, error)) << error;
  EXPECT_EQ(FormatKeySheet(parsed), FormatKeySheet(sheet));
  const std::string expected = Type(message);
  const std::string command = Quote(std::string(ZIFFRA_BIN_DIR) + "/ziffra") + " " + kModelArg +
                              " --settings /dev/null " + options;
  Result r = core_test::RunCommand(dir.path(), command, message);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string letters;
  for (char c : r.out)
    if (c >= 'A' && c <= 'Z') letters += c;
  EXPECT_EQ(letters, expected);
}

// The worked example that ends --help runs as printed and gives what it says.
TEST_F(CliKeySheetTest, HelpEndsWithAWorkedExampleThatHolds) {
  const std::string usage = kCliUsage;
  EXPECT_NE(usage.find("--settings /dev/null"), std::string::npos);
  // Searches from the end, so the last indented echo line is taken; the offset of 2 below skips
  // its indent.
  const std::size_t at = usage.rfind("  echo ");
  ASSERT_NE(at, std::string::npos);
  std::string command = usage.substr(at + 2);
  command.pop_back();  // the line end
  ASSERT_EQ(usage.substr(at + 2 + command.size()), "\n") << "the example is not the last line";
  EXPECT_NE(usage.find("AAAAA gives BDZGO"), std::string::npos);
  // The example calls ziffra by its bare name, so the build directory goes first in PATH; the old
  // PATH stays behind it for the other commands.
  const std::string path = "export PATH=" + Quote(ZIFFRA_BIN_DIR) + ":\"$PATH\"; ";
  Result r = core_test::RunCommand(dir.path(), "/bin/sh -c " + Quote(path + command), "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "BDZGO\n");
}

}  // namespace
}  // namespace ZIFFRA_NS

namespace ZIFFRA_NS {
namespace {

// Turns the help file's HTML entities back into characters. The ampersand comes last: "&amp;lt;"
// must end as the text "&lt;", and decoding it first would turn that into "<".
std::string Unescaped(std::string text) {
  for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"},
                                  {"&amp;", "&"}})
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), c);
  return text;
}

// Every command of the help file's examples, run as printed on a machine whose desktop
// program has a setting of its own, prints what the help file says it prints; and every
// line of an example fits the help viewer's default width.
TEST_F(CliKeySheetTest, TheHelpFilesExamplesHoldWhateverTheDesktopSetting) {
  if constexpr (!kFirstModel) GTEST_SKIP() << "the help file's examples name their model; run once";
  const std::string help = core_test::ReadAll(std::string(ZIFFRA_BIN_DIR) + "/Ziffra34.hlp");
  ASSERT_FALSE(help.empty());
  // The desktop programs' own settings, beside the tool, as a user's would be after use.
  const std::string home = dir.path() / "bin";
  std::filesystem::create_directory(home);
  std::filesystem::copy_file(std::string(ZIFFRA_BIN_DIR) + "/ziffra", home + "/ziffra");
  core_test::WriteAll(home + "/ZIFFSERV.INI", "[walzenlage]\nleft=V\n[steckerverbindungen]\n1=AZ\n");
  core_test::WriteAll(home + "/ZIFFRAIL.INI", "[grundstellung]\nleft=5\n");
  int commands = 0;
  for (std::size_t at = 0; (at = help.find("<pre>\n", at)) != std::string::npos;) {
    at += 6;
    std::istringstream block(Unescaped(help.substr(at, help.find("</pre>", at) - at)));
    std::string line, command, expected;
    auto check = [&] {
      if (command.rfind("echo ", 0) != 0 && command.find("| ziffra") == std::string::npos) return;
      const Result r = core_test::RunCommand(dir.path(), "export PATH=" + Quote(home) + ":\"$PATH\"; (" + command + ")", "");
      EXPECT_EQ(r.out, expected) << command << "\n" << r.err;
      ++commands;
    };
    bool continued = false;
    while (std::getline(block, line)) {
      EXPECT_LE(line.size(), 70u) << "runs off the viewer: " << line;
      if (continued) {
        command += line;
      } else if (line.rfind("$ ", 0) == 0) {
        if (!command.empty()) check();
        command = line.substr(2), expected.clear();
      } else if (!command.empty()) {
        expected += line + "\n";
      }
      continued = !line.empty() && line.back() == '\\';
      if (continued) command.pop_back();
    }
    if (!command.empty()) check();
  }
  EXPECT_GE(commands, 3) << "the examples were not found";
}

}  // namespace
}  // namespace ZIFFRA_NS
