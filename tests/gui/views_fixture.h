#pragma once
// The inspection views' fixture: the program started with the click files beside it and
// the clicks on, the Wiring Diagram sized to a known client area, the panel active; and
// the geometry both views are drawn to, so a test can read rows and pins off the image.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "panel/keyboard.h"
#include "platform/gdi.h"
#include "shell/commands.h"
#include "tests/gui/program_fixture.h"
#include "tests/model.h"

namespace views_test {

using namespace ZIFFRA_NS;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The single-component views, each with the path entries it marks red (where the signal
// enters) and with its third pen (where it leaves), and its title at the start-up setting.
struct View {
  UINT command;
  const char* title;
  short entrySlot, exitSlot;  // path entries marked red and with the third pen
  COLORREF third;
};

inline std::vector<View> Views() {
  // A plugboard comes first and last on the signal's path: every other part one further in.
  constexpr short p = kModel.hasPlugboard ? 1 : 0;
  std::vector<View> views;
  if constexpr (kModel.hasPlugboard) views.push_back({CMD_VIEW_STECKER, "steckerboard", 1, 10, kBlue});
  views.push_back({CMD_VIEW_RIGHT, "Right - III", 1 + p, 8 + p, kBlue});
  views.push_back({CMD_VIEW_MIDDLE, "Middle - II", 2 + p, 7 + p, kBlue});
  views.push_back({CMD_VIEW_LEFT, "Left - I", 3 + p, 6 + p, kBlue});
  views.push_back({kModel.hasSettableReflector ? CMD_VIEW_RAIL_REFLECTOR : CMD_VIEW_SERV_REFLECTOR,
                   expects::kReflectorViewTitle, 4 + p, 5 + p, kRed});
  return views;
}

// The scrambler view's columns, left to right, with the path entries of their pins.
struct Column {
  char heading;
  const signed char* table;
  short entryIn, entryOut, returnIn, returnOut;
};

inline std::vector<Column> Columns() {
  constexpr short p = kModel.hasPlugboard ? 1 : 0;  // as in Views()
  std::vector<Column> columns = {
      {'L', left, 3 + p, 4 + p, 5 + p, 6 + p}, {'M', mid, 2 + p, 3 + p, 6 + p, 7 + p}, {'R', right, 1 + p, 2 + p, 7 + p, 8 + p}};
  if constexpr (kModel.hasPlugboard) columns.push_back({'S', stecker, 1, 2, 9, 10});
  return columns;
}

class ViewTest : public ProgramTest {
 public:
  void BeforeStart() override {
    WriteSettings("[Text]\nsound=yes\nfilter=no\n");
    for (const char* name : {"keydown.wav", "keyup.wav"})
      std::filesystem::copy_file(std::string(ZIFFRA_BIN_DIR) + "/" + name, dir + "/" + name);
  }

  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(SizeWiring(600, 580));
    ActivatePanel();
  }

  // Gives the Wiring Diagram a client area of w x h and lets it repaint.
  void SizeWiring(int w, int h) {
    ASSERT_NO_FATAL_FAILURE(SizeClient(hwndWiring, w, h));
    GetClientRect(hwndWiring, &client);
    HDC dc = GetDC(hwndWiring);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(hwndWiring, dc);
    c = tm.tmAveCharWidth;
    h2 = (tm.tmHeight + tm.tmExternalLeading) / 2;
    d = client.bottom / 29;
  }

  void ActivatePanel() {
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndKeyboard), 0);
    Run();
    ASSERT_EQ(hwndActive, hwndKeyboard);
  }

  // A view chosen from the menu, then the panel made active again for typing.
  void ChooseView(UINT command) {
    Command(command);
    ActivatePanel();
  }

  static short KeyIndex(char letter) {
    for (short i = 0; i < 26; ++i)
      if (keyboard[i] == letter) return i;
    return -1;
  }

  COLORREF Pixel(int x, int y) const { return testing_seam::PixelAt(hwndWiring, x, y); }
  int Count(int l, int t, int r, int b, COLORREF color) const {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += Pixel(x, y) == color;
    return n;
  }
  std::string Title() const { return testing_seam::TextOf(hwndWiring); }

  // Whether the black pixels of text drawn at (x, y) are those the window shows there:
  // the text is drawn again over itself (black on white, opaque) and the box compared.
  // Only the box left of limit is compared, when one is given.
  bool ShowsText(int x, int y, const std::string& text, int limit = 1 << 20) {
    const int r = std::min(limit, x + static_cast<int>(text.size()) * c), b = y + 2 * h2;
    std::vector<bool> before;
    for (int py = y; py < b; ++py)
      for (int px = x; px < r; ++px) before.push_back(Pixel(px, py) == kBlack);
    HDC dc = GetDC(hwndWiring);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    ReleaseDC(hwndWiring, dc);
    std::size_t k = 0;
    bool same = true, any = false;
    for (int py = y; py < b; ++py)
      for (int px = x; px < r; ++px) {
        const bool black = Pixel(px, py) == kBlack;
        any |= black;
        same &= black == before[k++];
      }
    return same && any;
  }

  // The single-component diagram's geometry.
  int Gap() const { return 2 * c + c / 2; }
  int RowY(int i) const { return d + d / 2 + i * d; }
  int RightX() const { return client.right - 2 * Gap(); }
  int LeftX() const { return 2 * Gap(); }
  // The colour of the wire leaving row i's right-hand pin: read just left of the pin,
  // where no other row's wire comes near.
  COLORREF WireColour(int i) const {
    for (COLORREF colour : {kRed, kBlue, kBlack})
      if (Count(RightX() - 8, RowY(i) - d / 2 + 1, RightX() - 2, RowY(i) + d / 2, colour) > 0)
        return colour;
    return kWhite;
  }

  // The scrambler view's geometry.
  int ColumnWidth() const { return client.right / 5; }
  int PinsLeft(int k) const { return ColumnWidth() / 2 + c + k * ColumnWidth(); }
  int PinsRight(int k) const { return PinsLeft(k) + ColumnWidth() - 2 * c; }
  int ScramblerY(int i) const { return (i + 2) * d; }

  RECT client{};
  int c = 0, h2 = 0, d = 0;
};

}  // namespace views_test
