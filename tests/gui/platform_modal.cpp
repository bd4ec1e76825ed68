// Message boxes under the seam, wave playback, and the one-copy lock.
#include <gtest/gtest-spi.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialog.h"
#include "platform/module.h"
#include "platform/sound.h"
#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// Checks the parts of the layer that would otherwise stop for a user, make a sound or depend on
// another running copy. Message boxes take answers queued beforehand and are recorded, wave files
// go through the MCI open, play and close commands, and StartInstance reports whether another
// holder has the lock for a settings file. Each test gets its own temporary program directory,
// where the wave and lock files are put. Teardown resets the seam before deleting that directory,
// so locks are let go while their files still exist.
class Modal : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/ziffra-layer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    testing_seam::SetProgramDirectory(dir.c_str());
  }
  void TearDown() override {
    testing_seam::Reset();
    testing_seam::SetProgramDirectory(nullptr);
    // With an error code, remove_all reports a failure here instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string dir;
};

TEST_F(Modal, AMessageBoxTakesTheQueuedAnswerAndIsRecorded) {
  HWND owner = MakeWindow(30, 30);
  // Answers are used up in order: IDNO goes to the first box and IDCANCEL to the second.
  testing_seam::AnswerMessageBoxes({IDNO, IDCANCEL});
  EXPECT_EQ(MessageBox(owner, "Exit Program", "", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Save?", "ZiffServ", MB_YESNOCANCEL), IDCANCEL);
  const auto& boxes = testing_seam::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].text, "Exit Program");
  EXPECT_EQ(boxes[0].caption, "");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(boxes[1].caption, "ZiffServ");
}

TEST_F(Modal, AnUnansweredBoxFailsAtOnceWithItsTextAndGivesTheDefault) {
  static int answer;
  EXPECT_NONFATAL_FAILURE(answer = MessageBox(nullptr, "Cannot print Ct-Pt", "",
                                              MB_YESNO | MB_DEFBUTTON2),
                          "Cannot print Ct-Pt");
  // MB_DEFBUTTON2 makes the second button of Yes/No the default, hence IDNO.
  EXPECT_EQ(answer, IDNO);
  testing_seam::AnswerMessageBoxes({IDYES});
  // An MB_OK box has no Yes button, so the queued IDYES is refused and the default IDOK is
  // returned.
  EXPECT_NONFATAL_FAILURE(answer = MessageBox(nullptr, "Only OK", "", MB_OK), "not one of its buttons");
  EXPECT_EQ(answer, IDOK);
}

TEST_F(Modal, AnAnswerQueuedForAnotherKindOfCallFailsAndStaysQueued) {
  static int answer;
  testing_seam::AnswerFileDialog("/tmp/message.pln");
  EXPECT_NONFATAL_FAILURE(answer = MessageBox(nullptr, "Fast Encipher\n", "", MB_YESNOCANCEL | MB_DEFBUTTON3),
                          "file dialog");
  EXPECT_EQ(answer, IDCANCEL);
  // The file answer is still there for the dialog it was meant for; the message box fell back to
  // its third button, Cancel.
  EXPECT_EQ(testing_seam::AnswersLeft(), 1u);
}

TEST_F(Modal, AWaveFileIsPlayedAndAMissingOrBadOneIsSkippedSilently) {
  const std::string wave = dir + "/click.wav", bad = dir + "/bad.wav";
  {
    // A minimal PCM file: 8 kHz, 8 bit, mono, 80 samples.
    std::ofstream f(wave, std::ios::binary);
    // Writes the low byte first whatever the host's byte order: 116 becomes 74 00 00 00 in hex.
    auto le32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) f.put(char(v >> (8 * i))); };
    auto le16 = [&](std::uint16_t v) { f.put(char(v)); f.put(char(v >> 8)); };
    f << "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the 80 samples.
    le32(36 + 80);
    f << "WAVEfmt ";
    // In order: chunk length 16, PCM, one channel, 8000 samples a second, 8000 bytes a second, 1
    // byte per frame, 8 bits.
    le32(16); le16(1); le16(1); le32(8000); le32(8000); le16(1); le16(8);
    f << "data";
    le32(80);
    // Unsigned 8-bit samples rest at 128, so this is 10 ms of silence.
    for (int i = 0; i < 80; ++i) f.put(char(128));
    // This stream closes at the end of the statement and f at the end of the block, so both files
    // are complete before they are opened for playing.
    std::ofstream(bad) << "not a wave file";
  }
  // Returns the error of the open, or 0 after playing and closing. The open call fills in
  // wDeviceID, which the other two commands need.
  auto play = [](const std::string& path) {
    MCI_OPEN_PARMS open{0, 0, "waveaudio", path.c_str(), nullptr};
    DWORD failed = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open);
    if (failed) return failed;
    MCI_PLAY_PARMS playParms{0, 0, 0};
    EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_WAIT, &playParms), 0u);
    MCI_GENERIC_PARMS close{0};
    EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, &close), 0u);
    return DWORD(0);
  };
  EXPECT_EQ(play(wave), 0u);
  EXPECT_NE(play(dir + "/missing.wav"), 0u);
  EXPECT_NE(play(bad), 0u);
  EXPECT_EQ(testing_seam::SoundsPlayed(), (std::vector<std::string>{wave}));
  MCI_PLAY_PARMS p{0, 0, 0};
  EXPECT_NE(mciSendCommand(77, MCI_PLAY, MCI_WAIT, &p), 0u) << "no such device";
}

TEST_F(Modal, ASecondCopySeesTheFirstUntilItsLockIsGone) {
  HINSTANCE previous = nullptr;
  EXPECT_NE(testing_seam::StartInstance(nullptr, "LAYER.INI", &previous), nullptr);
  EXPECT_EQ(previous, nullptr);
  testing_seam::StartInstance(nullptr, "LAYER.INI", &previous);
  EXPECT_NE(previous, nullptr);
  // previous still holds the non-null value from the call before, so the null expected next also
  // shows that StartInstance writes it each time.
  testing_seam::StartInstance(nullptr, "OTHER.INI", &previous);
  EXPECT_EQ(previous, nullptr) << "the lock belongs to one settings file";
  EXPECT_TRUE(std::filesystem::exists(dir + "/LAYER.INI.lock"));
  testing_seam::Reset();
  testing_seam::StartInstance(nullptr, "LAYER.INI", &previous);
  EXPECT_EQ(previous, nullptr) << "released by the reset";
  testing_seam::Reset();

  // A copy that dies without cleaning up leaves no lock behind.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HINSTANCE p = nullptr;
    testing_seam::StartInstance(nullptr, "DEAD.INI", &p);
    // _exit skips destructors and the fixture's teardown, so the child neither lets go of its lock
    // in the normal way nor deletes the directory it shares with the parent. Status 0 means it
    // found no earlier copy.
    _exit(p == nullptr ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The file outlives the child, yet the next start sees no previous copy: the file's existence
  // alone does not count as a held lock.
  EXPECT_TRUE(std::filesystem::exists(dir + "/DEAD.INI.lock"));
  testing_seam::StartInstance(nullptr, "DEAD.INI", &previous);
  EXPECT_EQ(previous, nullptr);
}

}  // namespace
}  // namespace layer_test
