// Speed of the machine core and of the command-line tool's loop: a 4096-letter message,
// against the plain table-lookup loop of the reference machine on the same message in
// the same run; one key step, the rotor period over a full cycle, and a settings load
// plus write.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "machine/fast_machine.h"
#include "machine/path.h"
#include "machine/period.h"
#include "machine/stepping.h"
#include "machine/wheels.h"
#include "settings/settings.h"
#include "tests/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {
namespace {

// A settings file in a private directory, loaded and reset.
struct Machine {
  Machine() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ziffra-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : ".";
    std::snprintf(mfile, sizeof mfile, "%s/%s", dir.c_str(), kSettingsFileName);
    GetMachine(-1);
    PutMachine();
    DoReset();
  }
  ~Machine() { std::filesystem::remove_all(dir); }
  std::string dir;
};

std::string Message() {
  std::string message(4096, 'A');
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>('A' + (i * 7) % 26);
  return message;
}

// Time per letter, alongside letters per second.
void CountLetters(benchmark::State& state, std::size_t letters) {
  const double total = static_cast<double>(state.iterations()) * static_cast<double>(letters);
  state.SetItemsProcessed(static_cast<int64_t>(total));
  state.counters["per_letter"] = benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void EncodeDecodeMessage(benchmark::State& state) {
  Machine machine;
  const std::string message = Message();
  for (auto _ : state) {
    short sum = 0;
    for (char c : message) sum = static_cast<short>(sum + EncodeDecode(c));
    benchmark::DoNotOptimize(sum);
  }
  CountLetters(state, message.size());
}
BENCHMARK(EncodeDecodeMessage);

// The goal's yardstick: the reference machine's plain loop (wheels I, II, III at A, as
// the machine above), on the same message.
void PlainLoopMessage(benchmark::State& state) {
  reference::Setting setting;
  setting.build = kReference;
  reference::Machine plain(setting);
  const std::string message = Message();
  for (auto _ : state) {
    short sum = 0;
    for (char c : message) sum = static_cast<short>(sum + plain.Press(c - 'A') + 'A');
    benchmark::DoNotOptimize(sum);
  }
  CountLetters(state, message.size());
}
BENCHMARK(PlainLoopMessage);

// The command-line tool's table-driven loop, from the same setting, on the same message.
void ToolLoopMessage(benchmark::State& state) {
  Machine machine;
  FastMachine fast;
  const std::string message = Message();
  for (auto _ : state) {
    int sum = 0;
    for (char c : message) sum += fast.Press(c - 'A') + 'A';
    benchmark::DoNotOptimize(sum);
  }
  CountLetters(state, message.size());
}
BENCHMARK(ToolLoopMessage);

void RotateRightStep(benchmark::State& state) {
  Machine machine;
  for (auto _ : state) {
    short mask = 0;
    RotateRight(mask);
    benchmark::DoNotOptimize(mask);
  }
}
BENCHMARK(RotateRightStep);

void PeriodFullCycle(benchmark::State& state) {
  Machine machine;  // I, II, III at AAA: 16,900 steps
  for (auto _ : state) benchmark::DoNotOptimize(PeriodReport());
}
BENCHMARK(PeriodFullCycle)->Unit(benchmark::kMillisecond);

void SettingsLoadAndWrite(benchmark::State& state) {
  Machine machine;
  for (auto _ : state) {
    GetMachine(-1);
    PutMachine();
  }
}
BENCHMARK(SettingsLoadAndWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ZIFFRA_NS
