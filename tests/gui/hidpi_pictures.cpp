// The machine panel and the Wiring Diagram at the process's device pixel ratio
// (QT_SCALE_FACTOR; the test runs cover 1, 1.25, 1.5, 1.75 and 2), set against the same
// windows drawn at ratio 1 and scaled up: boxes, rules, screws and ridges where the
// ratio-1 picture has them. Lettering and curves drawn at the device's resolution differ
// from the blown-up picture at their edges, and a letter hinted for the larger size may
// set a stem a device pixel or two further over than its scaled ratio-1 shape: some
// pixels in ten thousand lie beyond a logical pixel from their place. A rule or box out
// of place moves thousands.
#include <string>
#include <utility>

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
  void SizeClient(HWND hwnd, int w, int h) {
    RECT outer{}, inner{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &inner);
    MoveWindow(hwnd, outer.left, outer.top, w + (outer.right - outer.left) - inner.right,
               h + (outer.bottom - outer.top) - inner.bottom, 1);
    Run();
    GetClientRect(hwnd, &inner);
    ASSERT_EQ(inner.right, w);
    ASSERT_EQ(inner.bottom, h);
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

}  // namespace
}  // namespace panel_test
