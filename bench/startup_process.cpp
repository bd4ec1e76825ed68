// Whole-process start-up of each program beside a bare Qt MDI program, on a private Xvfb:
// the time from starting the process to the mapping of its first top-level window, and
// its peak resident memory once the start-up has settled (a second after that window),
// and what is resident then: private memory, shared memory (the X server's window stores)
// and mapped files (code, fonts, data).
// Each process is killed after the measurement, so no settings are written.
//   build/bin/bench_startup_process
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/xsession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The Xvfb and a private copy of the programs with their data files, made once.
struct Session {
  e2e::XSession x;
  std::string dir;
  Display* display = nullptr;
  Session() {
    char pattern[] = "/tmp/ziffra-bench-XXXXXX";
    dir = mkdtemp(pattern) ? pattern : "/tmp";
    for (const char* f : {"ziffserv", "ziffrail", "bench_mdi_reference", "keydown.wav", "keyup.wav",
                          "ZIFFSERV.BMP", "modules/ziffra_sound.so", "modules/ziffra_print.so"}) {
      fs::create_directories((fs::path(dir) / f).parent_path());
      fs::copy_file(fs::path(ZIFFRA_BIN_DIR) / f, fs::path(dir) / f, fs::copy_options::overwrite_existing);
    }
    if (x.Ok()) display = XOpenDisplay(x.Display().c_str());
    if (display) XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  }
  ~Session() {
    if (display) XCloseDisplay(display);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

Session& TheSession() {
  static Session s;
  return s;
}

pid_t Spawn(const Session& s, const std::string& program) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (chdir(s.dir.c_str()) != 0) _exit(127);
  setenv("DISPLAY", s.x.Display().c_str(), 1);
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("WAYLAND_DISPLAY");
  const std::string path = s.dir + "/" + program;
  execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Waits for the next top-level window to be mapped; false after the timeout.
bool WaitForMap(Display* display, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(display)) return true;
    }
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, 5);
  }
  return false;
}

long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

struct Resident {
  double anonymous = 0, shared = 0, files = 0;  // KiB
};

// The resident pages of each mapping, summed by kind.
Resident ResidentKiB(pid_t pid) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  Resident r;
  double* kind = &r.anonymous;
  std::string line;
  while (std::getline(smaps, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      // "start-end perms offset dev inode [name]": no name, or [heap] and the like, is private.
      const std::size_t name = line.find_first_of("/[", line.find(' '));
      if (name == std::string::npos || line[name] == '[') kind = &r.anonymous;
      else if (line.find("memfd:", name) != std::string::npos || line.find("/SYSV", name) != std::string::npos)
        kind = &r.shared;
      else kind = &r.files;
    } else if (line.rfind("Rss:", 0) == 0) {
      *kind += std::stod(line.substr(4));
    }
  }
  return r;
}

void BM_ProcessToFirstWindow(benchmark::State& state, const char* program) {
  Session& s = TheSession();
  if (!s.display) {
    state.SkipWithError("no Xvfb display");
    return;
  }
  double peak = 0;
  Resident resident;
  for (auto _ : state) {
    XSync(s.display, True);  // forget the maps of earlier runs
    pid_t pid = Spawn(s, program);
    bool mapped = WaitForMap(s.display, std::chrono::seconds(20));
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    peak += static_cast<double>(PeakResidentKiB(pid));
    const Resident now = ResidentKiB(pid);
    resident.anonymous += now.anonymous;
    resident.shared += now.shared;
    resident.files += now.files;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    state.ResumeTiming();
    if (!mapped) {
      state.SkipWithError("no window appeared");
      return;
    }
  }
  const auto MiB = [](double kib) { return benchmark::Counter(kib / 1024, benchmark::Counter::kAvgIterations); };
  state.counters["peak_RSS_MiB"] = MiB(peak);
  state.counters["private_MiB"] = MiB(resident.anonymous);
  state.counters["shared_MiB"] = MiB(resident.shared);
  state.counters["files_MiB"] = MiB(resident.files);
}

BENCHMARK_CAPTURE(BM_ProcessToFirstWindow, bare_mdi_reference, "bench_mdi_reference")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_ProcessToFirstWindow, ziffserv, "ziffserv")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_ProcessToFirstWindow, ziffrail, "ziffrail")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
