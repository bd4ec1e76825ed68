// Drawing on a high-density screen (device pixel ratio 2): the layout stays in logical
// pixels and GetPixel reads logical pixels, while lines, shapes and text are drawn at the
// device's resolution, not blown up from a half-size picture.
#include <algorithm>
#include <cstdlib>

#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// Before main starts the toolkit: every screen of this binary has ratio 2.
const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class HighDensity : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    ASSERT_TRUE(kScaled);
    window = MakeWindow(60, 40);
    dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(testing_seam::DeviceRatioOf(window), 2.0);
  }
  void TearDown() override { ReleaseDC(window, dc); }

  COLORREF Device(int x, int y) { return testing_seam::DevicePixelAt(window, x, y); }
  // True when some 2 × 2 block of device pixels is not of one colour: the picture has
  // detail finer than a logical pixel.
  bool FinerThanLogical() {
    for (int y = 0; y < 80; y += 2)
      for (int x = 0; x < 120; x += 2)
        if (Device(x + 1, y) != Device(x, y) || Device(x, y + 1) != Device(x, y) ||
            Device(x + 1, y + 1) != Device(x, y))
          return true;
    return false;
  }

  HWND window = nullptr;
  HDC dc = nullptr;
};

TEST_F(HighDensity, LayoutAndPixelReadsStayLogical) {
  RECT r;
  GetClientRect(window, &r);
  EXPECT_EQ(r.right, 60);
  EXPECT_EQ(r.bottom, 40);
  EXPECT_EQ(testing_seam::PixelAt(window, 59, 39), kWhite);
  EXPECT_EQ(testing_seam::PixelAt(window, 60, 0), CLR_INVALID);
  EXPECT_EQ(Device(119, 79), kWhite);
  EXPECT_EQ(Device(120, 0), CLR_INVALID);

  EXPECT_EQ(SetPixel(dc, 3, 4, kBlack), kBlack);
  EXPECT_EQ(GetPixel(dc, 3, 4), kBlack);
  for (int x : {6, 7})
    for (int y : {8, 9}) EXPECT_EQ(Device(x, y), kBlack) << x << "," << y;
  EXPECT_EQ(Device(5, 8), kWhite);
  EXPECT_EQ(Device(8, 8), kWhite);
}

TEST_F(HighDensity, AOnePixelLineCoversTwoDevicePixelsAndLeavesOutItsEnd) {
  MoveTo(dc, 5, 10);
  LineTo(dc, 20, 10);
  EXPECT_EQ(GetPixel(dc, 19, 10), kBlack);
  EXPECT_EQ(GetPixel(dc, 20, 10), kWhite);
  for (int x = 10; x < 40; ++x) {
    EXPECT_EQ(Device(x, 20), kBlack) << x;
    EXPECT_EQ(Device(x, 21), kBlack) << x;
    EXPECT_EQ(Device(x, 19), kWhite) << x;
    EXPECT_EQ(Device(x, 22), kWhite) << x;
  }
  EXPECT_EQ(Device(9, 20), kWhite);
  EXPECT_EQ(Device(40, 20), kWhite);
}

TEST_F(HighDensity, BoxOutlinesSitOnTheirLogicalPixels) {
  Rectangle(dc, 10, 5, 20, 15);
  for (int y = 10; y < 30; ++y) {
    EXPECT_EQ(Device(19, y), kWhite) << y;
    EXPECT_EQ(Device(20, y), kBlack) << y;
    EXPECT_EQ(Device(21, y), kBlack) << y;
    EXPECT_EQ(Device(22, y) == kBlack, y < 12 || y >= 28) << y;
    EXPECT_EQ(Device(39, y), kBlack) << y;
    EXPECT_EQ(Device(40, y), kWhite) << y;
  }
  EXPECT_EQ(Device(30, 9), kWhite);
  EXPECT_EQ(Device(30, 10), kBlack);
  EXPECT_EQ(Device(30, 29), kBlack);
  EXPECT_EQ(Device(30, 30), kWhite);
}

TEST_F(HighDensity, AnEllipseFillsItsLogicalBoxInDevicePixels) {
  Ellipse(dc, 5, 5, 45, 35);
  int left = 1000, top = 1000, right = -1, bottom = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x)
      if (Device(x, y) != kWhite) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      }
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, 10);
  EXPECT_EQ(right, 90);
  EXPECT_EQ(bottom, 70);
}

TEST_F(HighDensity, SlantedLinesEllipsesAndTextHaveDeviceDetail) {
  struct Case {
    const char* name;
    void (*draw)(HDC);
  };
  const Case cases[] = {
      {"slanted line", [](HDC d) { MoveTo(d, 2, 2); LineTo(d, 50, 20); }},
      {"ellipse", [](HDC d) { Ellipse(d, 5, 5, 45, 35); }},
      {"chord", [](HDC d) { Chord(d, 5, 5, 45, 35, 5, 20, 45, 20); }},
      {"text", [](HDC d) {
         HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
         HGDIOBJ old = SelectObject(d, font);
         TextOut(d, 2, 2, "Rg&S", 4);
         SelectObject(d, old);
         DeleteObject(font);
       }},
  };
  for (const Case& c : cases) {
    PatBlt(dc, 0, 0, 60, 40, WHITENESS);
    c.draw(dc);
    EXPECT_TRUE(FinerThanLogical()) << c.name << " is drawn in whole logical pixels";
  }
  testing_seam::SaveImage(window, ZIFFRA_ARTIFACT_DIR "/hidpi-text.png");
}

TEST_F(HighDensity, TextIsMeasuredInLogicalPixels) {
  HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  TextOut(dc, 0, 0, "W", 1);
  SIZE extent;
  GetTextExtentPoint(dc, "W", 1, &extent);
  int right = 0;  // the text's ink ends within its logical extent
  for (int y = 0; y < 2 * tm.tmHeight; ++y)
    for (int x = 0; x < 120; ++x)
      if (Device(x, y) != kWhite) right = std::max(right, x + 1);
  EXPECT_GT(right, extent.cx);  // more than half-size: drawn at the device's resolution
  EXPECT_LE(right, 2 * extent.cx + 2);
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace
}  // namespace layer_test
