// The settings dialogs, the About and information boxes and Help, filled in as a person
// does: fields typed into, list entries chosen with the keyboard, buttons clicked.
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "panel/decorations.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "tests/gui/program_fixture.h"
#include "tests/model.h"

namespace {

using namespace ZIFFRA_NS;

// Control ids mean something only together with their dialog: 101 is the left wheel list here and
// the OK button on the plugboard. ID_HELP is the exception, as the plugboard and key-sheet dialogs
// use 9999 for their Help buttons too.
enum : int { ID_LEFT = 101, ID_MID = 102, ID_RIGHT = 103, ID_OK = 104, ID_CANCEL = 105,
             ID_REFLECTOR = 107, ID_RING_REFLECTOR = 109, ID_RING_LEFT = 110,
             ID_RING_MID = 111, ID_RING_RIGHT = 112, ID_HELP = 9999 };
// Pair fields are numbered on from ID_FIRST_PAIR, counting from zero, so the pair saved under key
// 6 stands in field 103 + 5 = 108.
enum : int { ID_PAIR_OK = 101, ID_PAIR_CANCEL = 102, ID_FIRST_PAIR = 103, ID_CLEAR = 116 };

// The buffer holds 63 characters and the closing null, so a longer text would come back cut. Keep
// this in mind before comparing long lines through it.
std::string Text(HWND d, int id) {
  char buffer[64];
  GetDlgItemText(d, id, buffer, sizeof buffer);
  return buffer;
}

// Into a field as a person: the focus put there, its text selected, the new text typed.
void Fill(HWND d, int id, const std::string& text) {
  SetFocus(GetDlgItem(d, id));
  // Selecting from 0 to -1 marks the whole text, so the first key typed replaces it. An empty text
  // has no such key, hence the Backspace, without which the old content would stay.
  SendDlgItemMessage(d, id, EM_SETSEL, 0, MAKELONG(0, -1));
  if (text.empty()) testing_seam::DialogKey(d, "Backspace");
  else testing_seam::TypeInDialog(d, text);
  // The fields are expected to turn letters into capitals, so "b" must read back as "B". The cast
  // to unsigned char is needed because toupper is undefined for negative values.
  std::string capitals = text;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Text(d, id), capitals);
}

// A list entry chosen with the keyboard: Home, then Down until it is the one.
void Choose(HWND d, int id, const std::string& name) {
  SetFocus(GetDlgItem(d, id));
  testing_seam::DialogKey(d, "Home");
  char chosen[16] = "";
  // The row is read before each Down, so the first entry can match at once and the third after two
  // presses. Names are compared whole, which keeps "I" from matching "II". Eight tries bound the
  // search in case the name is not in the list.
  for (int k = 0; k < 8; ++k) {
    LRESULT row = SendDlgItemMessage(d, id, LB_GETCURSEL, 0, 0);
    SendDlgItemMessage(d, id, LB_GETTEXT, row, reinterpret_cast<LPARAM>(chosen));
    if (name == chosen) return;
    testing_seam::DialogKey(d, "Down");
  }
  ADD_FAILURE() << name << " is not offered";
}

std::string ChosenIn(HWND d, int id) {
  LRESULT row = SendDlgItemMessage(d, id, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return "(none)";
  char text[16] = "";
  SendDlgItemMessage(d, id, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
  return text;
}

// A wheel and a reflector other than the start's (where there is another one).
const char* LastWheel() { return kReference.wheels[kReference.wheelCount - 1].name; }
const char* LastReflector() {
  // With a single reflector this gives the one already set. Choosing it changes nothing, and the
  // comparisons after OK still hold.
  return kReference.reflectorNames[1] ? kReference.reflectorNames[1] : kReference.reflectorNames[0];
}

// The ring fields of the program, in their order.
std::vector<int> RingFields() {
  if constexpr (kModel.hasSettableReflector) return {ID_RING_REFLECTOR, ID_RING_LEFT, ID_RING_MID, ID_RING_RIGHT};
  return {ID_RING_LEFT, ID_RING_MID, ID_RING_RIGHT};
}

// Tests work in two phases. The function handed to WithDialog or InnerSettings runs while the
// dialog is open and has to leave it by some button or key; the lines after the call see the
// program with the dialog gone. Derived classes override BeforeStart to put a settings file in
// place before the program starts.
class DialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    boxesAtStart = testing_seam::MessageBoxes().size();
  }
  // The message boxes since the start-up (ZIFFRAIL's greeting left out).
  std::vector<testing_seam::MessageBoxCall> Boxes() const {
    const auto& all = testing_seam::MessageBoxes();
    // Each call builds a new vector, so a test copies the element it wants to keep; a reference
    // into the temporary would dangle.
    return {all.begin() + static_cast<std::ptrdiff_t>(boxesAtStart), all.end()};
  }
  std::size_t boxesAtStart = 0;
  // Runs a command whose dialog the person fills in with act.
  void WithDialog(UINT command, const std::string& name, std::function<void(HWND)> act) {
    // The answer has to be queued before the command that opens the dialog. Finding none left
    // afterwards proves that the dialog came up and act ran; otherwise all the checks inside act
    // would be skipped without a sound.
    testing_seam::AnswerDialog(name, std::move(act));
    Command(command);
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  }
  void InnerSettings(std::function<void(HWND)> act) {
    WithDialog(CMD_INNER_SETTINGS, "Dial3Rot", std::move(act));
  }
  void Press(HWND d, int id) { EXPECT_TRUE(testing_seam::ClickDialogButton(d, id)); }
  // A message box the next press brings up, answered with OK.
  void PressExpectingBox(HWND d, int id) {
    testing_seam::AnswerMessageBox(IDOK);
    Press(d, id);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : Boxes()) texts.push_back(b.text);
    return texts;
  }
  void InstallHelpFile() {
    // copy_file throws when the target exists, so call this once per test. Until it is called, the
    // program finds no help file in its directory.
    std::filesystem::copy_file(std::string(ZIFFRA_BIN_DIR) + "/Ziffra34.hlp", dir + "/Ziffra34.hlp");
  }
};

TEST_F(DialogTest, TheDialogShowsTheSettingAndTakesANewOneWithTheKeyboard) {
  InnerSettings([&](HWND d) {
    EXPECT_EQ(ChosenIn(d, ID_LEFT), "I");
    EXPECT_EQ(ChosenIn(d, ID_MID), "II");
    EXPECT_EQ(ChosenIn(d, ID_RIGHT), "III");
    EXPECT_EQ(ChosenIn(d, ID_REFLECTOR), kReference.reflectorNames[0]);
    EXPECT_EQ(SendDlgItemMessage(d, ID_LEFT, LB_GETCOUNT, 0, 0), kReference.wheelCount);
    for (int id : RingFields()) EXPECT_EQ(Text(d, id), "A");
    Choose(d, ID_LEFT, "II");
    Choose(d, ID_MID, LastWheel());
    Choose(d, ID_RIGHT, "I");
    Choose(d, ID_REFLECTOR, LastReflector());
    // Letters are stored counting from zero, so "b" becomes 1 and "Z" becomes 25. The middle ring
    // is left alone and has to stay 0, which shows that the fields are not mixed up.
    Fill(d, ID_RING_LEFT, "b");
    Fill(d, ID_RING_RIGHT, "Z");
    testing_seam::DialogKey(d, "Return");  // OK is the default button
  });
  EXPECT_STREQ(leftstr, "II");
  EXPECT_STREQ(midstr, LastWheel());
  EXPECT_STREQ(rightstr, "I");
  EXPECT_STREQ(reflstr, LastReflector());
  EXPECT_EQ(leftring, 1);
  EXPECT_EQ(midring, 0);
  EXPECT_EQ(rightring, 25);
  EXPECT_NE(ReadSettings().find("left=II"), std::string::npos);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DialogTest, TheSameWheelTwiceIsRefusedAndTheNamesStay) {
  InnerSettings([&](HWND d) {
    // The left list still holds I, so this pick makes the double. After the box the dialog is
    // still open, and the test has to leave it with Cancel.
    Choose(d, ID_MID, "I");
    PressExpectingBox(d, ID_OK);
    EXPECT_TRUE(IsWindow(d)) << "the dialog stays open";
    Press(d, ID_CANCEL);
  });
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error in Walzenlage."});
  EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_STREQ(midstr, "II");
}

// The text goes into every ring field of the model at once, and value is the ring expected from
// it, counted from zero.
struct RingCase {
  const char* typed;
  short value;  // -1: "Error in Ringstellung."
};
// GoogleTest finds this function through the argument's type, so it must stay in the namespace of
// RingCase. The quotes make blanks visible, telling " A" from "A " in a report.
void PrintTo(const RingCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class RingTest : public DialogTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, ARingFieldIsALetterOrANumberFrom1To26) {
  const RingCase c = GetParam();
  // Four is a value that no case produces: they give 0, 25 or a refusal. A ring still at 4 was
  // therefore not stored.
  leftring = midring = rightring = fourring = 4;
  InnerSettings([&](HWND d) {
    for (int id : RingFields()) Fill(d, id, c.typed);
    if (c.value >= 0) {
      Press(d, ID_OK);
    } else {
      PressExpectingBox(d, ID_OK);
      Press(d, ID_CANCEL);
    }
  });
  const short expected = c.value >= 0 ? c.value : 4;
  EXPECT_EQ(leftring, expected);
  EXPECT_EQ(midring, expected);
  EXPECT_EQ(rightring, expected);
  if constexpr (kModel.hasSettableReflector) {
    EXPECT_EQ(fourring, expected);
  }
  if (c.value < 0) {
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error in Ringstellung."});
  }
}

// Numbers 1 to 26 become 0 to 25, so "26" gives 25, while "00" and "27" lie just beyond the two
// ends. A blank beside a letter is ignored, but a field holding only a blank is refused like an
// empty one.
INSTANTIATE_TEST_SUITE_P(Fields, RingTest,
                         ::testing::Values(RingCase{"A", 0}, RingCase{"01", 0}, RingCase{" A", 0},
                                           RingCase{"A ", 0}, RingCase{"1", 0}, RingCase{"Z", 25},
                                           RingCase{"26", 25}, RingCase{"2A", -1},
                                           RingCase{"AB", -1}, RingCase{"27", -1},
                                           RingCase{"00", -1}, RingCase{"", -1},
                                           RingCase{" ", -1}, RingCase{"-1", -1}));

TEST_F(DialogTest, RingsTypedAsNumbersAreShownAsNumbersNextTime) {
  InnerSettings([&](HWND d) {
    // One number among letters is enough: "03" and "C" are the same ring, yet alpharing becomes 0
    // and every field shows "03" next time. Only when all fields hold letters does it return to 1.
    Fill(d, RingFields()[0], "03");
    for (std::size_t k = 1; k < RingFields().size(); ++k) Fill(d, RingFields()[k], "C");
    Press(d, ID_OK);
  });
  EXPECT_EQ(alpharing, 0);
  InnerSettings([&](HWND d) {
    for (int id : RingFields()) EXPECT_EQ(Text(d, id), "03");
    for (int id : RingFields()) Fill(d, id, "D");
    Press(d, ID_OK);
  });
  EXPECT_EQ(alpharing, 1);
  InnerSettings([&](HWND d) {
    for (int id : RingFields()) EXPECT_EQ(Text(d, id), "D");
    Press(d, ID_CANCEL);
  });
}

TEST_F(DialogTest, CancelAfterAWheelOrderFaultKeepsTheNewRingsButNotAfterARingFault) {
  InnerSettings([&](HWND d) {
    Fill(d, ID_RING_LEFT, "AB");
    PressExpectingBox(d, ID_OK);
    Press(d, ID_CANCEL);
  });
  EXPECT_EQ(leftring, 0);
  InnerSettings([&](HWND d) {
    Choose(d, ID_RIGHT, "I");
    Fill(d, ID_RING_LEFT, "07");
    PressExpectingBox(d, ID_OK);
    Press(d, ID_CANCEL);
  });
  EXPECT_EQ(leftring, 6) << "stored by the OK that failed on the wheel order";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error in Ringstellung.", "Error in Walzenlage."}));
}

TEST_F(DialogTest, BothFaultsOfOneOkAreReported) {
  InnerSettings([&](HWND d) {
    Choose(d, ID_LEFT, "III");
    Fill(d, ID_RING_MID, "27");
    // A single press brings up two boxes one after the other, so two answers must be waiting. The
    // wheel order is reported before the rings.
    testing_seam::AnswerMessageBoxes({IDOK, IDOK});
    Press(d, ID_OK);
    Press(d, ID_CANCEL);
  });
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error in Walzenlage.", "Error in Ringstellung."}));
}

class UnknownReflector : public DialogTest {
  void BeforeStart() override {
    WriteSettings("[walzenlage]\nreflector=X\nleft=III\n[ringstellung]\nleft=30\nmid=53\n");
  }
};

TEST_F(UnknownReflector, ItIsNotChosenSoOkFailsAfterStoringTheWheelsThenAPickCompletes) {
  InnerSettings([&](HWND d) {
    // No list entry is named X, so nothing is selected, and OK keeps failing until a reflector is
    // picked.
    EXPECT_EQ(ChosenIn(d, ID_REFLECTOR), "(none)");
    // Rings held above 26 in the file are shown as the ring they turn to.
    EXPECT_EQ(Text(d, ID_RING_LEFT), "D");
    // Whole turns of 26 are taken off for the display: 30 - 26 = 4 is the fourth letter, D, and 53
    // - 52 = 1 is A.
    EXPECT_EQ(Text(d, ID_RING_MID), "A");
    Choose(d, ID_LEFT, "II");
    Choose(d, ID_MID, "III");
    Choose(d, ID_RIGHT, "I");
    PressExpectingBox(d, ID_OK);
    EXPECT_STREQ(leftstr, "II") << "the wheel names are stored before the reflector check";
    EXPECT_STREQ(reflstr, "X");
    Choose(d, ID_REFLECTOR, LastReflector());
    Press(d, ID_OK);
  });
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error in Reflector."});
  EXPECT_STREQ(reflstr, LastReflector());
  // The field showed D and OK stored what it showed, so the 30 from the file has become 3, which
  // is D counted from zero.
  EXPECT_EQ(leftring, 3);
}

class OutOfRangeRings : public DialogTest {
  void BeforeStart() override { WriteSettings("[ringstellung]\nleft=40\n[Text]\nalpharing=no\n"); }
};

TEST_F(OutOfRangeRings, CancelWritesThemBackAsRead) {
  InnerSettings([&](HWND d) {
    // The file asks for numbers, so ring 40 appears as 40 - 26 = 14. That reduction is for display
    // only: after Cancel the file still holds 40, whereas an OK would take the field's value.
    EXPECT_EQ(Text(d, ID_RING_LEFT), "14");
    Press(d, ID_CANCEL);
  });
  EXPECT_NE(ReadSettings().find("left=40"), std::string::npos);
}

TEST_F(DialogTest, TheReloadKeepsTheWindowLettersUnderTheNewSetting) {
  // Five keys move the windows from where they started and leave the print entry enabled. Without
  // them, kept letters and a greyed entry could not be told from the state after the start.
  for (UINT key : {'Q', 'W', 'E', 'R', 'T'}) Type(key);
  const short before[] = {leftindex, midindex, rightindex, fourindex};
  bool enabled = false, checked = false;
  ASSERT_TRUE(testing_seam::MenuItemShown(hwndFrame, CMD_PRINT_PTCT, &enabled, nullptr));
  EXPECT_TRUE(enabled);
  // A length other than five, so that the load which follows OK has something to bring back.
  Command(CMD_GROUP4);
  InnerSettings([&](HWND d) {
    Choose(d, ID_LEFT, "III");
    Choose(d, ID_RIGHT, "I");
    Fill(d, ID_RING_MID, "Q");
    Press(d, ID_OK);
  });
  EXPECT_STREQ(leftstr, "III");
  EXPECT_EQ(leftindex, before[0]);
  EXPECT_EQ(midindex, before[1]);
  EXPECT_EQ(rightindex, before[2]);
  if constexpr (kModel.hasFourthWindow) {
    EXPECT_EQ(fourindex, before[3]);
  }
  EXPECT_EQ(path[0], -1) << "the signal path is cleared";
  testing_seam::MenuItemShown(hwndFrame, CMD_PRINT_PTCT, &enabled, nullptr);
  EXPECT_FALSE(enabled);
  testing_seam::MenuItemShown(hwndFrame, CMD_GROUP5, nullptr, &checked);
  EXPECT_TRUE(checked) << "the load brings the group length back to 5";
}

TEST_F(DialogTest, HelpOpensTheInnerSettingsAndLeavingTheDialogClosesIt) {
  InstallHelpFile();
  for (int leave : {ID_OK, ID_CANCEL}) {
    InnerSettings([&](HWND d) {
      Press(d, ID_HELP);
      std::string anchor;
      EXPECT_TRUE(testing_seam::HelpViewerOpen(&anchor));
      EXPECT_EQ(anchor, "1000");
      EXPECT_TRUE(IsWindow(d));
      Press(d, leave);
    });
    EXPECT_FALSE(testing_seam::HelpViewerOpen());
  }
  // Each of the two passes makes two calls, HELP_CONTEXT from the button and HELP_QUIT on leaving,
  // which gives four. The third opening below never presses Help and must add none.
  const auto& calls = testing_seam::HelpCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].file, "Ziffra34.hlp");
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].data, 1000u);
  EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_QUIT));
  InnerSettings([&](HWND d) { Press(d, ID_CANCEL); });
  EXPECT_EQ(testing_seam::HelpCalls().size(), 4u) << "without Help the viewer is not touched";
}

// Escape and the close box: the two ways a person leaves a dialog without its buttons.
void LeaveWithout(HWND d, bool closeBox) {
  if (closeBox) testing_seam::ClickClose(d);
  else testing_seam::DialogKey(d, "Esc");
}

TEST_F(DialogTest, EscapeAndTheCloseBoxLeaveAsCancel) {
  InstallHelpFile();
  for (bool closeBox : {false, true}) {
    InnerSettings([&](HWND d) {
      Press(d, ID_HELP);
      Choose(d, ID_LEFT, "III");
      Choose(d, ID_RIGHT, "I");
      Fill(d, ID_RING_LEFT, "Q");
      LeaveWithout(d, closeBox);
    });
    EXPECT_FALSE(testing_seam::HelpViewerOpen()) << "the help viewer closes as by CANCEL";
  }
  EXPECT_STREQ(leftstr, "I");
  EXPECT_STREQ(rightstr, "III");
  EXPECT_EQ(leftring, 0);
  // As CANCEL, after an OK that failed only on the wheel order its rings stay stored.
  InnerSettings([&](HWND d) {
    Choose(d, ID_MID, "I");
    Fill(d, ID_RING_MID, "05");
    PressExpectingBox(d, ID_OK);
    LeaveWithout(d, false);
  });
  EXPECT_STREQ(midstr, "II");
  EXPECT_EQ(midring, 4);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error in Walzenlage."});
  EXPECT_NE(ReadSettings().find("mid=5"), std::string::npos) << "the reload ran";
}

TEST_F(DialogTest, TheHelpFileHoldsBothContexts) {
  InstallHelpFile();
  EXPECT_TRUE(WinHelp(hwndFrame, kHelpFile, HELP_CONTEXT, 1000));
  EXPECT_TRUE(WinHelp(hwndFrame, kHelpFile, HELP_CONTEXT, 1002));
  // The file is searched as one text, so it does not matter where an anchor stands. The pictures
  // are looked for beside the program, since InstallHelpFile copies only the help file itself into
  // the test's directory.
  std::ifstream in(dir + "/Ziffra34.hlp");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* anchor : {"name=\"1000\"", "name=\"1002\"", "panel-serv.png", "panel-rail.png"})
    EXPECT_NE(text.str().find(anchor), std::string::npos) << anchor;
  EXPECT_TRUE(std::filesystem::exists(std::string(ZIFFRA_BIN_DIR) + "/panel-serv.png"));
  EXPECT_TRUE(std::filesystem::exists(std::string(ZIFFRA_BIN_DIR) + "/panel-rail.png"));
}

TEST_F(DialogTest, HelpMenuAndHelpButtonsOpenTheFileOrTellWhereItBelongs) {
  // The help file has not been copied yet, so the command can only answer with the box.
  testing_seam::AnswerMessageBox(IDOK);
  Command(CMD_HELP);
  ASSERT_EQ(Boxes().size(), 1u);
  const auto box = Boxes()[0];
  EXPECT_EQ(box.caption, "ZIFFRA");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_NE(box.text.find("same directory as this program"), std::string::npos);
  EXPECT_NE(box.text.find("README"), std::string::npos);
  // The dialogs' Help buttons tell the same, over the dialog, which stays open.
  std::vector<HWND> dialogs;
  InnerSettings([&](HWND d) {
    dialogs.push_back(d);
    PressExpectingBox(d, ID_HELP);
    EXPECT_TRUE(IsWindow(d));
    Press(d, ID_CANCEL);
  });
  if constexpr (kModel.hasPlugboard) {
    WithDialog(CMD_STECKER, "DialStecker", [&](HWND d) {
      dialogs.push_back(d);
      PressExpectingBox(d, ID_HELP);
      LeaveWithout(d, false);
    });
  }
  // The menu gives one box and each dialog's Help button one more: two in all without a plugboard,
  // three with it. The handles in dialogs are only compared here, as their windows are closed by
  // now.
  ASSERT_EQ(Boxes().size(), 1 + dialogs.size());
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    EXPECT_EQ(Boxes()[i + 1].owner, dialogs[i]);
    EXPECT_EQ(Boxes()[i + 1].text, box.text);
    EXPECT_EQ(Boxes()[i + 1].type, box.type);
  }
  InstallHelpFile();
  Command(CMD_HELP);
  // The question mark shows that the call really wrote the anchor: opened from the menu, Help goes
  // to no particular context and the anchor comes back empty. The number of boxes must not have
  // grown either.
  std::string anchor = "?";
  EXPECT_TRUE(testing_seam::HelpViewerOpen(&anchor));
  EXPECT_EQ(anchor, "");
  EXPECT_EQ(Boxes().size(), 1 + dialogs.size());
}

TEST_F(DialogTest, TheAboutDialogClosesOnlyByOkAndARightClickShowsTheDedication) {
  WithDialog(CMD_ABOUT, kModel.aboutDialog, [&](HWND d) {
    char caption[64];
    GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, expects::kAboutCaption);
    EXPECT_EQ(Text(d, 102), version);
    testing_seam::DialogKey(d, "Esc");
    testing_seam::ClickClose(d);
    Run();
    EXPECT_TRUE(IsWindow(d));
    // Two clicks bring up two boxes and use up both answers. The total of two checked after the
    // dialog also means that Esc and the close box raised none.
    testing_seam::AnswerMessageBoxes({IDOK, IDOK});
    for (int k = 0; k < 2; ++k) {
      testing_seam::MouseDown(d, 4, 4, true);
      testing_seam::MouseUp(d, 4, 4, true);
      Run();
    }
    EXPECT_TRUE(IsWindow(d));
    Press(d, kModel.aboutOkButton);
  });
  ASSERT_EQ(Boxes().size(), 2u);
  const auto box = Boxes()[0];
  EXPECT_EQ(box.caption, expects::kDedicationCaption);
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
  EXPECT_FALSE(box.text.empty());
  EXPECT_LE(box.text.size(), 127u);
}

TEST_F(DialogTest, EveryDialogShowsItsLabelsWhole) {
  auto expectWhole = [](HWND d) {
    // Comparing with an empty list instead of counting makes a failure print the labels that were
    // cut.
    EXPECT_EQ(testing_seam::LabelsCut(d), std::vector<std::string>{});
  };
  InnerSettings([&](HWND d) {
    expectWhole(d);
    Press(d, ID_CANCEL);
  });
  if constexpr (kModel.hasPlugboard) {
    WithDialog(CMD_STECKER, "DialStecker", [&](HWND d) {
      expectWhole(d);
      Press(d, ID_PAIR_CANCEL);
    });
  }
  WithDialog(CMD_ABOUT, kModel.aboutDialog, [&](HWND d) {
    expectWhole(d);
    Press(d, kModel.aboutOkButton);
  });
  WithDialog(CMD_KEY_SHEET, "DialKeySheet", [&](HWND d) {
    expectWhole(d);
    Press(d, 106);  // Cancel
  });
}

TEST_F(DialogTest, TheInformationBoxListsTheMachine) {
  testing_seam::AnswerMessageBox(IDOK);
  Command(CMD_INFO);
  ASSERT_EQ(Boxes().size(), 1u);
  const auto box = Boxes()[0];
  // The whole text is compared, so any rewording of the box has to be followed in the expected
  // constants.
  EXPECT_EQ(box.owner, hwndFrame);
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(box.caption, expects::kInformationCaption);
  EXPECT_EQ(box.text, expects::kInformationBox);
}

struct PairCase {
  std::vector<const char*> fields;  // typed into the first fields, in order
  const char* plugged;              // the pairs plugged afterwards; nullptr: the error
};
void PrintTo(const PairCase& c, std::ostream* os) {
  for (const char* f : c.fields) *os << '"' << f << "\" ";
}

class PlugboardTest : public DialogTest, public ::testing::WithParamInterface<PairCase> {
 protected:
  void SetUp() override {
    // Skipping returns before the base class's SetUp, so on a model without a plugboard the
    // program is not started and the test body does not run.
    if constexpr (!kModel.hasPlugboard) GTEST_SKIP() << "no plugboard";
    DialogTest::SetUp();
  }
  // The pair is saved under key 6, which is field 5 and steckerpair[5] counted from zero. The five
  // fields before it stay empty, so tests can type into them beside a saved pair.
  void BeforeStart() override { WriteSettings("[steckerverbindungen]\n6=XY\n"); }
  void Plugboard(std::function<void(HWND)> act) {
    WithDialog(CMD_STECKER, "DialStecker", std::move(act));
  }
  // Every letter's partner on the plugboard, as a text of 26 letters.
  static std::string Table() {
    std::string t;
    for (int x = 0; x < 26; ++x) t += static_cast<char>('A' + stecker[x]);
    return t;
  }
  static std::string TableOf(const char* pairs) {
    // Starts with every letter as its own partner and swaps both ends of each pair: "ABCD" gives
    // "BADC" followed by E to Z unchanged. An empty text leaves the plain alphabet, the table of
    // an empty board.
    std::string t = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char* p = pairs; p[0] && p[1]; p += 2) {
      t[p[0] - 'A'] = p[1];
      t[p[1] - 'A'] = p[0];
    }
    return t;
  }
};

TEST_P(PlugboardTest, OkTakesValidPairsAndRefusesTheRest) {
  const PairCase c = GetParam();
  Plugboard([&](HWND d) {
    EXPECT_EQ(Text(d, ID_FIRST_PAIR + 5), "XY") << "the saved pairs are shown";
    // Clear empties the saved XY as well, which is why no accepted case lists it among its pairs.
    // The focus moves to the first field.
    Press(d, ID_CLEAR);
    EXPECT_EQ(testing_seam::DialogFocusId(d), ID_FIRST_PAIR);
    for (std::size_t k = 0; k < c.fields.size(); ++k) Fill(d, ID_FIRST_PAIR + static_cast<int>(k), c.fields[k]);
    if (c.plugged) {
      Press(d, ID_PAIR_OK);
    } else {
      PressExpectingBox(d, ID_PAIR_OK);
      EXPECT_TRUE(IsWindow(d));
      // This needs a first field, so a refused case must have at least one; the case without
      // fields is an accepted one. Its letters must be capitals, as that is how the dialog returns
      // them.
      EXPECT_EQ(Text(d, ID_FIRST_PAIR), c.fields[0]) << "the fields stay as typed";
      Press(d, ID_PAIR_CANCEL);
    }
  });
  if (c.plugged) {
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Table(), TableOf(c.plugged));
  } else {
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error in Steckerverbindungen."});
    EXPECT_STREQ(steckerpair[5], "XY") << "the pairs of the opening";
    // Clear and the typed fields touched only the dialog. After the refusal and Cancel the board
    // is back to the single pair it opened with.
    EXPECT_EQ(Table(), TableOf("XY"));
  }
}

// Small letters, either order within a pair and empty or blank fields in between are all accepted,
// and no pairs at all is a valid board. Refused are a letter used twice (B in "AB" and "BC"), a
// letter paired with itself, a single letter and a digit.
INSTANTIATE_TEST_SUITE_P(Pairs, PlugboardTest,
                         ::testing::Values(PairCase{{"AB", "CD"}, "ABCD"},
                                           PairCase{{"ba", "", " ", "DC"}, "ABCD"},
                                           PairCase{{}, ""},
                                           PairCase{{"AB", "BC"}, nullptr},
                                           PairCase{{"AA"}, nullptr},
                                           PairCase{{"A"}, nullptr},
                                           PairCase{{"A "}, nullptr},
                                           PairCase{{"A1"}, nullptr}));

// Takes over the saved XY and the skip without a plugboard. Its tests carry no parameter, so they
// must not call GetParam.
class PlugboardKeys : public PlugboardTest {};

TEST_F(PlugboardKeys, EnterLeavesAsCancelAndTheCoverIsClosedFirst) {
  SwingCover(0);
  ASSERT_EQ(opencover, 1);
  Plugboard([&](HWND d) {
    EXPECT_EQ(opencover, 0) << "the cover closes before the dialog opens";
    // QW is a valid pair beside XY, so if Return meant OK it would be plugged. In this dialog the
    // key leaves as Cancel, unlike in the inner settings, where it presses OK.
    Fill(d, ID_FIRST_PAIR, "QW");
    testing_seam::DialogKey(d, "Return");
  });
  EXPECT_STREQ(steckerpair[0], "");
  EXPECT_EQ(Table(), TableOf("XY"));
  EXPECT_NE(ReadSettings().find("XY"), std::string::npos);
}

TEST_F(PlugboardKeys, EscapeAndTheCloseBoxLeaveAsCancel) {
  InstallHelpFile();
  for (bool closeBox : {false, true}) {
    Plugboard([&](HWND d) {
      Press(d, 9999);
      Fill(d, ID_FIRST_PAIR, "QW");
      // QE uses the Q of QW again, so OK is refused. ER then makes all fields valid, and only the
      // way of leaving keeps QW and ER off the board.
      Fill(d, ID_FIRST_PAIR + 1, "QE");
      PressExpectingBox(d, ID_PAIR_OK);
      Fill(d, ID_FIRST_PAIR + 1, "ER");
      LeaveWithout(d, closeBox);
    });
    EXPECT_FALSE(testing_seam::HelpViewerOpen());
    EXPECT_STREQ(steckerpair[0], "") << "the pairs of the opening";
    EXPECT_STREQ(steckerpair[5], "XY");
    EXPECT_EQ(Table(), TableOf("XY"));
  }
}

TEST_F(PlugboardKeys, HelpOpensThePlugboardContext) {
  InstallHelpFile();
  Plugboard([&](HWND d) {
    Press(d, 9999);
    std::string anchor;
    EXPECT_TRUE(testing_seam::HelpViewerOpen(&anchor));
    EXPECT_EQ(anchor, "1002");
    Press(d, ID_PAIR_CANCEL);
  });
  EXPECT_FALSE(testing_seam::HelpViewerOpen());
}

}  // namespace

namespace {

// The key-sheet dialog. A line given through it is read back from it, and the machine
// built from it enciphers as the reference machine set the same way does.
enum : int { ID_SHEET_LINE = 102, ID_SHEET_GROUND = 104, ID_SHEET_OK = 105, ID_SHEET_CANCEL = 106,
             ID_SHEET_COPY = 107 };

const char* StartLine() { return expects::kStartKeySheet; }

struct SheetCase {
  const char* typed;
  const char* shown;  // the line read back afterwards; nullptr: refused with box
  const char* box;
};
void PrintTo(const SheetCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class KeySheetTest : public DialogTest, public ::testing::WithParamInterface<SheetCase> {
 protected:
  void KeySheet(std::function<void(HWND)> act) { WithDialog(CMD_KEY_SHEET, "DialKeySheet", std::move(act)); }
  // Opens the dialog anew and cancels it, so the line comes from the setting the program holds now
  // and not from what was typed earlier. It needs the dialog to itself and cannot be called from
  // inside another one.
  std::string LineShown() {
    std::string line;
    KeySheet([&](HWND d) {
      line = Text(d, ID_SHEET_LINE);
      Press(d, ID_SHEET_CANCEL);
    });
    return line;
  }
};

TEST_P(KeySheetTest, ALineSetsTheMachineOrIsRefusedWithTheFieldsBox) {
  const SheetCase c = GetParam();
  KeySheet([&](HWND d) {
    EXPECT_EQ(Text(d, ID_SHEET_LINE), StartLine());
    EXPECT_EQ(Text(d, ID_SHEET_GROUND), Shown("AAA"));
    Fill(d, ID_SHEET_LINE, c.typed);
    if (c.shown) {
      testing_seam::DialogKey(d, "Return");  // OK is the default button
    } else {
      PressExpectingBox(d, ID_SHEET_OK);
      EXPECT_TRUE(testing_seam::DialogOpen(d));
      testing_seam::DialogKey(d, "Esc");
    }
  });
  if (!c.shown) {
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    EXPECT_EQ(LineShown(), StartLine()) << "the setting stays";
    return;
  }
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(LineShown(), c.shown);
  // Typing through the panel now gives the reference machine's letters for that line.
  reference::Setting s;
  s.build = kReference;
  // The reference is set from the program's own variables after OK, not from the typed line.
  // Whether the line was understood is settled by LineShown above; this part checks that the panel
  // enciphers as those variables say.
  s.left = leftstr;
  s.mid = midstr;
  s.right = rightstr;
  // A model with one reflector has a null second name, which must be tested before it is compared.
  s.reflectorC = kReference.reflectorNames[1] && std::string(reflstr) == kReference.reflectorNames[1];
  s.rings = {fourring, leftring, midring, rightring};
  for (const char* pair : steckerpair) s.plugs += pair;
  reference::Machine ref(s);
  for (char ch : std::string("KEYSHEET")) Type(static_cast<UINT>(ch));
  std::string lit = ciphertext;
  // The record is kept in groups with blanks between them, while the reference gives bare letters,
  // so the blanks come out before the comparison.
  std::erase(lit, ' ');
  EXPECT_EQ(lit, ref.Type("KEYSHEET"));
}

std::vector<SheetCase> Sheets() {
  std::vector<SheetCase> cases;
  // The columns are the typed line, the line shown and the box. A null second column marks a
  // refusal, and the third must then hold the box's text, because the test makes a string of it.
  for (const auto& c : expects::kKeySheetCases) cases.push_back({c[0], c[1], c[2]});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, KeySheetTest, ::testing::ValuesIn(Sheets()));

TEST_F(KeySheetTest, CopyPutsTheLineOnTheClipboardAndCancelChangesNothing) {
  InstallHelpFile();
  Type('Q');  // the windows move from the ground setting; it is the ground that is shown
  const short windowWas = rightindex;
  KeySheet([&](HWND d) {
    EXPECT_EQ(Text(d, ID_SHEET_GROUND), Shown("AAA"));
    Press(d, ID_SHEET_COPY);
    Press(d, ID_HELP);
    EXPECT_TRUE(testing_seam::DialogOpen(d));
    // Typed after Copy, so the clipboard must hold the line of the opening, and Cancel must drop
    // this one.
    Fill(d, ID_SHEET_LINE, expects::kOtherKeySheet);
    Press(d, ID_SHEET_CANCEL);
  });
  EXPECT_EQ(testing_seam::ClipboardText(), StartLine());
  ASSERT_FALSE(testing_seam::HelpCalls().empty());
  EXPECT_EQ(testing_seam::HelpCalls().front().data, 1004u) << "the key sheet's context";
  EXPECT_FALSE(testing_seam::HelpViewerOpen()) << "leaving the dialog closed the viewer";
  EXPECT_EQ(LineShown(), StartLine());
  // The position after the Q and the single enciphered letter are both still there, although
  // LineShown has opened and cancelled the dialog once more in between.
  EXPECT_EQ(rightindex, windowWas) << "nothing was reloaded";
  EXPECT_EQ(cipherindex, 1);
}

}  // namespace
