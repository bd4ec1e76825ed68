// The machine panel and the Wiring Diagram at the process's device pixel ratio
// (QT_SCALE_FACTOR; the test runs cover 1, 1.25, 1.5, 1.75 and 2), set against the same
// windows drawn at ratio 1 and scaled up: boxes, rules, screws and ridges where the
// ratio-1 picture has them. Lettering and curves drawn at the device's resolution differ
// from the blown-up picture at their edges, and a letter hinted for the larger size may
// set a stem a device pixel or two further over than its scaled ratio-1 shape: some
// pixels in ten thousand lie beyond a logical pixel from their place. A rule or box out
// of place moves thousands. And the labels of every dialog, whole and evenly spaced.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "panel/wheelkeys.h"
#include "tests/gui/panel_fixture.h"
#include "tests/gui/scaled_picture.h"

namespace panel_test {
namespace {

using scaled_picture::DrawnBothWays;
using scaled_picture::ScreenRatio;

std::string Artifact(const char* window) {
  return std::string(ZIFFRA_ARTIFACT_DIR "/hidpi-") + window + "-" + kModel.cliName +
         "-" + std::to_string(ScreenRatio()).substr(0, 4) + ".png";
}

// Each window is drawn anew by its own painting, after the seam dropped its image.
class ScaledPictures : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(SizeClient(hwndWiring, 600, 580));  // wide enough for its lettering
    if constexpr (kModel.hasCover) SwingCover(0);  // the thumbwheels and screws under the cover
    KeyDown('Q');                        // a key down and its lamp lit
  }
  void TearDown() override {
    KeyUp('Q');
    PanelTest::TearDown();
  }
  scaled_picture::Difference Drawn(HWND hwnd, const char* name) {
    return DrawnBothWays(hwnd, [this] { Run(); }, Artifact(name));
  }
};

TEST_F(ScaledPictures, ThePanelAndTheWiringDiagramAreTheirRatioOnePicturesScaled) {
  for (auto [hwnd, name] : {std::pair{hwndKeyboard, "panel"}, {hwndWiring, "wiring"}}) {
    ASSERT_EQ(testing_seam::DeviceRatioOf(hwnd), ScreenRatio()) << name;
    const scaled_picture::Difference d = Drawn(hwnd, name);
    EXPECT_LE(d.misplaced, d.compared / 1000)
        << name << ": " << d.differing << " of " << d.compared << " pixels differ";
  }
}

// Each lamp lit by typing, then put out, against the panel drawn before anything lit:
// the lamp that went out is the lamp that never lit, to the device pixel, with the lamp
// filter off and on (ZIFFSERV's J with its touch-up among them).
class LampPictures : public PanelTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::string Options() override { return std::string("sound=yes\nfilter=") + (GetParam() ? "yes" : "no") + "\n"; }
};

TEST_P(LampPictures, ALampThatWentOutIsDrawnAsOneThatNeverLit) {
  const double ratio = ScreenRatio();
  SizePanel(start.right, start.bottom);  // the J where the first repaint touched it up
  if constexpr (kModel.fixesLampJ) {
    ASSERT_GT(jsize, 0);
  }
  InvalidateRect(hwndKeyboard, nullptr, 1);
  Run();
  const scaled_picture::Picture before = scaled_picture::Device(hwndKeyboard);
  std::set<int> lit;
  for (int pass = 0; pass < 10 && lit.size() < 26; ++pass)
    for (char key = 'A'; key <= 'Z'; ++key) {
      KeyDown(static_cast<UINT>(key));
      lit.insert(Lamp(static_cast<char>(litletter)));
      KeyUp(static_cast<UINT>(key));
    }
  ASSERT_EQ(lit.size(), 26u);
  const scaled_picture::Picture after = scaled_picture::Device(hwndKeyboard);
  ASSERT_EQ(after.width, before.width);
  for (int i = 0; i < 26; ++i) {
    const int left = static_cast<int>(std::floor((lampx[i] - butr - 1) * ratio));
    const int top = static_cast<int>(std::floor((lampy[i] - butr - 1) * ratio));
    const int right = static_cast<int>(std::ceil((lampx[i] + butr + 1) * ratio));
    const int bottom = static_cast<int>(std::ceil((lampy[i] + butr + 1) * ratio));
    int differing = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) differing += after.At(x, y) != before.At(x, y);
    EXPECT_EQ(differing, 0) << "lamp " << keyboard[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Filter, LampPictures, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "On" : "Off"; });

// The black runs along a line of pixels, from from towards to, each as [first, end).
std::vector<std::pair<int, int>> BlackRuns(const std::function<COLORREF(int)>& at, int from, int to) {
  std::vector<std::pair<int, int>> runs;
  const int step = from < to ? 1 : -1;
  for (int k = from; k != to; k += step) {
    if (at(k) != RGB(0, 0, 0)) continue;
    if (!runs.empty() && runs.back().second == k && step > 0) ++runs.back().second;
    else if (!runs.empty() && runs.back().first == k + 1 && step < 0) --runs.back().first;
    else runs.push_back({k, k + 1});
  }
  return runs;
}

// The black run nearest a place, within two logical pixels of it; none as (0, 0).
std::pair<int, int> NearestRun(const std::function<COLORREF(int)>& at, double place, double ratio) {
  const int reach = static_cast<int>(std::ceil(2 * ratio));
  const std::vector<std::pair<int, int>> runs = BlackRuns(at, static_cast<int>(place) - reach, static_cast<int>(place) + reach);
  if (runs.empty()) return {0, 0};
  return *std::min_element(runs.begin(), runs.end(), [place](auto a, auto b) {
    return std::abs((a.first + a.second) / 2.0 - place) < std::abs((b.first + b.second) / 2.0 - place);
  });
}

// ZIFFSERV's wheel windows in the closed cover, each in a lighter frame: every line of
// the two frames, found in the ratio-1 picture, is as many device pixels wide on all four
// sides and lies within half a logical pixel of its scaled place.
TEST_F(PanelTest, WheelWindowFramesAreEvenAndInPlaceAtAnyRatio) {
  if constexpr (kModel.hasFourthWindow) GTEST_SKIP() << "the screws over and under the windows meet their frames";
  const double ratio = ScreenRatio();
  auto draw = [this] {
    InvalidateRect(hwndKeyboard, nullptr, 1);
    Run();
  };
  testing_seam::SetBackingRatio(1);
  draw();
  const scaled_picture::Picture logical = scaled_picture::Logical(hwndKeyboard);
  testing_seam::SetBackingRatio(0);
  draw();
  const scaled_picture::Picture device = scaled_picture::Device(hwndKeyboard);
  auto row = [](const scaled_picture::Picture& p, int y) { return [&p, y](int x) { return p.At(x, y); }; };
  auto column = [](const scaled_picture::Picture& p, int x) { return [&p, x](int y) { return p.At(x, y); }; };
  for (int n = 0; n < kWheelWindows; ++n) {
    const int cx = WheelWindowX(n), reach = wheelpitch / 2 - 1;  // short of the cover's sides
    // The sides at ratio 1, inside out: scanned from between the windows towards the
    // middle (left and right), and from just inside the left side outwards.
    std::vector<std::pair<int, int>> left = BlackRuns(row(logical, wheely), cx - reach, cx),
                                     right = BlackRuns(row(logical, wheely), cx + reach, cx);
    ASSERT_GE(left.size(), 2u) << "window " << n;
    ASSERT_GE(right.size(), 2u) << "window " << n;
    left = {left[1], left[0]};
    right = {right[1], right[0]};
    const std::vector<std::pair<int, int>> top = BlackRuns(column(logical, left[0].second), wheely, 0),
                                           bottom = BlackRuns(column(logical, left[0].second), wheely, logical.height);
    ASSERT_GE(top.size(), 2u) << "window " << n;
    ASSERT_GE(bottom.size(), 2u) << "window " << n;
    // In the device picture, top and bottom are looked at just inside the left side.
    const int deviceRow = static_cast<int>((wheely + 0.5) * ratio);
    const int deviceColumn = NearestRun(row(device, deviceRow), (left[0].first + 0.5) * ratio, ratio).second;
    for (std::size_t f = 0; f < 2; ++f) {
      struct Side {
        const char* name;
        std::pair<int, int> line;
        std::function<COLORREF(int)> along;
      };
      const Side sides[] = {{"left", left[f], row(device, deviceRow)},
                            {"right", right[f], row(device, deviceRow)},
                            {"top", top[f], column(device, deviceColumn)},
                            {"bottom", bottom[f], column(device, deviceColumn)}};
      std::set<int> widths;
      for (const Side& side : sides) {
        ASSERT_EQ(side.line.second - side.line.first, 1) << "window " << n << " " << side.name;
        const double place = (side.line.first + 0.5) * ratio;
        const auto [first, end] = NearestRun(side.along, place, ratio);
        widths.insert(end - first);
        EXPECT_LE(std::abs((first + end) / 2.0 - place), ratio / 2)
            << "window " << n << " frame " << f << " " << side.name << ": device " << first << " to " << end
            << ", scaled place " << place;
      }
      EXPECT_EQ(widths.size(), 1u) << "window " << n << " frame " << f << ": widths from " << *widths.begin()
                                   << " to " << *widths.rbegin();
    }
  }
}

COLORREF Colour(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// A widget as it paints itself on an image of the given ratio, over the ground's colour.
scaled_picture::Picture PictureAt(QWidget* widget, double ratio, const QColor& ground) {
  QImage image(widget->size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(ground);
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  scaled_picture::Picture p{image.width(), image.height(), {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(Colour(image.pixelColor(x, y)));
  return p;
}

class DialogPictures : public ProgramTest {};

// Every dialog of the program at the screen's ratio: each label laid out as at ratio 1,
// whole in its box, and the letters of labels and lists where the next whole ratio, whose
// glyphs all stand on whole pixels, has them, scaled. A letter rounded on its own to the
// device pixel nearest its place sits up to a device pixel off its neighbours.
TEST_F(DialogPictures, EveryDialogsTextIsWholeAndEvenlySpaced) {
  const double ratio = ScreenRatio(), whole = std::ceil(ratio);
  auto check = [&](HWND d, const char* dialogName) {
    EXPECT_EQ(testing_seam::LabelsCut(d), std::vector<std::string>{});
    QDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<QDialog*>(w); shown && shown->isVisible()) dialog = shown;
    ASSERT_NE(dialog, nullptr);
    dialog->grab().save(QString::fromStdString(Artifact(dialogName)), "PNG");
    // Each line of text of a widget drawn at the screen's ratio against the next whole one.
    auto even = [&](QWidget* widget, QPalette::ColorRole groundRole, QPalette::ColorRole inkRole,
                    const std::string& name) {
      const QColor groundColour = widget->palette().color(groundRole);
      const COLORREF ground = Colour(groundColour), ink = Colour(widget->palette().color(inkRole));
      const std::vector<scaled_picture::Picture> near = scaled_picture::TextLines(PictureAt(widget, whole, groundColour), ground),
                                                 drawn = scaled_picture::TextLines(PictureAt(widget, ratio, groundColour), ground);
      ASSERT_EQ(near.size(), drawn.size()) << name;
      for (std::size_t k = 0; k < near.size(); ++k)
        EXPECT_LE(scaled_picture::GlyphSpread(near[k], drawn[k], ratio / whole, static_cast<int>(whole), ground, ink),
                  0.35)
            << name << ", line " << k + 1;
    };
    for (QLabel* label : dialog->findChildren<QLabel*>())
      even(label, QPalette::Window, QPalette::WindowText, label->text().toStdString());
    // A list's items, none chosen, within its frame.
    for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
      list->clearSelection();
      list->setCurrentItem(nullptr);
      even(list->viewport(), QPalette::Base, QPalette::Text, "a list");
    }
  };
  struct Dialog {
    UINT command;
    const char* name;
    int close;
  };
  std::vector<Dialog> dialogs = {{CMD_INNER_SETTINGS, "Dial3Rot", 105},
                                 {CMD_ABOUT, kModel.aboutDialog, kModel.aboutOkButton}};
  if constexpr (kModel.hasPlugboard) dialogs.push_back({CMD_STECKER, "DialStecker", 102});
  for (const Dialog& d : dialogs) {
    testing_seam::AnswerDialog(d.name, [&](HWND dialog) {
      check(dialog, d.name);
      EXPECT_TRUE(testing_seam::ClickDialogButton(dialog, d.close)) << d.name;
    });
    Command(d.command);
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u) << d.name;
  }
}

// The inner settings' wheel lists at the screen's ratio: the list with the keyboard's
// focus shows its choice in another colour than the others show theirs, as each list in
// turn takes the focus.
TEST_F(DialogPictures, TheWheelListWithTheFocusStandsOut) {
  testing_seam::AnswerDialog("Dial3Rot", [&](HWND dialog) {
    QDialog* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) shown = d;
    ASSERT_NE(shown, nullptr);
    const QList<QListWidget*> lists = shown->findChildren<QListWidget*>();
    ASSERT_GE(lists.size(), 3);
    // The colour in the middle of a list's chosen item.
    auto chosen = [](QListWidget* list) {
      const QRect item = list->visualItemRect(list->currentItem());
      const scaled_picture::Picture p = PictureAt(list->viewport(), ScreenRatio(), list->palette().color(QPalette::Base));
      return p.At(static_cast<int>(item.right() * ScreenRatio()) - 2, static_cast<int>(item.center().y() * ScreenRatio()));
    };
    for (QListWidget* focused : lists) {
      focused->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      ASSERT_TRUE(focused->hasFocus());
      for (QListWidget* list : lists) {
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_NE(chosen(list), Colour(list->palette().color(QPalette::Base))) << "the choice shows";
        if (list != focused) {
          EXPECT_NE(chosen(list), chosen(focused));
        }
      }
    }
    EXPECT_TRUE(testing_seam::ClickDialogButton(dialog, 105));
  });
  Command(CMD_INNER_SETTINGS);
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
}

}  // namespace
}  // namespace panel_test
