// A window moved between a screen of ratio 1 and one of ratio 2 (two offscreen screens
// side by side, tests/gui/two_screens.json): it is painted again each time, at the
// ratio of the screen it is on, and keeps its size in logical pixels.
#include <utility>

#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

TEST_F(LayerTest, AWindowMovedToAScreenOfAnotherRatioIsDrawnAgainAtIt) {
  HWND window = MakeWindow(60, 40);
  HDC dc = GetDC(window);
  Rectangle(dc, 10, 5, 20, 15);
  ReleaseDC(window, dc);
  ASSERT_EQ(testing_seam::DeviceRatioOf(window), 1.0);
  for (auto [x, ratio] : {std::pair{900, 2.0}, {100, 1.0}}) {
    SCOPED_TRACE(x);
    const std::size_t paints = Received(window, WM_PAINT).size();
    MoveWindow(window, x, 0, 60, 40, 1);
    for (int k = 0; k < 20 && Received(window, WM_PAINT).size() == paints; ++k)
      testing_seam::RunQueue();
    EXPECT_GT(Received(window, WM_PAINT).size(), paints) << "not asked to paint again";
    EXPECT_EQ(testing_seam::DeviceRatioOf(window), ratio);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 40);
  }
}

}  // namespace
}  // namespace layer_test
