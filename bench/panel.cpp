// The machine panel's costs: a full repaint at two client sizes, and one key press with
// its release (stepping, lamp, records, key pictures and wheel windows, no click).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "messages/records.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/frame.h"

namespace {

using namespace ZIFFRA_NS;

// Starts the program in-process up to its message loop, once for all benchmarks, in a
// private directory whose settings file turns the clicks off.
bool StartOnce() {
  static const bool started = [] {
    testing_seam::Start(
        [](const std::string& what) { std::fprintf(stderr, "unanswered: %s\n", what.c_str()); });
    static char pattern[] = "/tmp/ziffra-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return false;
    std::ofstream(std::string(dir) + "/" + kSettingsFileName) << "[Text]\nsound=no\nfilter=no\n";
    testing_seam::SetProgramDirectory(dir);
    ResetShell();
    HINSTANCE previous = 0;
    HINSTANCE instance = testing_seam::StartInstance(&resources, kSettingsFileName, &previous);
    if constexpr (kRail) testing_seam::AnswerMessageBoxes({1});
    const bool ok = StartProgram(instance, previous, "", 1) == 1;
    testing_seam::RunQueue();
    return ok && hwndKeyboard != 0;
  }();
  return started;
}

bool SizePanel(int w, int h) {
  RECT outer{}, inner{};
  GetWindowRect(hwndKeyboard, &outer);
  GetClientRect(hwndKeyboard, &inner);
  MoveWindow(hwndKeyboard, outer.left, outer.top, w + (outer.right - outer.left) - inner.right,
             h + (outer.bottom - outer.top) - inner.bottom, 1);
  testing_seam::RunQueue();
  GetClientRect(hwndKeyboard, &inner);
  return inner.right == w && inner.bottom == h;
}

void BM_PanelRepaint(benchmark::State& state) {
  if (!StartOnce() ||
      !SizePanel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    state.SkipWithError("the program or the panel size did not come up");
    return;
  }
  for (auto _ : state) PaintKeyboard(hwndKeyboard, 1);
}
BENCHMARK(BM_PanelRepaint)->Args({560, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_KeyPressAndRelease(benchmark::State& state) {
  if (!StartOnce() || !SizePanel(560, 640)) {
    state.SkipWithError("the program or the panel size did not come up");
    return;
  }
  int typed = 0;
  for (auto _ : state) {
    DoKey(hwndKeyboard, 1, keyx[9], keyy[9]);
    DoKey(hwndKeyboard, 0, 0, 0);
    if (++typed == 1000) {  // keep the records from filling up
      state.PauseTiming();
      ClearPlainText();
      ClearCipherText();
      typed = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_KeyPressAndRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
