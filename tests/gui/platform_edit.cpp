// The read-only multi-line text control: wrapping at the spaces to its width, the view
// following the end, re-wrapping on a change and a resize, selecting with the mouse, and
// a screen that shows what the control would draw whole.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QVariant>
#include <QWidget>
#include <random>
#include <string>
#include <vector>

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

// The control's widget, and what the screen shows of it: the window's store, which the
// control only draws again in part.
QWidget* WidgetOf(HWND edit) {
  for (QWidget* w : QApplication::allWidgets())
    if (qobject_cast<QAbstractScrollArea*>(w) &&
        w->property("ziffraWindow").value<quintptr>() == reinterpret_cast<quintptr>(edit))
      return w;
  return nullptr;
}
QImage OnScreen(QWidget* w) {
  const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
  return w->screen()
      ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}
// Gives the control and its parts a style of their own, which goes with the control.
void SetStyle(HWND edit, QWidget* control, QStyle* style) {
  style->setParent(control);
  control->setStyle(style);
  for (QWidget* part : control->findChildren<QWidget*>()) part->setStyle(style);
  RECT r;
  GetClientRect(edit, &r);
  MoveWindow(edit, 0, 0, r.right, r.bottom + 1, 1);  // laid out anew in the style
  MoveWindow(edit, 0, 0, r.right, r.bottom, 1);
}
// Whether the screen shows the control as it would be drawn whole; if not, where not.
::testing::AssertionResult ShownAsDrawnWhole(QWidget* w) {
  testing_seam::RunQueue();
  const QImage shown = OnScreen(w);
  const QImage whole = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (shown.size() != whole.size()) return ::testing::AssertionFailure() << "nothing on the screen";
  QRect differs;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != whole.pixel(x, y)) differs |= QRect(x, y, 1, 1);
  if (differs.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs within " << differs.width() << "x" << differs.height()
                                       << " at " << differs.x() << "," << differs.y();
}

// The view scrolled and the scroll bar drawn only where they changed come out as the
// control drawn whole: while a message is typed a letter and a group space at a time,
// the view following its end a line at a time; scrolled back to the start; cut short;
// and emptied, the bar's range closing.
// In the program's style, and in one that shades a bar without a range all over, as some
// styles draw it otherwise.
class EditInStyle : public Edit, public ::testing::WithParamInterface<bool> {};

class ShadedWithoutRange : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar && bar->minimum == bar->maximum)
      painter->fillRect(bar->rect, QColor(0, 0, 0, 64));
  }
};

TEST_P(EditInStyle, TheScreenShowsTheControlAsDrawnWholeAfterEveryChange) {
  HWND edit = MakeEdit(170, 200);
  QWidget* control = WidgetOf(edit);
  ASSERT_NE(control, nullptr);
  if (GetParam()) SetStyle(edit, control, new ShadedWithoutRange);
  ASSERT_TRUE(ShownAsDrawnWhole(control)) << "empty";
  std::string text;
  for (int i = 0; i < 900; ++i) {
    const std::string key = std::string(1, static_cast<char>('A' + i % 26)) + (i % 5 == 4 ? " " : "");
    Append(edit, key);
    text += key;
    ASSERT_TRUE(ShownAsDrawnWhole(control)) << "typed " << text.size();
  }
  SendMessage(edit, EM_SETSEL, 0, 0);
  SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
  testing_seam::RunQueue();
  ASSERT_EQ(testing_seam::LinesShown(edit).front(), text.substr(0, testing_seam::LinesShown(edit).front().size()));
  ASSERT_TRUE(ShownAsDrawnWhole(control)) << "back at the start";
  Replace(edit, text.substr(0, 300));
  ASSERT_TRUE(ShownAsDrawnWhole(control)) << "cut short";
  Replace(edit, "");
  ASSERT_TRUE(ShownAsDrawnWhole(control)) << "emptied";
}
INSTANTIATE_TEST_SUITE_P(Styles, EditInStyle, ::testing::Bool());

// The bar drawn from its kept picture without the handle, with the handle over it, is
// the bar as the style draws it: without a range, and over a long text at its start, in
// its middle and at its end, and again once the text has grown.
TEST_F(Edit, TheScrollBarIsDrawnAsTheStyleDrawsIt) {
  HWND edit = MakeEdit(170, 200);
  auto* control = qobject_cast<QAbstractScrollArea*>(WidgetOf(edit));
  ASSERT_NE(control, nullptr);
  QScrollBar* bar = control->verticalScrollBar();
  // A plain bar beside it in the same window, out of sight.
  auto* plain = new QScrollBar(Qt::Vertical, control);
  plain->setAutoFillBackground(true);
  plain->hide();
  auto asTheStyleDrawsIt = [&]() -> ::testing::AssertionResult {
    plain->resize(bar->size());
    plain->setRange(bar->minimum(), bar->maximum());
    plain->setPageStep(bar->pageStep());
    plain->setValue(bar->value());
    const QImage drawn = bar->grab().toImage(), theStyles = plain->grab().toImage();
    if (drawn == theStyles) return ::testing::AssertionSuccess();
    QRect differs;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.pixel(x, y) != theStyles.pixel(x, y)) differs |= QRect(x, y, 1, 1);
    return ::testing::AssertionFailure() << "at " << bar->value() << " of " << bar->maximum() << ", within "
                                         << differs.width() << "x" << differs.height() << " at " << differs.x()
                                         << "," << differs.y() << " of " << drawn.width() << "x" << drawn.height()
                                         << " " << drawn.format() << " " << theStyles.format();
  };
  Replace(edit, Groups(3));
  EXPECT_TRUE(asTheStyleDrawsIt());
  for (int groups : {400, 420}) {
    Replace(edit, Groups(groups));
    testing_seam::RunQueue();
    ASSERT_GT(bar->maximum(), 10);
    EXPECT_TRUE(asTheStyleDrawsIt());
    for (int value : {0, bar->maximum() / 2}) {
      bar->setValue(value);
      EXPECT_TRUE(asTheStyleDrawsIt());
    }
  }
}

// A bar that comes and goes lies over the text: where it draws nothing, the text shows.
class ComesAndGoes : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    return hint == SH_ScrollBar_Transient || QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

TEST_F(Edit, TheTextShowsThroughABarThatComesAndGoes) {
  HWND edit = MakeEdit(170, 200);
  auto* control = qobject_cast<QAbstractScrollArea*>(WidgetOf(edit));
  ASSERT_NE(control, nullptr);
  SetStyle(edit, control, new ComesAndGoes);
  Replace(edit, std::string(2000, 'W'));  // the handle at the foot, the bar's middle empty
  testing_seam::RunQueue();
  const QImage shown = OnScreen(control);
  const QImage text = control->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int row = control->height() / 2;
  for (int x = control->verticalScrollBar()->mapTo(control, QPoint(0, 0)).x(); x < control->width(); ++x)
    ASSERT_EQ(shown.pixel(x, row), text.pixel(x, row)) << x;
}

// A change draws again the lines it reaches down to the last line the text had: a text
// cut short behind a selection shows nothing of its old end.
TEST_F(Edit, ATextCutShortBehindASelectionLeavesNothingOfItsEnd) {
  HWND edit = MakeEdit(170, 260);
  QWidget* control = WidgetOf(edit);
  ASSERT_NE(control, nullptr);
  Replace(edit, Groups(24));
  ASSERT_GT(testing_seam::LinesShown(edit).size(), 3U);
  SendMessage(edit, EM_SETSEL, 8, MAKELONG(8, -1));
  ASSERT_TRUE(ShownAsDrawnWhole(control)) << "selected";
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Q"));
  EXPECT_TRUE(ShownAsDrawnWhole(control)) << "cut short";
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
