// The inspection views and the batch run: the single-component diagram and the scrambler
// view at a panel-sized and a full-screen client, each beside the white fill of the same
// client alone; and the fast run over a full Message In of 4,096 characters beside the
// plain loop that enciphers the same letters.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/program.h"
#include "machine/effects.h"
#include "machine/path.h"
#include "machine/period.h"
#include "machine/stepping.h"
#include "machine/wheels.h"
#include "messages/records.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "shell/batch.h"
#include "shell/commands.h"
#include "views/wiring.h"

namespace {

using namespace ZIFFRA_NS;
using bench_program::StartOnce;

// The diagram at the size asked, showing the path of one key.
bool Prepare(benchmark::State& state) {
  if (!StartOnce() || !bench_program::SizeClient(hwndWiring, static_cast<int>(state.range(0)),
                                                 static_cast<int>(state.range(1)))) {
    state.SkipWithError("the program or the diagram's size did not come up");
    return false;
  }
  short mask = 0;
  Translate(0, mask);
  return true;
}

void BM_WhiteFillReference(benchmark::State& state) {
  if (!Prepare(state)) return;
  for (auto _ : state) {
    HDC dc = GetDC(hwndWiring);
    RECT r;
    GetClientRect(hwndWiring, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(hwndWiring, dc);
  }
}

void BM_PaintWiring(benchmark::State& state) {
  if (!Prepare(state)) return;
  for (auto _ : state) PaintWiring(hwndWiring, 0, "Right", right);
}

void BM_PaintScrambler(benchmark::State& state) {
  if (!Prepare(state)) return;
  for (auto _ : state) PaintWiring(hwndWiring, 0, "scrambler", right);
}

BENCHMARK(BM_WhiteFillReference)->Args({427, 1003})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWiring)->Args({427, 1003})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintScrambler)->Args({427, 1003})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// A full Message In: letters in groups of five with their spaces, 4,096 characters.
void FillMessageIn() {
  ClearPlainText();
  for (int i = 0; i < kRecordLimit; ++i)
    plaintext[i] = i % 6 == 5 ? ' ' : static_cast<char>('A' + (i * 7) % 26);
  plainindex = kRecordLimit;
  plaintab = kRecordLimit - kRecordLimit / 6;
}

void BM_PlainLoopReference(benchmark::State& state) {
  if (!StartOnce()) return state.SkipWithError("the program did not come up");
  FillMessageIn();
  for (auto _ : state) {
    state.PauseTiming();
    DoReset();
    state.ResumeTiming();
    for (int i = 0; i < kRecordLimit; ++i) benchmark::DoNotOptimize(EncodeDecode(plaintext[i]));
  }
}
BENCHMARK(BM_PlainLoopReference)->Unit(benchmark::kMicrosecond);

void BM_FastRun(benchmark::State& state) {
  if (!StartOnce()) return state.SkipWithError("the program did not come up");
  for (auto _ : state) {
    state.PauseTiming();
    FillMessageIn();
    DoReset();
    testing_seam::AnswerMessageBox(IDYES);
    state.ResumeTiming();
    TextEncode(hwndFrame);
    if (state.range(0)) {
      // What the command does next: both message windows shown with their new text.
      PaintCipherText(hwndCipher, 1);
      PaintPlainText(hwndPlain, 1);
    }
  }
}
// 0: the run alone; 1: with the two message windows refreshed as the command does.
BENCHMARK(BM_FastRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The period's steps (up to 457,000) in the desktop program, its effects shown as the
// period command shows them, beside the same steps in the core with the effects left out
// as in the command-line tool. The counter is the steps taken.
void BM_PeriodSteps(benchmark::State& state) {
  if (!StartOnce()) return state.SkipWithError("the program did not come up");
  DoReset();
  const MachineEffects shown = effects;
  if (!state.range(0)) ResetEffects();
  std::string report;
  for (auto _ : state) {
    report = PeriodReport();
    testing_seam::RunQueue();
  }
  effects = shown;
  // The report's last line begins with the steps taken; no report: the limit was reached.
  state.counters["steps"] = report.empty() ? 457000 : std::atof(report.c_str() + report.rfind('\n') + 1);
}
// 0: the core alone; 1: the desktop program.
BENCHMARK(BM_PeriodSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
