// The real program on a laptop's screen of 1366 x 768 under a window manager, at the
// desktop's scale factors: the start notice, the main window and the help viewer each
// lie within the screen, their window manager's frames included.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "program_start.h"

namespace {

using e2e::kProgram;

constexpr int kWidth = 1366, kHeight = 768;

// A window's outer box on the screen: its own place and size, widened by the frame the
// window manager drew around it.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

Box OuterBox(e2e::XSession& x, const std::string& window) {
  std::string info, extents;
  x.Run({"xwininfo", "-id", window}, &info);
  x.Run({"xprop", "-id", window, "_NET_FRAME_EXTENTS"}, &extents);
  auto field = [&info](const char* name) {
    int value = 0;
    if (const auto at = info.find(name); at != std::string::npos)
      std::sscanf(info.c_str() + at + std::char_traits<char>::length(name), "%d", &value);
    return value;
  };
  const int left = field("Absolute upper-left X:"), top = field("Absolute upper-left Y:");
  const int width = field("Width:"), height = field("Height:");
  int l = 0, r = 0, t = 0, b = 0;
  if (const auto at = extents.find('='); at != std::string::npos)
    std::sscanf(extents.c_str() + at + 1, " %d, %d, %d, %d", &l, &r, &t, &b);
  return Box{left - l, top - t, left + width + r, top + height + b};
}

void ExpectOnScreen(e2e::XSession& x, const std::string& window, const std::string& what) {
  // The window manager may place or fit a window a moment after it appears.
  Box box;
  x.WaitUntil([&] {
    box = OuterBox(x, window);
    return box.left >= 0 && box.top >= 0 && box.right <= kWidth && box.bottom <= kHeight;
  }, 5);
  EXPECT_GE(box.left, 0) << what;
  EXPECT_GE(box.top, 0) << what;
  EXPECT_LE(box.right, kWidth) << what;
  EXPECT_LE(box.bottom, kHeight) << what;
}

class OnALaptop : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { unsetenv("QT_SCALE_FACTOR"); }
};

TEST_P(OnALaptop, EveryWindowLiesWithinTheScreen) {
  setenv("QT_SCALE_FACTOR", GetParam(), 1);  // the programs started here take it
  e2e::XSession x(kWidth, kHeight);
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
  ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, kProgram)) << x.Error();
  const std::string frame = x.WaitForWindow(e2e::kFrameTitle);
  ASSERT_FALSE(frame.empty()) << "no frame window";
  const std::string shot = std::string(ZIFFRA_ARTIFACT_DIR "/") + kProgram + "-laptop-" + GetParam();

  const std::string notice = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(notice.empty()) << "no start notice";
  ExpectOnScreen(x, notice, "start notice");
  x.Screenshot(shot + "-notice.png");
  if constexpr (!ZIFFRA_NS::kModel.hasPhotograph) ASSERT_TRUE(x.Key("Return", notice));
  else ASSERT_TRUE(x.Click(notice, 20, 20));
  ASSERT_TRUE(x.WaitForWindowGone(notice)) << "the start notice stayed open";

  ExpectOnScreen(x, frame, "main window");
  ASSERT_TRUE(x.Key("alt+h", frame));
  ASSERT_TRUE(x.Key("h"));
  const std::string help = x.WaitForWindow(" - Help$");
  ASSERT_FALSE(help.empty()) << "no help viewer";
  ExpectOnScreen(x, help, "help viewer");
  x.Screenshot(shot + "-help.png");
}

INSTANTIATE_TEST_SUITE_P(Factors, OnALaptop, ::testing::Values("1", "1.25", "1.5"),
                         [](const ::testing::TestParamInfo<const char*>& factor) {
                           std::string name = factor.param;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return "At" + name;
                         });

}  // namespace
