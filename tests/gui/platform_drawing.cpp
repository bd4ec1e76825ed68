// Drawing on a window's backing image, read back by pixels.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/clock.h"
#include "platform/dib.h"
#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// Draws on a small window through GDI calls and checks the outcome by reading pixels back, either
// from the device context or from the window's image. The fixture opens a white window of 40 by 30
// and holds its context for the length of a test. Inked reduces a picture to the box around its
// marks, and Clear whitens it between cases. What a test selects stays in the context until it is
// replaced, and an object in use cannot be deleted, so tests select the old object back before
// they delete their own.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class Drawing : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    window = MakeWindow(40, 30);
    dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
  }
  void TearDown() override { ReleaseDC(window, dc); }

  // The smallest box (right and bottom exclusive) holding every pixel that is not white.
  RECT Inked() {
    // The limits start reversed, so a blank picture gives left 1000 and right -1 and cannot pass
    // for a real box. One mark at 5, 5 gives 5, 5, 6, 6.
    RECT r{1000, 1000, -1, -1};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (GetPixel(dc, x, y) != kWhite) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }
  // WHITENESS does not use the selected brush, so this works whatever a test has selected, and
  // leaves that selection as it was.
  void Clear() { PatBlt(dc, 0, 0, 40, 30, WHITENESS); }

  HWND window = nullptr;
  HDC dc = nullptr;
};

TEST_F(Drawing, TheClientAreaIsTheImageAndStartsInTheClassBrush) {
  RECT r;
  GetClientRect(window, &r);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 30);
  // 39, 29 is the last pixel inside the window; column 40 is the first outside and has no colour
  // to give.
  EXPECT_EQ(testing_seam::PixelAt(window, 39, 29), kWhite);
  EXPECT_EQ(testing_seam::PixelAt(window, 40, 0), CLR_INVALID);
}

// Drawing on a window nobody can see is not done; the window is painted whole, by its own
// paint, once its pixels are read.
TEST_F(Drawing, AHiddenChildHoldsNoImageUntilItsPixelsAreRead) {
  HWND child = CreateWindow("layer test", "", WS_CHILD, 0, 0, 20, 10, window, 0, 0, nullptr);
  testing_seam::RunQueue();
  HDC surface = GetDC(child);
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(testing_seam::HasBackingImage(child));  // taking a surface draws nothing
  Rectangle(surface, 2, 2, 8, 8);
  EXPECT_FALSE(testing_seam::HasBackingImage(child));  // nobody sees it: nothing is drawn
  EXPECT_TRUE(testing_seam::DrawingKept(child));
  ReleaseDC(child, surface);
  messages.clear();
  EXPECT_EQ(testing_seam::PixelAt(child, 2, 2), kWhite);  // its paint draws no rectangle
  EXPECT_EQ(Received(child, WM_PAINT).size(), 1u);
  EXPECT_TRUE(testing_seam::HasBackingImage(child));
  EXPECT_FALSE(testing_seam::DrawingKept(child));
}

TEST_F(Drawing, APauseShowsTheDrawingThatWaitsForTheNextShowing) {
  // Two surfaces released within one frame: the second waits to be shown with the next.
  for (int i = 0; i < 2; ++i) {
    HDC surface = GetDC(window);
    Rectangle(surface, 2 + i, 2, 8, 8);
    ReleaseDC(window, surface);
  }
  // Checked first, since the test of Pause would prove nothing if no drawing were waiting.
  ASSERT_TRUE(testing_seam::DrawingWaiting(window));
  Pause(100);  // the slow batch run's pause handles no events: it must show it first
  EXPECT_FALSE(testing_seam::DrawingWaiting(window));
}

TEST_F(Drawing, BoxesLeaveOutTheirRightAndBottomEdges) {
  HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
  };
  // The first three shapes get the box 2, 3, 12, 13 and should ink columns 2 to 11 and rows 3 to
  // 12. The chord's two points are the same, which keeps the whole ellipse.
  const Case cases[] = {
      {"Rectangle", [](HDC d) { Rectangle(d, 2, 3, 12, 13); }},
      {"Ellipse", [](HDC d) { Ellipse(d, 2, 3, 12, 13); }},
      {"Chord", [](HDC d) { Chord(d, 2, 3, 12, 13, 2, 8, 2, 8); }},
      {"Polygon", [](HDC d) {
         // A polygon takes points and not a box, and its outline is drawn through them, so the far
         // corner is given as 11, 12, the last pixel to be inked.
         POINT p[] = {{2, 3}, {11, 3}, {11, 12}, {2, 12}};
         Polygon(d, p, 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    SelectObject(dc, grey);
    c.draw(dc);
    RECT r = Inked();
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 13);
  }
  // The pen outlines the rectangle inside its box; the brush fills the rest.
  Clear();
  Rectangle(dc, 2, 3, 12, 13);
  EXPECT_EQ(GetPixel(dc, 2, 3), kBlack);
  EXPECT_EQ(GetPixel(dc, 11, 12), kBlack);
  // The grey brush is still selected from the loop above, and Clear did not change that.
  EXPECT_EQ(GetPixel(dc, 6, 7), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(dc, 12, 7), kWhite);
}

// The panel's shapes and letters are drawn again and again: away from the window's edges
// they are put from a picture kept of their first drawing. Their pixels are the toolkit's
// own, as drawn at the window's corner where no picture is used, on every later drawing
// at any place.
TEST_F(Drawing, ShapesAndTextDrawnAgainSetTheirFirstDrawingsPixels) {
  constexpr int kWidth = 200, kHeight = 120;
  HWND wide = MakeWindow(kWidth, kHeight);
  HDC w = GetDC(wide);
  ASSERT_NE(w, nullptr);
  const SelectScope font(w,
                         CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial"),
                         SelectScope::kDelete);
  HPEN widePen = CreatePen(PS_SOLID, 3, RGB(0, 0, 160));
  struct Case {
    const char* name;
    std::function<void(int x, int y)> draw;  // within 50 x 40 from x, y
  };
  const Case cases[] = {
      {"ellipse in black and white",
       [&](int x, int y) {
         SelectObject(w, GetStockObject(BLACK_PEN));
         SelectObject(w, GetStockObject(WHITE_BRUSH));
         Ellipse(w, x, y, x + 31, y + 29);
       }},
      {"ellipse in a wide pen, brush grey",
       [&](int x, int y) {
         SelectObject(w, widePen);
         SelectObject(w, GetStockObject(GRAY_BRUSH));
         Ellipse(w, x, y, x + 36, y + 36);
       }},
      {"disc without a pen",
       [&](int x, int y) {
         SelectObject(w, GetStockObject(NULL_PEN));
         SelectObject(w, GetStockObject(DKGRAY_BRUSH));
         Ellipse(w, x, y, x + 17, y + 24);
       }},
      {"transparent text",
       [&](int x, int y) {
         SetBkMode(w, TRANSPARENT);
         SetTextColor(w, kRed);
         TextOut(w, x, y, "Wj", 2);
       }},
      {"opaque text",
       [&](int x, int y) {
         SetBkMode(w, OPAQUE);
         SetBkColor(w, RGB(0, 200, 0));
         SetTextColor(w, kBlack);
         TextOut(w, x, y, "AVQ", 3);
       }},
  };
  // The corner's drawing reaches past the edges with its margin; the other two do not.
  const POINT corner{0, 0}, places[] = {{70, 40}, {140, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PatBlt(w, 0, 0, kWidth, kHeight, WHITENESS);
    c.draw(corner.x, corner.y);
    for (const POINT& at : places) c.draw(at.x, at.y);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) {
        const COLORREF first = GetPixel(w, corner.x + x, corner.y + y);
        inked += first != kWhite;
        for (const POINT& at : places) ASSERT_EQ(GetPixel(w, at.x + x, at.y + y), first) << x << "," << y;
      }
    EXPECT_GT(inked, 50);
  }
  SelectObject(w, GetStockObject(BLACK_PEN));
  DeleteObject(widePen);
  ReleaseDC(wide, w);
}

// What a text drawn from its kept picture sets is shown on the screen, each time.
TEST_F(Drawing, TextFromItsKeptPictureIsShown) {
  HWND wide = MakeWindow(200, 120);
  // The toolkit paints a little later: the screen is read until it shows the image, for
  // a second at most.
  auto screenShowsTheImage = [wide] {
    testing_seam::RunQueue();
    for (QElapsedTimer waited; !waited.isValid() || waited.elapsed() < 1000;) {
      if (!waited.isValid()) waited.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      for (QWidget* top : QApplication::topLevelWidgets()) {
        QWidget* canvas = nullptr;
        for (QWidget* child : top->findChildren<QWidget*>())
          if (child->isVisible() && child->size() == QSize(200, 120)) canvas = child;
        if (!top->isVisible() || !canvas) continue;
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage();
        const QPoint at = canvas->mapTo(top, QPoint(0, 0));
        bool same = true;
        for (int y = 0; y < 120 && same; ++y)
          for (int x = 0; x < 200 && same; ++x) {
            const QRgb c = screen.pixel(at.x() + x, at.y() + y);
            same = RGB(qRed(c), qGreen(c), qBlue(c)) == testing_seam::PixelAt(wide, x, y);
          }
        if (same) return true;
      }
    }
    return false;
  };
  for (const char* text : {"Kj", "Kj", "Q"}) {
    SCOPED_TRACE(text);
    HDC w = GetDC(wide);
    const SelectScope font(w,
                           CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial"),
                           SelectScope::kDelete);
    SetBkMode(w, TRANSPARENT);
    SetTextColor(w, text[0] == 'Q' ? kBlack : kRed);
    TextOut(w, 70, 40, text, static_cast<int>(std::strlen(text)));
    ReleaseDC(wide, w);
    EXPECT_TRUE(screenShowsTheImage());
  }
}

TEST_F(Drawing, ALineLeavesOutItsEndPoint) {
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(dc, red);
  MoveTo(dc, 1, 1);
  LineTo(dc, 8, 1);
  // The line runs from 1 to 8, so pixels 1 to 7 are red and pixel 8 stays white.
  for (int x = 1; x < 8; ++x) EXPECT_EQ(GetPixel(dc, x, 1), kRed) << x;
  EXPECT_EQ(GetPixel(dc, 8, 1), kWhite);
  LineTo(dc, 8, 6);  // goes on from where the last line ended, its end point now drawn
  EXPECT_EQ(GetPixel(dc, 8, 1), kRed);
  EXPECT_EQ(GetPixel(dc, 8, 5), kRed);
  EXPECT_EQ(GetPixel(dc, 8, 6), kWhite);
  // MoveTo returns the position it replaces, x in the low word and y in the high word. That is 8,
  // 6, the end of the last line, even though its pixel was not drawn.
  EXPECT_EQ(MoveTo(dc, 20, 20), static_cast<DWORD>(MAKELONG(8, 6)));
  LineTo(dc, 25, 25);
  EXPECT_EQ(GetPixel(dc, 24, 24), kRed);
  EXPECT_EQ(GetPixel(dc, 25, 25), kWhite);
  SelectObject(dc, old);
  EXPECT_EQ(DeleteObject(red), 1);
}

// Red is selected first, then blue by a scope that keeps it, then green by a scope that owns it.
// Leaving a scope must bring back the pen from before, and only then delete an owned one, because
// a pen still selected would refuse to be deleted.
TEST_F(Drawing, ASelectScopeSelectsBackWhatItReplacedThenDeletesWhatItOwns) {
  const COLORREF kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
  HPEN red = CreatePen(PS_SOLID, 1, kRed), blue = CreatePen(PS_SOLID, 1, kBlue);
  HGDIOBJ original = SelectObject(dc, red);
  HPEN green = CreatePen(PS_SOLID, 1, kGreen);
  // Each call uses a row of its own, so the colour read back can only come from the line just
  // drawn.
  auto lineAt = [&](int y) {
    MoveTo(dc, 0, y);
    LineTo(dc, 4, y);
    return GetPixel(dc, 1, y);
  };
  {
    const SelectScope kept(dc, blue, SelectScope::kKeep);
    {
      const SelectScope owned(dc, green, SelectScope::kDelete);
      EXPECT_EQ(lineAt(1), kGreen);
    }
    EXPECT_EQ(lineAt(2), kBlue);
    // A result of 0 means there was nothing left to delete, as the inner scope had already done
    // it.
    EXPECT_EQ(DeleteObject(green), 0) << "the owned pen outlived its scope";
  }
  EXPECT_EQ(lineAt(3), kRed);
  // A result of 1 shows both that the pen still existed and that it was no longer selected.
  EXPECT_EQ(DeleteObject(blue), 1) << "the kept pen was deleted or left selected";
  SelectObject(dc, original);
  EXPECT_EQ(DeleteObject(red), 1);
}

TEST_F(Drawing, AChordKeepsTheArcCounterClockwiseFromTheFirstPoint) {
  const SelectScope brush(dc, GetStockObject(BLACK_BRUSH), SelectScope::kKeep);
  // From the right end of the horizontal diameter round the top to the left end.
  Chord(dc, 0, 0, 21, 21, 20, 10, 0, 10);
  EXPECT_EQ(GetPixel(dc, 10, 4), kBlack);
  EXPECT_EQ(GetPixel(dc, 10, 16), kWhite);
  Clear();
  Chord(dc, 0, 0, 21, 21, 0, 10, 20, 10);  // the other way round: the lower half
  EXPECT_EQ(GetPixel(dc, 10, 4), kWhite);
  EXPECT_EQ(GetPixel(dc, 10, 16), kBlack);
}

// A chord over an ellipse of the same box (a screw head's slot) refills one half and draws
// the slot: the ellipse's outline stays the only one, and nothing spills outside it.
TEST_F(Drawing, AChordOverItsEllipseKeepsToTheEllipsesOutline) {
  struct Case { RECT box; POINT from, to; };
  const Case cases[] = {
      {{2, 2, 24, 24}, {2, 13}, {24, 13}},   // horizontal slot, lower half
      {{2, 2, 24, 24}, {13, 2}, {13, 24}},   // vertical slot, left half
      {{3, 1, 36, 22}, {34, 4}, {5, 19}},    // a wider box, across a diagonal
      {{2, 2, 25, 25}, {21, 5}, {5, 21}},
  };
  HBRUSH red = CreateSolidBrush(kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.left << "," << c.box.top << " from " << c.from.x
                                    << "," << c.from.y);
    Clear();
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Ellipse(dc, c.box.left, c.box.top, c.box.right, c.box.bottom);
    // A copy of the picture before the chord, row first. White in it is outside the ellipse, black
    // is its outline and grey its inside.
    COLORREF ellipse[30][40];
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ellipse[y][x] = GetPixel(dc, x, y);
    SelectObject(dc, red);
    Chord(dc, c.box.left, c.box.top, c.box.right, c.box.bottom, c.from.x, c.from.y, c.to.x, c.to.y);
    SelectObject(dc, old);
    double dx = c.to.x - c.from.x, dy = c.to.y - c.from.y, length = std::hypot(dx, dy);
    int refilled = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        COLORREF now = GetPixel(dc, x, y), was = ellipse[y][x];
        // Distance of the pixel from the slot's line, as a cross product divided by the length.
        // For the slot from 2, 13 to 24, 13, the pixel 10, 15 gives |8 * 0 - 2 * 22| / 22 = 2, too
        // far to belong to the slot.
        double offLine = std::abs((x - c.from.x) * dy - (y - c.from.y) * dx) / length;
        refilled += now == kRed;
        if (was == kWhite) {
          EXPECT_EQ(now, kWhite) << x << "," << y << " outside the ellipse";
        }
        if (was == kBlack) {
          EXPECT_NE(now, kRed) << x << "," << y << " on its outline";
        }
        // New black may come only from the chord's straight edge. The 1.5 pixels allow for the
        // rounding of a slanted line; black farther away would be a second arc inside the first.
        if (now == kBlack && was != kBlack) {
          EXPECT_LE(offLine, 1.5) << x << "," << y << " a second outline inside";
        }
      }
    // A chord that drew nothing would pass the checks above, so some red is required as well.
    EXPECT_GT(refilled, 0);
  }
  DeleteObject(red);
}

TEST_F(Drawing, PaletteIndexesTakeTheEntryOfThePaletteSelectedWhenDrawing) {
  LOGPALETTE lp{};
  lp.palVersion = 0x300;
  lp.palNumEntries = 2;
  lp.palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
  lp.palPalEntry[1] = PALETTEENTRY{110, 110, 110, 0};
  HPALETTE first = CreatePalette(&lp);
  // The same structure is changed and used again. The grey read back below shows that the first
  // palette kept the entry it was made with.
  lp.palPalEntry[1] = PALETTEENTRY{200, 100, 50, 0};
  HPALETTE second = CreatePalette(&lp);
  // The brush holds an index and not a colour. It therefore paints 110, 110, 110 under the first
  // palette and 200, 100, 50 under the second, without being made again.
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(1));  // made before any palette is selected
  HGDIOBJ old = SelectObject(dc, brush);

  HPALETTE original = SelectPalette(dc, first, 0);
  // The result is the number of entries realized, here both of them.
  EXPECT_EQ(RealizePalette(dc), 2u);
  PatBlt(dc, 0, 0, 10, 10, PATCOPY);
  SelectPalette(dc, second, 0);
  PatBlt(dc, 10, 0, 10, 10, PATCOPY);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(110, 110, 110));
  EXPECT_EQ(GetPixel(dc, 15, 5), RGB(200, 100, 50));
  EXPECT_EQ(SetPixel(dc, 30, 5, PALETTEINDEX(7)), RGB(10, 20, 30)) << "past the end: entry 0";
  // The same index set again under another palette takes that palette's entry.
  EXPECT_EQ(SetPixel(dc, 31, 5, PALETTEINDEX(1)), RGB(200, 100, 50));
  // Goes back to the first palette to show that index 1 is looked up afresh and not remembered
  // from the call before.
  SelectPalette(dc, first, 0);
  EXPECT_EQ(SetPixel(dc, 32, 5, PALETTEINDEX(1)), RGB(110, 110, 110));
  EXPECT_EQ(GetPixel(dc, 32, 5), RGB(110, 110, 110));

  SelectObject(dc, old);
  SelectPalette(dc, original, 0);
  EXPECT_EQ(DeleteObject(brush), 1);
  EXPECT_EQ(DeleteObject(first), 1);
}

TEST_F(Drawing, PatBltAndSinglePixels) {
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  PatBlt(dc, 5, 5, 4, 3, PATCOPY);
  // PatBlt takes a width and height, not a far corner: 4 by 3 from 5, 5 ends before 9, 8. No pen
  // outline is added.
  RECT r = Inked();
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 9);
  EXPECT_EQ(r.bottom, 8);
  PatBlt(dc, 0, 0, 40, 30, BLACKNESS);
  EXPECT_EQ(GetPixel(dc, 39, 29), kBlack);
  PatBlt(dc, 0, 0, 40, 30, WHITENESS);
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
  EXPECT_EQ(SetPixel(dc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 3, 4), RGB(1, 2, 3));
  EXPECT_EQ(testing_seam::PixelAt(window, 3, 4), RGB(1, 2, 3));
  // Column -1 and column 40 lie just outside the window, and both calls answer CLR_INVALID.
  EXPECT_EQ(SetPixel(dc, -1, 4, kBlack), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 40, 4), CLR_INVALID);
}

TEST_F(Drawing, OpaqueTextFillsItsCellAndTransparentTextDoesNot) {
  const SelectScope font(dc,
                         CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial"),
                         SelectScope::kDelete);
  SIZE cell;
  GetTextExtentPoint(dc, "I", 1, &cell);
  SetTextColor(dc, kBlack);
  SetBkColor(dc, kRed);
  for (int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode);
    Clear();
    SetBkMode(dc, mode);
    TextOut(dc, 4, 2, "I", 1);
    int red = 0, black = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        COLORREF c = GetPixel(dc, x, y);
        red += c == kRed;
        black += c == kBlack;
        if (c != kWhite) {
          EXPECT_GE(x, 4);
          EXPECT_LT(x, 4 + cell.cx);
          EXPECT_GE(y, 2);
          EXPECT_LT(y, 2 + cell.cy);
        }
      }
    EXPECT_GT(black, 0) << "text is drawn in the text colour, without antialiasing";
    if (mode == OPAQUE) EXPECT_EQ(red + black, cell.cx * cell.cy);
    else EXPECT_EQ(red, 0);
  }
}

// Text in the font's own advances, the same for measuring and drawing: a row of one
// letter stands evenly spaced, kerned pairs close up, and the ink ends within the
// extent measured for it.
TEST_F(Drawing, TextIsEvenlySpacedKernedAndDrawnAsMeasured) {
  constexpr int kWidth = 240, kHeight = 30;
  HWND wide = MakeWindow(kWidth, kHeight);
  HDC surface = GetDC(wide);
  SetBkMode(surface, TRANSPARENT);
  // Each column of the surface: whether it holds ink.
  auto inkedColumns = [&] {
    std::vector<bool> inked(kWidth, false);
    for (std::size_t x = 0; x < inked.size(); ++x)
      for (int y = 0; y < kHeight; ++y) inked[x] = inked[x] || GetPixel(surface, static_cast<int>(x), y) != kWhite;
    return inked;
  };
  struct Face {
    const char* face;
    int height, weight;
    bool kerned;
  };
  for (const Face& f : {Face{"MS Sans Serif", -11, FW_NORMAL, true}, Face{"Arial", -12, FW_BOLD, true},
                        Face{"Courier New", -13, FW_NORMAL, false}}) {
    SCOPED_TRACE(f.face);
    const SelectScope font(surface,
                           CreateFont(f.height, 0, 0, 0, f.weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, f.face),
                           SelectScope::kDelete);
    const std::string row(24, 'n');
    for (const std::string& text : {row, std::string("To"), std::string("AV")}) {
      SCOPED_TRACE(text);
      PatBlt(surface, 0, 0, kWidth, kHeight, WHITENESS);
      TextOut(surface, 1, 2, text.c_str(), static_cast<int>(text.size()));
      SIZE extent;
      GetTextExtentPoint(surface, text.c_str(), static_cast<int>(text.size()), &extent);
      const std::vector<bool> inked = inkedColumns();
      for (std::size_t x = static_cast<std::size_t>(1 + extent.cx); x < inked.size(); ++x)
        ASSERT_FALSE(inked[x]) << "ink beyond the extent at " << x;
      if (text != row) continue;
      std::vector<std::size_t> starts;  // where each letter's ink begins: one run of columns each
      for (std::size_t x = 0; x < inked.size(); ++x)
        if (inked[x] && (x == 0 || !inked[x - 1])) starts.push_back(x);
      ASSERT_EQ(starts.size(), row.size());
      for (std::size_t k = 1; k < starts.size(); ++k)
        EXPECT_EQ(starts[k] - starts[k - 1], starts[1] - starts[0]) << "letter " << k;
    }
    SIZE pair, first, second;
    GetTextExtentPoint(surface, "To", 2, &pair);
    GetTextExtentPoint(surface, "T", 1, &first);
    GetTextExtentPoint(surface, "o", 1, &second);
    if (f.kerned) EXPECT_LT(pair.cx, first.cx + second.cx) << "the pair is kerned";
    else EXPECT_EQ(pair.cx, first.cx + second.cx);
  }
  ReleaseDC(wide, surface);
}

TEST_F(Drawing, FontHeightsAndRotatedText) {
  // Escapement counts in tenths of a degree, so 900 below is a quarter turn.
  auto make = [](int height, int escapement) {
    return CreateFont(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      VARIABLE_PITCH | FF_SWISS, "Arial");
  };
  TEXTMETRIC tm;
  HFONT byChar = make(-20, 0), byCell = make(20, 0), turned = make(-12, 900);
  HGDIOBJ old = SelectObject(dc, byChar);
  GetTextMetrics(dc, &tm);
  // The character height leaves out the internal leading, which is why it is taken off the cell
  // height here.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20) << "negative: the character height";
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  SIZE s;
  GetTextExtentPoint(dc, "WW", 2, &s);
  EXPECT_EQ(s.cy, tm.tmHeight);
  EXPECT_GT(s.cx, 0);
  SelectObject(dc, byCell);
  GetTextMetrics(dc, &tm);
  // A positive height bounds the whole cell. The font may come out a little smaller than asked
  // for, hence the range from 18 to 20.
  EXPECT_LE(tm.tmHeight, 20) << "positive: the cell height";
  EXPECT_GE(tm.tmHeight, 18);

  // The fixed-pitch stock fonts: every character as wide as any other.
  for (int stock : {ANSI_FIXED_FONT, SYSTEM_FIXED_FONT}) {
    SelectObject(dc, GetStockObject(stock));
    SIZE narrow, wide;
    GetTextExtentPoint(dc, "iiii", 4, &narrow);
    GetTextExtentPoint(dc, "WWWW", 4, &wide);
    EXPECT_EQ(narrow.cx, wide.cx) << stock;
    EXPECT_GT(narrow.cx, 0) << stock;
  }

  // Turned a quarter counter-clockwise about (10, 28), the text runs upwards from there.
  SelectObject(dc, turned);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 10, 28, "HHH", 3);
  RECT r = Inked();
  EXPECT_GE(r.left, 10);
  // The bottom is exclusive, so 29 allows ink down to row 28, where the text starts.
  EXPECT_LE(r.bottom, 29);
  EXPECT_GT(28 - r.top, r.right - r.left) << "taller than wide";
  // Only the turned font is still selected at this point; the other two were released by later
  // selections. Putting the old one back lets all three be deleted.
  SelectObject(dc, old);
  for (HFONT f : {byChar, byCell, turned}) EXPECT_EQ(DeleteObject(f), 1);
}

// Drawing calls given a null surface must report failure by their return value, 0, null or
// CLR_INVALID, and not crash. A destroyed window gives no surface either.
TEST_F(Drawing, NoWindowMeansNoSurfaceAndNoDrawing) {
  EXPECT_EQ(GetDC(nullptr), nullptr);
  EXPECT_EQ(Rectangle(nullptr, 0, 0, 5, 5), 0);
  EXPECT_EQ(LineTo(nullptr, 5, 5), 0);
  EXPECT_EQ(TextOut(nullptr, 0, 0, "A", 1), 0);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
  HWND gone = MakeWindow(10, 10);
  DestroyWindow(gone);
  EXPECT_EQ(GetDC(gone), nullptr);
  // Deleting a stock object reports success but has no effect, so the pen can still be fetched on
  // the next line.
  EXPECT_EQ(DeleteObject(GetStockObject(BLACK_PEN)), 1) << "stock objects are never deleted";
  EXPECT_NE(GetStockObject(BLACK_PEN), nullptr);
}

TEST_F(Drawing, AnObjectInUseIsNotDeleted) {
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(dc, pen);
  // The refusal must also leave the pen usable, which the red line shows. The same call succeeds
  // once the old pen is back.
  EXPECT_EQ(DeleteObject(pen), 0);
  MoveTo(dc, 0, 0);
  LineTo(dc, 3, 0);
  EXPECT_EQ(GetPixel(dc, 1, 0), kRed);
  SelectObject(dc, old);
  EXPECT_EQ(DeleteObject(pen), 1);
}

TEST_F(Drawing, PaintingValidatesAndErasesInTheClassBrush) {
  SetPixel(dc, 5, 5, kBlack);
  // The last argument asks for the background to be erased, which is what removes the black pixel
  // set above.
  InvalidateRect(window, nullptr, 1);
  // Drops what was logged while the window was set up, so that only the paint caused by this test
  // is counted.
  messages.clear();
  testing_seam::RunQueue();
  EXPECT_EQ(Received(window, WM_PAINT).size(), 1u);
  EXPECT_EQ(testing_seam::PixelAt(window, 5, 5), kWhite);
  testing_seam::RunQueue();
  EXPECT_EQ(Received(window, WM_PAINT).size(), 1u) << "validated by the paint";
}

// A picture of 7 x 5 pixels in 24 bits, stretched to (0, 0, width, height): the pixel in
// column x of row y from the top is RGB(200, 50 * (4 - y), 30 * x).
void StretchPicture(HDC dc, int width, int height) {
  unsigned char bits[5 * 24] = {};  // rows of 21 bytes, padded to 24, stored bottom up
  for (int row = 0; row < 5; ++row)
    for (int x = 0; x < 7; ++x) {
      unsigned char* p = bits + 24 * row + 3 * x;
      p[0] = static_cast<unsigned char>(30 * x);
      p[1] = static_cast<unsigned char>(50 * row);
      p[2] = 200;
    }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 7;
  info.bmiHeader.biHeight = 5;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = sizeof bits;
  ASSERT_EQ(StretchDIBits(dc, 0, 0, width, height, 0, 0, 7, 5, bits, &info, DIB_RGB_COLORS, SRCCOPY), 5);
}

// A picture drawn over a whole window is kept as the picture, without a backing image;
// the screen shows it, and reading the pixels gives them, as drawn on the image at once.
TEST_F(Drawing, APictureOverTheWholeWindowShowsAsDrawnOnTheImage) {
  // The same picture on a window one pixel wider, which it does not cover: on the image.
  HWND wider = MakeWindow(41, 30);
  HDC other = GetDC(wider);
  StretchPicture(other, 40, 30);
  ReleaseDC(wider, other);
  ASSERT_TRUE(testing_seam::HasBackingImage(wider));
  EXPECT_EQ(testing_seam::PixelAt(wider, 0, 0), RGB(200, 200, 0));
  EXPECT_EQ(testing_seam::PixelAt(wider, 39, 29), RGB(200, 0, 180));

  SetPixel(dc, 3, 3, kBlack);  // what the window held before is drawn over
  ASSERT_TRUE(testing_seam::HasBackingImage(window));
  StretchPicture(dc, 40, 30);
  EXPECT_FALSE(testing_seam::HasBackingImage(window));
  testing_seam::RunQueue();
  int shownOtherwise = 0, readOtherwise = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) shownOtherwise += testing_seam::ShownPixelAt(window, x, y) != testing_seam::PixelAt(wider, x, y);
  EXPECT_FALSE(testing_seam::HasBackingImage(window));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) readOtherwise += GetPixel(dc, x, y) != testing_seam::PixelAt(wider, x, y);
  EXPECT_TRUE(testing_seam::HasBackingImage(window));
  EXPECT_EQ(shownOtherwise, 0);
  EXPECT_EQ(readOtherwise, 0);
  EXPECT_EQ(testing_seam::ShownPixelAt(window, 39, 29), RGB(200, 0, 180));  // now from the image
}

// Drawing on a kept picture draws over the picture; a paint that erases, or a new size,
// leaves the class brush, and a minimised window restored shows the picture again, as
// they do on an image.
TEST_F(Drawing, AKeptPictureIsDrawnOverErasedAndDroppedAsAnImageIs) {
  StretchPicture(dc, 40, 30);
  EXPECT_EQ(SetPixel(dc, 20, 15, kBlack), kBlack);
  EXPECT_EQ(testing_seam::PixelAt(window, 20, 15), kBlack);
  EXPECT_EQ(testing_seam::PixelAt(window, 0, 0), RGB(200, 200, 0));
  EXPECT_EQ(testing_seam::PixelAt(window, 39, 29), RGB(200, 0, 180));

  struct Case {
    const char* what;
    std::function<void()> act;
    COLORREF corner;  // the top left pixel afterwards
  };
  const std::vector<Case> cases = {
      {"minimised and restored", [&] { ShowWindow(window, SW_MINIMIZE); testing_seam::RunQueue(); ShowWindow(window, SW_RESTORE); }, RGB(200, 200, 0)},
      {"a paint that erases", [&] { InvalidateRect(window, nullptr, 1); }, kWhite},
      {"a new size", [&] { MoveWindow(window, 0, 0, 40, 31, 1); }, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StretchPicture(dc, 40, 30);
    ASSERT_FALSE(testing_seam::HasBackingImage(window));
    c.act();
    testing_seam::RunQueue();
    EXPECT_EQ(testing_seam::ShownPixelAt(window, 0, 0), c.corner);
    EXPECT_EQ(testing_seam::PixelAt(window, 0, 0), c.corner);
  }
}

}  // namespace
}  // namespace layer_test
