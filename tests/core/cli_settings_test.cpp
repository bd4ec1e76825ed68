// The command-line tool's --settings file: pipes and process substitutions read whole,
// and files that cannot be settings end the tool at once with the reason.
#include <sys/stat.h>

#include <chrono>

#include "platform/profile.h"
#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

constexpr const char* kModelArg = kModel.cliName;

using core_test::Result;

class CliSettingsTest : public MachineTest {
 protected:
  // Runs "ziffra MODEL --settings SETTINGS" on input through bash, so SETTINGS may be a
  // process substitution.
  Result Ziffra(const std::string& settings, const std::string& input) {
    const std::string command = "'" + std::string(ZIFFRA_BIN_DIR) + "/ziffra' " + kModelArg +
                                " --settings " + settings;
    return core_test::RunCommand(dir.path(), "/bin/bash -c " + core_test::Quote(command), input);
  }
};

TEST_F(CliSettingsTest, ProcessSubstitutionGivesTheWholeSetting) {
  Load(expects::kWholeSettings);
  const std::string expected = Type("HELLOWORLD");
  const Result r = Ziffra("<(cat '" + settingsFile.string() + "')", "HELLOWORLD");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected.substr(0, 5) + " " + expected.substr(5) + "\n");
}

TEST_F(CliSettingsTest, FilesThatCannotBeSettingsEndTheToolAtOnce) {
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string big(kProfileLimit + 1, ';');
  core_test::WriteAll(settingsFile, big);
  struct Case {
    std::string settings;
    int status;
    std::string err;  // what the message ends with
  };
  const Case cases[] = {
      {"/dev/zero", 1, "/dev/zero: File larger than 1 MiB\n"},
      {"'" + settingsFile.string() + "'", 1, "File larger than 1 MiB\n"},
      {"'" + fifo.string() + "'", 0, ""},  // no writer: empty, so the defaults
      {"'" + dir.path().string() + "'", 1, "Is a directory\n"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const Result r = Ziffra(c.settings, "AAAAA");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, c.status) << c.settings << ": " << r.err;
    EXPECT_LT(seconds, 3.0) << c.settings;
    const std::string& err = r.err;
    EXPECT_TRUE(err.size() >= c.err.size() && err.compare(err.size() - c.err.size(), c.err.size(), c.err) == 0)
        << c.settings << ": " << err;
    if (c.status == 0) {
      EXPECT_EQ(r.out.size(), 6u) << c.settings;  // five letters enciphered
    }
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
