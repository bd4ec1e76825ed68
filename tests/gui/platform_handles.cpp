// Window handles: a destroyed window's handle is refused by every call, and the windows
// made after it, in the same places of the layer's table, never answer to it.
#include <set>

#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

class HandleTest : public LayerTest {};

TEST_F(HandleTest, ADestroyedWindowsHandleIsRefusedAndNeverNamesALaterWindow) {
  std::set<HWND> ended;
  for (int round = 0; round < 200; ++round) {
    HWND w = CreateWindow("layer test", "Test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, 0, 0, 0,
                          nullptr);
    HWND child = CreateWindow("layer test", "", WS_CHILD, 0, 0, 10, 10, w, 0, 0, nullptr);
    ASSERT_TRUE(IsWindow(w) && IsWindow(child));
    ASSERT_FALSE(ended.count(w) || ended.count(child)) << "a handle came back in round " << round;
    ASSERT_TRUE(DestroyWindow(w));
    ended.insert(w);
    ended.insert(child);
  }
  for (HWND stale : ended) {
    char text[8] = "x";
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(SetWindowText(stale, "again"));
    EXPECT_EQ(GetWindowText(stale, text, sizeof text), 0);
    EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_FALSE(PostMessage(stale, WM_USER, 0, 0));
    EXPECT_EQ(GetParent(stale), nullptr);
  }
  EXPECT_TRUE(testing_seam::RunQueue());
}

TEST_F(HandleTest, AChildEndsWithItsParentAndTellsItsProcedure) {
  HWND w = MakeWindow(120, 90);
  HWND child = CreateWindow("layer test", "", WS_CHILD, 0, 0, 10, 10, w, 0, 0, nullptr);
  messages.clear();
  DestroyWindow(w);
  EXPECT_EQ(Received(child, WM_DESTROY).size(), 1u);
  EXPECT_EQ(Received(w, WM_DESTROY).size(), 1u);
  EXPECT_FALSE(IsWindow(child));
}

}  // namespace
}  // namespace layer_test
