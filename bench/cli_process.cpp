// Whole processes of the command-line tool beside the plain reference program
// (bench_plain_cipher, the reference machine's plain loop) and beside the floor, a plain
// byte map (`tr A-Z B-ZA`), on the same message file of 8 and 64 MiB, the output thrown
// away: the time from the start of each process to its exit, and its processor time.
//   build/bin/bench_cli_process
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A message of random capitals, made once per size in a private directory.
std::string Message(int mebibytes) {
  static const std::string dir = [] {
    std::string pattern = (fs::temp_directory_path() / "ziffra-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
  }();
  const std::string file = dir + "/message" + std::to_string(mebibytes);
  if (!fs::exists(file)) {
    std::mt19937 rng(static_cast<unsigned>(mebibytes));
    std::string block(1 << 20, 'A');
    for (char& c : block) c = static_cast<char>('A' + rng() % 26);
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < mebibytes; ++i) out << block;
  }
  return file;
}

// Runs the program with the message as its standard input, or as its argument when
// asArgument, until it exits; its processor seconds, or -1 when it failed.
double RunOnce(const std::vector<std::string>& args, const std::string& message, bool asArgument) {
  std::vector<std::string> all = args;
  if (asArgument) all.push_back(message);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(asArgument ? "/dev/null" : message.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Process(benchmark::State& state, const std::vector<std::string>& args, bool asArgument) {
  const std::string message = Message(static_cast<int>(state.range(0)));
  double cpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double used = RunOnce(args, message, asArgument);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (used < 0) {
      state.SkipWithError("the program failed");
      return;
    }
    cpu += used;
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) << 20);
}

const std::string kBin = ZIFFRA_BIN_DIR;

void ZiffraServ(benchmark::State& state) { Process(state, {kBin + "/ziffra", "serv", "--settings", "/dev/null"}, true); }
void PlainServ(benchmark::State& state) { Process(state, {kBin + "/bench_plain_cipher", "serv"}, false); }
void ZiffraRail(benchmark::State& state) {
  Process(state, {kBin + "/ziffra", "rail", "--settings", "/dev/null", "--key", "UKW I II III AAAA"}, true);
}
void PlainRail(benchmark::State& state) { Process(state, {kBin + "/bench_plain_cipher", "rail"}, false); }

void Tr(benchmark::State& state) { Process(state, {"/usr/bin/tr", "A-Z", "B-ZA"}, false); }

BENCHMARK(Tr)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZiffraServ)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainServ)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZiffraRail)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRail)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
