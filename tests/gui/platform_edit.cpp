// The read-only multi-line text control: wrapping at the spaces to its width, the view
// following the end, re-wrapping on a change and a resize, and selecting with the mouse.
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

class Edit : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    window = MakeWindow(400, 300);
  }

  // A message window's control: in the fixed-pitch font, with a vertical scroll bar.
  HWND MakeEdit(int width, int height) const {
    HWND edit = CreateWindow("edit", nullptr,
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                 ES_UPPERCASE | ES_AUTOVSCROLL,
                             0, 0, width, height, window, nullptr, nullptr, nullptr);
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 1);
    testing_seam::RunQueue();
    return edit;
  }

  static void Append(HWND edit, const std::string& text) {
    const LRESULT end = SendMessage(edit, WM_GETTEXTLENGTH, 0, 0);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(static_cast<int>(end), -1));
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static void Replace(HWND edit, const std::string& text) {
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l;
    return all;
  }
  static std::string Groups(int count) {
    std::string text;
    for (int g = 0; g < count; ++g) text += std::string(5, static_cast<char>('A' + g % 26)) + " ";
    return text;
  }

  HWND window = nullptr;
};

// Every line but the last is as long as fits: it ends behind a space (the spaces hanging
// at its end), and the next line's first word would not have fitted on it.
void ExpectWrappedAtSpaces(const std::vector<std::string>& lines, std::size_t columns) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    ASSERT_EQ(lines[i].back(), ' ');
    EXPECT_LE(lines[i].find_last_not_of(' ') + 1, columns);
    const std::string word = lines[i + 1].substr(0, lines[i + 1].find(' '));
    EXPECT_GT(lines[i].size() + word.size(), columns);
  }
}

TEST_F(Edit, TextWrapsAtTheGroupSpacesToTheWidth) {
  HWND edit = MakeEdit(200, 260);
  // A word longer than a line is broken at the width: that tells the width in columns.
  const std::string word(100, 'Q');
  Replace(edit, word);
  std::vector<std::string> broken = testing_seam::LinesShown(edit);
  ASSERT_GE(broken.size(), 2u);
  EXPECT_EQ(Joined(broken), word);
  const std::size_t columns = broken[0].size();
  EXPECT_EQ(broken[1].size(), columns);

  Replace(edit, Groups(12));
  std::vector<std::string> lines = testing_seam::LinesShown(edit);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Joined(lines), Groups(12));
  EXPECT_EQ(lines[0].size() % 6, 0u) << "whole groups on a line";
  ExpectWrappedAtSpaces(lines, columns);

  // Wider, the lines hold more; the text is the same.
  MoveWindow(edit, 0, 0, 380, 260, 1);
  testing_seam::RunQueue();
  std::vector<std::string> wide = testing_seam::LinesShown(edit);
  EXPECT_EQ(Joined(wide), Groups(12));
  EXPECT_GT(wide[0].size(), lines[0].size());
}

// Appended a piece at a time, as the message windows are, the text is wrapped as it would
// be in one piece, and the end stays in view.
TEST_F(Edit, AppendedTextWrapsAsAWholeAndTheEndStaysInView) {
  HWND pieces = MakeEdit(170, 90);
  HWND whole = MakeEdit(170, 90);
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < 400; ++i) {
    // Letters and groups, double spaces, and now and then a word longer than a line.
    std::string piece;
    const int kind = static_cast<int>(random() % 10);
    if (kind < 6) piece = std::string(1, static_cast<char>('A' + random() % 26));
    else if (kind < 8) piece = " ";
    else if (kind < 9) piece = "  ";
    else piece = std::string(30 + random() % 20, 'W');
    text += piece;
    Append(pieces, piece);
    if (i % 37 == 0) {
      Replace(whole, text);
      SCOPED_TRACE(i);
      ASSERT_EQ(testing_seam::LinesShown(pieces), testing_seam::LinesShown(whole));
      const std::string end = testing_seam::LinesShown(pieces).back();
      EXPECT_EQ(text.substr(text.size() - end.size()), end) << "the last line is in view";
    }
  }
  EXPECT_EQ(testing_seam::TextOf(pieces), text);

  EXPECT_EQ(testing_seam::TextOf(pieces), text);
}

// A change within the text re-wraps the lines it reaches, those before it included: a
// shorter first word can move up to the line before.
TEST_F(Edit, AChangeWithinTheTextReWrapsTheLinesItReaches) {
  HWND changed = MakeEdit(170, 260);
  HWND whole = MakeEdit(170, 260);
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::string(static_cast<std::size_t>(1 + i * 7 % 6), static_cast<char>('A' + i % 26)) + " ";
  Replace(changed, text);
  ASSERT_EQ(Joined(testing_seam::LinesShown(changed)), text) << "all of it in view";
  for (std::size_t at = 0; at + 4 < text.size(); at += 3) {
    SCOPED_TRACE(at);
    SendMessage(changed, EM_SETSEL, 0, MAKELONG(static_cast<int>(at), static_cast<int>(at + 4)));
    SendMessage(changed, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(at % 2 ? "k" : "lm nop"));
    text.replace(at, 4, at % 2 ? "K" : "LM NOP");
    Replace(whole, text);
    ASSERT_EQ(testing_seam::LinesShown(changed), testing_seam::LinesShown(whole));
  }
}

// A change draws again only the lines it reaches, down to the last line the text had:
// what the screen shows of a text cut short is what it shows of that text written anew.
TEST_F(Edit, ATextCutShortLeavesNothingOfItsEndOnTheScreen) {
  auto screen = [] {
    testing_seam::RunQueue();
    QCoreApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) return QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage();
    return QImage();
  };
  HWND cut = MakeEdit(170, 260);
  Replace(cut, Groups(24));
  ASSERT_GT(testing_seam::LinesShown(cut).size(), 3U);
  SendMessage(cut, EM_SETSEL, 8, MAKELONG(8, -1));
  screen();
  SendMessage(cut, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Q"));
  const QImage shown = screen();
  DestroyWindow(cut);
  HWND written = MakeEdit(170, 260);
  Replace(written, Groups(24).substr(0, 8) + "Q");
  ASSERT_FALSE(shown.isNull());
  EXPECT_TRUE(screen() == shown);
}

TEST_F(Edit, TheMouseSelectsADraggedRangeAWordOrTheWholeText) {
  HWND edit = MakeEdit(200, 260);
  const std::string text = Groups(12);
  Replace(edit, text);
  SendMessage(edit, EM_SETSEL, 0, 0);
  testing_seam::RunQueue();
  const std::vector<std::string> lines = testing_seam::LinesShown(edit);
  ASSERT_GE(lines.size(), 2u);
  const int second = static_cast<int>(lines[0].size());  // where the second line begins

  ASSERT_TRUE(testing_seam::DragText(edit, 0, 2, 1, 3));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(2, second + 3));

  ASSERT_TRUE(testing_seam::ClickText(edit, 1, 8, 2));  // within the second group of the line
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(second + 6, second + 11));

  ASSERT_TRUE(testing_seam::ClickText(edit, 0, 14, 3));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, static_cast<int>(text.size())));

  ASSERT_TRUE(testing_seam::ClickText(edit, 0, 4));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(4, 4)) << "a click only places the caret";
  EXPECT_EQ(testing_seam::TextOf(edit), text) << "the mouse changes no text";
}

}  // namespace
}  // namespace layer_test
