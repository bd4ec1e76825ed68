// What a typed key costs the real program: ZIFFSERV and ZIFFRAIL on a private Xvfb with
// their windows as they start, beside the floor (bench_bare_lamp, a bare Qt program that
// lights one lamp a key), keys typed into the panel through XTEST in rounds of 200,
// and the processor time the program used for a round (all its threads, from
// /proc/PID/stat) divided by the keys. The rounds go on one message, so the last round's
// figure beside the first shows whether a key grows dearer as the message grows.
//   build/bin/bench_typing_process
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/xsession.h"

namespace {

constexpr int kRoundKeys = 200;

// Closes what comes up at start: ZIFFRAIL's greeting with Return, ZIFFSERV's photograph
// with a click.
bool CloseStartNotice(e2e::XSession& x, const std::string& frame, bool serv) {
  const std::string notice = x.WaitForOtherWindow({frame});
  if (notice.empty()) return false;
  if (serv) x.Click(notice, 20, 20);
  else x.Key("Return", notice);
  return x.WaitForWindowGone(notice);
}

void BM_TypedKeyCpu(benchmark::State& state, const char* program, const char* frameTitle) {
  e2e::XSession x;
  if (!x.Ok() || !x.StartProgram(ZIFFRA_BIN_DIR, program)) {
    state.SkipWithError("the program did not start on Xvfb");
    return;
  }
  const std::string frame = x.WaitForWindow(frameTitle);
  std::string pid;
  const bool bare = std::string(program) == "bench_bare_lamp";
  if (frame.empty() || (!bare && !CloseStartNotice(x, frame, program[4] == 's')) ||
      x.Run({"xdotool", "getwindowpid", frame}, &pid) != 0) {
    state.SkipWithError("the program's frame did not come up");
    return;
  }
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  const long pidNumber = std::strtol(pid.c_str(), nullptr, 10);
  x.WaitForIdle();
  std::string round;
  for (int i = 0; i < kRoundKeys; ++i) round += static_cast<char>('a' + (i * 7) % 26);
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  double first = 0, last = 0, total = 0;
  for (auto _ : state) {
    const long long before = e2e::CpuTicks(pidNumber);
    x.Type(round, frame, 2);
    x.WaitForIdle();
    // The idle wait itself costs the program nothing; what it used is the round's.
    last = static_cast<double>(e2e::CpuTicks(pidNumber) - before) * tick * 1000 / kRoundKeys;
    if (first == 0) first = last;
    total += last;
    state.SetIterationTime(last / 1000 * kRoundKeys);
  }
  state.counters["cpu_ms_per_key"] = total / static_cast<double>(state.iterations());
  state.counters["first_round_ms"] = first;
  state.counters["last_round_ms"] = last;
}

BENCHMARK_CAPTURE(BM_TypedKeyCpu, bare_lamp, "bench_bare_lamp", "^BareLamp$")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TypedKeyCpu, ziffserv, "ziffserv", "^ZIFFSERV$")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TypedKeyCpu, ziffrail, "ziffrail", "^ZiffRail$")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
