// Speed of the breaking search on ZIFFSERV: a 14-letter crib at a known place in a message
// of 150 letters, enciphered by the reference with random rings, ground and 10 plugs.
// - MenuTests: one thread on one wheel order; the counter is menu tests (positions and
//   middle-wheel steps tested against the crib) per second on one core.
// - WholeSearch/threads:N: every reflector, wheel order and position, on N threads; the
//   scaling is the one-thread time over the all-cores time.
// - PlainLoop: the reference machine's enciphering loop, letters per second: the yardstick.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "breaking/search.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {
namespace {

constexpr const char* kPlain =
    "WETTERBERICHTFUERDIENACHTVOMZWOELFTENAUFDENDREIZEHNTENNORDWESTWINDSTAERKEVIER"
    "BISFUENFSICHTWEITEZEHNKILOMETERBEDECKTLEICHTERREGENINDERDEUTSCHENBUCHTKEINE";
constexpr int kPlace = 40, kCribLetters = 14;

reference::Setting RandomSetting() {
  std::mt19937 random(1944);
  reference::Setting s;
  s.left = "IV";
  s.mid = "I";
  s.right = "V";
  s.reflectorC = true;
  for (int i = 1; i < 4; ++i) {
    s.rings[i] = static_cast<int>(random() % 26);
    s.ground[i] = static_cast<int>(random() % 26);
  }
  std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::shuffle(letters.begin(), letters.end(), random);
  for (int p = 0; p < 10; ++p) s.plugs += letters.substr(2 * p, 2) + " ";
  return s;
}

CribQuery Query() {
  reference::Machine machine(RandomSetting());
  CribQuery q;
  for (const char* c = kPlain; *c; ++c) q.cipher.push_back(static_cast<std::uint8_t>(machine.Press(*c - 'A')));
  for (int i = 0; i < kCribLetters; ++i) q.crib.push_back(static_cast<std::uint8_t>(kPlain[kPlace + i] - 'A'));
  q.places = {kPlace};
  return q;
}

void MenuTests(benchmark::State& state) {
  CribQuery q = Query();
  q.wheels[0] = 3, q.wheels[1] = 0, q.wheels[2] = 4;
  q.reflector = 1;
  // Per slice: 26 x 26 offsets of the middle and right wheels, each with every place of
  // the middle wheel's step in the crib (none, on key 1 to 13, double on key 1 to 13).
  const double perSearch = 26.0 * 26 * 26 * (1 + 2 * (kCribLetters - 1));
  for (auto _ : state) benchmark::DoNotOptimize(SearchCrib(q));
  state.counters["menu_tests_per_s"] = benchmark::Counter(perSearch, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MenuTests)->Unit(benchmark::kMillisecond)->UseRealTime();

void WholeSearch(benchmark::State& state) {
  CribQuery q = Query();
  q.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::vector<CribCandidate> found = SearchCrib(q);
    bool true_order = false;
    for (const CribCandidate& c : found)
      true_order = true_order || (c.reflector == 1 && c.wheels == std::array<int, 3>{3, 0, 4});
    if (!true_order) state.SkipWithError("the setting was not found");
    if (!found.empty()) state.SetLabel(found[0].text);
  }
}
BENCHMARK(WholeSearch)
    ->ArgName("threads")
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void PlainLoop(benchmark::State& state) {
  reference::Machine machine(RandomSetting());
  int letter = 0;
  for (auto _ : state) benchmark::DoNotOptimize(letter = machine.Press(letter));
  state.SetItemsProcessed(static_cast<long>(state.iterations()));
}
BENCHMARK(PlainLoop);

}  // namespace
}  // namespace ZIFFRA_NS
