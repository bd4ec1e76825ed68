// Dialogs from templates, their controls, the keyboard in them, and the help viewer.
#include <gtest/gtest-spi.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialog.h"
#include "platform/resources.h"
#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// Tests run template dialogs and a help viewer through the Win32-style calls of the platform
// layer, with a script standing in for the person. Run queues a script, opens the modal dialog and
// returns its result; meanwhile TestProc fills the controls, logs messages in the shared seen and
// decides which buttons close. Scripts must be queued before the dialog opens, and seen is cleared
// once per test, so several runs in one test add to one log. The help tests reuse this setup and
// write their pages into a temporary program directory.
constexpr DWORD kFrame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The order here is the Tab order the keyboard test relies on: list 11, then edits 12 and 13. The
// label takes no focus. Cancel, not OK, is the default button, so Return in an edit field gives 3
// rather than 7.
const DialogControl kControls[] = {
    {DLG_LABEL, 10, "Names", 4, 4, 40, 8, SS_LEFT},
    {DLG_LIST, 11, "", 4, 14, 40, 40, LBS_STANDARD | WS_TABSTOP},
    {DLG_EDIT, 12, "", 50, 14, 22, 12, WS_TABSTOP | ES_UPPERCASE | WS_BORDER},
    {DLG_EDIT, 13, "", 50, 30, 22, 12, WS_TABSTOP | WS_BORDER},
    {DLG_BUTTON, IDOK, "OK", 80, 14, 40, 14, WS_TABSTOP},
    {DLG_DEFBUTTON, IDCANCEL, "Cancel", 80, 32, 40, 14, WS_TABSTOP},
};
// "Bare" has no caption and no controls; the test that resizes it expects a client area as large
// as the window.
const DialogResource kDialogs[] = {
    {"Test", "A test", 10, 10, 130, 60, kFrame, "MS Sans Serif", 8, kControls,
     sizeof kControls / sizeof kControls[0]},
    {"Bare", "", 0, 0, 100, 50, DS_MODALFRAME | WS_POPUP, "MS Sans Serif", 8, nullptr, 0},
};
const ResourceTable kTable = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                              kDialogs, sizeof kDialogs / sizeof kDialogs[0]};

// What the dialog procedure saw, and what it does with the buttons.
struct Seen {
  // Message and wParam in order of arrival; lParam is not kept.
  std::vector<std::pair<UINT, WPARAM>> messages;
  // When false, TestProc leaves IDCANCEL unhandled and the dialog stays open.
  bool cancelCloses = true;
} seen;

// Logs each message before acting on it, so even those it ignores can be checked afterwards. OK
// ends with 7 and Cancel with 3, two values that tell the tests which button was pressed.
BOOL TestProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  seen.messages.emplace_back(msg, wParam);
  switch (msg) {
    case WM_INITDIALOG:
      // Added out of order and in mixed case so that the list has to sort them: i, II, III, IV, V
      // in rows 0 to 4.
      for (const char* name : {"III", "i", "II", "V", "IV"})
        SendDlgItemMessage(dialog, 11, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      SendDlgItemMessage(dialog, 12, EM_LIMITTEXT, 2, 0);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) return EndDialog(dialog, 7);
      if (LOWORD(wParam) == IDCANCEL && seen.cancelCloses) return EndDialog(dialog, 3);
      return 0;
    case WM_RBUTTONDOWN:
      return 1;
    default:
      return 0;
  }
}

class Dialogs : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // The log is a global that outlives each fixture, so a test would otherwise see the messages
    // of the one before it.
    seen = Seen{};
    instance = RegisterResources(&kTable);
    owner = MakeWindow(400, 300);
  }
  void TearDown() override { testing_seam::Reset(); }
  // The script is queued first because DialogBox returns only when the dialog has ended. It gets
  // the dialog's handle and must bring about the end itself, by EndDialog or by a button or key
  // that leads to it.
  int Run(std::function<void(HWND)> act) {
    testing_seam::AnswerDialog("Test", std::move(act));
    return DialogBox(instance, "Test", owner, TestProc);
  }
  static std::string Text(HWND dialog, int id) {
    char buffer[64];
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
  }
  static std::string ListText(HWND dialog, WPARAM row) {
    // Starts empty so that a row that cannot be read still leaves a terminated string.
    char buffer[64] = "";
    SendDlgItemMessage(dialog, 11, LB_GETTEXT, row, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  HINSTANCE instance = nullptr;
  HWND owner = nullptr;
};

TEST_F(Dialogs, ControlsArePlacedInDialogUnitsOfTheDialogFont) {
  Run([](HWND d) {
    RECT r;
    GetClientRect(d, &r);
    // Liberation Sans at 8 points: a letter 6 pixels wide on average, 12 high.
    EXPECT_EQ(r.right, 130 * 6 / 4);
    EXPECT_EQ(r.bottom, 60 * 12 / 8);
    GetWindowRect(GetDlgItem(d, 12), &r);
    // The template position alone, scaled: 50 * 6 / 4 = 75 across and 14 * 12 / 8 = 21 down,
    // without the dialog's own 10, 10.
    EXPECT_EQ(r.left, 50 * 6 / 4);
    EXPECT_EQ(r.top, 14 * 12 / 8);
    EXPECT_EQ(r.right - r.left, 22 * 6 / 4);
    EXPECT_EQ(r.bottom - r.top, 12 * 12 / 8);
    EndDialog(d, 0);
  });
}

TEST_F(Dialogs, InitComesFirstAndEndDialogGivesTheResult) {
  EXPECT_EQ(Run([](HWND d) { EXPECT_TRUE(testing_seam::ClickDialogButton(d, IDOK)); }), 7);
  // Index of the first such message, or the size of the log if there is none, so a missing
  // WM_INITDIALOG fails the comparison below.
  auto first = [](UINT msg) {
    for (std::size_t k = 0; k < seen.messages.size(); ++k)
      if (seen.messages[k].first == msg) return k;
    return seen.messages.size();
  };
  EXPECT_LT(first(WM_INITDIALOG), first(WM_COMMAND));
  EXPECT_EQ(seen.messages.back().first, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
}

TEST_F(Dialogs, ASortedListFindsEntriesByTheirBeginning) {
  Run([](HWND d) {
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(ListText(d, 0), "i");
    EXPECT_EQ(ListText(d, 1), "II");
    EXPECT_EQ(ListText(d, 4), "V");
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETCURSEL, 0, 0), LB_ERR);
    // A start of -1 searches from the top. "iv" finds "IV" in row 3, so case does not matter.
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("iv")), 3);
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("X")), LB_ERR);
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETCURSEL, 0, 0), 3) << "no match keeps the choice";
    // Row 9 is past the five entries, so no buffer is needed.
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETTEXT, 9, 0), LB_ERR);
    EndDialog(d, 0);
  });
  // Choices made by the program are not notified; the person's are.
  for (auto& [msg, wParam] : seen.messages)
    EXPECT_FALSE(msg == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE);
}

TEST_F(Dialogs, TheKeyboardGoesThroughTheControlsInTemplateOrder) {
  Run([](HWND d) {
    EXPECT_EQ(testing_seam::DialogFocusId(d), 11) << "the first control that takes the focus";
    testing_seam::DialogKey(d, "End");
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETCURSEL, 0, 0), 4);
    testing_seam::DialogKey(d, "Up");
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETCURSEL, 0, 0), 3);
    testing_seam::DialogKey(d, "Home");
    EXPECT_EQ(SendDlgItemMessage(d, 11, LB_GETCURSEL, 0, 0), 0);
    testing_seam::DialogKey(d, "Tab");
    EXPECT_EQ(testing_seam::DialogFocusId(d), 12);
    testing_seam::TypeInDialog(d, "abc");
    EXPECT_EQ(Text(d, 12), "AB") << "capitals only, two at most";
    testing_seam::DialogKey(d, "Tab");
    testing_seam::TypeInDialog(d, "xy");
    EXPECT_EQ(Text(d, 13), "xy");
    testing_seam::DialogKey(d, "Shift+Tab");
    EXPECT_EQ(testing_seam::DialogFocusId(d), 12);
    testing_seam::TypeInDialog(d, "Q");
    EXPECT_EQ(Text(d, 12), "Q") << "the text was selected when the focus came in by Tab";
    // The focus is in edit 12, not on a button, so Return goes to Cancel; TestProc then ends the
    // dialog and the script needs no EndDialog.
    testing_seam::DialogKey(d, "Return");  // the default button: Cancel
  });
  bool notified = false;
  // The low word of wParam is the control's id, the high word its notification code. The End, Up
  // and Home keys above are what should have caused it.
  for (auto& [msg, wParam] : seen.messages)
    notified |= msg == WM_COMMAND && LOWORD(wParam) == 11 && HIWORD(wParam) == LBN_SELCHANGE;
  EXPECT_TRUE(notified);
  EXPECT_EQ(seen.messages.back().first, static_cast<UINT>(WM_DESTROY));
}

TEST_F(Dialogs, EnterOnAFocusedButtonPressesThatButton) {
  EXPECT_EQ(Run([](HWND d) {
              // Cancel is the default button and would give 3; a result of 7 shows that the focus
              // takes precedence.
              SetFocus(GetDlgItem(d, IDOK));
              testing_seam::DialogKey(d, "Return");
            }),
            7);
}

TEST_F(Dialogs, EscapeAndTheCloseBoxAskTheProcedureWithCancel) {
  EXPECT_EQ(Run([](HWND d) { testing_seam::DialogKey(d, "Esc"); }), 3);
  EXPECT_EQ(Run([](HWND d) { testing_seam::ClickClose(d); }), 3);
  // Set after the first two runs, which need Cancel to close the dialog.
  seen.cancelCloses = false;
  EXPECT_EQ(Run([](HWND d) {
              testing_seam::DialogKey(d, "Esc");
              testing_seam::ClickClose(d);
              EXPECT_TRUE(IsWindow(d)) << "a procedure that ignores Cancel keeps the dialog";
              // Without this the script would finish with the dialog still open, which is reported
              // as a failure.
              testing_seam::ClickDialogButton(d, IDOK);
            }),
            7);
}

TEST_F(Dialogs, MouseAndTimerMessagesReachTheProcedure) {
  Run([](HWND d) {
    testing_seam::MouseDown(d, 5, 5, true);
    SetTimer(d, 1, 50, nullptr);
    // 60 ms passes the timer's 50 ms period on the test clock; running the queue then delivers
    // WM_TIMER.
    testing_seam::AdvanceClock(60);
    testing_seam::RunQueue();
    KillTimer(d, 1);
    EndDialog(d, 0);
  });
  bool right = false, timer = false;
  for (auto& [msg, wParam] : seen.messages) {
    right |= msg == WM_RBUTTONDOWN;
    timer |= msg == WM_TIMER && wParam == 1;
  }
  EXPECT_TRUE(right);
  EXPECT_TRUE(timer);
}

TEST_F(Dialogs, ADialogMovesAndCanEndInItsInit) {
  static BOOL (*endAtOnce)(HWND, UINT, WPARAM, LPARAM) = [](HWND d, UINT msg, WPARAM, LPARAM) -> BOOL {
    if (msg == WM_INITDIALOG) {
      MoveWindow(d, 20, 30, 200, 120, 1);
      RECT r;
      GetClientRect(d, &r);
      EXPECT_EQ(r.right, 200);
      EXPECT_EQ(r.bottom, 120);
      EndDialog(d, 1);
    }
    return 0;
  };
  // No script is queued for "Bare": the dialog is over before one would be asked for.
  EXPECT_EQ(DialogBox(instance, "Bare", owner, endAtOnce), 1);
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u) << "a dialog ended in its init takes no answer";
  // A name that is not in kDialogs gives -1, and the procedure's 1 is never reached.
  EXPECT_EQ(DialogBox(instance, "None", owner, endAtOnce), -1);
}

TEST_F(Dialogs, AnUnansweredOrUnfinishedDialogFailsAndEndsAsCancel) {
  static int result;
  // The macro passes only if the call reports exactly one non-fatal failure whose text contains
  // the given words, here the dialog's name.
  EXPECT_NONFATAL_FAILURE(result = DialogBox(instance, "Test", owner, TestProc), "\"Test\"");
  EXPECT_EQ(result, IDCANCEL);
  // A script that does nothing leaves the dialog open when it returns.
  testing_seam::AnswerDialog("Test", [](HWND) {});
  EXPECT_NONFATAL_FAILURE(result = DialogBox(instance, "Test", owner, TestProc), "still open");
  EXPECT_EQ(result, IDCANCEL);
}

class Help : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/ziffra-help-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    testing_seam::SetProgramDirectory(dir.c_str());
  }
  void TearDown() override {
    Dialogs::TearDown();
    // The program directory is unset before its folder is deleted and before dir, whose characters
    // were passed in, goes away.
    testing_seam::SetProgramDirectory(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(Help, TheViewerOpensAContextByItsAnchorAndClosesForItsFile) {
  EXPECT_FALSE(WinHelp(owner, "guide.hlp", HELP_CONTENTS, 0)) << "no file, no viewer";
  EXPECT_FALSE(testing_seam::HelpViewerOpen());
  // The temporary stream closes at the end of the statement, so the page is fully written before
  // WinHelp looks for it.
  std::ofstream(dir + "/guide.hlp") << "<html><body><p>Start</p><h2 id=\"s\"><a name=\"1000\"></a>"
                                       "Inner</h2></body></html>";
  // Context number 1000 is looked up as the anchor named "1000".
  EXPECT_TRUE(WinHelp(owner, "guide.hlp", HELP_CONTEXT, 1000));
  std::string anchor;
  EXPECT_TRUE(testing_seam::HelpViewerOpen(&anchor));
  EXPECT_EQ(anchor, "1000");
  EXPECT_TRUE(WinHelp(owner, "other.hlp", HELP_QUIT, 0));
  EXPECT_TRUE(testing_seam::HelpViewerOpen()) << "another file's close leaves it";
  EXPECT_TRUE(WinHelp(owner, "guide.hlp", HELP_QUIT, 0));
  EXPECT_FALSE(testing_seam::HelpViewerOpen());
  const auto& calls = testing_seam::HelpCalls();
  // The log also holds calls that opened nothing: the failed contents call is 0, the context call
  // 1, and the two quits 2 and 3.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].file, "guide.hlp");
  EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[1].data, 1000u);
  EXPECT_TRUE(calls[1].opened);
  EXPECT_FALSE(calls[0].opened);
}

TEST_F(Help, BackAndForwardReturnToTheSectionsLeft) {
  std::string page = "<html><body><h1><a name=\"contents\"></a>Contents</h1>"
                     "<p><a href=\"#second\">Second</a></p>";
  // Filler on both sides makes the page long enough that reaching the second section has to
  // scroll.
  for (int i = 0; i < 200; ++i) page += "<p>Filler " + std::to_string(i) + "</p>";
  page += "<h2 id=\"second\">Second</h2>";
  for (int i = 0; i < 200; ++i) page += "<p>More " + std::to_string(i) + "</p>";
  std::ofstream(dir + "/guide.hlp") << page << "</body></html>";
  ASSERT_TRUE(WinHelp(owner, "guide.hlp", HELP_CONTENTS, 0));
  testing_seam::RunQueue();
  ASSERT_TRUE(testing_seam::HelpViewerFollow("#second"));
  // A copy, kept to compare with the place after later moves.
  const testing_seam::HelpViewerPlace section = testing_seam::HelpViewerWhere();
  EXPECT_EQ(section.anchor, "second");
  EXPECT_GT(section.scrolled, 0);
  ASSERT_TRUE(testing_seam::HelpViewerPress("Back"));
  EXPECT_EQ(testing_seam::HelpViewerWhere().scrolled, 0) << "Back returns to the contents";
  ASSERT_TRUE(testing_seam::HelpViewerPress("Forward"));
  EXPECT_EQ(testing_seam::HelpViewerWhere().anchor, "second");
  EXPECT_EQ(testing_seam::HelpViewerWhere().scrolled, section.scrolled) << "Forward returns to the section";
  // The same from the contents button, which starts a new step of the history.
  ASSERT_TRUE(testing_seam::HelpViewerPress("Contents"));
  // Contents was added to the history after the section, so Back leads to the section's scroll
  // position and Forward to the top again.
  ASSERT_TRUE(testing_seam::HelpViewerPress("Back"));
  EXPECT_EQ(testing_seam::HelpViewerWhere().scrolled, section.scrolled);
  ASSERT_TRUE(testing_seam::HelpViewerPress("Forward"));
  EXPECT_EQ(testing_seam::HelpViewerWhere().scrolled, 0);
}

}  // namespace
}  // namespace layer_test
