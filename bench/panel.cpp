// The machine panel's costs: a full repaint at two client sizes, and one typed key: its
// press and release sent to the panel's child procedure as the keyboard sends them, so it
// is the whole path a user pays for (stepping, lamp, records and their titles, key
// pictures, wheel windows, the wiring view's redraw, no click), with the message records
// empty, holding 4,000 characters, and full; the default windows stay open as at start.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "bench/program.h"
#include "messages/records.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/frame.h"

namespace {

using namespace ZIFFRA_NS;

using bench_program::StartOnce;
bool SizePanel(int w, int h) { return bench_program::SizeClient(hwndKeyboard, w, h); }

void BM_PanelRepaint(benchmark::State& state) {
  if (!StartOnce() ||
      !SizePanel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    state.SkipWithError("the program or the panel size did not come up");
    return;
  }
  for (auto _ : state) PaintKeyboard(hwndKeyboard, 1);
}
BENCHMARK(BM_PanelRepaint)->Args({560, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Fills both records with length characters, letters in groups of five as typed, and
// shows them; 0 empties them.
void FillRecords(int length) {
  ClearPlainText();
  ClearCipherText();
  std::string letters(static_cast<std::size_t>(length), 'A');
  for (std::size_t i = 0; i < letters.size(); ++i) letters[i] = static_cast<char>('A' + i % 26);
  for (auto [record, index, count] : {std::tie(plaintext, plainindex, plaintab),
                                      std::tie(ciphertext, cipherindex, ciphertab)}) {
    LoadRecord(record, index, count, letters.data(), length);
    std::memset(record + length, 0, static_cast<std::size_t>(kRecordSize - length));
    index = static_cast<short>(length);
    count = static_cast<short>(length - length / 6);  // a space follows every five letters
  }
  PaintPlainText(hwndPlain, 1);
  PaintCipherText(hwndCipher, 1);
  testing_seam::RunQueue();
}

// One key typed (key down and up on the panel) and the events they leave to the loop (the
// message windows' repaints), with both records holding state.range(0) characters to
// begin with.
// The records are put back every 40 keys, so they stay within 50 characters of that;
// 4096 is a full record, to which a key adds nothing.
void BM_KeyPressAndRelease(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  if (!StartOnce() || !SizePanel(560, 640)) {
    state.SkipWithError("the program or the panel size did not come up");
    return;
  }
  FillRecords(length);
  int typed = 0;
  for (auto _ : state) {
    SendMessage(hwndKeyboard, WM_KEYDOWN, 'Q', 0);
    SendMessage(hwndKeyboard, WM_KEYUP, 'Q', 0);
    testing_seam::RunQueue();
    if (++typed == 40) {
      state.PauseTiming();
      FillRecords(length);
      typed = 0;
      state.ResumeTiming();
    }
  }
  state.counters["shown"] = static_cast<double>(plainindex);
  state.counters["view_kept"] = testing_seam::DrawingKept(hwndWiring);
}
BENCHMARK(BM_KeyPressAndRelease)->Arg(0)->Arg(4000)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A full repaint and a typed key on backing images of the ratios of today's screens, in
// one run beside ratio 1: the goal is a cost in proportion to the device pixels drawn,
// ratio squared times ratio 1's, within a quarter more. The second argument is 1 for
// the key, 0 for the repaint.
void BM_PanelAtRatio(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0)) / 100;
  if (!StartOnce() || !SizePanel(1920, 1080)) {
    state.SkipWithError("the program or the panel size did not come up");
    return;
  }
  testing_seam::SetBackingRatio(ratio);
  testing_seam::RunQueue();
  FillRecords(0);
  for (auto _ : state) {
    if (state.range(1)) {
      SendMessage(hwndKeyboard, WM_KEYDOWN, 'Q', 0);
      SendMessage(hwndKeyboard, WM_KEYUP, 'Q', 0);
      testing_seam::RunQueue();
    } else {
      PaintKeyboard(hwndKeyboard, 1);
    }
  }
  state.counters["device_pixels"] = 1920 * 1080 * ratio * ratio;
  testing_seam::SetBackingRatio(0);
  testing_seam::RunQueue();
}
BENCHMARK(BM_PanelAtRatio)
    ->ArgsProduct({{100, 125, 150, 200}, {0, 1}})
    ->ArgNames({"ratio_percent", "key"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
