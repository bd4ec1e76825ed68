// What a screen reader sees of the program through Qt's accessibility, asked in-process
// the way the platform's bridge asks: the tree under the main window, the panel's parts
// with their names, values and states, a key pressed by its accessible action, the events
// a press sends, and the message windows' text.
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStyleHints>
#include <QTextBrowser>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "desktop/command_ids.h"
#include "machine/path_text.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "tests/gui/panel_fixture.h"
#include "tests/reference/machine.h"

namespace panel_test {
namespace {

std::string NameOf(QAccessibleInterface* iface) { return iface->text(QAccessible::Name).toStdString(); }

class Accessibility : public PanelTest {
 protected:
  std::string Options() override { return "sound=no\nfilter=no\n"; }
  // What the layer told accessibility clients, in order.
  static const std::vector<testing_seam::AccessibleEvent>& Told() { return testing_seam::AccessibleEvents(); }

  // The first interface under the main window, depth first, that matches.
  static QAccessibleInterface* Find(const std::function<bool(QAccessibleInterface*)>& match) {
    QMainWindow* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) main = m;
    std::function<QAccessibleInterface*(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) -> QAccessibleInterface* {
      if (!i) return nullptr;
      if (match(i)) return i;
      for (int k = 0; k < i->childCount(); ++k)
        if (QAccessibleInterface* found = walk(i->child(k))) return found;
      return nullptr;
    };
    return main ? walk(QAccessible::queryAccessibleInterface(main)) : nullptr;
  }
  static QAccessibleInterface* Panel() {
    const QString title = QString::fromLatin1(expects::kPanelTitle);
    return Find([&](QAccessibleInterface* i) {
      return i->role() == QAccessible::Grouping && i->text(QAccessible::Name) == title;
    });
  }
  static QAccessibleInterface* Part(const std::string& name) {
    QAccessibleInterface* panel = Panel();
    for (int k = 0; panel && k < panel->childCount(); ++k)
      if (NameOf(panel->child(k)) == name) return panel->child(k);
    return nullptr;
  }
  static QAccessibleInterface* Text(const std::string& title) {
    return Find([&](QAccessibleInterface* i) { return i->textInterface() && NameOf(i) == title; });
  }
  // The names of the interfaces of a role under root, depth first.
  static std::vector<std::string> NamesOf(QAccessibleInterface* root, QAccessible::Role role) {
    std::vector<std::string> names;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
      if (!i) return;
      if (i->role() == role) names.push_back(NameOf(i));
      for (int k = 0; k < i->childCount(); ++k) walk(i->child(k));
    };
    walk(root);
    return names;
  }
  static QAccessibleInterface* ModalWindow() {
    QWidget* window = QApplication::activeModalWidget();
    return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
  }

};

TEST_F(Accessibility, ThePanelIsAGroupOfWheelWindowsKeysLampsAndSwitches) {
  QAccessibleInterface* panel = Panel();
  ASSERT_NE(panel, nullptr) << "no panel under the main window";
  std::vector<std::string> names;
  for (int k = 0; k < panel->childCount(); ++k) names.push_back(NameOf(panel->child(k)));
  std::vector<std::string> expected;
  if constexpr (kModel.hasFourthWindow) expected.push_back("Reflector");
  for (const char* wheel : {"Left wheel", "Middle wheel", "Right wheel"}) expected.push_back(wheel);
  if constexpr (kModel.hasCover) expected.push_back("Cover");
  expected.push_back("Lamp switch");
  for (int i = 0; i < 26; ++i) expected.push_back(std::string("Lamp ") + keyboard[i]);
  for (int i = 0; i < 26; ++i) expected.push_back(std::string(1, keyboard[i]));
  EXPECT_EQ(names, expected);

  struct Case { const char* name; QAccessible::Role role; const char* value; bool press; };
  const Case cases[] = {
      {"Right wheel", QAccessible::SpinBox, kModel.hasFourthWindow ? "A" : "01", false},  // letters in four windows
      {"Lamp Q", QAccessible::RadioButton, "", false},
      {"Q", QAccessible::Button, "", true},
      {"Lamp switch", QAccessible::Graphic, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* part = Part(c.name);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->role(), c.role);
    EXPECT_EQ(part->text(QAccessible::Value).toStdString(), c.value);
    // A wheel window's text is what it shows, as a reader speaks a spin box.
    if (c.role == QAccessible::SpinBox) {
      ASSERT_NE(part->textInterface(), nullptr);
      EXPECT_EQ(part->textInterface()->text(0, part->textInterface()->characterCount()).toStdString(), c.value);
    }
    EXPECT_EQ(part->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), c.press);
    EXPECT_EQ(part->parent(), panel);
    EXPECT_EQ(names[static_cast<size_t>(panel->indexOfChild(part))], c.name);
  }
  // A key's place on the screen is where it is drawn, and the screen reader finds it there.
  QAccessibleInterface* key = Part("Q");
  const QRect r = key->rect();
  EXPECT_EQ(r.width(), 2 * butr);
  EXPECT_EQ(panel->childAt(r.center().x(), r.center().y()), key);
}

TEST_F(Accessibility, AKeyPressedByItsActionLightsTheLampOfTheReferenceMachine) {
  reference::Setting setting;
  setting.build = kReference;
  reference::Machine machine(setting);
  std::string lit;
  for (char letter : std::string("HELLO")) {
    const char expected = static_cast<char>('A' + machine.Press(letter - 'A'));
    lit += expected;
    testing_seam::ClearAccessibleEvents();
    Part(std::string(1, letter))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Run();
    const std::string lamp = std::string("Lamp ") + expected;
    // Lit, then out again as the press comes up: a state change each, the first checked.
    std::vector<std::pair<std::string, bool>> states;
    for (const testing_seam::AccessibleEvent& t : Told())
      if (t.event == "StateChanged") states.push_back({t.name, t.checked});
    const std::vector<std::pair<std::string, bool>> want = {{lamp, true}, {lamp, false}};
    EXPECT_EQ(states, want) << letter;
  }
  EXPECT_EQ(Out(), lit.substr(0, 5) + " ");
  EXPECT_EQ(Part("Right wheel")->text(QAccessible::Value).toStdString(),
            kModel.hasFourthWindow ? "F" : "06");
  bool valueTold = false;
  for (const testing_seam::AccessibleEvent& t : Told()) valueTold |= t.event == "ValueChanged" && t.name == "Right wheel";
  EXPECT_TRUE(valueTold) << "the right wheel's step is told";
}

TEST_F(Accessibility, AHeldKeyShowsItsLampCheckedUntilItComesUp) {
  KeyDown('A');
  int checked = 0;
  QAccessibleInterface* panel = Panel();
  // checked is a single bit, so the sum counts the parts that show it. Going through all of them
  // proves that nothing besides the one lamp is checked.
  for (int k = 0; k < panel->childCount(); ++k) checked += panel->child(k)->state().checked;
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(Part(std::string("Lamp ") + static_cast<char>(litletter))->state().checked);
  KeyUp('A');
  // litletter is read again after the release, so this counts on it still naming the lamp that was
  // lit.
  EXPECT_FALSE(Part(std::string("Lamp ") + static_cast<char>(litletter))->state().checked);
}

// With the panel focused, a screen reader's focus goes to the lamp that lights, as a
// reader speaks what takes its focus; the same lamp again is a new object, as a reader
// takes a focus told twice for none. Choosing a wheel window brings the focus to it.
TEST_F(Accessibility, TheLampThatLightsTakesAReadersFocus) {
  reference::Setting setting;
  setting.build = kReference;
  reference::Machine machine(setting);
  const std::string lamp = std::string("Lamp ") + static_cast<char>('A' + machine.Press(0));
  char again = 0;  // a key that lights the same lamp next
  for (int k = 0; k < 26 && !again; ++k) {
    reference::Machine next = machine;
    if (std::string("Lamp ") + static_cast<char>('A' + next.Press(k)) == lamp) again = static_cast<char>('A' + k);
  }
  ASSERT_NE(again, 0);
  const std::string wheel = kModel.hasFourthWindow ? "Left wheel" : "Middle wheel";  // the second window
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> focusTold;
    std::string focus;
  };
  const Case cases[] = {
      {"a key", [this] { Type('A'); }, {lamp}, lamp},
      {"a key lighting it again", [&] { Type(static_cast<UINT>(again)); }, {lamp}, lamp},
      {"Right", [this] {
         if constexpr (kModel.hasCover) SwingCover(0);
         SetFocus(hwndKeyboard);
         Type(VK_RIGHT);
       }, {wheel}, wheel},
  };
  SetFocus(hwndKeyboard);
  Run();
  QAccessible::Id before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_seam::ClearAccessibleEvents();
    c.act();
    Run();
    std::vector<std::string> told;
    for (const testing_seam::AccessibleEvent& t : Told())
      if (t.event == "Focus") told.push_back(t.name);
    EXPECT_EQ(told, c.focusTold);
    QAccessibleInterface* focused = Panel()->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(NameOf(focused), c.focus);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_NE(QAccessible::uniqueId(focused), before) << "a focus told again on the same object";
    before = QAccessible::uniqueId(focused);
  }
  EXPECT_EQ(Part(lamp)->role(), QAccessible::RadioButton);
  EXPECT_FALSE(Part(lamp)->state().focused);
}

TEST_F(Accessibility, WheelWindowsTurnByTheirActionsAndTheChosenOneHasTheFocus) {
  if constexpr (kModel.hasCover) SwingCover(0);
  QAccessibleInterface* left = Part("Left wheel");
  ASSERT_NE(left, nullptr);
  left->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  Run();
  EXPECT_EQ(leftindex, 1);
  EXPECT_EQ(left->text(QAccessible::Value).toStdString(), kModel.hasFourthWindow ? "B" : "02");
  EXPECT_EQ(left->valueInterface()->currentValue().toInt(), 2);
  left->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
  Run();
  EXPECT_EQ(leftindex, 0);

  SetFocus(hwndKeyboard);
  Type(VK_RIGHT);
  QAccessibleInterface* chosen = Part(kModel.hasFourthWindow ? "Left wheel" : "Middle wheel");
  EXPECT_EQ(Panel()->focusChild(), chosen);
  bool focusTold = false;
  for (const testing_seam::AccessibleEvent& t : Told()) focusTold |= t.event == "Focus" && t.name == NameOf(chosen);
  EXPECT_TRUE(focusTold);
}

TEST_F(Accessibility, ZiffservsCoverIsAToggleThatOpensAndCloses) {
  if constexpr (!kModel.hasCover) GTEST_SKIP() << "no cover";
  QAccessibleInterface* cover = Part("Cover");
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->state().checkable);
  EXPECT_FALSE(cover->state().checked);
  cover->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Run();
  EXPECT_EQ(opencover, 1);
  EXPECT_TRUE(cover->state().checked);
  cover->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Run();
  EXPECT_EQ(opencover, 0);
}

TEST_F(Accessibility, TheMessageWindowsReadTheirTextCaretAndSelection) {
  for (char letter : std::string("ZIFFRA")) Type(static_cast<UINT>(letter));
  QAccessibleInterface* out = Text("Message Out [ 6 ]");
  QAccessibleInterface* in = Text("Message In [ 6 ]");
  ASSERT_NE(out, nullptr);
  ASSERT_NE(in, nullptr);
  // Six letters make seven characters, since a space follows the first five. That is why the caret
  // after the last letter stands at 7.
  EXPECT_EQ(in->textInterface()->text(0, in->textInterface()->characterCount()).toStdString(), "ZIFFR A");
  QAccessibleTextInterface* text = out->textInterface();
  EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), Out());
  EXPECT_EQ(text->cursorPosition(), 7);
  EXPECT_TRUE(out->state().readOnly);
  // The first argument numbers the selection, and the range runs from 1 up to but not including 3.
  // It is set through the interface and read back both ways, by the edit message and by the
  // interface.
  text->setSelection(0, 1, 3);
  const LRESULT sel = SendMessage(hwndEditCipher, EM_GETSEL, 0, 0);
  // EM_GETSEL packs the start into the low word of its result and the end into the high word.
  EXPECT_EQ(LOWORD(sel), 1);
  EXPECT_EQ(HIWORD(sel), 3);
  int from = 0, to = 0;
  text->selection(0, &from, &to);
  EXPECT_EQ(std::make_pair(from, to), std::make_pair(1, 3));

  // A letter typed is told as the text it adds.
  testing_seam::ClearAccessibleEvents();
  Type('Q');
  bool inserted = false;
  // Only the beginning of the name is compared, because this letter raises the count in the title
  // from 6 to 7.
  for (const testing_seam::AccessibleEvent& t : Told()) inserted |= t.event == "TextInserted" && t.name.rfind("Message Out", 0) == 0;
  EXPECT_TRUE(inserted);
}

// A reader asks a message window for the character, word, sentence, line and paragraph
// at, before and after an offset, the end included. The items, by hand: a character each
// offset and an empty one behind the last; a word runs to the next letter after a space;
// a sentence to the next letter after "." "!" or "?" and a space; a line, a paragraph and
// no boundary at all are the whole short text. Nothing is before the first ([0, 0)) or
// after the last ([end, end)).
TEST_F(Accessibility, TheMessageWindowsGiveEveryItemAtBeforeAndAfterEveryOffset) {
  using Items = std::vector<std::pair<int, int>>;
  struct Case {
    const char* text;
    std::vector<QAccessible::TextBoundaryType> types;
    Items items;
    // The item at, before and after each offset: its index in items, "." for none.
    const char *at, *before, *after;
  };
  const auto whole = {QAccessible::SentenceBoundary, QAccessible::LineBoundary, QAccessible::ParagraphBoundary,
                      QAccessible::NoBoundary};
  const Case cases[] = {
      {"ILBDA WJ", {QAccessible::WordBoundary}, {{0, 6}, {6, 8}}, "000000111", "......000", "111111..."},
      {"ILBDA WJ", {QAccessible::CharBoundary},
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 8}},
       "012345678", ".01234567", "12345678."},
      {"ILBDA WJ", whole, {{0, 8}}, "000000000", ".........", "........."},
      {"HELLO ABC", {QAccessible::WordBoundary}, {{0, 6}, {6, 9}}, "0000001111", "......0000", "111111...."},
      {"HELLO ABC", whole, {{0, 9}}, "0000000000", "..........", ".........."},
      {"HELLO ", {QAccessible::WordBoundary}, {{0, 6}}, "0000000", ".......", "......."},
      {"HELLO ", whole, {{0, 6}}, "0000000", ".......", "......."},
      {"GO. NOW! OK", {QAccessible::WordBoundary, QAccessible::SentenceBoundary}, {{0, 4}, {4, 9}, {9, 11}},
       "000011111222", "....00000111", "111122222..."},
      {"", {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}, {{0, 0}}, "0", ".", "."},
  };
  QAccessibleInterface* out = Find([](QAccessibleInterface* i) {
    return i->textInterface() && NameOf(i).rfind("Message Out", 0) == 0;
  });
  ASSERT_NE(out, nullptr);
  QAccessibleTextInterface* text = out->textInterface();
  using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
  const std::pair<const char*, Ask> questions[] = {{"at", &QAccessibleTextInterface::textAtOffset},
                                                   {"before", &QAccessibleTextInterface::textBeforeOffset},
                                                   {"after", &QAccessibleTextInterface::textAfterOffset}};
  for (const Case& c : cases) {
    SetWindowText(ZIFFRA_NS::hwndEditCipher, c.text);
    const std::string t = c.text;
    const int n = static_cast<int>(t.size());
    for (QAccessible::TextBoundaryType type : c.types) {
      for (int q = 0; q < 3; ++q) {
        const char* wanted = q == 0 ? c.at : q == 1 ? c.before : c.after;
        ASSERT_EQ(std::strlen(wanted), static_cast<size_t>(n + 1)) << c.text;
        for (int offset = 0; offset <= n; ++offset) {
          SCOPED_TRACE(std::string("\"") + c.text + "\" type " + std::to_string(type) + " " + questions[q].first +
                       " " + std::to_string(offset));
          std::pair<int, int> item = q == 1 ? std::make_pair(0, 0) : std::make_pair(n, n);
          if (wanted[offset] != '.') item = c.items[static_cast<size_t>(wanted[offset] - '0')];
          int from = -2, to = -2;
          const QString got = (text->*questions[q].second)(offset, type, &from, &to);
          EXPECT_EQ(std::make_pair(from, to), item);
          EXPECT_EQ(got.toStdString(), t.substr(static_cast<size_t>(item.first),
                                                static_cast<size_t>(item.second - item.first)));
        }
      }
    }
    // One attribute run, the whole text, holds every offset.
    for (int offset = 0; offset <= n; ++offset) {
      int from = -2, to = -2;
      text->attributes(offset, &from, &to);
      EXPECT_EQ(std::make_pair(from, to), std::make_pair(0, n)) << c.text << " " << offset;
    }
  }
}

// The lines a reader is given are the lines the window shows, wrapped at its width.
TEST_F(Accessibility, TheMessageWindowsGiveTheLinesTheyShow) {
  std::string long_text;
  for (int k = 0; k < 30; ++k) long_text += "ABCDE ";
  SetWindowText(ZIFFRA_NS::hwndEditCipher, long_text.c_str());
  QAccessibleInterface* out = Find([](QAccessibleInterface* i) {
    return i->textInterface() && NameOf(i).rfind("Message Out", 0) == 0;
  });
  ASSERT_NE(out, nullptr);
  QAccessibleTextInterface* text = out->textInterface();
  std::vector<std::string> lines;
  int from = 0, to = 0;
  lines.push_back(text->textAtOffset(0, QAccessible::LineBoundary, &from, &to).toStdString());
  for (int guard = 0; to < static_cast<int>(long_text.size()) && guard < 100; ++guard)
    lines.push_back(text->textAfterOffset(from, QAccessible::LineBoundary, &from, &to).toStdString());
  const std::vector<std::string> shown = testing_seam::LinesShown(ZIFFRA_NS::hwndEditCipher);
  ASSERT_GT(shown.size(), 1u) << "the text is to wrap";
  ASSERT_GE(lines.size(), shown.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(shown.size())), shown);
  std::string joined;
  for (const std::string& line : lines) joined += line;
  EXPECT_EQ(joined, long_text);
}

// Whatever moves the caret or the selection, the mouse or the keys, tells a screen reader
// so, and the interface then reads the new places.
TEST_F(Accessibility, MouseAndKeysTellWhereTheCaretAndTheSelectionWent) {
  for (char letter : std::string("ZIFFRA")) Type(static_cast<UINT>(letter));
  // The arrow keys and Ctrl+A below go to this window, and its text reports the focus only while
  // the window is active.
  SendMessage(ZIFFRA_NS::hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(ZIFFRA_NS::hwndCipher), 0);
  Run();
  QAccessibleInterface* out = Text("Message Out [ 6 ]");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->state().focused) << "the active message window's text has the focus";
  // An action, the events it must tell in this order, and where the caret and the selection then
  // are. from equals to where nothing is selected.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> told;
    int caret, from, to;
  };
  const std::string caret = "TextCaretMoved", selection = "TextSelectionChanged";
  // The cases build on each other, so their order matters. The double click selects the first
  // group, 0 to 5; Left then drops that selection and steps to 4, which tells both events. The
  // second Left has no selection to drop and tells only the caret.
  const Case cases[] = {
      // The press moves the caret (an empty selection is none); the drag selects.
      {"a drag", [] { testing_seam::DragText(ZIFFRA_NS::hwndEditCipher, 0, 1, 0, 3); }, {caret, caret, selection}, 3, 1, 3},
      {"a click", [] { testing_seam::ClickText(ZIFFRA_NS::hwndEditCipher, 0, 5); }, {caret, selection}, 5, 5, 5},
      {"a double click", [] { testing_seam::ClickText(ZIFFRA_NS::hwndEditCipher, 0, 2, 2); }, {caret, caret, selection}, 5, 0, 5},
      {"Left", [this] { Type(VK_LEFT, ZIFFRA_NS::hwndCipher); }, {caret, selection}, 4, 4, 4},
      {"Left again", [this] { Type(VK_LEFT, ZIFFRA_NS::hwndCipher); }, {caret}, 3, 3, 3},
      {"Ctrl+A", [this] { TypeWithCtrl('A', ZIFFRA_NS::hwndCipher); }, {caret, selection}, 7, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_seam::ClearAccessibleEvents();
    c.act();
    Run();
    std::vector<std::string> told;
    for (const testing_seam::AccessibleEvent& t : Told())
      if (t.name == "Message Out [ 6 ]") told.push_back(t.event);
    EXPECT_EQ(told, c.told);
    QAccessibleTextInterface* text = out->textInterface();
    EXPECT_EQ(text->cursorPosition(), c.caret);
    // Without a selection both ends stay at the caret, which is how the table writes it: the click
    // at 5 gives 5, 5, 5.
    int from = text->cursorPosition(), to = from;
    if (text->selectionCount() == 1) text->selection(0, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(c.from, c.to));
  }
}

// The caret is drawn where the interface says it is, while the message window has the
// focus, and blinks at the desktop's rate.
TEST_F(Accessibility, TheCaretIsDrawnWhereItIsToldAndBlinks) {
  QStyleHints* hints = QGuiApplication::styleHints();
  // The flash time holds for the whole application, so it is kept here and put back at the end for
  // the tests that follow.
  const int flash = hints->cursorFlashTime();
  hints->setCursorFlashTime(0);  // no blinking: the caret stays
  for (char letter : std::string("ZIFFRAQ")) Type(static_cast<UINT>(letter));
  SendMessage(ZIFFRA_NS::hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(ZIFFRA_NS::hwndCipher), 0);
  Run();
  // Seven letters and the space after the fifth put the caret at 8; three steps left bring it to
  // 5, just before the character after the space.
  for (int k = 0; k < 3; ++k) Type(VK_LEFT, ZIFFRA_NS::hwndCipher);
  QAccessibleInterface* out = Text("Message Out [ 7 ]");
  ASSERT_NE(out, nullptr);
  // The text is painted on the viewport inside the scroll area, so that is what gets grabbed and
  // measured, without the frame or scroll bars.
  QWidget* view = static_cast<QAbstractScrollArea*>(out->object())->viewport();
  // The picture with the caret lit, which everything below is compared with. It must be taken
  // while blinking is off, or it might catch the dark phase.
  const QImage focused = view->grab().toImage();
  QAccessibleTextInterface* text = out->textInterface();
  ASSERT_EQ(text->cursorPosition(), 5);
  // characterRect gives screen coordinates, while the grabbed picture starts at the viewport's
  // corner, so the cell is mapped back before the two are compared.
  const QRect cell(view->mapFromGlobal(text->characterRect(text->cursorPosition()).topLeft()),
                   text->characterRect(text->cursorPosition()).size());

  // The pixels the caret changes, against the picture without it.
  auto caretPixels = [&](const QImage& without) {
    std::vector<QPoint> changed;
    for (int y = 0; y < focused.height(); ++y)
      for (int x = 0; x < focused.width(); ++x)
        if (focused.pixel(x, y) != without.pixel(x, y)) changed.emplace_back(x, y);
    return changed;
  };
  // Giving the keyboard window the focus takes the caret away. Nothing else in the view may change
  // with it, since any other pixel would be taken for a part of the caret.
  SendMessage(ZIFFRA_NS::hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(ZIFFRA_NS::hwndKeyboard), 0);
  Run();
  const std::vector<QPoint> caret = caretPixels(view->grab().toImage());
  ASSERT_FALSE(caret.empty()) << "no caret drawn with the focus, or one without it";
  for (const QPoint& at : caret) {
    // Every changed pixel must lie in this one column, so a caret wider than one pixel would fail
    // here.
    EXPECT_EQ(at.x(), cell.left()) << "the caret stands at the left edge of character 5";
    // QRect's bottom() is the last row inside the rectangle, hence the <=.
    EXPECT_TRUE(at.y() >= cell.top() && at.y() <= cell.bottom()) << at.y();
  }

  // Blinking: it goes and comes back, on the desktop's clock.
  hints->setCursorFlashTime(200);
  SendMessage(ZIFFRA_NS::hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(ZIFFRA_NS::hwndCipher), 0);
  Run();
  // The view equals the reference picture just when the caret is lit. Events are handled in slices
  // of up to 20 ms, so that the blink timer can run, and 5 s leave room for about 25 cycles of 200
  // ms.
  auto waitFor = [&](bool shown) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if ((view->grab().toImage() == focused) == shown) return true;
    }
    return false;
  };
  // Waiting for the caret to go comes first: a caret that never blinked would pass the other wait
  // at once.
  EXPECT_TRUE(waitFor(false)) << "the caret did not go";
  EXPECT_TRUE(waitFor(true)) << "the caret did not come back";
  hints->setCursorFlashTime(flash);
}

// A view is read-only text named by its title: what it shows, the trace's header and the
// last key's path, which a reader speaks on focus and reads line by line.
TEST_F(Accessibility, AViewIsReadOnlyTextOfWhatItShowsLineByLine) {
  Type('Q');
  Command(CMD_VIEW_SCRAMBLER);
  QAccessibleInterface* view = Text("Scrambler");
  ASSERT_NE(view, nullptr) << "no view tells what it shows";
  EXPECT_EQ(view->role(), QAccessible::EditableText);
  EXPECT_TRUE(view->state().readOnly);
  EXPECT_TRUE(view->state().multiLine);
  const std::string header = TraceHeader();
  const std::string shown = testing_seam::AccessibleDescription(hwndWiring);
  ASSERT_EQ(shown.rfind(header, 0), 0u) << shown;
  ASSERT_GT(shown.size(), header.size());
  QAccessibleTextInterface* text = view->textInterface();
  ASSERT_EQ(text->text(0, text->characterCount()).toStdString(), shown);
  const int n = static_cast<int>(shown.size()), second = static_cast<int>(header.size());
  for (int offset = 0; offset <= n; ++offset) {
    SCOPED_TRACE(offset);
    int from = -1, to = -1;
    const std::string line = text->textAtOffset(offset, QAccessible::LineBoundary, &from, &to).toStdString();
    EXPECT_EQ(line, offset < second ? header : shown.substr(header.size()));
    text->textAfterOffset(offset, QAccessible::LineBoundary, &from, &to);
    EXPECT_EQ(from, offset < second ? second : n);
  }
  // The caret stands on the path, and the keys move it from line to line, told each time.
  EXPECT_EQ(text->cursorPosition(), second);
  const struct { const char* key; int at; } moves[] = {{"Up", 0}, {"Up", 0}, {"Down", second}, {"Down", second},
                                                      {"Home", 0}, {"End", second}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.key);
    const int before = text->cursorPosition();
    testing_seam::ClearAccessibleEvents();
    ASSERT_TRUE(testing_seam::FocusKey(move.key));
    Run();
    EXPECT_EQ(text->cursorPosition(), move.at);
    const bool told = std::any_of(Told().begin(), Told().end(), [](const testing_seam::AccessibleEvent& t) {
      return t.event == "TextCaretMoved" && t.name == "Scrambler";
    });
    EXPECT_EQ(told, before != move.at);
  }
}

// A view wholly covered by other windows is not showing; uncovered, it is again.
TEST_F(Accessibility, AViewCoveredByOtherWindowsIsNotShowing) {
  Type('A');
  Command(CMD_VIEW_SCRAMBLER);
  QAccessibleInterface* view = Text("Scrambler");
  ASSERT_NE(view, nullptr) << "no view tells what it shows";
  EXPECT_FALSE(view->state().invisible);
  ShowWindow(hwndKeyboard, SW_SHOWMAXIMIZED);
  Run();
  EXPECT_TRUE(view->state().invisible) << "covered by the maximized panel";
  ShowWindow(hwndKeyboard, SW_RESTORE);
  Run();
  EXPECT_FALSE(view->state().invisible);
}

// The inner-settings dialog's lists and ring edits carry the names of the labels a sighted
// user reads with them: the column's heading and the row's caption.
TEST_F(Accessibility, TheInnerSettingsControlsAreNamedByTheirLabels) {
  std::vector<std::string> lists, edits;
  // The answer is lined up before the menu command, since the modal dialog holds the program until
  // it is closed. The callback runs while it is open, copies the names out and has to close it.
  testing_seam::AnswerDialog("Dial3Rot", [&](HWND dialog) {
    ASSERT_NE(ModalWindow(), nullptr);
    lists = NamesOf(ModalWindow(), QAccessible::List);
    edits = NamesOf(ModalWindow(), QAccessible::EditableText);
    EXPECT_TRUE(testing_seam::ClickDialogButton(dialog, 105));  // CANCEL
  });
  testing_seam::ChooseMenu(ZIFFRA_NS::hwndFrame, CMD_INNER_SETTINGS);
  Run();
  // No answer left over shows that the dialog really opened and the callback ran.
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  EXPECT_EQ(lists, (std::vector<std::string>{"Reflector", "Left", "Mid", "Right"}));
  std::vector<std::string> rings = {"Ringstellung: Left", "Ringstellung: Mid", "Ringstellung: Right"};
  // Only a model whose reflector can be set has this fourth ring, and it comes before the others,
  // as the reflector does in the lists.
  if constexpr (kModel.hasSettableReflector) rings.insert(rings.begin(), "Ringstellung: Reflector");
  EXPECT_EQ(edits, rings);
}

// A wheel list that takes the focus tells that its current entry has it, after the list
// itself, so a reader says the entry with the list: the left wheel's, I at the start.
TEST_F(Accessibility, TheWheelListsTellTheirEntryWithTheFocus) {
  std::vector<std::string> focused;
  testing_seam::AnswerDialog("Dial3Rot", [&](HWND dialog) {
    testing_seam::ClearAccessibleEvents();
    testing_seam::DialogKey(dialog, "Tab");
    QCoreApplication::processEvents();
    for (const testing_seam::AccessibleEvent& t : Told())
      if (t.event == "Focus") focused.push_back(t.name);
    EXPECT_TRUE(testing_seam::ClickDialogButton(dialog, 105));  // CANCEL
  });
  testing_seam::ChooseMenu(ZIFFRA_NS::hwndFrame, CMD_INNER_SETTINGS);
  Run();
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  EXPECT_EQ(focused, std::vector<std::string>{"I"});
}

// The plugboard's fields show no label; they are named by their place, in the order the
// eye reads them and Tab goes through them.
TEST_F(Accessibility, ThePlugboardFieldsAreNamedByTheirPlace) {
  if constexpr (!kModel.hasPlugboard) GTEST_SKIP() << "ZIFFRAIL has no plugboard";
  std::vector<std::string> edits, focused;
  std::string caption;
  testing_seam::AnswerDialog("DialStecker", [&](HWND dialog) {
    ASSERT_NE(ModalWindow(), nullptr);
    caption = NameOf(ModalWindow());
    edits = NamesOf(ModalWindow(), QAccessible::EditableText);
    // The name is read before each Tab: the first round sees the field that has the focus on
    // opening, the second the one that a single Tab reaches.
    for (int k = 0; k < 2; ++k) {
      focused.push_back(NameOf(ModalWindow()->focusChild()));
      testing_seam::DialogKey(dialog, "Tab");
    }
    EXPECT_TRUE(testing_seam::ClickDialogButton(dialog, 102));  // Cancel
  });
  testing_seam::ChooseMenu(ZIFFRA_NS::hwndFrame, CMD_STECKER);
  Run();
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  EXPECT_EQ(caption, "Steckerverbindungen");
  std::vector<std::string> pairs;
  // Thirteen pairs are enough to take up all 26 letters.
  for (int k = 1; k <= 13; ++k) pairs.push_back("Plug pair " + std::to_string(k));
  EXPECT_EQ(edits, pairs);
  EXPECT_EQ(focused, (std::vector<std::string>{"Plug pair 1", "Plug pair 2"}));
}

// The key-sheet dialog's field is named for what it holds; it has the focus on opening,
// and Tab goes on to the buttons; the ground setting is read out as the label shows it.
TEST_F(Accessibility, TheKeySheetLineIsNamedAndHasTheFocus) {
  std::vector<std::string> edits, texts, focused;
  std::string caption;
  testing_seam::AnswerDialog("DialKeySheet", [&](HWND dialog) {
    ASSERT_NE(ModalWindow(), nullptr);
    caption = NameOf(ModalWindow());
    edits = NamesOf(ModalWindow(), QAccessible::EditableText);
    texts = NamesOf(ModalWindow(), QAccessible::StaticText);
    for (int k = 0; k < 2; ++k) {
      focused.push_back(NameOf(ModalWindow()->focusChild()));
      testing_seam::DialogKey(dialog, "Tab");
    }
    testing_seam::DialogKey(dialog, "Esc");
  });
  testing_seam::ChooseMenu(ZIFFRA_NS::hwndFrame, CMD_KEY_SHEET);
  Run();
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  EXPECT_EQ(caption, "Key Sheet");
  EXPECT_EQ(edits, (std::vector<std::string>{"Key sheet line"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Key sheet line:", "Ground setting:",
                                              kModel.hasSettableReflector ? "AAAA" : "AAA"}));
  EXPECT_EQ(focused, (std::vector<std::string>{"Key sheet line", "OK"}));
}

// ZIFFSERV's photograph has neither caption nor controls: a screen reader meets a dialog
// named for what it shows, holding the picture as a graphic of that name.
TEST_F(Accessibility, ThePhotographIsANamedDialogShowingAGraphic) {
  if constexpr (!kModel.hasPhotograph) GTEST_SKIP() << "ZIFFRAIL has no photograph";
  std::vector<std::string> dialogs, graphics;
  testing_seam::AnswerDialog("DialGen", [&](HWND photo) {
    ASSERT_NE(ModalWindow(), nullptr);
    // NamesOf counts the root too, so the dialog's own name is in the list. Exactly one entry also
    // rules out a second dialog nested in it.
    dialogs = NamesOf(ModalWindow(), QAccessible::Dialog);
    graphics = NamesOf(ModalWindow(), QAccessible::Graphic);
    // There is no button to click, so a key closes the dialog.
    testing_seam::DialogKey(photo, "Esc");
  });
  testing_seam::ChooseMenu(ZIFFRA_NS::hwndFrame, CMD_VIEW_MACHINE);
  Run();
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  EXPECT_EQ(dialogs, std::vector<std::string>{"Machine photograph"});
  EXPECT_EQ(graphics, std::vector<std::string>{"Machine photograph"});
}

// The help viewer as a screen reader meets it: every control it shows is named, and the
// guide reads as text, with the title and the headings of the help file.
class HelpViewer : public Accessibility {
 protected:
  // The guide has to be in place before the program starts. copy_file throws when the source is
  // missing, so the test does not go on without it.
  void BeforeStart() override {
    Accessibility::BeforeStart();
    std::filesystem::copy_file(std::string(ZIFFRA_BIN_DIR) + "/Ziffra34.hlp", dir + "/Ziffra34.hlp");
  }
};

TEST_F(HelpViewer, ItsControlsAreNamedAndTheGuideReadsAsText) {
  Command(CMD_HELP);
  QWidget* viewer = nullptr;
  // The viewer is a top-level window of its own and not under the main window, so Find would not
  // reach it. It is known by its title.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Ziffra34.hlp - Help") viewer = w;
  ASSERT_NE(viewer, nullptr) << "the help viewer did not open";
  std::vector<std::string> named;
  QAccessibleInterface* guide = nullptr;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
    // A hidden part is skipped with everything below it, since only what is shown needs a name.
    if (!i || i->state().invisible) return;
    switch (i->role()) {
      case QAccessible::StaticText:
        guide = i;
        // The guide's name belongs in the list as well. A further text of this role would add an
        // entry and fail the comparison below.
        [[fallthrough]];
      case QAccessible::Button:
      case QAccessible::EditableText:
      case QAccessible::ToolBar:
        named.push_back(NameOf(i));
        break;
      default:
        break;
    }
    for (int k = 0; k < i->childCount(); ++k) walk(i->child(k));
  };
  walk(QAccessible::queryAccessibleInterface(viewer));

  // The expected title and headings come from the help file itself, so its wording can change
  // without a change here.
  std::ifstream file(dir + "/Ziffra34.hlp");
  const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::smatch title;
  ASSERT_TRUE(std::regex_search(html, title, std::regex("<title>([^<]*)</title>")));
  EXPECT_EQ(named, (std::vector<std::string>{title[1], "Help", "Contents", "Back", "Forward", "Find"}));
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(guide->textInterface(), nullptr);
  const std::string text = guide->textInterface()->text(0, guide->textInterface()->characterCount()).toStdString();
  // Passes over an empty link anchor in front of the heading and captures the plain text: <h2><a
  // name="k"></a>Keys</h2> gives Keys. A heading with other markup inside does not match and is
  // not counted.
  const std::regex heading("<h2[^>]*>(?:<a [^>]*></a>)?([^<]*)</h2>");
  int headings = 0;
  for (auto h = std::sregex_iterator(html.begin(), html.end(), heading); h != std::sregex_iterator(); ++h, ++headings)
    EXPECT_NE(text.find((*h)[1].str()), std::string::npos) << (*h)[1];
  // Without a lower limit, a pattern that had stopped matching would leave the loop with nothing
  // to check, and the test would still pass.
  EXPECT_GT(headings, 10);

  // Shift+Tab from the find field reaches the buttons (Back and Forward are greyed as yet)
  // and Space presses the one it reached.
  QWidget* find = viewer->focusWidget();
  // The focus chain is a ring, so the walk ends when it comes round to the viewer again.
  for (QWidget* w = viewer->nextInFocusChain(); w != viewer; w = w->nextInFocusChain())
    if (NameOf(QAccessible::queryAccessibleInterface(w)) == "Find") find = w;
  find->setFocus();
  // Scrolls to the last character, so that the jump to the top at the end can be seen. The check
  // after it also shows that the guide is longer than its view.
  guide->textInterface()->scrollToSubstring(guide->textInterface()->characterCount() - 1,
                                            guide->textInterface()->characterCount());
  ASSERT_GT(testing_seam::HelpViewerWhere().scrolled, 0);
  std::vector<std::string> focused;
  for (Qt::Key key : {Qt::Key_Backtab, Qt::Key_Space}) {
    QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier,
                    key == Qt::Key_Space ? " " : "");
    QKeyEvent release(QEvent::KeyRelease, key, press.modifiers(), press.text());
    // Asked for anew in each round, because Shift+Tab moves the focus and Space must go to the
    // button it reached.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QCoreApplication::sendEvent(target, &press);
    // A button acts when Space comes up, so the press alone would do nothing.
    QCoreApplication::sendEvent(target, &release);
    focused.push_back(NameOf(QAccessible::queryAccessibleInterface(QApplication::focusWidget())));
  }
  // Shift+Tab reaches Contents, and pressing it leaves the focus there.
  EXPECT_EQ(focused, (std::vector<std::string>{"Contents", "Contents"}));
  EXPECT_EQ(testing_seam::HelpViewerWhere().scrolled, 0) << "Contents goes back to the top";
}

// The page takes a caret the arrows move, as a reader reads it line by line; Tab reaches
// a link, and Return follows it to its place in the page.
TEST_F(HelpViewer, ThePageTakesACaretAndItsLinksAreFollowedWithTheKeys) {
  Command(CMD_HELP);
  QTextBrowser* page = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Ziffra34.hlp - Help") page = w->findChild<QTextBrowser*>();
  ASSERT_NE(page, nullptr) << "the help viewer did not open";
  page->setFocus();
  auto press = [&](Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &down);
    QCoreApplication::sendEvent(page, &up);
  };
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(page)->textInterface();
  ASSERT_NE(text, nullptr);
  const int top = text->cursorPosition();
  press(Qt::Key_Down);
  EXPECT_GT(text->cursorPosition(), top) << "Down did not move the caret";
  EXPECT_EQ(testing_seam::HelpViewerWhere().anchor, "");
  press(Qt::Key_Tab);
  ASSERT_TRUE(page->textCursor().hasSelection()) << "Tab did not reach a link";
  EXPECT_FALSE(page->textCursor().charFormat().anchorHref().isEmpty());
  press(Qt::Key_Return);
  EXPECT_NE(testing_seam::HelpViewerWhere().anchor, "") << "Return did not follow the link";
}

}  // namespace
}  // namespace panel_test
