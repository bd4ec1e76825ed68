// The start-up of the program up to the first paint of its four children, beside the same
// for a bare Qt MDI window (the plain reference), and the repaint of all four children
// afterwards. The settings file lies in a private temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <initializer_list>
#include <filesystem>
#include <string>

#include "bench/startup_reference.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/gui/support/program_start.h"

using namespace ZIFFRA_NS;

namespace {

struct ProgramDirectory {
  std::string path;
  ProgramDirectory() {
    char pattern[] = "/tmp/ziffra-bench-XXXXXX";
    path = mkdtemp(pattern) ? pattern : "/tmp";
    testing_seam::Start([](const std::string& what) {
      std::fprintf(stderr, "unanswered: %s\n", what.c_str());
    });
    testing_seam::SetProgramDirectory(path.c_str());
  }
  ~ProgramDirectory() {
    testing_seam::SetProgramDirectory(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void StartToFirstPaint() { program_start::StartInProcess(""); }

void BM_StartUpToFirstPaint(benchmark::State& state) {
  ProgramDirectory directory;
  for (auto _ : state) {
    StartToFirstPaint();
    state.PauseTiming();
    testing_seam::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_BareMdiWindowReference(benchmark::State& state) {
  ProgramDirectory directory;  // the same application object as the program's run
  for (auto _ : state) {
    startup_reference::ShowBareMdiWindow();
    state.PauseTiming();
    startup_reference::CloseBareMdiWindow();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareMdiWindowReference)->Unit(benchmark::kMillisecond);

void BM_RepaintAllChildren(benchmark::State& state) {
  ProgramDirectory directory;
  StartToFirstPaint();
  for (auto _ : state) {
    for (HWND w : {hwndWiring, hwndKeyboard, hwndCipher, hwndPlain}) InvalidateRect(w, nullptr, 1);
    testing_seam::RunQueue();
  }
  testing_seam::Reset();
}
BENCHMARK(BM_RepaintAllChildren)->Unit(benchmark::kMillisecond);

// The title change every key makes ("Message In [ n ]") with the repaint it leaves to the
// loop, beside the same change of a bare Qt subwindow's title.
void BM_MessageInTitle(benchmark::State& state) {
  ProgramDirectory directory;
  StartToFirstPaint();
  testing_seam::RunQueue();
  int n = 0;
  char title[32];
  for (auto _ : state) {
    std::snprintf(title, sizeof title, "Message In [ %d ]", ++n % 4000);
    SetWindowText(hwndPlain, title);
    testing_seam::RunQueue();
  }
  testing_seam::Reset();
}
BENCHMARK(BM_MessageInTitle)->Unit(benchmark::kMicrosecond);

void BM_MessageInTitleReference(benchmark::State& state) {
  ProgramDirectory directory;
  startup_reference::ShowBareMdiWindow();
  int n = 0;
  for (auto _ : state) startup_reference::RetitleMessageIn(++n % 4000);
  startup_reference::CloseBareMdiWindow();
}
BENCHMARK(BM_MessageInTitleReference)->Unit(benchmark::kMicrosecond);

}  // namespace
