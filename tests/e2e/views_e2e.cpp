// The views and the batch run of the real program on its own X display: a view chosen
// from the menu shows the wires of each typed key on the screen at the rows an
// independent reference predicts, and "&Encipher Text..." runs a typed Message In fast
// and slowly, the slow run visibly key by key, to the cipher and the positions the
// reference reaches; Escape stops a slow run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_start.h"
#include "settings/settings.h"
#include "tests/model.h"

using namespace ZIFFRA_NS;

namespace {

using e2e::kProgram;
using e2e::Message;

constexpr int kWidth = 1280, kHeight = 1024;  // the session's screen

// The whole screen as RGB bytes.
struct Screen {
  std::vector<unsigned char> rgb;
  bool Is(int x, int y, int r, int g, int b) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
    return p[0] == r && p[1] == g && p[2] == b;
  }
  bool Red(int x, int y) const { return Is(x, y, 255, 0, 0); }
  bool Blue(int x, int y) const { return Is(x, y, 0, 0, 255); }
  int Count(bool (Screen::*colour)(int, int) const) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += (this->*colour)(x, y);
    return n;
  }
};

Screen Shoot(e2e::XSession& x, const std::string& name) {
  const std::string png = std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-" + name + ".png";
  x.Screenshot(png);
  const std::string raw = x.ProgramDirectory() + "/screen.rgb";
  x.Run({"convert", png, "-depth", "8", "rgb:" + raw});
  std::ifstream in(raw, std::ios::binary);
  Screen s{std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})};
  if (s.rgb.size() != static_cast<std::size_t>(kWidth) * kHeight * 3) s.rgb.assign(kWidth * kHeight * 3, 0);
  return s;
}

// The single-component diagram on the screen: its right-hand pins, a column of 26 red
// blocks, and for each row the colour the wire leaving it has just left of its pin.
struct Diagram {
  int pinX = -1;
  std::vector<int> rows;  // screen y of each row
  int Find(const Screen& s) {
    for (int x = kWidth - 1; x >= 0 && pinX < 0; --x) {
      int red = 0;
      for (int y = 0; y < kHeight; ++y) red += s.Red(x, y);
      if (red >= 26 * 3) pinX = x;
    }
    for (int y = 0; pinX >= 0 && y < kHeight; ++y)
      if (s.Red(pinX, y) && !s.Red(pinX, y - 1)) rows.push_back(y + 1);
    return static_cast<int>(rows.size());
  }
  // 'r', 'b' or 'k' (black or anything else) for row i's wire.
  char Wire(const Screen& s, int i) const {
    const int pitch = rows[1] - rows[0];
    for (int y = rows[i] - pitch / 2 + 1; y < rows[i] + pitch / 2; ++y)
      for (int x = pinX - 10; x < pinX - 4; ++x) {
        if (s.Red(x, y)) return 'r';
        if (s.Blue(x, y)) return 'b';
      }
    return 'k';
  }
};

// The contact at which a letter enters the wheels (and the lamp's contact on the way
// out): the letter's place in the alphabet in ZIFFSERV without plugs, in the key order in
// ZIFFRAIL.
int Contact(char letter) {
  return kReference.keyOrderEntry ? reference::Machine::KeyOf(letter - 'A') : letter - 'A';
}

void Frame(e2e::XSession& x, const std::string& frame, int* width, int* height) {
  std::string geometry;
  x.Run({"xdotool", "getwindowgeometry", "--shell", frame}, &geometry);
  std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", width);
  std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", height);
}

// A view from the "&View" menu by its keys, then the panel made active again by a click
// on its bottom left corner, where no key lies. X hands the program the click before any
// key sent after it; the view's pixels are waited for by the caller.
void ChooseView(e2e::XSession& x, const std::string& frame, const std::string& mnemonic) {
  const std::vector<std::string> before = x.Windows();
  ASSERT_TRUE(x.Key("alt+v", frame));
  const std::string menu = x.WaitForOtherWindow(before, 5);
  ASSERT_FALSE(menu.empty()) << "the View menu did not drop down";
  ASSERT_TRUE(x.Key(mnemonic));
  ASSERT_TRUE(x.WaitForWindowGone(menu, 5)) << "the View menu stayed open";
  int width = kWidth, height = kHeight;
  Frame(x, frame, &width, &height);
  // Without waiting for the pointer to move: it may stand there from the last click.
  ASSERT_EQ(x.Run({"xdotool", "mousemove", "--window", frame, "12", std::to_string(height - 12),
                   "click", "1"}),
            0);
}

TEST(ViewsOnX, TheRightWheelViewShowsEachKeysWiresAtTheRowsOfItsLetters) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  ASSERT_NO_FATAL_FAILURE(ChooseView(x, frame, "r"));
  Screen before;
  x.WaitUntil([&] {
    before = Shoot(x, "right-view");
    return Diagram().Find(before) == 26;
  });
  EXPECT_EQ(before.Count(&Screen::Blue), 0) << "nothing is marked before a key";

  reference::Machine ref = ZIFFRA_NS::ReferenceAtStart();
  for (char key : std::string("AQV")) {
    SCOPED_TRACE(key);
    const char lamp = ref.PressLetter(key);
    ASSERT_TRUE(x.Type(std::string(1, static_cast<char>(key - 'A' + 'a')), frame));
    std::string expected(26, 'k');
    expected[static_cast<std::size_t>(Contact(key))] = 'r';
    expected[static_cast<std::size_t>(Contact(lamp))] = 'b';
    // The screen is taken again until it shows this key's wires.
    Screen s;
    Diagram d;
    x.WaitUntil([&] {
      s = Shoot(x, std::string("right-view-") + key);
      d = Diagram();
      if (d.Find(s) != 26) return false;
      for (int i = 0; i < 26; ++i)
        if (d.Wire(s, i) != expected[static_cast<std::size_t>(i)]) return false;
      return true;
    });
    ASSERT_EQ(d.rows.size(), 26u) << "the diagram's 26 right-hand pins are on the screen";
    for (int i = 0; i < 26; ++i)
      EXPECT_EQ(d.Wire(s, i), expected[static_cast<std::size_t>(i)]) << "row " << i + 1;
  }

  // The scrambler view: the path of the last key in red pins among the blue ones.
  ASSERT_NO_FATAL_FAILURE(ChooseView(x, frame, "s"));
  // Of each column's 52 pins of 15 pixels, the 4 the signal used are red.
  const int columns = kModel.hasPlugboard ? 4 : 3;  // the plugboard's column
  Screen s;
  x.WaitUntil([&] {
    s = Shoot(x, "scrambler-view");
    return s.Count(&Screen::Blue) == columns * 48 * 15 && s.Count(&Screen::Red) == columns * 4 * 15;
  });
  EXPECT_EQ(s.Count(&Screen::Blue), columns * 48 * 15);
  EXPECT_EQ(s.Count(&Screen::Red), columns * 4 * 15);

  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
}

// The run's question box, answered by the button's key.
void EncipherText(e2e::XSession& x, const std::string& frame, const std::string& button) {
  ASSERT_TRUE(x.Key("ctrl+e", frame));
  const std::string box = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(box.empty()) << "no \"Fast Encipher\" question";
  ASSERT_TRUE(x.Key(button, box));
  ASSERT_TRUE(x.WaitForWindowGone(box));
}

TEST(ViewsOnX, ATypedMessageRunsThroughEncipherTextFastAndSlowly) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  const std::string plain = "WETTERVORHERSAGEBISKAYA";
  std::string typed = plain;
  for (char& c : typed) c = static_cast<char>(c - 'A' + 'a');
  ASSERT_TRUE(x.Type(typed, frame));  // X hands the program these keys before ctrl+e

  reference::Machine ref = ZIFFRA_NS::ReferenceAtStart();
  ref.Type(plain);  // the typing moved the wheels; the run starts where they stand
  const std::string fast = ref.Type(plain);
  ASSERT_NO_FATAL_FAILURE(EncipherText(x, frame, "alt+y"));
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::Out, e2e::Grouped(fast)), e2e::Grouped(fast));
  EXPECT_EQ(e2e::ShownText(x, frame, Message::In), e2e::Grouped(plain));

  // The slow run: the screen changes while it runs, though no input is handled.
  const std::string slow = ref.Type(plain);
  ASSERT_NO_FATAL_FAILURE(EncipherText(x, frame, "alt+n"));
  const Screen early = Shoot(x, "slow-run-early");
  EXPECT_TRUE(x.WaitUntil([&] { return Shoot(x, "slow-run-later").rgb != early.rgb; }, 10))
      << "the slow run is seen key by key";
  EXPECT_TRUE(x.WaitUntil(
      [&] { return e2e::ShownText(x, frame, Message::Out) == e2e::Grouped(slow); }, 30))
      << "the slow run did not end with the reference's letters";
  EXPECT_EQ(e2e::ShownText(x, frame, Message::In), e2e::Grouped(plain));

  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
  const std::string settings = x.ProgramDirectory() + "/" + kSettingsFileName;
  EXPECT_EQ(e2e::SettingValue(settings, "grundstellung", "left"), std::to_string(ref.Window(0)));
  EXPECT_EQ(e2e::SettingValue(settings, "grundstellung", "mid"), std::to_string(ref.Window(1)));
  EXPECT_EQ(e2e::SettingValue(settings, "grundstellung", "right"), std::to_string(ref.Window(2)));
}

TEST(ViewsOnX, EscapeAndYesStopASlowRunAndKeysTypedDuringItAreDropped) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  const std::string plain = "FUNKSPRUCHANDENOBERBEFEHLSHABERDERFLOTTE";
  std::string typed = plain;
  for (char& c : typed) c = static_cast<char>(c - 'A' + 'a');
  ASSERT_TRUE(x.Type(typed, frame));  // X hands the program these keys before ctrl+e
  reference::Machine ref = ZIFFRA_NS::ReferenceAtStart();
  ref.Type(plain);

  // Keys go in once the run is seen going, and Escape behind them.
  ASSERT_NO_FATAL_FAILURE(EncipherText(x, frame, "alt+n"));
  const Screen early = Shoot(x, "escape-run-early");
  ASSERT_TRUE(x.WaitUntil([&] { return Shoot(x, "escape-run-later").rgb != early.rgb; }, 10))
      << "the slow run did not start";
  ASSERT_TRUE(x.Type("xyz", frame));
  ASSERT_TRUE(x.Key("Escape", frame));
  // Escape asks first; Yes stops the run.
  const std::string stop = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(stop.empty()) << "Escape asked nothing";
  ASSERT_TRUE(x.Key("alt+y", stop));
  ASSERT_TRUE(x.WaitForWindowGone(stop)) << "the question stayed open";
  // The run has stopped once the screen holds still for longer than one of its steps.
  Screen last = Shoot(x, "escape-run-stopped");
  ASSERT_TRUE(x.WaitUntil([&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Screen now = Shoot(x, "escape-run-stopped");
    const bool still = now.rgb == last.rgb;
    last = std::move(now);
    return still;
  }, 30)) << "the slow run went on after Escape";
  // A key typed now goes on from where the wheels stand.
  ASSERT_TRUE(x.Type("q", frame));
  std::string run;
  x.WaitUntil([&] {
    run.clear();
    for (char c : e2e::ShownText(x, frame, Message::In))
      if (c != ' ') run += c;
    return !run.empty() && run.back() == 'Q';
  });
  ASSERT_FALSE(run.empty());
  ASSERT_EQ(run.back(), 'Q');
  run.pop_back();
  ASSERT_GT(run.size(), 0u);
  ASSERT_LT(run.size(), plain.size()) << "the run did not stop on Escape";
  EXPECT_EQ(run, plain.substr(0, run.size())) << "the keys typed during the run were dropped";
  const std::string cipher = ref.Type(run + "Q");
  EXPECT_EQ(e2e::ShownText(x, frame, Message::Out), e2e::Grouped(cipher))
      << "the wheels stand behind the last letter recorded";
  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
}

}  // namespace
