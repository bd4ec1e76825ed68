// Message files and printing through the real dialogs, and ZIFFSERV's photograph: the
// program on its own X display, driven by the keyboard and the mouse as a person does.
// The ciphers expected come from the independent reference machine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_start.h"
#include "tests/model.h"

namespace {

namespace fs = std::filesystem;
using e2e::kProgram;

// The program started from a directory of its own that is also its home, so the print
// dialog's proposed PDF file lies there too.
class Documents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Ok()) << x.Error();
    char pattern[] = "/tmp/ziffra-documents-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
    for (const char* f : {kProgram, "keydown.wav", "keyup.wav", "Ziffra34.hlp", "ZIFFSERV.BMP",
                          "modules/ziffra_sound.so", "modules/ziffra_print.so"})
      if (fs::exists(fs::path(ZIFFRA_BIN_DIR) / f)) {
        fs::create_directories((fs::path(dir) / f).parent_path());
        fs::copy_file(fs::path(ZIFFRA_BIN_DIR) / f, fs::path(dir) / f);
      }
    ASSERT_TRUE(x.StartCommand({"/usr/bin/env", "HOME=" + dir, dir + "/" + kProgram}, dir));
    frame = x.WaitForWindow(e2e::kFrameTitle);
    ASSERT_FALSE(frame.empty()) << "no frame window";
    ASSERT_NO_FATAL_FAILURE(e2e::CloseStartNotice(x, frame));
  }
  void TearDown() override {
    if (x.ProgramRunning()) e2e::QuitWithYes(x, frame);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // A click into a message window makes it the active one (the start-up layout).
  void Activate(e2e::Message which) {
    std::string geometry;
    x.Run({"xdotool", "getwindowgeometry", "--shell", frame}, &geometry);
    int width = 1280, height = 1024;
    std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", &width);
    std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
    const int column = width - (width - height * 100 / 115) / 2;
    // X hands the program the click before any key sent after it.
    ASSERT_TRUE(x.Click(frame, column, which == e2e::Message::In ? height / 4 : height * 3 / 4));
  }
  // A file dialog comes up for keys; the name is typed into it and taken with Return.
  void AnswerFileDialog(const std::string& keys, const std::string& name, const std::string& shot) {
    ASSERT_TRUE(x.Key(keys, frame));
    const std::string dialog = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(dialog.empty()) << "no file dialog for " << keys;
    x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-" + shot + ".png");
    ASSERT_TRUE(x.Type(name, dialog));
    ASSERT_TRUE(x.Key("Return", dialog));
    ASSERT_TRUE(x.WaitForWindowGone(dialog)) << "the file dialog stayed open";
  }

  e2e::XSession x;
  std::string dir, frame;
};

TEST_F(Documents, MessageOutIsSavedThroughTheSaveDialog) {
  ASSERT_TRUE(x.Type("helloworldab", frame));
  Activate(e2e::Message::Out);
  ASSERT_NO_FATAL_FAILURE(AnswerFileDialog("alt+shift+F12", "message", "save-dialog"));
  const std::string cipher = ZIFFRA_NS::ReferenceAtStart().Type("HELLOWORLDAB");
  const std::string expected =
      cipher.substr(0, 5) + " " + cipher.substr(5, 5) + " " + cipher.substr(10) + "\r\n";
  x.WaitForFile(dir + "/message.cyp", expected);
  EXPECT_EQ(Read(dir + "/message.cyp"), expected);
}

TEST_F(Documents, ATextFileIsOpenedIntoMessageInAndSavedAgain) {
  // A name without a dot is opened as typed: the extension is a default for new names.
  std::ofstream(dir + "/letter", std::ios::binary) << "Attack at dawn, 0600!\nRetreat-now\n";
  Activate(e2e::Message::In);
  ASSERT_NO_FATAL_FAILURE(AnswerFileDialog("ctrl+F12", "letter", "open-dialog"));
  EXPECT_EQ(e2e::WaitForShownText(x, frame, e2e::Message::In, "ATTAC KATDA WNRET REAT- NOW"),
            "ATTAC KATDA WNRET REAT- NOW");
  ASSERT_NO_FATAL_FAILURE(AnswerFileDialog("shift+F12", "copy", "save-plain-dialog"));
  x.WaitForFile(dir + "/copy.pln", "ATTAC KATDA WNRET REAT- NOW\r\n");
  EXPECT_EQ(Read(dir + "/copy.pln"), "ATTAC KATDA WNRET REAT- NOW\r\n");
}

// A text another program put on the clipboard, pasted into Message In with Shift+Insert:
// read as a file is, and run fast, Message Out shows the reference machine's cipher.
TEST_F(Documents, APastedTextComesOutEnciphered) {
  std::ofstream(dir + "/clip.txt", std::ios::binary) << "Attack at dawn.\nBridge 12 open!\n";
  ASSERT_EQ(x.Run({"sh", "-c", "xclip -selection clipboard -i " + dir + "/clip.txt >/dev/null 2>&1"}), 0);
  Activate(e2e::Message::In);
  ASSERT_TRUE(x.Key("shift+Insert", frame));
  const std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Fast Encipher\" question";
  ASSERT_TRUE(x.Key("alt+y", question));
  ASSERT_TRUE(x.WaitForWindowGone(question));
  const std::string in = e2e::Grouped("ATTACKATDAWNBRIDGEOPEN");
  const std::string out = ZIFFRA_NS::ReferenceAtStart().Type(in);
  EXPECT_EQ(e2e::WaitForShownText(x, frame, e2e::Message::Out, out), out);
  EXPECT_EQ(e2e::ShownText(x, frame, e2e::Message::In), in);
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-pasted.png");
}

TEST_F(Documents, TheMessagePairIsPrintedToAPdfThroughThePrintDialog) {
  ASSERT_TRUE(x.Type("typedmessage", frame));
  // The File menu from the keyboard: with the panel active the file items and "&Print..."
  // are greyed.
  ASSERT_TRUE(x.Key("alt+f", frame));
  const std::string menu = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(menu.empty()) << "no File menu";
  // ZIFFSERV's item has its mnemonic; ZIFFRAIL's is the first that can be chosen.
  for (const char* key : ZIFFRA_NS::expects::kPrintFromFileMenu) ASSERT_TRUE(x.Key(key, menu));
  const std::string dialog = x.WaitForOtherWindow({frame, menu});
  ASSERT_FALSE(dialog.empty()) << "no print dialog";
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-print-dialog.png");
  ASSERT_TRUE(x.Key("Return", dialog));
  ASSERT_TRUE(x.WaitForWindowGone(dialog)) << "the print dialog stayed open";
  // The PDF is read again until it is whole: its last text is the key.
  std::string pdf, text;
  x.WaitUntil([&] {
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".pdf") pdf = entry.path();
    text.clear();
    return !pdf.empty() && x.Run({"pdftotext", "-layout", pdf, "-"}, &text) == 0 &&
           text.find("Message Key") != std::string::npos;
  });
  ASSERT_FALSE(pdf.empty()) << "no PDF written";
  const std::string cipher = ZIFFRA_NS::ReferenceAtStart().Type("TYPEDMESSAGE");
  EXPECT_NE(text.find("TYPED MESSA GE"), std::string::npos) << text;
  EXPECT_NE(text.find(cipher.substr(0, 5) + " " + cipher.substr(5, 5) + " " + cipher.substr(10)),
            std::string::npos) << text;
  EXPECT_NE(text.find("Message Key"), std::string::npos) << text;
}

TEST_F(Documents, ThePhotographIsShownOnViewMachine) {
  if constexpr (!ZIFFRA_NS::kModel.hasPhotograph) GTEST_SKIP() << "no photograph";
  // "&Help", then "&View machine...".
  ASSERT_TRUE(x.Key("alt+h", frame));
  const std::string menu = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(menu.empty()) << "no Help menu";
  ASSERT_TRUE(x.Key("v", menu));
  ASSERT_TRUE(x.WaitForWindowGone(menu));
  const std::string photo = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(photo.empty()) << "no photograph";
  x.Screenshot(ZIFFRA_ARTIFACT_DIR "/ziffserv-photograph.png");
  ASSERT_TRUE(x.Click(photo, 30, 30));
  EXPECT_TRUE(x.WaitForWindowGone(photo)) << "a click did not close the photograph";
}

// The centre of a window on the screen.
std::pair<int, int> CentreOf(e2e::XSession& x, const std::string& window) {
  std::string g;
  x.Run({"xdotool", "getwindowgeometry", "--shell", window}, &g);
  int left = 0, top = 0, width = 0, height = 0;
  std::sscanf(g.c_str() + g.find("X="), "X=%d", &left);
  std::sscanf(g.c_str() + g.find("Y="), "Y=%d", &top);
  std::sscanf(g.c_str() + g.find("WIDTH="), "WIDTH=%d", &width);
  std::sscanf(g.c_str() + g.find("HEIGHT="), "HEIGHT=%d", &height);
  return {left + width / 2, top + height / 2};
}

TEST(MissingPhotograph, TheBoxThatSaysSoIsCentredOnTheFrame) {
  if constexpr (!ZIFFRA_NS::kModel.hasPhotograph) GTEST_SKIP() << "no photograph";
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  char pattern[] = "/tmp/ziffra-nophoto-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string dir = pattern;
  fs::copy_file(fs::path(ZIFFRA_BIN_DIR) / kProgram, fs::path(dir) / kProgram);
  ASSERT_TRUE(x.StartCommand({"/usr/bin/env", "HOME=" + dir, dir + "/" + kProgram}, dir));
  const std::string frame = x.WaitForWindow(e2e::kFrameTitle);
  ASSERT_FALSE(frame.empty()) << "no frame window";
  const std::string box = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(box.empty()) << "no box for the missing photograph";
  // The window manager's placement may come after the box is shown: the centres are read
  // again until they meet (or the wait ends, and the expectations below say how far off).
  std::pair<int, int> boxAt, frameAt;
  x.WaitUntil([&] {
    boxAt = CentreOf(x, box);
    frameAt = CentreOf(x, frame);
    return std::abs(boxAt.first - frameAt.first) <= 40 && std::abs(boxAt.second - frameAt.second) <= 40;
  }, 5);
  x.Screenshot(ZIFFRA_ARTIFACT_DIR "/ziffserv-no-photograph.png");
  const auto [boxX, boxY] = boxAt;
  const auto [frameX, frameY] = frameAt;
  EXPECT_LE(std::abs(boxX - frameX), 40) << "box at " << boxX << ", frame at " << frameX;
  EXPECT_LE(std::abs(boxY - frameY), 40) << "box at " << boxY << ", frame at " << frameY;
  ASSERT_TRUE(x.Key("Return", box));
  ASSERT_TRUE(x.WaitForWindowGone(box));
  e2e::QuitWithYes(x, frame);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
