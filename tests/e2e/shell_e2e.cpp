// The real program on its own X display: start, answer the greeting, quit with Alt+F4 and
// "Yes" (also under a window manager); the settings file then holds exactly the keys the
// program writes, in order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_start.h"
#include "settings/settings.h"
#include "tests/gui/shell_settings_keys.h"
#include "tests/model.h"

using namespace ZIFFRA_NS;

namespace {

using e2e::kProgram;

// The keys are read from the file as it stands at the call, so the program must have ended before
// its exit-time writing can be checked.
std::string KeysOf(const std::string& path) {
  std::ifstream in(path);
  return SettingsKeysOf(in);
}

TEST(ProgramOnX, StartsAndQuitsWritingItsSettings) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame, ZIFFRA_ARTIFACT_DIR "/ziffrail-greeting.png"));
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-started.png");

  // The steps of QuitWithYes are spelled out here because the screenshot has to be taken while the
  // question is still open.
  ASSERT_TRUE(x.Key("alt+F4", frame));
  std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-exit.png");
  ASSERT_TRUE(x.Key("alt+y", question));

  // Starting at -1, a code that was never filled in cannot pass for the expected 0.
  int code = -1;
  ASSERT_TRUE(x.WaitForExit(15, &code)) << "the program did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(KeysOf(x.ProgramDirectory() + "/" + kSettingsFileName), kPutMachineKeys);
}

// Under a window manager, which takes Alt+F4 for itself and closes the frame, the close
// asks "Exit Program" as the program's own Alt+F4 does: No leaves the program running as
// it was, Yes ends it and writes the settings. The close button's request asks the same.
TEST(ProgramOnX, UnderAWindowManagerAltF4AsksExitProgram) {
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  const std::string settings = x.ProgramDirectory() + "/" + kSettingsFileName;
  for (const char* close : {"alt+F4", "the close button"}) {
    SCOPED_TRACE(close);
    if (std::string(close) == "alt+F4") ASSERT_TRUE(x.Key(close, frame));
    else ASSERT_TRUE(x.RequestClose(frame));
    const std::string question = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
    ASSERT_TRUE(x.Key("alt+n", question));
    ASSERT_TRUE(x.WaitForWindowGone(question));
    EXPECT_TRUE(x.ProgramRunning()) << "No ended the program";
    EXPECT_FALSE(std::ifstream(settings).good()) << "No wrote the settings";
  }
  ASSERT_TRUE(x.Key("alt+F4", frame));
  const std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-exit-under-openbox.png");
  ASSERT_TRUE(x.Key("alt+y", question));
  int code = -1;
  ASSERT_TRUE(x.WaitForExit(15, &code)) << "the program did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(KeysOf(settings), kPutMachineKeys);
}

// A close request of the frame while a question is open: the question stays, and once
// it is answered the close asks "Exit Program" as it does; Yes ends the program.
TEST(ProgramOnX, ACloseWhileAQuestionIsOpenAsksOnceItIsAnswered) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  ASSERT_TRUE(x.Type("abcde", frame));
  ASSERT_TRUE(x.Key("ctrl+e", frame));
  const std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Fast Encipher\" question";
  ASSERT_TRUE(x.RequestClose(frame));
  EXPECT_FALSE(x.WaitForExit(2)) << "the program ended under the question";
  ASSERT_TRUE(x.Key("Escape", question));  // Cancel
  ASSERT_TRUE(x.WaitForWindowGone(question));
  const std::string exit = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(exit.empty()) << "the close was lost";
  ASSERT_TRUE(x.Key("alt+y", exit));
  int code = -1;
  ASSERT_TRUE(x.WaitForExit(15, &code)) << "the program did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(KeysOf(x.ProgramDirectory() + "/" + kSettingsFileName), kPutMachineKeys);
}

TEST(ProgramOnX, SecondCopyIsRefusedAndTheFirstRunsOn) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));

  const pid_t second = x.StartSecondCopy();
  ASSERT_GT(second, 0);
  const std::string refusal = x.WaitForWindowOf(second, "");
  ASSERT_FALSE(refusal.empty()) << "the second copy showed no refusal";
  EXPECT_EQ(x.TitleOf(refusal), expects::kInstanceCaption);
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-second-copy.png");
  x.Key("Return", refusal);
  int code = -1;
  ASSERT_TRUE(x.WaitForExitOf(second, 15, &code)) << "the second copy did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x.WindowsOf(second).size(), 0u);
  EXPECT_TRUE(x.ProgramRunning()) << "the first copy must run on";
  EXPECT_EQ(x.TitleOf(frame), expects::kFrameCaption);
}

}  // namespace
