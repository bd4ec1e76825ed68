// The settings dialogs of the real program on its own X display, driven from the keyboard
// as a person does: the menus by their mnemonics, list entries chosen with letters and
// arrows, ring settings and plugboard pairs typed, OK reached with Tab and pressed with
// the space bar. The letters typed afterwards, the settings file and the positions reached
// are checked against an independent reference machine. Help opens the help viewer, and
// Escape leaves a dialog as its Cancel button does.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "program_start.h"
#include "settings/settings.h"
#include "tests/model.h"

using namespace ZIFFRA_NS;

namespace {

using e2e::kProgram;
using e2e::Message;

constexpr const char* kViewerTitle = "^Ziffra34\\.hlp - Help$";

// Keys pressed one after another into the focused window.
void Press(e2e::XSession& x, std::initializer_list<const char*> keys) {
  for (const char* k : keys) ASSERT_TRUE(x.Key(k)) << k;
}

[[maybe_unused]] void PressTimes(e2e::XSession& x, const char* key, int times) {
  for (int k = 0; k < times; ++k) ASSERT_TRUE(x.Key(key)) << key;
}

// A menu item by the mnemonics of its menu and of the item; *dialog is set to the window
// with the given title that it opens.
void OpenFromMenu(e2e::XSession& x, const std::string& frame, const char* menu, const char* item,
                  const std::string& title, std::string* dialog) {
  const std::vector<std::string> before = x.Windows();
  ASSERT_TRUE(x.Key(menu, frame));
  ASSERT_FALSE(x.WaitForOtherWindow(before, 5).empty()) << "the menu did not drop down";
  ASSERT_TRUE(x.Key(item));
  *dialog = x.WaitForWindow(title);
  ASSERT_FALSE(dialog->empty()) << "no window " << title;
}

std::string Setting(e2e::XSession& x, const char* section, const char* key) {
  return e2e::SettingValue(x.ProgramDirectory() + "/" + kSettingsFileName, section, key);
}

void ExpectStoredPositions(e2e::XSession& x, const reference::Machine& ref) {
  EXPECT_EQ(Setting(x, "grundstellung", "left"), std::to_string(ref.Window(0)));
  EXPECT_EQ(Setting(x, "grundstellung", "mid"), std::to_string(ref.Window(1)));
  EXPECT_EQ(Setting(x, "grundstellung", "right"), std::to_string(ref.Window(2)));
  if constexpr (kModel.hasSettableReflector) {
    EXPECT_EQ(Setting(x, "grundstellung", "reflector"), "1") << "the reflector never steps";
  }
}

TEST(DialogsOnX, ANewInnerSettingTypedIntoTheDialogsEnciphersAsTheReference) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  reference::Machine ref = ZIFFRA_NS::ReferenceAtStart();
  // A few letters first: the new setting takes over the window letters they reached.
  const std::string before = "QWERT";
  ASSERT_TRUE(x.Type("qwert", frame));
  std::string cipher = ref.Type(before);
  // No wait: X hands the program these keys before those that open the menu.

  std::string dialog;
  ASSERT_NO_FATAL_FAILURE(OpenFromMenu(x, frame, "alt+s", "i", "^Walzenlage$", &dialog));
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-walzenlage.png");
  // The focus starts in the reflector list; Tab goes on in the order of the controls (a
  // settable reflector's ring first among the rings).
  if constexpr (!kModel.hasSettableReflector) {
    ASSERT_TRUE(x.Key("c", dialog));  // reflector C
    Press(x, {"Tab", "Down"});        // left: II below I
    Press(x, {"Tab", "End", "Up"});   // middle: IV above V
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("v"));         // right: V
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("05"));        // rings: left 05, middle Q, right M
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("q"));
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("m"));
    ref.SetWheels("II", "IV", "V");
    ref.SetReflectorC(true);
    ref.SetRings(4, 16, 12);
  } else {
    Press(x, {"Tab", "End"});   // left: III
    Press(x, {"Tab", "Home"});  // middle: I
    Press(x, {"Tab", "Up"});    // right: II above III
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("c"));   // rings: reflector C, left 07, middle X, right 12
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("07"));
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("x"));
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("12"));
    ref.SetWheels("III", "I", "II");
    ref.SetRings(6, 23, 11, 2);
  }
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-walzenlage-filled.png");
  Press(x, {"Tab", "space"});  // OK
  ASSERT_TRUE(x.WaitForWindowGone(dialog)) << "OK left the dialog open";

  if constexpr (kModel.hasPlugboard) {
    ASSERT_NO_FATAL_FAILURE(
        OpenFromMenu(x, frame, "alt+s", "s", "^Steckerverbindungen$", &dialog));
    ASSERT_TRUE(x.Type("ah", dialog));  // the focus starts in the first field
    Press(x, {"Tab"});
    ASSERT_TRUE(x.Type("ez"));
    x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-stecker-filled.png");
    // Cancel is the default button: Tab past the eleven other fields to OK.
    ASSERT_NO_FATAL_FAILURE(PressTimes(x, "Tab", 12));
    Press(x, {"space"});
    ASSERT_TRUE(x.WaitForWindowGone(dialog)) << "OK left the dialog open";
    ref.Plug('A', 'H');
    ref.Plug('E', 'Z');
  }

  const std::string after = "ABCDEFGHIJKLMNOPQRSTUVWXYZZYXWVUTSRQPONMLKJIHGFEDCBA";
  std::string typed = after;
  for (char& c : typed) c = static_cast<char>(c - 'A' + 'a');
  ASSERT_TRUE(x.Type(typed, frame, 30));
  cipher += ref.Type(after);
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::In, e2e::Grouped(before + after)),
            e2e::Grouped(before + after));
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::Out, e2e::Grouped(cipher)),
            e2e::Grouped(cipher));

  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
  if constexpr (kModel.hasPlugboard) {
    EXPECT_EQ(Setting(x, "steckerverbindungen", "1"), "AH");
    EXPECT_EQ(Setting(x, "steckerverbindungen", "2"), "EZ");
    EXPECT_EQ(Setting(x, "steckerverbindungen", "3"), "");
  }
  if constexpr (!kModel.hasSettableReflector) {
    EXPECT_EQ(Setting(x, "walzenlage", "left"), "II");
    EXPECT_EQ(Setting(x, "walzenlage", "mid"), "IV");
    EXPECT_EQ(Setting(x, "walzenlage", "right"), "V");
    EXPECT_EQ(Setting(x, "walzenlage", "reflector"), "C");
    EXPECT_EQ(Setting(x, "ringstellung", "left"), "5");
    EXPECT_EQ(Setting(x, "ringstellung", "mid"), "17");
    EXPECT_EQ(Setting(x, "ringstellung", "right"), "13");
  } else {
    EXPECT_EQ(Setting(x, "walzenlage", "left"), "III");
    EXPECT_EQ(Setting(x, "walzenlage", "mid"), "I");
    EXPECT_EQ(Setting(x, "walzenlage", "right"), "II");
    EXPECT_EQ(Setting(x, "walzenlage", "reflector"), "UKW");
    EXPECT_EQ(Setting(x, "ringstellung", "reflector"), "3");
    EXPECT_EQ(Setting(x, "ringstellung", "left"), "7");
    EXPECT_EQ(Setting(x, "ringstellung", "mid"), "24");
    EXPECT_EQ(Setting(x, "ringstellung", "right"), "12");
  }
  EXPECT_EQ(Setting(x, "Text", "alpharing"), "no") << "a ring typed in digits shows digits";
  ExpectStoredPositions(x, ref);
}

TEST(DialogsOnX, HelpOpensTheViewerAndEscapeLeavesADialogAsCancel) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));

  std::string dialog;
  ASSERT_NO_FATAL_FAILURE(OpenFromMenu(x, frame, "alt+s", "i", "^Walzenlage$", &dialog));
  ASSERT_TRUE(x.Key("Down", dialog));  // changes that Escape must not keep
  Press(x, {"Tab", "End"});
  Press(x, {"shift+Tab", "shift+Tab", "space"});  // back round from the reflector to Help
  std::string viewer = x.WaitForWindow(kViewerTitle);
  ASSERT_FALSE(viewer.empty()) << "Help opened no viewer";
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-help-inner-settings.png");
  ASSERT_TRUE(x.Key("Escape", dialog));
  EXPECT_TRUE(x.WaitForWindowGone(dialog)) << "Escape left the dialog open";
  EXPECT_TRUE(x.WaitForWindowGone(viewer)) << "leaving the dialog leaves the viewer open";

  if constexpr (kModel.hasPlugboard) {
    ASSERT_NO_FATAL_FAILURE(
        OpenFromMenu(x, frame, "alt+s", "s", "^Steckerverbindungen$", &dialog));
    ASSERT_TRUE(x.Type("qw", dialog));
    ASSERT_TRUE(x.Key("Escape", dialog));
    EXPECT_TRUE(x.WaitForWindowGone(dialog)) << "Escape left the dialog open";
  }

  ASSERT_NO_FATAL_FAILURE(OpenFromMenu(x, frame, "alt+h", "h", kViewerTitle, &viewer));
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-help-contents.png");
  ASSERT_TRUE(x.Key("Escape", viewer));
  EXPECT_TRUE(x.WaitForWindowGone(viewer)) << "Escape left the help viewer open";
  ASSERT_NO_FATAL_FAILURE(OpenFromMenu(x, frame, "alt+h", "h", kViewerTitle, &viewer));
  // Quit with the viewer still open: it goes with the program.
  ASSERT_TRUE(x.Key("alt+F4", frame));
  const std::string question = x.WaitForOtherWindow({frame, viewer});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  ASSERT_TRUE(x.Key("alt+y", question));
  int code = -1;
  ASSERT_TRUE(x.WaitForExit(15, &code)) << "the program did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Setting(x, "walzenlage", "left"), "I");
  EXPECT_EQ(Setting(x, "walzenlage", "mid"), "II");
  EXPECT_EQ(Setting(x, "walzenlage", "reflector"), kReference.reflectorNames[0]);
  if constexpr (kModel.hasPlugboard) {
    EXPECT_EQ(Setting(x, "steckerverbindungen", "1"), "");
  }
}

// A key-sheet line typed into the Key Sheet dialog (opened with its key, the line selected
// and typed over, copied and read back, OK by Tab and Space) sets the whole inner setting;
// the message typed then is the reference machine's cipher for that line.
TEST(DialogsOnX, AKeySheetLineTypedIntoItsDialogEnciphersAsTheReference) {
  e2e::XSession x;
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  ASSERT_TRUE(x.Key("ctrl+k", frame));
  const std::string dialog = x.WaitForWindow("^Key Sheet$");
  ASSERT_FALSE(dialog.empty()) << "Ctrl+K opened no Key Sheet dialog";
  reference::Setting s;
  s.build = kReference;
  const char* line = expects::kTypedKeySheet;
  expects::SetTypedKeySheet(s);
  ASSERT_TRUE(x.Key("ctrl+a", dialog));  // the focus starts in the line
  ASSERT_TRUE(x.Type(line, dialog, 20));
  x.Screenshot(std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-keysheet-filled.png");
  // Copy (the third button on) puts the line as typed, in capitals, on the clipboard.
  Press(x, {"Tab", "Tab", "Tab", "space"});
  std::string expected = line, copied;
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  x.WaitUntil([&] {
    copied.clear();
    x.Run({"xclip", "-o", "-selection", "clipboard"}, &copied);
    return copied == expected;
  });
  ASSERT_EQ(copied, expected);
  Press(x, {"shift+Tab", "shift+Tab", "space"});  // OK
  ASSERT_TRUE(x.WaitForWindowGone(dialog)) << "OK left the dialog open";

  const std::string plain = "ENCIPHERASTHEREFERENCE";
  ASSERT_TRUE(x.Type("encipherasthereference", frame, 30));
  reference::Machine ref(s);
  const std::string cipher = e2e::Grouped(ref.Type(plain));
  EXPECT_EQ(e2e::WaitForShownText(x, frame, Message::Out, cipher), cipher);
  ASSERT_NO_FATAL_FAILURE(e2e::QuitWithYes(x, frame));
  EXPECT_EQ(Setting(x, "walzenlage", "left"), s.left);
  for (const auto& [section, key, value] : expects::kTypedKeySheetStored)
    EXPECT_EQ(Setting(x, section, key), value) << section << " " << key;
}

}  // namespace
