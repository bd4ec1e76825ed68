#pragma once
// The benchmarks' program: started in-process up to its message loop, once for all
// benchmarks of a binary, in a private directory whose settings file turns the clicks
// off; and a child window sized to a given client area.
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/testing.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/frame.h"
#include "tests/gui/support/program_start.h"

namespace bench_program {

using namespace ZIFFRA_NS;

inline bool StartOnce() {
  static const bool started = [] {
    testing_seam::Start(
        [](const std::string& what) { std::fprintf(stderr, "unanswered: %s\n", what.c_str()); });
    static char pattern[] = "/tmp/ziffra-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return false;
    std::ofstream(std::string(dir) + "/" + kSettingsFileName) << "[Text]\nsound=no\nfilter=no\n";
    testing_seam::SetProgramDirectory(dir);
    return program_start::StartInProcess("") == 1 && hwndKeyboard != 0;
  }();
  return started;
}

inline bool SizeClient(HWND window, int w, int h) {
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &inner);
  MoveWindow(window, outer.left, outer.top, w + (outer.right - outer.left) - inner.right,
             h + (outer.bottom - outer.top) - inner.bottom, 1);
  testing_seam::RunQueue();
  GetClientRect(window, &inner);
  return inner.right == w && inner.bottom == h;
}

}  // namespace bench_program
