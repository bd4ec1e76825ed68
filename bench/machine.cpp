// Speed of the machine core: a 4096-letter message, one key step, the rotor period over a
// full cycle, and a settings load plus write.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "machine/path.h"
#include "machine/period.h"
#include "machine/stepping.h"
#include "machine/wheels.h"
#include "settings/settings.h"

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

void EncodeDecodeMessage(benchmark::State& state) {
  Machine machine;
  std::string message(4096, 'A');
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>('A' + (i * 7) % 26);
  for (auto _ : state) {
    short sum = 0;
    for (char c : message) sum = static_cast<short>(sum + EncodeDecode(c));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(message.size()));
}
BENCHMARK(EncodeDecodeMessage);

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
