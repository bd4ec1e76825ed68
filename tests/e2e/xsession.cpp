/*
 * Runs a private Xvfb server and, on it, the program under test, so a test can press its keys,
 * click, look for its windows and wait for its end. The constructor brings up the display that
 * later child processes get as DISPLAY; then StartProgram or StartCommand starts the one tracked
 * program. Processes go through Spawn, and window and input work mostly runs command line tools
 * such as xdotool through Run. The tracked program's end is noted once in programEnded_ and
 * programStatus_, which the waiting methods share. Waits poll against a deadline and report a
 * timeout by their return value.
 */
#include "xsession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;


// Xlib's macros (None, Bool, Status, ...) collide with other names: X11 comes last.
#include <X11/Xlib.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Monotonic time, so that setting the system clock during a test neither cuts a deadline short nor
// stretches it.
double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Splits the seconds because tv_nsec must stay below one second: 0.02 becomes 0 s and about
// 20,000,000 ns. A signal can end the sleep early, which the polling loops here tolerate.
void Pause(double seconds) {
  const auto whole = static_cast<time_t>(seconds);
  timespec t{whole, static_cast<long>((seconds - static_cast<double>(whole)) * 1e9)};
  nanosleep(&t, nullptr);
}

// Waits for pid up to seconds; true and *status when it ended.
bool WaitFor(pid_t pid, double seconds, int* status) {
  // The process is asked after before the clock is read, so even a wait of 0 seconds notices one
  // that has already ended.
  const double end = Now() + seconds;
  for (;;) {
    int s = 0;
    pid_t r = waitpid(pid, &s, WNOHANG);
    if (r == pid) {
      if (status) *status = s;
      return true;
    }
    if (r < 0) return true;  // not ours any more
    if (Now() >= end) return false;
    Pause(0.02);
  }
}

}  // namespace

// Throws nothing for a server that fails to start: the reason goes into error_ and display_ stays
// empty.
XSession::XSession(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server's key auto-repeat stays on, as on a user's desktop.
  xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                 "-nolisten", "tcp", "-noreset"},
                "", -1, fds[1]);
  // The server now holds the only write end, so if it dies before reporting, read meets the end of
  // the pipe instead of waiting out the 20 seconds.
  close(fds[1]);
  if (xvfb_ <= 0) {
    close(fds[0]);
    error_ = "Xvfb could not be started";
    xvfb_ = -1;
    return;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  const double end = Now() + 20;
  // Read byte by byte up to the newline: "99\n" makes the display ":99".
  pollfd p{fds[0], POLLIN, 0};
  while (Now() < end) {
    if (poll(&p, 1, 100) > 0) {
      char c;
      ssize_t n = read(fds[0], &c, 1);
      if (n <= 0 || c == '\n') break;
      number += c;
    }
  }
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not report a display";
    Stop(xvfb_);
    return;
  }
  display_ = ":" + number;
}

// Clients are stopped before the server, so they are not cut off from their display first. The
// directory goes last, when no process started here should still be writing into it.
XSession::~XSession() {
  for (pid_t& pid : copies_) Stop(pid);
  Stop(program_);
  Stop(windowManager_);
  Stop(xvfb_);
  if (!directory_.empty()) {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
}

// Returns the child's pid, or -1 when fork fails. A command that cannot be executed still yields a
// valid pid and shows up later as exit code 127.
pid_t XSession::Spawn(const std::vector<std::string>& argv, const std::string& cwd, int outFd,
                      int keepFd, bool keepErrors) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child dies with the test binary, whatever ends it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent ended before prctl took effect, no death signal would ever come; the changed
  // parent pid reveals that case.
  if (getppid() != parent) _exit(127);
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(outFd >= 0 ? outFd : null, 1);
  if (!keepErrors) dup2(null, 2);
  // Drops descriptors inherited from the test binary. A long-lived child holding the write end of
  // another command's pipe would keep Run from seeing the end of its output. outFd may be closed
  // too, since descriptor 1 already duplicates it.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  // Only the child's environment changes. For Xvfb itself display_ is still empty; the Qt and
  // Wayland variables are removed so that an inherited choice cannot lead the program away from
  // this display.
  if (!display_.empty()) setenv("DISPLAY", display_.c_str(), 1);
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("WAYLAND_DISPLAY");
  execvp(args[0], args.data());
  _exit(127);
}

// Sets the caller's pid to -1, so a second call does nothing.
void XSession::Stop(pid_t& pid) {
  if (pid <= 0) return;
  // This process has already been waited for, so its number may belong to another one by now and
  // must not be signalled.
  if (pid == program_ && programEnded_) {
    pid = -1;
    return;
  }
  kill(pid, SIGTERM);
  if (!WaitFor(pid, 3, nullptr)) {
    kill(pid, SIGKILL);
    WaitFor(pid, 3, nullptr);
  }
  pid = -1;
}

// Copies the program and its files into a new temporary directory and starts it there, so that
// files left by another run are not found. True means the process was forked, not that a window is
// up.
bool XSession::StartProgram(const std::string& binDir, const std::string& program,
                            const std::vector<std::string>& args,
                            const std::vector<std::string>& extraFiles) {
  if (!Ok()) return false;
  char pattern[] = "/tmp/ziffra-e2e-XXXXXX";
  if (!mkdtemp(pattern)) {
    error_ = "no temporary directory";
    return false;
  }
  directory_ = pattern;
  std::vector<std::string> files = {program,        "keydown.wav",     "keyup.wav",     "Ziffra34.hlp",
                                    "ZIFFSERV.BMP", "modules/ziffra_sound.so", "modules/ziffra_print.so"};
  files.insert(files.end(), extraFiles.begin(), extraFiles.end());
  for (const std::string& f : files) {
    std::error_code e;
    const fs::path from = fs::path(binDir) / f;
    // Only the program itself is required; any other file absent from binDir is left out of the
    // copy.
    if (!fs::exists(from)) {
      if (f == program) {
        error_ = "no program " + from.string();
        return false;
      }
      continue;
    }
    // Needed for entries with a folder, such as those under modules/. An error here is overwritten
    // by copy_file, which then fails in turn.
    fs::create_directories((fs::path(directory_) / f).parent_path(), e);
    fs::copy_file(from, fs::path(directory_) / f, fs::copy_options::overwrite_existing, e);
    if (e) {
      error_ = "cannot copy " + from.string();
      return false;
    }
  }
  programPath_ = directory_ + "/" + program;
  std::vector<std::string> argv = {programPath_};
  argv.insert(argv.end(), args.begin(), args.end());
  programEnded_ = false;
  program_ = Spawn(argv, directory_, -1, -1, true);
  return program_ > 0;
}

bool XSession::StartWindowManager() {
  if (!Ok()) return false;
  windowManager_ = Spawn({"openbox", "--sm-disable"}, "/", -1, -1);
  if (windowManager_ <= 0) return false;
  // A window manager names itself on the root window once it runs.
  return WaitUntil([this] {
    // The text is checked beside the exit code, because xprop describes a missing property in
    // words.
    std::string out;
    return Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &out) == 0 && out.find("window id") != std::string::npos;
  });
}

// Runs a command in place as the tracked program. cwd is not stored in directory_, so the
// destructor does not delete it.
bool XSession::StartCommand(const std::vector<std::string>& argv, const std::string& cwd) {
  if (!Ok() || argv.empty()) return false;
  programPath_ = argv.front();
  programEnded_ = false;
  program_ = Spawn(argv, cwd, -1, -1, true);
  return program_ > 0;
}

// Starts the same executable in the same directory as the first. The pid is kept in copies_, which
// lets WaitForExitOf accept it and the destructor stop it; 0 means no copy was started.
pid_t XSession::StartSecondCopy(const std::vector<std::string>& args) {
  if (program_ <= 0) return 0;
  std::vector<std::string> argv = {programPath_};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = Spawn(argv, directory_, -1, -1, true);
  if (pid <= 0) return 0;
  copies_.push_back(pid);
  return pid;
}

bool XSession::WaitForExitOf(pid_t pid, double seconds, int* exitCode) {
  auto it = std::find(copies_.begin(), copies_.end(), pid);
  if (it == copies_.end()) return false;
  int s = 0;
  if (!WaitFor(pid, seconds, &s)) return false;
  // Once waited for, the pid must leave the list, or the destructor would signal a number that may
  // have been reused.
  copies_.erase(it);
  if (exitCode) *exitCode = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return true;
}

// Asking also collects the exit status, which the system hands out only once; it is stored so that
// a later WaitForExit can still report it.
bool XSession::ProgramRunning() {
  if (program_ <= 0 || programEnded_) return false;
  int s = 0;
  if (waitpid(program_, &s, WNOHANG) == program_) {
    programEnded_ = true;
    programStatus_ = s;
    return false;
  }
  return true;
}

// Tests the condition at least once. The clock is read only between tests, so a slow condition can
// overrun the limit.
bool XSession::WaitUntil(const std::function<bool()>& condition, double seconds) {
  const double end = Now() + seconds;
  while (!condition()) {
    if (Now() >= end) return false;
    Pause(0.1);
  }
  return true;
}

bool XSession::WaitForFile(const std::string& path, const std::string& content, double seconds) {
  return WaitUntil(
      [&] {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The whole content must match, so a half-written file keeps the wait going; is_open tells
        // a missing file from an expected empty one.
        return in.is_open() && bytes == content;
      },
      seconds);
}

long long CpuTicks(long pid) {
  // utime and stime, the 14th and 15th fields of /proc/PID/stat, behind the command name.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The last parenthesis is sought because a command name may itself contain spaces and
  // parentheses.
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end + 2));
  std::string skip;
  // Skips fields 3 to 13, eleven in all, so the next two read are 14 and 15.
  for (int f = 3; f < 14; ++f) fields >> skip;
  long long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

// Idle means three unchanged readings in a row, 0.2 s apart, so at least 0.6 s without counted
// processor time; any change starts the count again. A program that ends meanwhile gives false.
bool XSession::WaitForIdle(double seconds) {
  auto cpu = [this] { return CpuTicks(program_); };
  const double end = Now() + seconds;
  long long last = cpu();
  int quiet = 0;
  while (ProgramRunning() && Now() < end) {
    Pause(0.2);
    const long long now = cpu();
    quiet = now == last ? quiet + 1 : 0;
    if (quiet >= 3) return true;
    last = now;
  }
  return false;
}

bool XSession::WaitForExit(double seconds, int* exitCode) {
  if (program_ <= 0) return false;
  if (!programEnded_) {
    int s = 0;
    if (!WaitFor(program_, seconds, &s)) return false;
    programEnded_ = true;
    programStatus_ = s;
  }
  // An end by a signal has no exit code and is given as -1.
  if (exitCode) *exitCode = WIFEXITED(programStatus_) ? WEXITSTATUS(programStatus_) : -1;
  return true;
}

// Returns the command's exit code, or -1 if it could not be run, was ended by a signal or took too
// long. Output is read before waiting, since a command filling the pipe would otherwise block and
// never end. On a timeout *out is left untouched.
int XSession::Run(const std::vector<std::string>& argv, std::string* out, double seconds) {
  if (!Ok()) return -1;
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = Spawn(argv, "", fds[1], -1);
  close(fds[1]);
  std::string text;
  const double end = Now() + seconds;
  pollfd p{fds[0], POLLIN, 0};
  for (;;) {
    if (Now() >= end) break;
    if (poll(&p, 1, 50) > 0) {
      char chunk[512];
      ssize_t n = read(fds[0], chunk, sizeof chunk);
      if (n <= 0) break;
      text.append(chunk, static_cast<size_t>(n));
    }
  }
  close(fds[0]);
  int status = 0;
  // Waits for what is left of the time: with 5 s allowed and output ending after 2 s, up to 3 s
  // more. Past the deadline it still gets half a second.
  if (!WaitFor(pid, end - Now() > 0 ? end - Now() : 0.5, &status)) {
    kill(pid, SIGKILL);
    WaitFor(pid, 3, nullptr);
    return -1;
  }
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> XSession::Windows(const std::string& titleRegex) {
  return WindowsOf(program_, titleRegex);
}

std::vector<std::string> XSession::WindowsOf(pid_t pid, const std::string& titleRegex) {
  std::vector<std::string> found;
  if (pid <= 0) return found;
  std::string out;
  // --all: the window must be the program's and bear the title (xdotool's default takes
  // a window that meets either).
  if (Run({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name",
           titleRegex},
          &out, 5) != 0)
    return found;
  // The search can also name windows without an owner, such as the root: keep the
  // program's own.
  std::istringstream lines(out);
  for (std::string id; std::getline(lines, id);) {
    std::string owner;
    // A window can vanish between the search and this question; it is then passed over.
    if (id.empty() || Run({"xdotool", "getwindowpid", id}, &owner, 5) != 0) continue;
    if (std::stol(owner) == pid) found.push_back(id);
  }
  return found;
}

// Gives the first visible window not in known, or "" on a timeout or as soon as the program is
// found to have ended.
std::string XSession::WaitForOtherWindow(const std::vector<std::string>& known, double seconds) {
  const double end = Now() + seconds;
  do {
    for (const std::string& w : Windows())
      if (std::find(known.begin(), known.end(), w) == known.end()) return w;
    Pause(0.2);
  } while (Now() < end && ProgramRunning());
  return "";
}

std::string XSession::WaitForWindow(const std::string& titleRegex, double seconds) {
  return WaitForWindowOf(program_, titleRegex, seconds);
}

std::string XSession::WaitForWindowOf(pid_t pid, const std::string& titleRegex, double seconds) {
  const double end = Now() + seconds;
  do {
    std::vector<std::string> w = WindowsOf(pid, titleRegex);
    if (!w.empty()) return w.front();
    // Only the tracked program's end cuts the wait short; for a second copy it runs its full time.
    Pause(0.2);
  } while (Now() < end && (pid != program_ || ProgramRunning()));
  return "";
}

// Looks among visible windows only, so a hidden window, or one whose program has ended, counts as
// gone too.
bool XSession::WaitForWindowGone(const std::string& window, double seconds) {
  const double end = Now() + seconds;
  for (;;) {
    std::vector<std::string> w = Windows();
    if (std::find(w.begin(), w.end(), window) == w.end()) return true;
    if (Now() >= end) return false;
    Pause(0.2);
  }
}

std::string XSession::TitleOf(const std::string& window) {
  std::string out;
  Run({"xdotool", "getwindowname", window}, &out, 5);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The key goes to whatever holds the focus, hence the focusing first. An empty window leaves the
// focus alone, as a key for an open menu needs.
bool XSession::Key(const std::string& keys, const std::string& window) {
  if (!window.empty()) Run({"xdotool", "windowfocus", "--sync", window}, nullptr, 5);
  return Run({"xdotool", "key", "--delay", "50", keys}, nullptr, 10) == 0;
}

bool XSession::Type(const std::string& text, const std::string& window, int delayMs) {
  if (!window.empty()) Run({"xdotool", "windowfocus", "--sync", window}, nullptr, 5);
  // The 60 s cover the whole text: at 100 ms a letter, 600 letters would use them up.
  return Run({"xdotool", "type", "--delay", std::to_string(delayMs), text}, nullptr, 60) == 0;
}

// The key stays down until KeyUp, and the server repeats it meanwhile.
bool XSession::KeyDown(const std::string& key, const std::string& window) {
  if (!window.empty()) Run({"xdotool", "windowfocus", "--sync", window}, nullptr, 5);
  return Run({"xdotool", "keydown", key}, nullptr, 5) == 0;
}

bool XSession::KeyUp(const std::string& key) {
  return Run({"xdotool", "keyup", key}, nullptr, 5) == 0;
}

bool XSession::Click(const std::string& window, int x, int y) {
  return Run({"xdotool", "mousemove", "--window", window, "--sync", std::to_string(x),
              std::to_string(y), "click", "1"},
             nullptr, 10) == 0;
}

// Sends the WM_DELETE_WINDOW message a window manager sends for its close button, so it works
// without one running. True means the message was sent; the program may still ask or refuse.
bool XSession::RequestClose(const std::string& window) {
  ::Display* display = XOpenDisplay(display_.c_str());
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  // Closing the connection also flushes the queued event to the server.
  XCloseDisplay(display);
  return sent != 0;
}

bool XSession::Screenshot(const std::string& pngPath) {
  std::error_code ignored;
  fs::create_directories(fs::path(pngPath).parent_path(), ignored);
  return Run({"import", "-window", "root", pngPath}, nullptr, 20) == 0;
}

}  // namespace e2e
