// The whole program from the keyboard on a real X display with auto-repeat on: the start
// notice closed, the ground setting turned with the arrow keys, a message typed, Message
// Out chosen from the Window menu that F10 opens, its text selected and copied into the
// clipboard, and ZIFFSERV's photograph shown and closed, all without the mouse.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_start.h"
#include "tests/model.h"
#include "xsession.h"

namespace {

using namespace ZIFFRA_NS;

// Steps Up turns each wheel window, from the left: ZIFFRAIL's reflector, then the left,
// middle and right wheel.
std::vector<int> Turns() {
  if constexpr (!kModel.hasFourthWindow) return {2, 1, 3};
  return {1, 2, 0, 1};
}

TEST(KeyboardOnX, GroundSettingTypingCopyingAndThePhotographWithoutTheMouse) {
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, e2e::kProgram)) << x.Error();
  const std::string frame = x.WaitForWindow(e2e::kFrameTitle);
  ASSERT_FALSE(frame.empty()) << "no frame window";
  const std::string notice = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(notice.empty()) << "no notice at start";
  ASSERT_TRUE(x.Key(kModel.hasPhotograph ? "Escape" : "Return", notice));
  ASSERT_TRUE(x.WaitForWindowGone(notice)) << "the start notice stayed open";

  // The ground setting: the leftmost window is chosen at start; ZIFFSERV's first Up
  // opens the cover; each Up goes to the next letter.
  if constexpr (kModel.hasCover) {
    ASSERT_TRUE(x.Key("Up", frame));
  }
  const std::vector<int> turns = Turns();
  for (std::size_t k = 0; k < turns.size(); ++k) {
    for (int n = 0; n < turns[k]; ++n) ASSERT_TRUE(x.Key("Up", frame));
    if (k + 1 < turns.size()) {
      ASSERT_TRUE(x.Key("Right", frame));
    }
  }
  x.Screenshot(ZIFFRA_ARTIFACT_DIR "/keyboard-" + std::string(e2e::kProgram) + "-ground.png");

  const std::string plain = "HELLOWORLD";
  ASSERT_TRUE(x.Type("helloworld", frame));
  reference::Setting setting;
  setting.build = kReference;
  if constexpr (!kModel.hasFourthWindow) setting.ground = {0, turns[0], turns[1], turns[2]};
  else setting.ground = {turns[0], turns[1], turns[2], turns[3]};
  reference::Machine ref(setting);
  const std::string cipher = ref.Type(plain);

  // F10 opens File; four menus on is the Window menu, whose third entry is Message Out.
  ASSERT_TRUE(x.Key("F10", frame));
  for (int n = 0; n < 4; ++n) ASSERT_TRUE(x.Key("Right"));
  ASSERT_TRUE(x.Key("3"));
  ASSERT_TRUE(x.WaitUntil([&] { return x.Windows().size() == 1; })) << "the menu stayed open";
  ASSERT_TRUE(x.Key("ctrl+a", frame));
  ASSERT_TRUE(x.Key("ctrl+Insert", frame));
  const std::string expected = cipher.substr(0, 5) + " " + cipher.substr(5) + " ";
  std::string copied;
  x.WaitUntil([&] {
    copied.clear();
    x.Run({"xclip", "-o", "-selection", "clipboard"}, &copied);
    return copied == expected;
  });
  EXPECT_EQ(copied, expected);
  x.Screenshot(ZIFFRA_ARTIFACT_DIR "/keyboard-" + std::string(e2e::kProgram) + "-copied.png");

  if constexpr (kModel.hasPhotograph) {
    ASSERT_TRUE(x.Key("alt+h", frame));
    ASSERT_TRUE(x.Key("v"));
    const std::string photo = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(photo.empty()) << "View machine showed no photograph";
    ASSERT_TRUE(x.Key("space", photo));
    EXPECT_TRUE(x.WaitForWindowGone(photo, 5)) << "Space left the photograph open";
  }
  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
}

// The menu bar left with Escape, twice after Alt+F and once after F10: the panel has the
// keys again, and the letters typed then are enciphered as the reference machine does.
TEST(KeyboardOnX, ThePanelTakesLettersAfterTheMenuBarIsLeftWithEscape) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  ASSERT_TRUE(x.Key("alt+f", frame));
  ASSERT_TRUE(x.Key("Escape"));
  ASSERT_TRUE(x.Key("Escape"));
  ASSERT_TRUE(x.Type("abcde"));
  ASSERT_TRUE(x.Key("F10"));
  ASSERT_TRUE(x.Key("Escape"));
  ASSERT_TRUE(x.Type("fghij"));
  const std::string plain = "ABCDEFGHIJ";
  const std::string cipher = ReferenceAtStart().Type(plain);
  EXPECT_EQ(e2e::WaitForShownText(x, frame, e2e::Message::In, e2e::Grouped(plain)), e2e::Grouped(plain));
  EXPECT_EQ(e2e::WaitForShownText(x, frame, e2e::Message::Out, e2e::Grouped(cipher)), e2e::Grouped(cipher));
  x.Screenshot(ZIFFRA_ARTIFACT_DIR "/keyboard-" + std::string(e2e::kProgram) + "-menu-left.png");
  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
}

// The panel's own pixels on the screen, below the title bars, left of the message windows.
std::string PanelPixels(e2e::XSession& x, const std::string& frame) {
  std::string geometry, pixels;
  x.Run({"xdotool", "getwindowgeometry", "--shell", frame}, &geometry);
  int height = 1024;
  std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
  const std::string crop = std::to_string(height * 100 / 115 - 20) + "x" + std::to_string(height / 2 - 80) + "+10+80";
  x.Run({"import", "-window", frame, "-crop", crop, "rgb:-"}, &pixels);
  return pixels;
}

// The dotted frame an arrow key puts on a wheel window goes when Message In takes the
// focus, and stays gone through Arrange All and through Reset.
TEST(KeyboardOnX, TheWheelWindowsFocusMarkGoesWithTheFocus) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  ASSERT_TRUE(x.WaitForIdle());
  const std::string unmarked = PanelPixels(x, frame);
  ASSERT_FALSE(unmarked.empty());
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    const char* shot;
  };
  for (const Case& c : {Case{"Arrange All", {"alt+w", "a"}, "arranged"}, Case{"Reset", {"ctrl+r"}, "reset"}}) {
    ASSERT_TRUE(x.Key("Right", frame));
    EXPECT_TRUE(x.WaitUntil([&] { return PanelPixels(x, frame) != unmarked; })) << c.name << ": no mark shown";
    e2e::ClickMessage(x, frame, e2e::Message::In);
    for (const std::string& key : c.keys) ASSERT_TRUE(x.Key(key)) << c.name;
    EXPECT_TRUE(x.WaitUntil([&] { return PanelPixels(x, frame) == unmarked; }, 5)) << c.name << ": the mark stayed";
    x.Screenshot(ZIFFRA_ARTIFACT_DIR "/keyboard-" + std::string(e2e::kProgram) + "-mark-" + c.shot + ".png");
  }
  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
}

}  // namespace
