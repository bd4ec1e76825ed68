// Windows on laptop and desktop screens at the process's device pixel ratio
// (QT_SCALE_FACTOR): the main window, ZIFFSERV's photograph and the help viewer lie
// within the screen's area, at their own sizes where those fit, scaled down keeping
// their aspect where they do not.
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <cmath>
#include <filesystem>
#include <string>

#include "desktop/command_ids.h"
#include "desktop/windows.h"
#include "tests/gui/program_fixture.h"
#include "tests/gui/scaled_picture.h"

namespace {

using namespace ZIFFRA_NS;

struct Screen {
  int width, height;  // device pixels
};

constexpr int kCaption = 20;

class ScreenFit : public ProgramTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The screen in logical pixels: those whole within its device pixels.
  int Width() const { return static_cast<int>(std::floor(GetParam().width / scaled_picture::ScreenRatio() + 1e-9)); }
  int Height() const { return static_cast<int>(std::floor(GetParam().height / scaled_picture::ScreenRatio() + 1e-9)); }

  void BeforeStart() override {
    testing_seam::SetScreen(Width(), Height(), kCaption);
    for (const char* name : {"ZIFFSERV.BMP", "Ziffra34.hlp"})
      std::filesystem::copy_file(std::string(ZIFFRA_BIN_DIR) + "/" + name, dir + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  // The shown top-level window whose title ends so.
  static QWidget* Shown(const QString& titleEnd) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().endsWith(titleEnd)) return w;
    ADD_FAILURE() << "no window " << titleEnd.toStdString();
    return nullptr;
  }

  void ExpectOnScreen(const QRect& outer, const std::string& what) {
    EXPECT_GE(outer.left(), 0) << what;
    EXPECT_GE(outer.top(), 0) << what;
    EXPECT_LE(outer.right() + 1, Width()) << what;
    EXPECT_LE(outer.bottom() + 1, Height()) << what;
  }

  // A window of size shown where it wanted to be of wanted: the same where that fits,
  // else about as large as fits, with the same aspect (within the rounding of a pixel).
  void ExpectFitted(QSize shown, QSize wanted, QSize room, const std::string& what) {
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
      EXPECT_EQ(shown, wanted) << what;
      return;
    }
    // A frame's side may take a logical pixel more, to cover its device pixels.
    EXPECT_TRUE(shown.width() >= room.width() - 2 || shown.height() >= room.height() - 2) << what;
    EXPECT_NEAR(double(shown.width()) / shown.height(), double(wanted.width()) / wanted.height(),
                2.0 / std::min(shown.width(), shown.height()))
        << what;
  }
};

TEST_P(ScreenFit, TheMainWindowThePhotographAndTheHelpViewerLieWithinTheScreen) {
  // The seam's screen is the area within the main window's frame, wherever the offscreen
  // platform puts that frame.
  char title[80];
  GetWindowText(hwndFrame, title, sizeof title);
  const QSize frame = Shown(QString::fromLatin1(title))->size();
  EXPECT_LE(frame.width(), Width());
  EXPECT_LE(frame.height(), Height());

  if constexpr (kModel.hasPhotograph) {
    // The photograph's window: the picture's 625 x 724 with a border of 4 and two
    // captions of 20, one pixel taller.
    testing_seam::AnswerDialog("DialGen", [&](HWND photo) {
      Run();
      QRect outer;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible()) outer = w->frameGeometry();
      ExpectOnScreen(outer, "photograph");
      RECT shown{};
      GetWindowRect(photo, &shown);
      ExpectFitted(QSize(shown.right - shown.left, shown.bottom - shown.top), QSize(633, 773),
                   QSize(Width(), Height()) - (outer.size() - QSize(shown.right - shown.left, shown.bottom - shown.top)),
                   "photograph");
      testing_seam::MouseDown(photo, 1, 1);
      Run();
    });
    Command(CMD_VIEW_MACHINE);
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  }

  Command(CMD_HELP);
  ASSERT_TRUE(testing_seam::HelpViewerOpen());
  QWidget* viewer = Shown(QStringLiteral(" - Help"));
  ASSERT_NE(viewer, nullptr);
  ExpectOnScreen(viewer->frameGeometry(), "help viewer");
  ExpectFitted(viewer->size(), QSize(720, 640), QSize(Width(), Height()) - (viewer->frameGeometry().size() - viewer->size()),
               "help viewer");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit, ::testing::Values(Screen{1366, 768}, Screen{1920, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                           return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

}  // namespace
