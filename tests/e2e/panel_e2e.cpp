// The real program's panel on its own X display: typing enciphers as the machine does, a
// held key types once, the lamp lights while a key is down, the message windows show both
// texts, and the positions reached are stored at exit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "settings/settings.h"
#include "program_start.h"

using namespace ZIFFRA_NS;

namespace {

using e2e::kProgram;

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

// The text a message window shows: a triple click selects its whole text, which X offers
// as the primary selection.
std::string ShownText(e2e::XSession& x, const std::string& frame, int clickX, int clickY) {
  x.Run({"xdotool", "mousemove", "--window", frame, std::to_string(clickX),
         std::to_string(clickY), "click", "--repeat", "3", "--delay", "80", "1"});
  std::string text;
  x.Run({"xclip", "-o", "-selection", "primary"}, &text);
  return text;
}

TEST(PanelOnX, TypedLettersAreEncipheredAHeldKeyTypesOnceAndThePositionsAreStored) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));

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
  const std::string expected = EncipherAtDefaults("AAAAAB");
  if constexpr (kServ) {
    EXPECT_EQ(expected.substr(0, 5), "BDZGO");
  }
  EXPECT_EQ(ShownText(x, frame, column, height * 3 / 4), expected.substr(0, 5) + " " + expected[5]);
  EXPECT_EQ(ShownText(x, frame, column, height / 4), "AAAAA B");

  ASSERT_TRUE(x.Key("alt+F4", frame));
  const std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  ASSERT_TRUE(x.Key("alt+y", question));
  ASSERT_TRUE(x.WaitForExit(15)) << "the program did not end";
  const std::string settings = x.ProgramDirectory() + "/" + kSettingsFileName;
  EXPECT_EQ(ValueIn(settings, "grundstellung", "right"), "7");  // six steps from A
  EXPECT_EQ(ValueIn(settings, "grundstellung", "mid"), "1");
  EXPECT_EQ(ValueIn(settings, "grundstellung", "left"), "1");
}

}  // namespace
