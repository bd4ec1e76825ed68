#pragma once
// A private X session for end-to-end tests: its own Xvfb on a free display (keyboard
// auto-repeat on, as on a user's desktop), a copy of a program with its data
// files in a private directory (so its settings file and lock are its own), input through
// xdotool and screenshots through ImageMagick's import. Every process it starts ends with
// it, also when a test fails or the test binary dies.
//
//   e2e::XSession x;
//   ASSERT_TRUE(x.Ok()) << x.Error();
//   ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, "ziffrail"));
//   std::string frame = x.WaitForWindow("^ZiffRail$");  // titles match as regular expressions
//   std::string box = x.WaitForOtherWindow({frame});     // a message box or dialog
//   x.Key("Return", box);
//   x.WaitForWindowGone(box);
//   x.Screenshot(ARTIFACTS "/started.png");
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// The processor time a process has used (all its threads), in clock ticks; -1 when it is gone.
long long CpuTicks(long pid);

class XSession {
 public:
  // Starts Xvfb with one screen of width x height at 24 bits.
  explicit XSession(int width = 1280, int height = 1024);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return xvfb_ > 0; }
  const std::string& Error() const { return error_; }
  const std::string& Display() const { return display_; }  // ":N"
  // Starts openbox as the session's window manager and waits until it manages windows;
  // false when it could not be started.
  bool StartWindowManager();

  // Copies binDir/program and the data files found beside it (the click sounds, the help
  // file, the photograph, the layer's sound and print modules, and anything named in
  // extraFiles) into a fresh directory and starts the copy there.
  bool StartProgram(const std::string& binDir, const std::string& program,
                    const std::vector<std::string>& args = {},
                    const std::vector<std::string>& extraFiles = {});
  const std::string& ProgramDirectory() const { return directory_; }
  // Starts argv as it stands, not a copy (an installed program, say, or `env ... program`:
  // a chain of programs that exec the next keeps one process), in the directory cwd.
  bool StartCommand(const std::vector<std::string>& argv, const std::string& cwd = "/");
  // Starts one more copy of the started program in the same directory, as a person who
  // starts it twice. Returns its process id (0 on failure); it too ends with the session.
  pid_t StartSecondCopy(const std::vector<std::string>& args = {});
  bool WaitForExitOf(pid_t pid, double seconds, int* exitCode = nullptr);
  // True while the started program runs; WaitForExit waits up to seconds for its end
  // and gives its exit status (or -1 when it was killed by a signal).
  bool ProgramRunning();
  // Polls condition every 0.1 s until it holds; false when it still fails after seconds.
  bool WaitUntil(const std::function<bool()>& condition, double seconds = 15);
  // Waits until the file at path exists and holds exactly content (it may be written in
  // pieces); true when it does.
  bool WaitForFile(const std::string& path, const std::string& content, double seconds = 15);
  bool WaitForExit(double seconds, int* exitCode = nullptr);
  // Waits up to seconds until the started program has used no processor time for a
  // while. Only for measuring that time: a test waits for what it reads instead, since a
  // quiet processor does not prove that the program has done its work.
  bool WaitForIdle(double seconds = 30);

  // The first window whose title matches the regular expression, waiting up to seconds;
  // "" when none appeared. Windows are looked for among the program's own.
  std::string WaitForWindow(const std::string& titleRegex, double seconds = 15);
  std::string WaitForWindowOf(pid_t pid, const std::string& titleRegex, double seconds = 15);
  // A window of the program other than those given (a dialog or message box), waiting.
  std::string WaitForOtherWindow(const std::vector<std::string>& known, double seconds = 15);
  // Waits up to seconds until the window is no longer shown; true when it went.
  bool WaitForWindowGone(const std::string& window, double seconds = 15);
  // Every visible top-level window of the program whose title matches; WindowsOf for the
  // windows of another process started here.
  std::vector<std::string> Windows(const std::string& titleRegex = "");
  std::vector<std::string> WindowsOf(pid_t pid, const std::string& titleRegex = "");
  std::string TitleOf(const std::string& window);

  // Keyboard input through XTEST into the given window, which gets the focus first ("": the
  // focused window): keys are xdotool key names, e.g. "Return", "alt+F4", "ctrl+n".
  bool Key(const std::string& keys, const std::string& window = "");
  // Types text key by key, delayMs apart (1 is machine speed; each key goes down and up).
  bool Type(const std::string& text, const std::string& window = "", int delayMs = 60);
  // Holds a key down until KeyUp: the server's auto-repeat then repeats it.
  bool KeyDown(const std::string& key, const std::string& window = "");
  bool KeyUp(const std::string& key);
  // A left click at a position in the window's coordinates.
  bool Click(const std::string& window, int x, int y);
  // A close request as a window manager sends it (its close button, the session ending):
  // WM_DELETE_WINDOW to the window.
  bool RequestClose(const std::string& window);

  // Saves the whole screen as a PNG file (directories are made).
  bool Screenshot(const std::string& pngPath);

  // Runs a tool with the session's DISPLAY, waiting up to seconds; its standard output in
  // *out. Returns the exit status, -1 on failure or timeout (the tool is then killed).
  int Run(const std::vector<std::string>& argv, std::string* out = nullptr,
          double seconds = 20);

 private:
  // Starts argv in cwd with the session's display: standard output to outFd (-1: none),
  // standard error kept only when keepErrors, keepFd left open.
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd, int outFd,
              int keepFd, bool keepErrors = false);
  void Stop(pid_t& pid);

  pid_t xvfb_ = -1;
  pid_t windowManager_ = -1;
  pid_t program_ = -1;
  std::vector<pid_t> copies_;
  int programStatus_ = 0;
  bool programEnded_ = false;
  std::string display_;
  std::string directory_;
  std::string programPath_;
  std::string error_;
};

}  // namespace e2e
