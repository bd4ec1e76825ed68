// Speed of the breaking search on ZIFFSERV: a 14-letter crib at a known place in a message
// of 150 letters, enciphered by the reference with a random setting of 10 plugs.
// - MenuTests: one thread on one wheel order; the counter is menu tests (positions and
//   middle-wheel steps tested against the crib) per second on one core.
// - WholeSearch/strong|weak/threads:N: every reflector, wheel order and position, on N
//   threads (all cores, then one), for the 14-letter crib and for a weak 12-letter one (its
//   menu has one loop) in 170 letters of a report; stops counts the positions that stood.
//   busy_pct is the CPU time over N times the wall time: below 100 where threads wait for
//   work or lose their core; preempted counts the times a thread had to give up its core
//   (dozens are the progress wake-ups, thousands a loaded machine).
//   plain_s: right before the search, the plain loop on the same N threads, the same number
//   of letters for each thread. The second of the two runs adds the scaling as a percentage
//   of the core count: the search's (one-thread time over all-cores time, over the cores)
//   beside the plain loop's (its one-thread time over its all-cores time), the machine's own
//   ceiling for work that shares nothing; and each one's core speed: the CPU time of the
//   same work on one core over that on all cores, below 100 where a core does it more
//   slowly when all of them work.
// - MenuTest: the menu test alone on one core, nanoseconds a test (all 26 guesses);
//   MenuTestByWalk beside it, the test with every guess walked along the menu.
// - WeakOnOneOrder: the weak crib on one wheel order, on all cores.
// - UnknownPlace/letters:N: the crib at an unknown place in a message of N letters.
// - PlainLoop: the reference machine's enciphering loop, letters per second: the yardstick.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "breaking/menu.h"
#include "breaking/scrambler.h"
#include "breaking/search.h"
#include "tests/reference/machine.h"
#include "tests/reference/random_setting.h"

namespace ZIFFRA_NS {
namespace {

constexpr const char* kPlain =
    "WETTERBERICHTFUERDIENACHTVOMZWOELFTENAUFDENDREIZEHNTENNORDWESTWINDSTAERKEVIER"
    "BISFUENFSICHTWEITEZEHNKILOMETERBEDECKTLEICHTERREGENINDERDEUTSCHENBUCHTKEINE";
constexpr int kPlace = 40, kCribLetters = 14;

// The bench's setting: the same for every run, the wheel order and reflector drawn with it.
const reference::RandomSetting& Truth() {
  static const reference::RandomSetting truth = [] {
    std::mt19937 random(1944);
    return reference::MakeRandomSetting(random, reference::kService, {10, 10});
  }();
  return truth;
}

CribQuery Query() {
  reference::Machine machine(Truth().setting);
  CribQuery q;
  for (const char* c = kPlain; *c; ++c) q.cipher.push_back(static_cast<std::uint8_t>(machine.Press(*c - 'A')));
  for (int i = 0; i < kCribLetters; ++i) q.crib.push_back(static_cast<std::uint8_t>(kPlain[kPlace + i] - 'A'));
  q.places = {kPlace};
  return q;
}

// A report of the kind the machine carried, 565 letters written as operators wrote them:
// the unknown place's message, and the weak crib's.
constexpr const char* kReport =
    "ANOBERKOMMANDODERHEERESGRUPPESUEDXLAGEMELDUNGVOMVIERZEHNTENXDERFEINDGREIFTSEITDE"
    "NFRUEHENMORGENSTUNDENMITSTARKENKRAEFTENBEIDERSEITSDERROLLBAHNNACHWESTENANXEIGENE"
    "VORPOSTENAUFDIEHAUPTKAMPFLINIEZURUECKGENOMMENXZWEITESBATAILLONHAELTDENBRUECKENKO"
    "PFOSTWAERTSDERSTADTGEGENWIEDERHOLTEANGRIFFEXVERLUSTEHOCHXERBITTEZUFUEHRUNGVONPAN"
    "ZERABWEHRWAFFENUNDSANITAETSKRAEFTENBISMITTERNACHTXLUFTAUFKLAERUNGMELDETKOLONNENV"
    "ONETWADREIHUNDERTFAHRZEUGENIMANMARSCHAUFDENFLUSSUEBERGANGBEIDERMUEHLEXARTILLERIE"
    "DERDIVISIONSCHIESSTSPERRFEUERVORDEMLINKENFLUEGELXNAECHSTEMELDUNGZWANZIGUHRXKOMMA"
    "NDEUR";

// The weak crib: "DUNGVOMVIERZ" at letter 41 of the report's first 170 letters, under the
// bench's setting. Its menu has a single loop, so a great many positions stand the test.
constexpr int kWeakLetters = 170, kWeakPlace = 41, kWeakCribLetters = 12;

CribQuery WeakQuery() {
  reference::Machine machine(Truth().setting);
  CribQuery q;
  for (int j = 0; j < kWeakLetters; ++j) q.cipher.push_back(static_cast<std::uint8_t>(machine.Press(kReport[j] - 'A')));
  for (int i = 0; i < kWeakCribLetters; ++i) q.crib.push_back(static_cast<std::uint8_t>(kReport[kWeakPlace + i] - 'A'));
  q.places = {kWeakPlace};
  return q;
}

// The query on the bench's true wheel order and reflector alone.
CribQuery OnTrueOrder(CribQuery q) {
  std::copy(Truth().wheels.begin(), Truth().wheels.end(), q.wheels);
  q.reflector = Truth().setting.reflectorC;
  return q;
}

void MenuTests(benchmark::State& state) {
  const CribQuery q = OnTrueOrder(Query());
  // Per slice: 26 x 26 offsets of the middle and right wheels, each with every place of
  // the middle wheel's step in the crib (none, on key 1 to 13, double on key 1 to 13).
  const double perSearch = 26.0 * 26 * 26 * (1 + 2 * (kCribLetters - 1));
  for (auto _ : state) benchmark::DoNotOptimize(SearchCrib(q));
  state.counters["menu_tests_per_s"] = benchmark::Counter(perSearch, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MenuTests)->Unit(benchmark::kMillisecond)->UseRealTime();

// The menu test alone, one core: the bench's crib at random positions of its wheel order and
// random steps of the middle wheel in it, as the search meets them, its tables few enough to
// stay in the nearest cache as the search's do, the positions too many for the processor to
// learn their branches. The counter is nanoseconds a test (all 26 guesses of the plug).
// MenuTestByWalk: the same with every guess walked along the menu (TestMenuByWalk).
template <bool kByWalk>
void MenuTestOf(benchmark::State& state) {
  const CribQuery q = Query();
  const Menu menu = BuildMenu(q.crib, q.cipher, kPlace);
  const std::array<int, 3>& wheels = Truth().wheels;
  const Scrambler scrambler(WheelOrder{Truth().setting.reflectorC, wheels[0], wheels[1], wheels[2]});
  constexpr int kBlocks = 8, kPositions = 4096;
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(kBlocks) * kBlockSize);
  std::mt19937 random(1);
  for (int b = 0; b < kBlocks; ++b)
    scrambler.FillBlock(0, static_cast<int>(random() % 26), b, &blocks[static_cast<std::size_t>(b) * kBlockSize]);
  std::vector<const std::uint8_t*> keys(static_cast<std::size_t>(kPositions) * kCribLetters);
  for (int p = 0; p < kPositions; ++p) {
    const int block = static_cast<int>(random() % (kBlocks - 1)), right = static_cast<int>(random() % 26),
              carry = static_cast<int>(random() % kCribLetters);
    for (int i = 0; i < kCribLetters; ++i)
      keys[static_cast<std::size_t>(p * kCribLetters + i)] =
          &blocks[static_cast<std::size_t>(block + (i >= carry)) * kBlockSize + static_cast<std::size_t>((right + i + 1) % 26 * 26)];
  }
  long stood = 0;
  for (auto _ : state)
    for (int p = 0; p < kPositions; ++p)
      if constexpr (kByWalk)
        TestMenuByWalk(menu, &keys[static_cast<std::size_t>(p) * kCribLetters], [&](const std::int8_t*) { ++stood; });
      else
        TestMenu(menu, &keys[static_cast<std::size_t>(p) * kCribLetters], [&](const std::int8_t*) { ++stood; });
  benchmark::DoNotOptimize(stood);
  state.counters["ns_per_test"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPositions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void MenuTest(benchmark::State& state) { MenuTestOf<false>(state); }
void MenuTestByWalk(benchmark::State& state) { MenuTestOf<true>(state); }
BENCHMARK(MenuTest)->Unit(benchmark::kMillisecond);
BENCHMARK(MenuTestByWalk)->Unit(benchmark::kMillisecond);

// Wall and CPU seconds of some work.
struct Seconds {
  double wall = 0, cpu = 0;
};

template <typename Work>
Seconds Measure(Work&& work) {
  const std::clock_t cpu = std::clock();
  const auto start = std::chrono::steady_clock::now();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC};
}

// The plain loop on `threads` threads at once, each on a machine of its own, kLetters
// letters per thread taken in chunks from one counter as the search takes its slices, so
// that a thread that loses its core for a while does not hold up the rest.
Seconds PlainLoopOn(int threads) {
  constexpr long kLetters = 20'000'000, kChunk = 100'000;
  std::atomic<long> next{0};
  return Measure([&] {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        reference::Machine machine(Truth().setting);
        int letter = 0;
        while (next.fetch_add(kChunk) < threads * kLetters)
          for (long i = 0; i < kChunk; ++i) benchmark::DoNotOptimize(letter = machine.Press(letter));
      });
    }
    for (std::thread& t : pool) t.join();
  });
}

// Times the process's threads had to give up their core before their time was up.
long Preemptions() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nivcsw;
}

// The search and the plain loop by thread count, for the scaling, of each crib.
struct Run {
  Seconds search, plain;
};
std::map<CribQuery (*)(), std::map<int, Run>> runs;

void WholeSearch(benchmark::State& state, CribQuery (*make)()) {
  CribQuery q = make();
  q.threads = static_cast<int>(state.range(0));
  Run run;
  long preempted = 0, stops = 0;
  for (auto _ : state) {
    run.plain = PlainLoopOn(q.threads);
    std::vector<CribCandidate> found;
    const long switches = Preemptions();
    run.search = Measure([&] { found = SearchCrib(q, [&](const CribProgress& p) { stops = p.stops; }); });
    preempted = Preemptions() - switches;
    state.SetIterationTime(run.search.wall);
    bool true_order = false;
    for (const CribCandidate& c : found)
      true_order = true_order || (c.reflector == Truth().setting.reflectorC && c.wheels == Truth().wheels);
    if (!true_order) state.SkipWithError("the setting was not found");
    if (!found.empty()) state.SetLabel(found[0].text);
  }
  state.counters["busy_pct"] = 100 * run.search.cpu / (q.threads * run.search.wall);
  state.counters["preempted"] = static_cast<double>(preempted);
  state.counters["plain_s"] = run.plain.wall;
  state.counters["stops"] = static_cast<double>(stops);
  std::map<int, Run>& of = runs[make];
  of[q.threads] = run;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  if (cores > 1 && of.count(1) && of.count(cores)) {
    const Run &one = of[1], &all = of[cores];
    state.counters["search_pct_of_cores"] = 100 * one.search.wall / all.search.wall / cores;
    state.counters["plain_pct_of_cores"] = 100 * one.plain.wall / all.plain.wall;
    state.counters["search_core_speed_pct"] = 100 * one.search.cpu / all.search.cpu;
    state.counters["plain_core_speed_pct"] = 100 * cores * one.plain.cpu / all.plain.cpu;
  }
}
BENCHMARK_CAPTURE(WholeSearch, strong, Query)
    ->ArgName("threads")
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(WholeSearch, weak, WeakQuery)
    ->ArgName("threads")
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();

// The weak crib on the true wheel order and reflector alone, on all cores: a 120th of its
// whole search. Counters: the positions that stood the test, the CPU seconds, and
// all_orders_15_cores_s, the CPU time times the 120 wheel orders and reflectors over 15 cores.
void WeakOnOneOrder(benchmark::State& state) {
  CribQuery q = OnTrueOrder(WeakQuery());
  q.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Seconds took;
  long stops = 0;
  for (auto _ : state) {
    std::vector<CribCandidate> found;
    took = Measure([&] { found = SearchCrib(q, [&](const CribProgress& p) { stops = p.stops; }); });
    state.SetIterationTime(took.wall);
    if (found.empty() || found[0].text.compare(0, 60, kReport, 60) != 0) state.SkipWithError("the setting was not found");
  }
  state.counters["stops"] = static_cast<double>(stops);
  state.counters["cpu_s"] = took.cpu;
  state.counters["all_orders_15_cores_s"] = took.cpu * 120 / 15;
}
BENCHMARK(WeakOnOneOrder)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

// The crib at an unknown place: the report's first 100, 200 or 400 letters.
constexpr const char* kReportCrib = "LAGEMELDUNGVOM";  // at letter 34

// The crib at an unknown place in the first N letters of the report, one wheel order and
// reflector, on up to 8 threads. Counters: the places tried, the positions that stood the
// test, CPU seconds in all and a place; all_orders_15_cores_s, the CPU time times the 120
// wheel orders and reflectors over 15 cores: the whole search's time on 15 idle cores.
void UnknownPlace(benchmark::State& state) {
  const std::size_t letters = static_cast<std::size_t>(state.range(0));
  reference::Machine machine(Truth().setting);
  CribQuery q;
  for (std::size_t j = 0; j < letters; ++j)
    q.cipher.push_back(static_cast<std::uint8_t>(machine.Press(kReport[j] - 'A')));
  for (const char* c = kReportCrib; *c; ++c) q.crib.push_back(static_cast<std::uint8_t>(*c - 'A'));
  q.places = CribPlaces(q.cipher, q.crib);
  std::copy(Truth().wheels.begin(), Truth().wheels.end(), q.wheels);
  q.reflector = Truth().setting.reflectorC;
  q.threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  Seconds took;
  long stops = 0;
  for (auto _ : state) {
    std::vector<CribCandidate> found;
    took = Measure([&] { found = SearchCrib(q, [&](const CribProgress& p) { stops = p.stops; }); });
    state.SetIterationTime(took.wall);
    bool exact = false;
    for (const CribCandidate& c : found) exact = exact || c.text.compare(0, 34, kReport, 34) == 0;
    if (!exact) state.SkipWithError("the setting was not found");
  }
  const double places = static_cast<double>(q.places.size());
  state.counters["places"] = places;
  state.counters["stops"] = static_cast<double>(stops);
  state.counters["cpu_s"] = took.cpu;
  state.counters["cpu_ms_per_place"] = 1e3 * took.cpu / places;
  state.counters["all_orders_15_cores_s"] = took.cpu * 120 / 15;
}
BENCHMARK(UnknownPlace)
    ->ArgName("letters")
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();

void PlainLoop(benchmark::State& state) {
  reference::Machine machine(Truth().setting);
  int letter = 0;
  for (auto _ : state) benchmark::DoNotOptimize(letter = machine.Press(letter));
  state.SetItemsProcessed(static_cast<long>(state.iterations()));
}
BENCHMARK(PlainLoop);

}  // namespace
}  // namespace ZIFFRA_NS
