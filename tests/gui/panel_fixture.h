#pragma once
// The panel tests' fixture: the test binary's program started in a private directory
// with the click files beside it, the panel active and sized to a known client area.
#include <filesystem>
#include <string>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "panel/decorations.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "panel/wheels.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "shell/child.h"
#include "shell/commands.h"
#include "tests/gui/program_fixture.h"

namespace panel_test {

using namespace ZIFFRA_NS;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBackground = RGB(110, 110, 110);    // Scheme 2, the start scheme
constexpr COLORREF kLightGrey = RGB(192, 192, 192);     // palette entry 5, G128
constexpr COLORREF kUnlitUnderFilter = RGB(0, 60, 35);  // palette entry 9

class PanelTest : public ProgramTest {
 public:
  // The [Text] section of the settings file the program starts with.
  virtual std::string Options() { return "sound=yes\nfilter=no\n"; }
  virtual bool WithClickFiles() { return true; }

  void BeforeStart() override {
    WriteSettings("[Text]\n" + Options());
    if (WithClickFiles()) {
      for (const char* name : {"keydown.wav", "keyup.wav"})
        std::filesystem::copy_file(std::string(ZIFFRA_BIN_DIR) + "/" + name, dir + "/" + name);
    }
  }

  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure() || !StartsProgram()) return;
    GetClientRect(hwndKeyboard, &start);
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndKeyboard), 0);
    Run();
    ASSERT_EQ(hwndActive, hwndKeyboard);
    SizePanel(560, 640);
  }

  void SizePanel(int w, int h) { SizeClient(hwndKeyboard, w, h); }

  COLORREF Pixel(int x, int y) { return testing_seam::PixelAt(hwndKeyboard, x, y); }
  // Pixels of one colour in the box (l, t)-(r, b), right and bottom exclusive.
  int Count(int l, int t, int r, int b, COLORREF color) {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += Pixel(x, y) == color;
    return n;
  }
  // Pixels of a colour on lamp i's disc.
  int OnLamp(int i, COLORREF color) {
    return Count(lampx[i] - butr, lampy[i] - butr, lampx[i] + butr, lampy[i] + butr, color);
  }
  static int Lamp(char letter) {
    for (int i = 0; i < 26; ++i)
      if (keyboard[i] == letter) return i;
    return -1;
  }

  void MouseDown(int x, int y) {
    testing_seam::MouseDown(hwndKeyboard, x, y);
    Run();
  }
  void MouseUp(int x, int y) {
    testing_seam::MouseUp(hwndKeyboard, x, y);
    Run();
  }
  void Click(int x, int y) {
    MouseDown(x, y);
    MouseUp(x, y);
  }
  void KeyDown(UINT key) {
    testing_seam::KeyDown(hwndKeyboard, key);
    Run();
  }
  void KeyUp(UINT key) {
    testing_seam::KeyUp(hwndKeyboard, key);
    Run();
  }

  RECT start{};  // the panel's client area as the program laid it out

  static std::string In() { return std::string(plaintext, static_cast<std::size_t>(plainindex)); }
  static std::string Out() { return std::string(ciphertext, static_cast<std::size_t>(cipherindex)); }
  static size_t Clicks() { return testing_seam::SoundsPlayed().size(); }
  static bool Greyed(UINT command) {
    return (GetMenuState(GetMenu(hwndFrame), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
  }
};

}  // namespace panel_test
