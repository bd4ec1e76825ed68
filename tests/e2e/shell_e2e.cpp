// The real program on its own X display: start, answer the greeting, quit with Alt+F4 and
// "Yes"; the settings file then holds exactly the keys the program writes, in order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "settings/settings.h"
#include "tests/gui/shell_settings_keys.h"
#include "xsession.h"

using namespace ZIFFRA_NS;

namespace {

const char* const kProgram = kServ ? "ziffserv" : "ziffrail";
const char* const kFrameTitle = kServ ? "^ZIFFSERV$" : "^ZiffRail$";

std::string KeysOf(const std::string& path) {
  std::ifstream in(path);
  return SettingsKeysOf(in);
}

TEST(ProgramOnX, StartsAndQuitsWritingItsSettings) {
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, kProgram)) << x.Error();

  std::string frame = x.WaitForWindow(kFrameTitle);
  ASSERT_FALSE(frame.empty()) << "no frame window";
  if constexpr (kRail) {
    // The greeting box is answered with its OK button.
    std::string greeting = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(greeting.empty()) << "no greeting box";
    x.Screenshot(ZIFFRA_ARTIFACT_DIR "/ziffrail-greeting.png");
    ASSERT_TRUE(x.Key("Return", greeting));
    ASSERT_TRUE(x.WaitForWindowGone(greeting)) << "the greeting box stayed open";
  }
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-started.png");

  ASSERT_TRUE(x.Key("alt+F4", frame));
  std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-exit.png");
  ASSERT_TRUE(x.Key("alt+y", question));

  int code = -1;
  ASSERT_TRUE(x.WaitForExit(15, &code)) << "the program did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(KeysOf(x.ProgramDirectory() + "/" + kSettingsFileName), kPutMachineKeys);
}

TEST(ProgramOnX, SecondCopyIsRefusedAndTheFirstRunsOn) {
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, kProgram)) << x.Error();
  std::string frame = x.WaitForWindow(kFrameTitle);
  ASSERT_FALSE(frame.empty()) << "no frame window";
  if constexpr (kRail) {
    std::string greeting = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(greeting.empty()) << "no greeting box";
    x.Key("Return", greeting);
    ASSERT_TRUE(x.WaitForWindowGone(greeting));
  }

  const pid_t second = x.StartSecondCopy();
  ASSERT_GT(second, 0);
  const std::string refusal = x.WaitForWindowOf(second, "");
  ASSERT_FALSE(refusal.empty()) << "the second copy showed no refusal";
  EXPECT_EQ(x.TitleOf(refusal), kServ ? "ZiffServ" : "ZIFFRA-R");
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-second-copy.png");
  x.Key("Return", refusal);
  int code = -1;
  ASSERT_TRUE(x.WaitForExitOf(second, 15, &code)) << "the second copy did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x.WindowsOf(second).size(), 0u);
  EXPECT_TRUE(x.ProgramRunning()) << "the first copy must run on";
  EXPECT_EQ(x.TitleOf(frame), kServ ? "ZIFFSERV" : "ZiffRail");
}

}  // namespace
