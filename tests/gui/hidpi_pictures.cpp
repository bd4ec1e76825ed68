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
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
                                 {CMD_ABOUT, kRail ? "DialDist" : "DialCopy", kRail ? 103 : 109}};
  if constexpr (kServ) dialogs.push_back({CMD_STECKER, "DialStecker", 102});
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
