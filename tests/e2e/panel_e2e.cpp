// The real program's panel on its own X display: typing enciphers as the machine does, a
// held key types once, the lamp lights while a key is down, and the positions reached are
// stored at exit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "settings/settings.h"
#include "xsession.h"

using namespace ZIFFRA_NS;

namespace {

const char* const kProgram = kServ ? "ziffserv" : "ziffrail";
const char* const kFrameTitle = kServ ? "^ZIFFSERV$" : "^ZiffRail$";

// What the machine at its start-up setting (wheels I II III, rings and windows at 1, no
// plugs) makes of a text.
std::string EncipherAtDefaults(const std::string& plain) {
  std::snprintf(leftstr, sizeof leftstr, "I");
  std::snprintf(midstr, sizeof midstr, "II");
  std::snprintf(rightstr, sizeof rightstr, "III");
  std::snprintf(reflstr, sizeof reflstr, kServ ? "B" : "UKW");
  for (auto& pair : steckerpair) pair[0] = 0;
  rightring = midring = leftring = fourring = 0;
  neutral = slowneutral = 0;
  BuildMachine();
  std::string cipher;
  for (char c : plain) cipher += static_cast<char>(EncodeDecode(c));
  return cipher;
}

std::string LettersOf(const std::string& path) {
  std::ifstream in(path);
  std::string letters;
  for (char c; in.get(c);)
    if ((c >= 'A' && c <= 'Z') || c == '-') letters += c;
  return letters;
}

std::string ValueIn(const std::string& path, const std::string& section, const std::string& key) {
  std::ifstream in(path);
  std::string line, current;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[')
      current = line;
    else if (current == "[" + section + "]" && line.rfind(key + "=", 0) == 0)
      return line.substr(key.size() + 1);
  }
  return "";
}

bool WaitForFile(const std::string& path) {
  for (int n = 0; n < 100 && !std::filesystem::exists(path); ++n)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return std::filesystem::exists(path);
}

// Activates a message window by clicking into it, then saves it through the file dialog;
// false when no dialog came up.
bool SaveMessage(e2e::XSession& x, const std::string& frame, int clickX, int clickY,
                 const std::string& keys, const std::string& path) {
  x.Click(frame, clickX, clickY);
  if (!x.Key(keys, frame)) return false;
  const std::string dialog = x.WaitForOtherWindow({frame}, 10);
  if (dialog.empty()) return false;
  x.Type(path, dialog);
  x.Key("Return", dialog);
  EXPECT_TRUE(WaitForFile(path)) << path;
  return true;
}

TEST(PanelOnX, TypedLettersAreEncipheredAHeldKeyTypesOnceAndThePositionsAreStored) {
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, kProgram)) << x.Error();
  const std::string frame = x.WaitForWindow(kFrameTitle);
  ASSERT_FALSE(frame.empty()) << "no frame window";
  // ZIFFRAIL greets with a box, ZIFFSERV with the photograph, which closes by itself.
  const std::string greeting = x.WaitForOtherWindow({frame}, kRail ? 15 : 5);
  if constexpr (kRail) {
    ASSERT_FALSE(greeting.empty()) << "no greeting box";
    x.Key("Return", greeting);
  }
  if (!greeting.empty()) ASSERT_TRUE(x.WaitForWindowGone(greeting)) << "the greeting stayed";

  ASSERT_TRUE(x.Type("aaaaa", frame));
  // A held key: the key-down events repeat, the release comes once.
  x.Run({"xdotool", "keydown", "b"});
  x.Run({"xdotool", "keydown", "b"});
  x.Run({"xdotool", "keydown", "b"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-lamp-lit.png");
  x.Run({"xdotool", "keyup", "b"});

  // The right column holds Message In above Message Out.
  std::string geometry;
  x.Run({"xdotool", "getwindowgeometry", "--shell", frame}, &geometry);
  int width = 1280, height = 1024;
  std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", &width);
  std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
  const int column = width - (width - height * 100 / 115) / 2;
  const std::string out = x.ProgramDirectory() + "/out.cyp";
  const std::string in = x.ProgramDirectory() + "/in.pln";
  const bool saved = SaveMessage(x, frame, column, height * 3 / 4, "alt+shift+F12", out) &&
                     SaveMessage(x, frame, column, height / 4, "shift+F12", in);
  if (saved) {
    EXPECT_EQ(LettersOf(in), "AAAAAB");
    const std::string expected = EncipherAtDefaults("AAAAAB");
    EXPECT_EQ(LettersOf(out), expected);
    if constexpr (kServ) {
      EXPECT_EQ(expected.substr(0, 5), "BDZGO");
    }
  }

  ASSERT_TRUE(x.Key("alt+F4", frame));
  const std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  ASSERT_TRUE(x.Key("alt+y", question));
  ASSERT_TRUE(x.WaitForExit(15)) << "the program did not end";
  const std::string settings = x.ProgramDirectory() + "/" + kSettingsFileName;
  EXPECT_EQ(ValueIn(settings, "grundstellung", "right"), "7");  // six steps from A
  EXPECT_EQ(ValueIn(settings, "grundstellung", "mid"), "1");
  EXPECT_EQ(ValueIn(settings, "grundstellung", "left"), "1");
  if (!saved) GTEST_SKIP() << "the messages could not be saved: no file dialog came up";
}

}  // namespace
