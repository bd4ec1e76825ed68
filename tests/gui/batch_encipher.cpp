// "&Encipher Text...": the question, the fast run keeping the source's spacing, the slow
// run pressing each key with a pause on the test clock, marks, Cancel and an empty
// Message In, the sound off during the run, and the windows refreshed afterwards.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "panel/keys.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "settings/settings.h"
#include "tests/gui/views_fixture.h"
#include "tests/model.h"

namespace views_test {
namespace {

// Tests of the batch encipher command, run through the real menu command with its question
// answered in advance. Each test fills Message In, runs the command, and compares Message Out and
// the wheel positions with a separate reference machine typed with the same text. The messages,
// their counts and the wheel indexes are globals shared with the program, so a test that runs
// twice must put the wheels back and refill Message In between runs.
class BatchTest : public ViewTest {
 public:
  // Message In holding text exactly as given; its count is that of its letters and marks.
  static void SetMessageIn(const std::string& text) {
    ClearPlainText();
    std::memcpy(plaintext, text.data(), text.size());
    plainindex = static_cast<short>(text.size());
    plaintab = 0;
    // Spaces are kept in the text but not counted: "AB CD" gives plainindex 5 and plaintab 4.
    for (char ch : text) plaintab += ch != ' ';
  }
  // The length comes from the index, so the result does not depend on a terminating zero.
  static std::string In() { return std::string(plaintext, plainindex); }
  static std::string Out() { return std::string(ciphertext, cipherindex); }
  // Returned by value, so text typed into one model does not move the wheels of the next.
  static reference::Machine Reference() { return ReferenceAtStart(); }
  // The batch run with the question answered by button.
  void Encipher(int button) {
    // The answer must be queued before the command, which asks its question while it runs. None
    // left over afterwards proves that the question was really asked.
    testing_seam::AnswerMessageBox(button);
    Command(CMD_ENCIPHER);
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  }
  static std::string Shown(HWND edit) { return testing_seam::TextOf(edit); }
};

TEST_F(BatchTest, FiveAsFastAndSlowGiveTheSameCipherTheSlowRunGroupsIt) {
  const std::string expected = Reference().Type("AAAAA");
  EXPECT_EQ(expected, expects::kDefaultsVector[1]);
  SetMessageIn("AAAAA");
  Encipher(IDYES);
  ASSERT_FALSE(testing_seam::MessageBoxes().empty());
  const testing_seam::MessageBoxCall& ask = testing_seam::MessageBoxes().back();
  EXPECT_EQ(ask.text, "Fast Encipher\n");
  EXPECT_EQ(ask.caption, "");
  EXPECT_EQ(ask.type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3));
  EXPECT_EQ(ask.owner, hwndFrame);
  EXPECT_EQ(Out(), expected);
  EXPECT_EQ(In(), "AAAAA");
  EXPECT_EQ(ciphertab, 5);
  EXPECT_EQ(ciphertext[cipherindex], 0);
  EXPECT_EQ(Shown(hwndEditCipher), expected) << "the command refreshes the windows";
  EXPECT_EQ(Shown(hwndEditPlain), "AAAAA");
  EXPECT_EQ(rightindex, 5);
  EXPECT_EQ(midindex, 0);

  TypeWithCtrl('R');
  SetMessageIn("AAAAA");
  Encipher(IDNO);
  EXPECT_EQ(Out(), expected + " ");
  EXPECT_EQ(In(), "AAAAA ");
  EXPECT_EQ(Shown(hwndEditCipher), expected + " ");
  EXPECT_EQ(rightindex, 5);
  EXPECT_EQ(lamplit, 0) << "the last key was released";
}

TEST_F(BatchTest, TheFastRunKeepsTheSourcesSpacing) {
  const std::string expected = Reference().Type("AB CD");
  SetMessageIn("AB CD");
  Encipher(IDYES);
  EXPECT_EQ(Out(), expected);
  EXPECT_EQ(Out()[2], ' ');
  EXPECT_EQ(In(), "AB CD");
  EXPECT_EQ(plaintab, 4);
  EXPECT_EQ(ciphertab, 4);
}

// Typed letters in a full group, run fast from the ground setting, then one more letter:
// the group space behind the run's last letter stays, so the new letter opens a group.
TEST_F(BatchTest, TheFastRunKeepsTheSpaceBehindTheLastLetterAndTypingGoesOn) {
  for (int n = 0; n < 5; ++n) Type('A');
  ASSERT_EQ(In(), "AAAAA ");
  TypeWithCtrl('R');
  testing_seam::AnswerMessageBox(IDYES);
  TypeWithCtrl('E');
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  EXPECT_EQ(In(), "AAAAA ");
  Type('B');
  const std::string cipher = Reference().Type("AAAAAB");
  EXPECT_EQ(cipher.substr(0, 5), expects::kDefaultsVector[1]) << "the published letters";
  EXPECT_EQ(In(), "AAAAA B");
  EXPECT_EQ(Out(), cipher.substr(0, 5) + " " + cipher.substr(5));
  EXPECT_EQ(Shown(hwndEditPlain), "AAAAA B");
  EXPECT_EQ(plaintab, 6);
  EXPECT_EQ(ciphertab, 6);
}

TEST_F(BatchTest, AMarkStepsTheWheelsOnceInBothRuns) {
  for (int button : {IDYES, IDNO}) {
    SCOPED_TRACE(button == IDYES ? "fast" : "slow");
    TypeWithCtrl('R');
    const std::string expected = Reference().Type("A-B");
    SetMessageIn("A-B");
    Encipher(button);
    EXPECT_EQ(Out(), expected);
    EXPECT_EQ(In(), "A-B");
    EXPECT_EQ(ciphertab, 3);
    // Two letters and one mark make three steps; the mark is counted in ciphertab as well.
    EXPECT_EQ(rightindex, 3);
  }
}

TEST_F(BatchTest, TheSlowRunRegroupsWithThePresentGroupLength) {
  Command(CMD_GROUP4);
  const std::string source = "QWERT ZUIOA SD";
  std::string letters;
  for (char ch : source)
    if (ch != ' ') letters += ch;
  const std::string cipher = Reference().Type(letters);
  SetMessageIn(source);
  Encipher(IDNO);
  // The twelve letters fill three groups of 4 exactly, hence the space at the end too. The
  // source's own spaces are gone.
  EXPECT_EQ(In(), "QWER TZUI OASD ");
  EXPECT_EQ(Out(), cipher.substr(0, 4) + " " + cipher.substr(4, 4) + " " + cipher.substr(8, 4) + " ");
}

TEST_F(BatchTest, CancelAndAnEmptyMessageInChangeNothing) {
  SetMessageIn("AB");
  AppendKeyed('X', 'Y');  // something in Message Out too (and in Message In: "ABX")
  const std::string in = In(), out = Out();
  Encipher(IDCANCEL);
  EXPECT_EQ(In(), in);
  EXPECT_EQ(Out(), out);
  EXPECT_EQ(rightindex, 0);

  ClearPlainText();
  const size_t asked = testing_seam::MessageBoxes().size();
  Command(CMD_ENCIPHER);  // no answer queued: a question would fail the test
  EXPECT_EQ(testing_seam::MessageBoxes().size(), asked);
  EXPECT_EQ(Out(), out);
}

TEST_F(BatchTest, TheSlowRunPausesATenthPerKeyWithTheSoundOffAndTheDiagramFollowing) {
  ASSERT_EQ(sound, 1);
  ChooseView(CMD_VIEW_RIGHT);
  // The diagram is closed first so that its presence after the run can only come from the run.
  ASSERT_TRUE(testing_seam::ClickClose(hwndWiring));
  Run();
  ASSERT_EQ(hwndWiring, nullptr);
  SetMessageIn("ABC-D E");
  const size_t clicks = testing_seam::SoundsPlayed().size();
  const DWORD start = testing_seam::ClockNow();
  Encipher(IDNO);
  // Five letters at 100 ms each make 500; the mark and the space in "ABC-D E" add nothing.
  EXPECT_EQ(testing_seam::ClockNow() - start, 500u) << "one pause per letter, none for marks and spaces";
  EXPECT_EQ(testing_seam::SoundsPlayed().size(), clicks) << "no clicks during the run";
  EXPECT_EQ(sound, 1) << "the sound is back on afterwards";
  ASSERT_TRUE(IsWindow(hwndWiring)) << "the run re-created the diagram";
  EXPECT_EQ(Title(), "Right - III");
  RECT r{};
  GetWindowRect(hwndWiring, &r);
  EXPECT_EQ(r.left, keyboardwidth);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(path[0], KeyIndex('E')) << "the path of the last key";

  ActivatePanel();
  Type('A');
  EXPECT_GT(testing_seam::SoundsPlayed().size(), clicks) << "typing clicks again";
}

// Letters in groups of length, a space behind each full group.
std::string GroupedBy(const std::string& letters, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    out += letters[i];
    // With length 5 a space follows indexes 4, 9 and so on; an unfinished last group gets none.
    // The length must not be zero.
    if (i % length == length - 1) out += ' ';
  }
  return out;
}

TEST_F(BatchTest, AMessageTooLongForTheGroupLengthIsRefusedOrCutWithTheRecordsInStep) {
  std::string letters;
  for (int i = 0; i < 3414; ++i) letters += static_cast<char>('A' + i * 7 % 26);
  const std::string full = GroupedBy(letters, 5);
  ASSERT_EQ(full.size(), static_cast<std::size_t>(kRecordLimit));
  Command(CMD_GROUP4);

  SetMessageIn(full);
  const std::size_t before = testing_seam::MessageBoxes().size();
  testing_seam::AnswerMessageBoxes({IDNO, IDNO});  // slow; then do not run
  Command(CMD_ENCIPHER);
  ASSERT_EQ(testing_seam::MessageBoxes().size(), before + 2);
  EXPECT_EQ(testing_seam::MessageBoxes().back().text,
            "In groups of 4 the message is longer than the records hold:\n"
            "only 3277 of its 3414 letters fit; the last 137 would be left out.\n\n"
            "Encipher these 3277 letters?");
  EXPECT_EQ(testing_seam::MessageBoxes().back().type,
            static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)) << "No is the default";
  EXPECT_EQ(In(), full);
  EXPECT_EQ(rightindex, 0);

  testing_seam::AnswerMessageBoxes({IDNO, IDYES});
  Command(CMD_ENCIPHER);
  reference::Machine ref = Reference();
  const std::string run = letters.substr(0, 3277);
  EXPECT_EQ(plaintab, 3277);
  EXPECT_EQ(ciphertab, 3277);
  EXPECT_EQ(In(), GroupedBy(run, 4).substr(0, kRecordLimit));
  EXPECT_EQ(Out(), GroupedBy(ref.Type(run), 4).substr(0, kRecordLimit));
  EXPECT_EQ(leftindex + 1, ref.Window(0));
  EXPECT_EQ(midindex + 1, ref.Window(1));
  EXPECT_EQ(rightindex + 1, ref.Window(2));

  // The fast run keeps the source's spacing, so the whole message fits: no question.
  TypeWithCtrl('R');
  SetMessageIn(full);
  Encipher(IDYES);
  EXPECT_EQ(In(), full);
  EXPECT_EQ(Out(), Reference().Type(full));
}

// Escape during the fourth letter's pause asks first; Yes stops the run behind that
// letter, No (the default) lets it go on to the end.
TEST_F(BatchTest, EscapeAsksAndStopsTheSlowRunBehindThePresentLetterOnYes) {
  const struct {
    int answer;
    std::string in;
    std::string letters;
  } cases[] = {{IDYES, "ABCD", "ABCD"}, {IDNO, "ABCDE FGHIJ ", "ABCDEFGHIJ"}};
  for (const auto& run : cases) {
    SCOPED_TRACE(run.answer == IDYES ? "Yes" : "No");
    TypeWithCtrl('R');
    SetMessageIn("ABCDE FGHIJ");
    const DWORD start = testing_seam::ClockNow();
    testing_seam::AtClock(start + 350, [] {
      testing_seam::KeyDown(hwndKeyboard, VK_ESCAPE);
      testing_seam::KeyUp(hwndKeyboard, VK_ESCAPE);
    });
    testing_seam::AnswerMessageBoxes({IDNO, run.answer});
    Command(CMD_ENCIPHER);
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
    const testing_seam::MessageBoxCall& ask = testing_seam::MessageBoxes().back();
    EXPECT_EQ(ask.text, "Stop the run? The 6 letters not yet enciphered will be removed from Message In.");
    EXPECT_EQ(ask.caption, "");
    EXPECT_EQ(ask.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(In(), run.in);
    std::string out = Reference().Type(run.letters);
    if (out.size() == 10) out = out.substr(0, 5) + " " + out.substr(5) + " ";
    EXPECT_EQ(Out(), out);
    EXPECT_EQ(rightindex, static_cast<short>(run.letters.size())) << "the wheels stand behind the last letter recorded";
    EXPECT_EQ(lamplit, 0) << "the last key was released";
    EXPECT_EQ(testing_seam::ClockNow() - start, 100u * run.letters.size());
  }
}

// An end asked for while the slow run goes on, or while the question before a run that
// will not fit is open, is honoured once the run or the question is over: Alt+F4 and
// "Exit" then ask "Exit Program" as they do, a close of the frame closes it.
TEST_F(BatchTest, AnEndAskedForDuringTheSlowRunOrTheQuestionComesAfterIt) {
  enum class During { Run, Question };
  const struct {
    const char* name;
    During during;
    std::function<void()> ask;
    bool exitQuestion;
  } cases[] = {
      {"Alt+F4 in the run", During::Run, [] {
         testing_seam::HoldModifier(VK_MENU, true);
         testing_seam::KeyDown(hwndKeyboard, VK_F4);
         testing_seam::KeyUp(hwndKeyboard, VK_F4);
         testing_seam::HoldModifier(VK_MENU, false);
       }, true},
      {"Exit in the run", During::Run, [] { testing_seam::ChooseMenu(hwndFrame, CMD_EXIT); }, true},
      {"the frame closed in the run", During::Run, [] { testing_seam::ClickClose(hwndFrame); }, false},
      {"Alt+F4 at the question", During::Question, [] { testing_seam::FocusKey("Alt+F4"); }, true},
      {"the frame closed at the question", During::Question, [] { testing_seam::ClickClose(hwndFrame); }, false},
  };
  std::string letters;
  for (int i = 0; i < 3414; ++i) letters += static_cast<char>('A' + i * 7 % 26);
  const std::string tooLong = GroupedBy(letters, 5);  // too long in groups of 4
  for (const auto& end : cases) {
    SCOPED_TRACE(end.name);
    ASSERT_NO_FATAL_FAILURE(TearDown());
    ASSERT_NO_FATAL_FAILURE(SetUp());
    bool asked = false;
    if (end.during == During::Run) {
      SetMessageIn("ABCDE FG");
      testing_seam::AtClock(testing_seam::ClockNow() + 250, [&] { end.ask(); });
      testing_seam::AnswerMessageBox(IDNO);  // slow
    } else {
      Command(CMD_GROUP4);
      SetMessageIn(tooLong);
      testing_seam::AnswerMessageBox(IDNO);  // slow
      testing_seam::AnswerMessageBox(IDNO, [&] {
        end.ask();
        asked = IsWindow(hwndFrame);
      });
    }
    if (end.exitQuestion) testing_seam::AnswerMessageBox(IDYES);
    EXPECT_FALSE(Command(CMD_ENCIPHER)) << "the program ended";
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
    if (end.during == During::Run) {
      EXPECT_EQ(In(), "ABCDE FG") << "the run went to its end first";
    } else {
      EXPECT_TRUE(asked) << "the frame stayed while the question was open";
      EXPECT_EQ(In(), tooLong) << "No ran nothing";
    }
    if (end.exitQuestion) {
      EXPECT_EQ(testing_seam::MessageBoxes().back().text, "Exit Program");
    }
  }
}

TEST_F(BatchTest, InputDuringTheRunIsDropped) {
  SetMessageIn("ABCDE");
  testing_seam::AnswerMessageBox(IDNO);
  // Chosen from the menu without running the message loop, so the keys below are already waiting
  // when the run begins. Encipher would return only after the run.
  testing_seam::ChooseMenu(hwndFrame, CMD_ENCIPHER);
  // Typed behind the command, and in a pause: both while the run is in progress.
  testing_seam::KeyDown(hwndKeyboard, 'X');
  testing_seam::KeyUp(hwndKeyboard, 'X');
  // 250 ms falls in the third letter's pause.
  testing_seam::AtClock(testing_seam::ClockNow() + 250, [] {
    for (UINT key : {'Y', 'Z'}) {
      testing_seam::KeyDown(hwndKeyboard, key);
      testing_seam::KeyUp(hwndKeyboard, key);
    }
    testing_seam::MouseDown(hwndKeyboard, keyx[0], keyy[0]);
    testing_seam::MouseUp(hwndKeyboard, keyx[0], keyy[0]);
  });
  Run();
  EXPECT_EQ(In(), "ABCDE ");
  EXPECT_EQ(Out(), Reference().Type("ABCDE") + " ");
  EXPECT_EQ(rightindex, 5);

  ActivatePanel();
  Type('Q');  // the keyboard works again afterwards
  // Q directly behind the group's space shows that X, Y, Z and the mouse click were not held back
  // and delivered late.
  EXPECT_EQ(In(), "ABCDE Q");
}

// A paste: the clipboard's text read as a file is, then run as Ctrl+E runs Message In.
class PasteTest : public BatchTest {
 public:
  void Activate(HWND window) {
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    Run();
  }
  void ShiftInsert(HWND window) {
    Activate(window);
    testing_seam::HoldModifier(VK_SHIFT, true);
    Type(VK_INSERT, window);
    testing_seam::HoldModifier(VK_SHIFT, false);
    Run();
  }
  void SetUp() override {
    BatchTest::SetUp();
    boxes = testing_seam::MessageBoxes().size();  // ZIFFRAIL's greeting left out
  }
  // The boxes shown since the last call.
  std::vector<std::string> NewBoxes() {
    std::vector<std::string> texts;
    for (std::size_t i = boxes; i < testing_seam::MessageBoxes().size(); ++i)
      texts.push_back(testing_seam::MessageBoxes()[i].text);
    boxes = testing_seam::MessageBoxes().size();
    return texts;
  }
  std::size_t boxes = 0;
};

// Each way in gives the same records: Shift+Insert in Message In, the context menu's
// Paste (the text control asks its window), the menu item with the panel active.
TEST_F(PasteTest, ThePastedTextIsReadAsAFileAndRunFastOrSlow) {
  SetClipboardText("Attack at dawn,\r\nbridge-x: 12 \xc3\xa4!\t");
  // Letters and marks, grouped as loaded; the fast run keeps the spacing to the end.
  const std::string in = "ATTAC KATDA WNBRI DGE-X ";
  const std::function<void()> ways[] = {
      [&] { ShiftInsert(hwndPlain); },
      [&] { Activate(hwndPlain); SendMessage(hwndPlain, WM_PASTE, 0, 0); Run(); },
      [&] { ActivatePanel(); Command(CMD_PASTE); },
  };
  for (const auto& paste : ways) {
    AppendKeyed('Q', 'W');  // what the records held before is replaced
    testing_seam::AnswerMessageBox(IDYES);
    paste();
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Fast Encipher\n"});
    EXPECT_EQ(In(), in);
    EXPECT_EQ(Out(), Reference().Type(in));
    EXPECT_EQ(Shown(hwndEditCipher), Out());
    EXPECT_EQ(rightindex, 20) << "the machine stands behind the last letter";
    TypeWithCtrl('R');
  }
  testing_seam::AnswerMessageBox(IDNO);  // the slow run regroups with the present length
  Command(CMD_GROUP4);
  ShiftInsert(hwndPlain);
  EXPECT_EQ(In(), "ATTA CKAT DAWN BRID GE-X ");
  EXPECT_EQ(Out(), Reference().Type("ATTA CKAT DAWN BRID GE-X "));
}

TEST_F(PasteTest, MessageOutRefusesItCancelOrNoLettersLeaveTheRecords) {
  AppendKeyed('Q', 'W');
  SetClipboardText("HELLO");
  testing_seam::AnswerMessageBox(IDOK);
  ShiftInsert(hwndCipher);
  ASSERT_EQ(NewBoxes().size(), 1u);
  EXPECT_EQ(testing_seam::MessageBoxes().back().owner, hwndCipher);
  EXPECT_NE(testing_seam::MessageBoxes().back().text.find("Paste the text into Message In"), std::string::npos);
  EXPECT_EQ(In(), "Q");
  EXPECT_EQ(Out(), "W");

  testing_seam::AnswerMessageBox(IDCANCEL);
  ShiftInsert(hwndPlain);
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Fast Encipher\n"});
  EXPECT_EQ(In(), "Q") << "no run, so Message In is as it was";
  EXPECT_EQ(Shown(hwndEditPlain), "Q");
  EXPECT_EQ(Out(), "W");
  EXPECT_EQ(rightindex, 0);

  SetClipboardText("12 34 !?");
  testing_seam::AnswerMessageBox(IDOK);
  ShiftInsert(hwndPlain);
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"The clipboard holds no letters to encipher."});
  EXPECT_EQ(In(), "Q");
}

TEST_F(PasteTest, ATextLongerThanTheRecordIsCutWithTheFilesNotice) {
  std::string letters;
  for (int i = 0; i < 5000; ++i) letters += static_cast<char>('a' + i * 11 % 26);
  SetClipboardText(letters);
  testing_seam::AnswerMessageBoxes({IDOK, IDYES});
  ShiftInsert(hwndPlain);
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{
                            "The message is longer than Message In holds:\n"
                            "3414 letters were read, 1586 were left out.",
                            "Fast Encipher\n"}));
  EXPECT_EQ(plainindex, kRecordLimit);
  EXPECT_EQ(plaintab, 3414);
  EXPECT_EQ(Out(), Reference().Type(In()));
}

}  // namespace
}  // namespace views_test
