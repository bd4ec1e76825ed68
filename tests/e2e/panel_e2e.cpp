// The real program's panel on its own X display, with the server's key auto-repeat on as
// on a user's desktop: a held key types once, typing at machine speed loses no letter,
// the message windows show both texts and the positions reached are stored at exit, all
// checked against an independent reference machine.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "program_start.h"
#include "settings/settings.h"
#include "tests/model.h"

using namespace ZIFFRA_NS;

namespace {

using e2e::kProgram;
using e2e::Message;

// The windows stored at exit against the reference's.
void ExpectStoredPositions(e2e::XSession& x, const reference::Machine& ref) {
  const std::string settings = x.ProgramDirectory() + "/" + kSettingsFileName;
  EXPECT_EQ(e2e::SettingValue(settings, "grundstellung", "left"), std::to_string(ref.Window(0)));
  EXPECT_EQ(e2e::SettingValue(settings, "grundstellung", "mid"), std::to_string(ref.Window(1)));
  EXPECT_EQ(e2e::SettingValue(settings, "grundstellung", "right"), std::to_string(ref.Window(2)));
}

TEST(PanelOnX, AKeyHeldTwoSecondsStepsOnceWithItsLampLit) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));

  ASSERT_TRUE(x.Type("aaaaa", frame));
  ASSERT_TRUE(x.KeyDown("b", frame));
  std::this_thread::sleep_for(std::chrono::seconds(2));  // far past the repeat delay
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-lamp-lit.png");
  ASSERT_TRUE(x.KeyUp("b"));

  reference::Machine ref = ZIFFRA_NS::ReferenceAtStart();
  const std::string cipher = ref.Type("AAAAAB");
  EXPECT_EQ(cipher.substr(0, 5), ZIFFRA_NS::expects::kDefaultsVector[1]);  // the published vector
  // Reading a message window activates it; X hands the program the click behind every key.
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::In, "AAAAA B"), "AAAAA B");
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::Out, e2e::Grouped(cipher)),
            e2e::Grouped(cipher));

  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
  ExpectStoredPositions(x, ref);
}

TEST(PanelOnX, FourHundredLettersTypedAMillisecondApartAllStepTheMachine) {
  // Random letters in runs of one, two and three, so that a key often comes up and goes
  // down again at once.
  std::mt19937 random(1941);
  std::string plain;
  int doubled = 0, tripled = 0;
  while (plain.size() < 400) {
    const char letter = static_cast<char>('A' + random() % 26);
    const std::size_t run = std::min<std::size_t>(1 + random() % 3, 400 - plain.size());
    doubled += run == 2;
    tripled += run == 3;
    plain.append(run, letter);
  }
  ASSERT_GT(doubled, 20);
  ASSERT_GT(tripled, 20);
  std::string typed = plain;
  for (char& c : typed) c = static_cast<char>(c - 'A' + 'a');

  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  ASSERT_TRUE(x.Type(typed, frame, 1));

  reference::Machine ref = ZIFFRA_NS::ReferenceAtStart();
  const std::string cipher = ref.Type(plain);
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::In, e2e::Grouped(plain)),
            e2e::Grouped(plain));
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::Out, e2e::Grouped(cipher)),
            e2e::Grouped(cipher));
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-typed-fast.png");

  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
  ExpectStoredPositions(x, ref);
}

}  // namespace
