// Drawing at the process's device pixel ratio (QT_SCALE_FACTOR; the test runs cover 1,
// 1.25, 1.5, 1.75 and 2): the layout stays in logical pixels and GetPixel reads logical
// pixels, while every primitive draws the ratio-1 picture scaled up: pixels, boxes,
// level and upright lines and bitmaps exactly (but for one-pixel box outlines and lines
// at fractional ratios, drawn even), slanted lines and curves within a logical
// pixel of it and, where the ratio allows, with the device's finer detail. Text too,
// but for the few stems a glyph hinted for the device's size sets a little further over;
// at fractional ratios its letters stand evenly, their edges antialiased.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dib.h"
#include "tests/gui/platform_fixture.h"
#include "tests/gui/scaled_picture.h"

namespace layer_test {
namespace {

using scaled_picture::DrawnBothWays;
using scaled_picture::ScreenRatio;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Case {
  const char* name;
  std::function<void(HDC)> draw;
  bool lettering = false;
};

HFONT Arial(int height, int weight) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
}

// A 4 x 3 picture of twelve colours, 24 bits, rows stored bottom up.
void Bitmap(HDC dc, int x, int y) {
  unsigned char bits[3 * 12];  // rows of 12 bytes: 4 pixels, no padding needed
  for (int i = 0; i < 12; ++i) {
    bits[3 * i] = static_cast<unsigned char>(20 * i);
    bits[3 * i + 1] = static_cast<unsigned char>(255 - 20 * i);
    bits[3 * i + 2] = static_cast<unsigned char>(i % 2 ? 200 : 40);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 3;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = sizeof bits;
  StretchDIBits(dc, x, y, 4, 3, 0, 0, 4, 3, bits, &info, DIB_RGB_COLORS, SRCCOPY);
}

class AnyDensity : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    window = MakeWindow(60, 40);
    ASSERT_EQ(testing_seam::DeviceRatioOf(window), ScreenRatio());
  }

  // The case drawn on a white client area, at ratio 1 and at the screen's.
  scaled_picture::Difference Drawn(const Case& c) {
    return DrawnBothWays(window, [&] {
      testing_seam::RunQueue();
      HDC dc = GetDC(window);
      PatBlt(dc, 0, 0, 60, 40, WHITENESS);
      c.draw(dc);
      ReleaseDC(window, dc);
    });
  }

  HWND window = nullptr;
};

TEST_F(AnyDensity, LayoutAndPixelReadsStayLogical) {
  RECT r;
  GetClientRect(window, &r);
  EXPECT_EQ(r.right, 60);
  EXPECT_EQ(r.bottom, 40);
  EXPECT_EQ(testing_seam::PixelAt(window, 59, 39), kWhite);
  EXPECT_EQ(testing_seam::PixelAt(window, 60, 0), CLR_INVALID);
  HDC dc = GetDC(window);
  EXPECT_EQ(SetPixel(dc, 3, 4, kBlack), kBlack);
  EXPECT_EQ(GetPixel(dc, 3, 4), kBlack);
  EXPECT_EQ(GetPixel(dc, 4, 4), kWhite);
  EXPECT_EQ(GetPixel(dc, 3, 5), kWhite);
  ReleaseDC(window, dc);
}

TEST_F(AnyDensity, PixelsBoxesStraightLinesAndBitmapsAreTheScaledPictureExactly) {
  const Case cases[] = {
      {"pixels", [](HDC d) {
         for (int k = 0; k < 12; ++k) SetPixel(d, 3 + 5 * k % 57, 2 + 3 * k, RGB(20 * k, 0, 0));
         SetPixel(d, 0, 0, kBlack);
         SetPixel(d, 59, 39, kBlack);
       }},
      {"fills, a wide outline and a box of one pixel", [](HDC d) {
         Rectangle(d, 23, 21, 24, 22);
         {
           const SelectScope pen(d, CreatePen(PS_SOLID, 2, RGB(0, 0, 255)), SelectScope::kDelete);
           Rectangle(d, 31, 3, 47, 17);
         }
         RECT r{3, 25, 17, 37};
         FillRect(d, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
         PatBlt(d, 40, 22, 7, 11, BLACKNESS);
       }},
      {"a bitmap", [](HDC d) { Bitmap(d, 7, 9); }},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(c).differing, 0) << c.name;
  // At fractional ratios one-pixel outlines and lines are even instead (the tests below).
  const double ratio = ScreenRatio();
  if (ratio == std::round(ratio)) {
    const Case even[] = {
        {"a one-pixel box outline", [](HDC d) { Rectangle(d, 10, 5, 20, 15); }},
        {"level and upright lines, each leaving out its end", [](HDC d) {
           Line(d, 5, 10, 20, 10);
           Line(d, 30, 30, 30, 5);
           Line(d, 50, 7, 41, 7);
           Line(d, 9, 13, 9, 38);
         }},
    };
    for (const Case& c : even) EXPECT_EQ(Drawn(c).differing, 0) << c.name;
  }
}

// The same for one-pixel lines: a level or upright line is the ratio rounded device
// pixels wide wherever it lies, within half a logical pixel of its scaled place, and runs
// from its start's device pixels up to its end's, which it leaves out; a slanted line is
// as wide at every step.
TEST_F(AnyDensity, OnePixelLinesAreEvenAndInTheirPlace) {
  const double ratio = ScreenRatio();
  const int width = static_cast<int>(std::lround(ratio));
  auto edge = [ratio](int t) { return static_cast<int>(std::floor(t * ratio + 0.5)); };
  struct Straight {
    int from, to, at;  // along, from and to; across, at
    bool upright;
  };
  std::vector<Straight> lines;
  for (int at = 3; at < 11; ++at) {  // every place within a whole number of device pixels
    lines.push_back({4 + at, 40 + at, at, false});
    lines.push_back({35 - at, 5, at + 40, true});
  }
  for (const Straight& l : lines) {
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 60, 40, WHITENESS);
    if (l.upright) Line(dc, l.at, l.from, l.at, l.to);
    else Line(dc, l.from, l.at, l.to, l.at);
    ReleaseDC(window, dc);
    const scaled_picture::Picture device = scaled_picture::Device(window);
    auto at = [&](int along, int across) { return l.upright ? device.At(across, along) : device.At(along, across); };
    // The black run across the middle of the line, then along the line on that run.
    const int middle = edge((l.from + l.to) / 2);
    const int size = l.upright ? device.width : device.height;
    int first = -1, last = -1;
    for (int k = 0; k < size; ++k)
      if (at(middle, k) == kBlack) {
        if (first < 0) first = k;
        EXPECT_TRUE(last < 0 || last == k - 1) << "a gap across the line at " << l.at;
        last = k;
      }
    SCOPED_TRACE(std::string(l.upright ? "upright" : "level") + " line at " + std::to_string(l.at));
    ASSERT_GE(first, 0);
    EXPECT_EQ(last - first + 1, width);
    EXPECT_LE(std::abs((first + last + 1) / 2.0 - (l.at + 0.5) * ratio), ratio / 2);
    const int lo = l.from < l.to ? edge(l.from) : edge(l.to + 1), hi = l.from < l.to ? edge(l.to) : edge(l.from + 1);
    for (int k = 0; k < (l.upright ? device.height : device.width); ++k)
      ASSERT_EQ(at(k, first) == kBlack, k >= lo && k < hi) << "along the line at device " << k;
  }
  // Slanted lines, shallow and steep, rising and falling: across each device step, one run
  // of the same width.
  const std::pair<POINT, POINT> slanted[] = {{{3, 4}, {55, 19}}, {{50, 3}, {8, 17}}, {{12, 2}, {25, 37}}, {{47, 3}, {39, 38}}};
  for (const auto& [a, b] : slanted) {
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 60, 40, WHITENESS);
    Line(dc, a.x, a.y, b.x, b.y);
    ReleaseDC(window, dc);
    const scaled_picture::Picture device = scaled_picture::Device(window);
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    const int along0 = edge(std::min(steep ? a.y : a.x, steep ? b.y : b.x) + 1);
    const int along1 = edge(std::max(steep ? a.y : a.x, steep ? b.y : b.x));
    for (int u = along0; u < along1; ++u) {
      int count = 0;
      for (int v = 0; v < (steep ? device.width : device.height); ++v)
        count += (steep ? device.At(v, u) : device.At(u, v)) == kBlack;
      EXPECT_EQ(count, width) << "line " << a.x << "," << a.y << " to " << b.x << "," << b.y << " at device " << u;
    }
  }
}

// A logical pixel spans one device pixel or two at a fractional ratio, so a one-pixel
// outline scaled as it is would have sides of both widths. Each side is the ratio rounded
// device pixels wide instead, within half a logical pixel of its scaled place, around the
// brush's fill and with nothing drawn outside the box.
TEST_F(AnyDensity, OnePixelBoxOutlinesHaveEvenSidesInTheirPlace) {
  const double ratio = ScreenRatio();
  const int width = static_cast<int>(std::lround(ratio));
  const COLORREF kGray = RGB(128, 128, 128);
  const RECT boxes[] = {{10, 5, 20, 15}, {33, 19, 52, 36}, {3, 22, 7, 38}, {41, 2, 58, 7}};
  for (const RECT& b : boxes) {
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 60, 40, WHITENESS);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, b.left, b.top, b.right, b.bottom);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    ReleaseDC(window, dc);
    const scaled_picture::Picture device = scaled_picture::Device(window);
    // Across the middle of the box, along a row and down a column: white, a side, the
    // fill, the other side, white; the sides from the logical pixels at either end.
    auto check = [&](const char* across, int first, int last, int size, const std::function<COLORREF(int)>& at) {
      std::vector<std::pair<COLORREF, int>> runs;  // colour and where it begins
      for (int k = 0; k < size; ++k)
        if (runs.empty() || runs.back().first != at(k)) runs.push_back({at(k), k});
      const std::vector<COLORREF> expected = {kWhite, kBlack, kGray, kBlack, kWhite};
      std::vector<COLORREF> seen;
      for (const auto& run : runs) seen.push_back(run.first);
      ASSERT_EQ(seen, expected) << "box at " << b.left << "," << b.top << " " << across;
      const int sides[2][2] = {{runs[1].second, runs[2].second}, {runs[3].second, runs[4].second}};
      const int logical[2] = {first, last};
      for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(sides[s][1] - sides[s][0], width) << "box at " << b.left << "," << b.top << " " << across << " side " << s;
        EXPECT_LE(std::abs((sides[s][0] + sides[s][1]) / 2.0 - (logical[s] + 0.5) * ratio), ratio / 2)
            << "box at " << b.left << "," << b.top << " " << across << " side " << s << ": device " << sides[s][0]
            << " to " << sides[s][1];
      }
    };
    const int row = static_cast<int>(((b.top + b.bottom) / 2 + 0.5) * ratio);
    const int column = static_cast<int>(((b.left + b.right) / 2 + 0.5) * ratio);
    check("along a row", b.left, b.right - 1, device.width, [&](int u) { return device.At(u, row); });
    check("down a column", b.top, b.bottom - 1, device.height, [&](int v) { return device.At(column, v); });
  }
}

// Letters engraved one by one along an arc, each in a font turned to follow it, as on a
// switch's scale: 10 degrees apart, from the upper left over to the right. Letter k alone,
// or all of them.
struct Engraved {
  int x, y, turn;  // the letter's reference point and its turn in tenths of a degree
};
Engraved EngravedAt(int k) {
  const double a = 2.2 - 0.17453 * k;
  return {static_cast<int>(30 + std::cos(a) * 26), static_cast<int>(40 - std::sin(a) * 26), 360 - 100 * k};
}
void EngravedLetters(HDC dc, const char* letters, int only = -1) {
  for (int k = 0; letters[k]; ++k) {
    if (only >= 0 && k != only) continue;
    const Engraved at = EngravedAt(k);
    const SelectScope font(dc,
                           CreateFont(-9, 0, at.turn, at.turn, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      BYTE{FIXED_PITCH} | FF_MODERN, "Courier New"),
                           SelectScope::kDelete);
    TextOut(dc, at.x, at.y, &letters[k], 1);
  }
}

const Case kCurvesAndText[] = {
    {"slanted lines", [](HDC d) {
       for (auto [x, y] : {std::pair{55, 12}, {55, 30}, {40, 39}, {6, 38}, {2, 25}, {3, 2}, {33, 0}})
         Line(d, 30, 20, x, y);
     }},
    {"a wide slanted line", [](HDC d) {
       const SelectScope pen(d, CreatePen(PS_SOLID, 3, kBlack), SelectScope::kDelete);
       Line(d, 5, 5, 50, 30);
     }},
    {"an ellipse", [](HDC d) { Ellipse(d, 5, 5, 45, 35); }},
    {"a chord", [](HDC d) { Chord(d, 5, 5, 45, 35, 5, 20, 45, 20); }},
    {"a polygon", [](HDC d) {
       const POINT points[] = {{4, 4}, {50, 10}, {30, 36}, {12, 25}};
       Polygon(d, points, 4);
     }},
    {"text", [](HDC d) {
       const SelectScope font(d, Arial(-20, FW_BOLD), SelectScope::kDelete);
       TextOut(d, 2, 2, "Rg&S", 4);
     }, true},
    {"engraved letters", [](HDC d) { EngravedLetters(d, "Batterie"); }, true},
};

TEST_F(AnyDensity, SlantedLinesCurvesAndTextLieWithinALogicalPixelOfTheScaledPicture) {
  for (const Case& c : kCurvesAndText) {
    const scaled_picture::Difference d = Drawn(c);
    EXPECT_LE(d.misplaced, c.lettering ? d.compared / 200 : 0) << c.name;
  }
}

TEST_F(AnyDensity, SlantedLinesCurvesAndTextHaveTheDevicesDetail) {
  if (ScreenRatio() < 1.5) GTEST_SKIP() << "no finer detail to show at this ratio";
  for (const Case& c : kCurvesAndText)
    EXPECT_GT(Drawn(c).differing, 0) << c.name << " is drawn in whole logical pixels";
  testing_seam::SaveImage(window, ZIFFRA_ARTIFACT_DIR "/hidpi-text.png");
}

// One letter engraved again and again along an arc stands at every place as it does at
// the others, turned with it: its ink's centre, seen from the scaled reference point in
// the letter's own turned frame, is the same at each, so the letters stand their scaled
// places apart. Drawn on a whole grid of a finer ratio and brought down, each letter
// lands where that grid put it, up to a device pixel or more off its neighbours.
TEST_F(AnyDensity, TurnedLettersStandAtTheirScaledPlaces) {
  const double ratio = ScreenRatio();
  if (std::abs(ratio - std::round(ratio)) < 1e-6) GTEST_SKIP() << "bilevel glyphs on the device's own grid";
  constexpr char kLetters[] = "oooooooo";
  std::vector<std::pair<double, double>> offsets;
  for (int k = 0; kLetters[k]; ++k) {
    testing_seam::RunQueue();
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 60, 40, WHITENESS);
    EngravedLetters(dc, kLetters, k);
    ReleaseDC(window, dc);
    const scaled_picture::Picture p = scaled_picture::Device(window);
    double mass = 0, x = 0, y = 0;
    for (int v = 0; v < p.height; ++v)
      for (int u = 0; u < p.width; ++u) {
        const double ink = (255 - GetGValue(p.At(u, v))) / 255.0;
        mass += ink;
        x += ink * (u + 0.5);
        y += ink * (v + 0.5);
      }
    ASSERT_GT(mass, 0) << "letter " << k;
    const Engraved at = EngravedAt(k);
    const double dx = x / mass - at.x * ratio, dy = y / mass - at.y * ratio;
    const double turn = at.turn / 1800.0 * 3.14159265;  // counter-clockwise on the screen
    offsets.push_back({dx * std::cos(turn) - dy * std::sin(turn), dx * std::sin(turn) + dy * std::cos(turn)});
  }
  double spread = 0;
  for (const auto& [xa, ya] : offsets)
    for (const auto& [xb, yb] : offsets) spread = std::max(spread, std::hypot(xa - xb, ya - yb));
  EXPECT_LE(spread, 0.25) << "device pixels between the most distant letters' offsets";
}

// One letter again and again, each time a whole number of logical pixels further on: at
// any ratio each must stand its scaled advance from the one before. A glyph rounded on
// its own to the device pixel nearest its place leaves gaps a device pixel wider or
// narrower than their neighbours at fractional ratios. Letters of many kinds each have a
// width of their own at the device's size, which no placing evens out: centred on its
// scaled ratio-1 ink, each stands within a device pixel or two of its place, where one
// put at the left of its scaled cell stood up to 3.5 off ("Railw ay").
TEST_F(AnyDensity, LettersStandTheirScaledAdvancesApart) {
  DestroyWindow(window);
  window = MakeWindow(160, 20);
  const std::pair<const char*, double> lines[] = {{"o o o o o o o o o o o o o o o", 0.25},
                                                  {"H H H H H H H H H H H H H H H", 0.25},
                                                  {"Railway software README.", 1.75}};
  for (const auto& [text, spread] : lines) {
    const char* line = text;  // clang before 16 cannot capture a structured binding
    auto drawn = [&](double ratio) {
      testing_seam::SetBackingRatio(ratio);
      testing_seam::RunQueue();
      HDC dc = GetDC(window);
      PatBlt(dc, 0, 0, 160, 20, WHITENESS);
      {
        const SelectScope font(dc, Arial(-11, FW_NORMAL), SelectScope::kDelete);
        TextOut(dc, 3, 3, line, static_cast<int>(strlen(line)));
      }
      ReleaseDC(window, dc);
      return scaled_picture::Device(window);
    };
    const scaled_picture::Picture logical = drawn(1);
    EXPECT_LE(scaled_picture::GlyphSpread(logical, drawn(ScreenRatio()), ScreenRatio(), 1, kWhite, kBlack), spread)
        << line;
  }
}

TEST_F(AnyDensity, TextIsMeasuredInLogicalPixels) {
  HDC dc = GetDC(window);
  {
    const SelectScope font(dc, Arial(-20, FW_NORMAL), SelectScope::kDelete);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    TextOut(dc, 0, 0, "W", 1);
    SIZE extent;
    GetTextExtentPoint(dc, "W", 1, &extent);
    int right = 0;  // the text's ink ends within its logical extent, in device pixels
    const scaled_picture::Picture drawn = scaled_picture::Device(window);
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x)
        if (drawn.At(x, y) != kWhite) right = std::max(right, x + 1);
    EXPECT_GT(right, (ScreenRatio() - 0.25) * extent.cx);  // drawn at the device's resolution
    EXPECT_LE(right, ScreenRatio() * extent.cx + 2);
  }
  ReleaseDC(window, dc);
}

}  // namespace
}  // namespace layer_test
