#pragma once
// The one in-process start of the program, shared by the GUI test fixtures and the
// benchmarks: every global back at its value at program start (ResetShell, which runs
// each subsystem's reset), then WINMAIN's work up to its message loop, the queue run.
// The layer must be under its testing seam with the program directory set, and the
// previous run's windows ended (testing_seam::Reset).
#include <filesystem>
#include <string>

#include "platform/dialog.h"
#include "platform/module.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/frame.h"
#include "tests/model.h"

namespace program_start {

// ZIFFSERV's photograph at start: closed with a click once it is up; when there is no
// picture beside the program, the box that says so is answered with OK.
inline void AnswerPhotograph() {
  char program[4096];
  const int n = GetModuleFileName(nullptr, program, sizeof program);
  std::string picture(program, n > 0 ? static_cast<std::size_t>(n) : 0);
  picture = picture.substr(0, picture.rfind('/') + 1) + "ZIFFSERV.BMP";
  if (!std::filesystem::exists(picture)) {
    testing_seam::AnswerMessageBox(IDOK);
    return;
  }
  testing_seam::AnswerDialog("DialGen", [](HWND photo) {
    testing_seam::MouseDown(photo, 1, 1);
    testing_seam::RunQueue();
  });
}

// ZIFFRAIL's greeting, ZIFFSERV's photograph, or the one-instance refusal, is answered. Returns
// StartProgram's answer: 1 when the message loop is ready to run. refused, when given,
// tells whether another copy held the lock.
inline int StartInProcess(const char* commandLine, bool* refused = nullptr) {
  using namespace ZIFFRA_NS;
  ResetShell();
  HINSTANCE previous = 0;
  HINSTANCE instance = testing_seam::StartInstance(&resources, kSettingsFileName, &previous);
  if (refused) *refused = previous != 0;
  if (!kModel.hasPhotograph || previous) testing_seam::AnswerMessageBox(IDOK);
  else AnswerPhotograph();
  const int started = StartProgram(instance, previous, commandLine, SW_SHOWNORMAL);
  testing_seam::RunQueue();
  return started;
}

}  // namespace program_start
