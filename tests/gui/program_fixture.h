#pragma once
// A fixture that runs the test binary's program in-process: each test gets a private
// program directory (so its own settings file and instance lock), the program is started
// up to its message loop through the testing seam, and everything is torn down after.
//
//   class PanelTest : public ProgramTest {};            // started with an empty command line
//   class SwitchTest : public ProgramTest {             // or with hooks:
//     std::string CommandLine() override { return "/E"; }
//     void BeforeStart() override { WriteSettings("[walzenlage]\nleft=II\n"); }
//   };
//   class ManualTest : public ProgramTest { bool StartsProgram() override { return false; } };
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dialog.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/frame.h"
#include "tests/gui/support/program_start.h"
#include "tests/model.h"

class ProgramTest : public ::testing::Test {
 protected:
  // Hooks for subclasses, used by SetUp.
  virtual bool StartsProgram() { return true; }
  virtual std::string CommandLine() { return ""; }
  // Runs with the directory made, before the start-up; for files only, since the start
  // puts every global back to its value at program start.
  virtual void BeforeStart() {}

  void SetUp() override {
    testing_seam::Start([](const std::string& what) { ADD_FAILURE() << "unanswered: " << what; });
    char pattern[] = "/tmp/ziffra-gui-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir = made;
    testing_seam::SetProgramDirectory(dir.c_str());
    if constexpr (ZIFFRA_NS::kModel.hasPhotograph) WritePhoto(dir + "/" + ZIFFRA_NS::expects::kPhotoFile);
    BeforeStart();
    if (StartsProgram()) {
      ASSERT_EQ(StartUp(CommandLine()), 1) << "the program did not start";
    }
  }

  void TearDown() override {
    testing_seam::Reset();
    testing_seam::SetProgramDirectory(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Starts the program up to its message loop as WINMAIN would, from the globals of a
  // fresh process; returns 1 when the loop is ready to run (program_start.h).
  int StartUp(const std::string& commandLine, bool* refused = nullptr) {
    return program_start::StartInProcess(commandLine.c_str(), refused);
  }

  // ZIFFSERV's photograph for the start: 2 x 2 pixels, 24 bits, blue and green above,
  // red and white below.
  static void WritePhoto(const std::string& path) {
    const unsigned char bmp[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,          // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,        // information header
        0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 255, 255, 255, 0, 0,                          // bottom row: red, white
        255, 0, 0, 0, 255, 0, 0, 0};                             // top row: blue, green
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  }

  std::string SettingsPath() const { return dir + "/" + ZIFFRA_NS::kSettingsFileName; }
  void WriteSettings(const std::string& text) const { std::ofstream(SettingsPath()) << text; }
  std::string ReadSettings() const {
    std::ifstream in(SettingsPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the queue: every posted message, then the paints. False once the program quit.
  bool Run() { return testing_seam::RunQueue(); }
  // Gives a window a client area of w x h and lets it repaint.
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
  // A menu item or accelerator command to the frame, run to its end.
  bool Command(UINT command) {
    testing_seam::ChooseMenu(ZIFFRA_NS::hwndFrame, command);
    return Run();
  }
  // One key pressed and released on the window that has the focus (the panel by default).
  void Type(UINT virtualKey, HWND window = 0) {
    HWND target = window ? window : ZIFFRA_NS::hwndKeyboard;
    testing_seam::KeyDown(target, virtualKey);
    Run();
    testing_seam::KeyUp(target, virtualKey);
    Run();
  }
  // A key with Ctrl held, as a person types Ctrl+N.
  void TypeWithCtrl(UINT virtualKey, HWND window = 0) {
    testing_seam::HoldModifier(VK_CONTROL, true);
    Type(virtualKey, window);
    testing_seam::HoldModifier(VK_CONTROL, false);
    Run();
  }

  std::string dir;  // the program directory: the settings file and the lock lie here
};
