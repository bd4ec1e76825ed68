// A screen reader on a real accessibility bus: a session bus of the test's own beside the
// X session (it starts the accessibility bus and its registry on demand), the program
// started on it, and a screen-reader-like client (screen_reader.py) that reads the panel's
// lamps, keys and wheel windows, presses keys through their accessible action, hears which
// lamp lit, reads Message Out and hears its caret and selection move under a double click,
// then reads the settings dialogs, ZIFFSERV's photograph and the exit question, each
// opened from the keyboard. Then Debian's Orca itself, read back from its debug log.
// Skipped only when a package they need is missing; a bus that does not answer fails them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_start.h"
#include "tests/model.h"
#include "xsession.h"

namespace {

using namespace ZIFFRA_NS;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A program in a session (and process group) of its own with DISPLAY set, its output
// thrown away. Everything it starts stays in the group, and the group ends with this
// object, so nothing outlives the test or holds its output open.
class Background {
 public:
  Background(const std::string& display, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int null = open("/dev/null", O_RDWR);
      for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      setenv("DISPLAY", display.c_str(), 1);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Background() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;


 private:
  pid_t pid_ = -1;
};

// A session bus of the test's own; it starts the accessibility bus and its registry on
// demand, in its process group.
class SessionBus {
 public:
  explicit SessionBus(const std::string& display) {
    char pattern[] = "/tmp/ziffra-bus-XXXXXX";
    if (!mkdtemp(pattern)) return;
    directory_ = pattern;
    address_ = "unix:path=" + directory_ + "/session";
    daemon_ = std::make_unique<Background>(
        display, std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + address_});
    for (int waited = 0; waited < 200 && !std::filesystem::exists(directory_ + "/session"); ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~SessionBus() {
    daemon_.reset();
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  bool Ok() const { return daemon_ && std::filesystem::exists(directory_ + "/session"); }
  const std::string& Address() const { return address_; }

 private:
  std::string directory_;
  std::string address_;
  std::unique_ptr<Background> daemon_;
};

// The screen-reader-like client, running beside the program: its standard input and
// output are pipes of the test's own, and it ends with this object.
class ScreenReader {
 public:
  ScreenReader(const std::string& display, const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      setenv("DISPLAY", display.c_str(), 1);
      execv(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~ScreenReader() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // Reads the client's output until it holds a line equal to line, or up to its end with
  // line empty, waiting up to seconds. Everything read so far is in Read().
  bool ReadUntil(const std::string& line, double seconds) {
    return ReadFor(seconds, [&] { return !line.empty() && ("\n" + read_).find("\n" + line + "\n") != std::string::npos; },
                   line.empty());
  }
  // Reads until a whole line begins with start, waiting up to seconds; that line, or "".
  std::string LineStarting(const std::string& start, double seconds) {
    std::string line;
    ReadFor(seconds, [&] {
      const std::string all = "\n" + read_;
      const std::size_t at = all.find("\n" + start);
      const std::size_t stop = at == std::string::npos ? at : all.find('\n', at + 1);
      if (stop == std::string::npos) return false;
      line = all.substr(at + 1, stop - at - 1);
      return true;
    }, false);
    return line;
  }
  // Ends the client's wait for the program (or for what it is to read next). ExitCode waits
  // up to seconds for the client's end and gives its exit status (-1: killed, as it is when
  // it takes longer).
  void Go() { (void)!write(input_, "\n", 1); }
  int ExitCode(double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= end) kill(-pid_, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Read() const { return read_; }

 private:
  // Reads the client's output until done() holds, waiting up to seconds; at the output's
  // end, atEnd.
  bool ReadFor(double seconds, const std::function<bool()>& done, bool atEnd) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    pollfd p{output_, POLLIN, 0};
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (poll(&p, 1, 50) <= 0) continue;
      char chunk[512];
      const ssize_t n = read(output_, chunk, sizeof chunk);
      if (n <= 0) return atEnd || done();
      read_.append(chunk, static_cast<size_t>(n));
    }
    return false;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string read_;
};

// A window the screen reader reads: opened with the keys of a menu and its item (or one
// key), left with the close key; title is its title on X ("" for a message box).
struct ReadWindow {
  const char* role;
  const char* name;
  const char* menu;
  const char* item;
  const char* title;
  const char* close;
  std::vector<std::string> controls;  // what the reader is to read in it
};

// Used only by a model with a plugboard.
[[maybe_unused]] std::vector<std::string> Numbered(const std::string& role, const std::string& name, int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) lines.push_back(role + " " + name + " " + std::to_string(k));
  return lines;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The windows read, in the order opened: the exit question last, its Yes ends the program.
std::vector<ReadWindow> WindowsToRead() {
  std::vector<std::string> rings = {"text Ringstellung: Left", "text Ringstellung: Mid", "text Ringstellung: Right"};
  if constexpr (kModel.hasSettableReflector) rings.insert(rings.begin(), "text Ringstellung: Reflector");
  std::vector<ReadWindow> windows;
  if constexpr (kModel.hasPlugboard)
    windows.push_back({"dialog", "Steckerverbindungen", "alt+s", "s", "^Steckerverbindungen$", "Escape",
                       Joined({Numbered("text", "Plug pair", 13),
                               {"push-button OK", "push-button Cancel", "push-button Clear", "push-button Help"}})});
  if constexpr (kModel.hasPhotograph)
    windows.push_back({"dialog", "Machine photograph", "alt+h", "v", "", "Escape", {"image Machine photograph"}});
  windows.push_back({"dialog", "Walzenlage", "alt+s", "i", "^Walzenlage$", "Escape",
                     Joined({{"label Reflector", "label Left", "label Mid", "label Right", "list Reflector", "list Left",
                              "list Mid", "list Right", "label Ringstellung:"},
                             rings,
                             {"push-button OK", "push-button CANCEL", "push-button Help"}})});
  // The question's icon is a picture without a name.
  windows.push_back({"alert", "Exit Program", "alt+F4", nullptr, "", "alt+y",
                     {"image", "label Exit Program", "push-button Yes", "push-button No"}});
  return windows;
}

TEST(ScreenReaderOnX, ReadsThePanelTheKeysLampsMessageOutAndTheDialogs) {
  if (access("/usr/bin/dbus-daemon", X_OK) != 0 || access("/usr/libexec/at-spi-bus-launcher", X_OK) != 0)
    GTEST_SKIP() << "dbus or at-spi2-core is not installed";
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  SessionBus bus(x.Display());
  ASSERT_TRUE(bus.Ok()) << "the session bus did not start";
  // The program and the client inherit these; the program then speaks to the
  // accessibility bus even though no desktop has asked for it.
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
  setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  setenv("QT_ACCESSIBILITY", "1", 1);

  const std::string letters = "HELLO";
  const std::vector<ReadWindow> windows = WindowsToRead();
  std::vector<std::string> argv = {"/usr/bin/python3", ZIFFRA_SOURCE_DIR "/tests/e2e/screen_reader.py",
                                   e2e::kProgram, expects::kPanelTitle, letters};
  for (const ReadWindow& w : windows) argv.push_back(w.name);
  ScreenReader reader(x.Display(), argv);
  if (!reader.ReadUntil("listening", 30)) {
    const int code = reader.ExitCode();
    if (code == 4) GTEST_SKIP() << "python3-pyatspi is not installed";
    FAIL() << "the screen reader did not start listening (exit " << code
           << "; 2: no accessibility bus):\n" << reader.Read();
  }
  std::string frame;
  ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
  reader.Go();
  // A double click on Message Out's first letter, where the reader's text interface puts it.
  const std::string click = reader.LineStarting("click ", 120);
  int clickX = 0, clickY = 0;
  ASSERT_EQ(std::sscanf(click.c_str(), "click %d %d", &clickX, &clickY), 2) << reader.Read();
  ASSERT_EQ(x.Run({"xdotool", "mousemove", std::to_string(clickX), std::to_string(clickY), "click", "--repeat",
                   "2", "--delay", "80", "1"}),
            0);
  for (const ReadWindow& w : windows) {
    SCOPED_TRACE(w.name);
    ASSERT_TRUE(reader.ReadUntil(std::string("open ") + w.name, 120)) << reader.Read();
    std::vector<std::string> before = x.Windows();
    ASSERT_TRUE(x.Key(w.menu, frame));
    if (w.item) {
      ASSERT_FALSE(x.WaitForOtherWindow(before, 5).empty()) << "the menu did not drop down";
      before = x.Windows();
      ASSERT_TRUE(x.Key(w.item));
    }
    const std::string window = *w.title ? x.WaitForWindow(w.title) : x.WaitForOtherWindow(before);
    ASSERT_FALSE(window.empty()) << "the window did not open";
    reader.Go();
    ASSERT_TRUE(reader.ReadUntil(std::string("read ") + w.name, 30)) << reader.Read();
    ASSERT_TRUE(x.Key(w.close, window));
    if (&w != &windows.back()) {  // the last, the exit question, ends the program
      ASSERT_TRUE(x.WaitForWindowGone(window));
    }
  }
  ASSERT_TRUE(x.WaitForExit(15)) << "the program did not end";
  ASSERT_TRUE(reader.ReadUntil("", 30)) << "the screen reader did not finish:\n" << reader.Read();
  const int code = reader.ExitCode();
  ASSERT_EQ(code, 0) << "the screen reader failed (3: no panel):\n" << reader.Read();
  std::vector<std::string> read = Lines(reader.Read());
  read.erase(read.begin());  // "listening"
  read.erase(std::remove(read.begin(), read.end(), click), read.end());

  reference::Machine ref = ReferenceAtStart();
  std::vector<std::string> expected = {"parts 57", "lamps 26", "keys 26"};
  std::vector<const char*> wheels = {"Left-wheel", "Middle-wheel", "Right-wheel"};
  if constexpr (kModel.hasFourthWindow) wheels.insert(wheels.begin(), "Reflector");
  for (const char* wheel : wheels) expected.push_back(std::string("wheel ") + wheel + " 1.0");
  const std::string cipher = ref.Type(letters);
  for (char lamp : cipher) expected.push_back(std::string("lit Lamp ") + lamp);
  expected.push_back("out " + e2e::Grouped(cipher));
  // The press puts the caret before the first letter, the double click selects the group.
  for (const char* moved : {"caret 0", "caret 5", "selected 0 5"}) expected.push_back(moved);
  for (const ReadWindow& w : windows) {
    expected.push_back(std::string("open ") + w.name);
    expected.push_back(std::string("window ") + w.role + " " + w.name);
    expected.insert(expected.end(), w.controls.begin(), w.controls.end());
    expected.push_back(std::string("read ") + w.name);
  }
  EXPECT_EQ(read, expected);
  for (const char* name : {"QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "DBUS_SESSION_BUS_ADDRESS"})
    unsetenv(name);
}

// What Orca spoke, read back from its debug log: one entry for each line that says
// "SPEECH OUTPUT: 'TEXT'" followed by the voice, "{...}" or "[{...}]", or by nothing (as
// "say all" logs what it reads).
class OrcaLog {
 public:
  explicit OrcaLog(std::string path) : path_(std::move(path)) {}

  std::vector<std::string> Spoken() const {
    std::vector<std::string> spoken;
    std::ifstream in(path_);
    const std::string mark = "SPEECH OUTPUT: '";
    for (std::string line; std::getline(in, line);) {
      std::size_t at = line.find(mark);
      if (at == std::string::npos) continue;
      at += mark.size();
      // The text ends at the quote the voice's "{" or "[" follows.
      for (std::size_t end = line.find('\'', at); end != std::string::npos; end = line.find('\'', end + 1)) {
        const std::size_t next = line.find_first_not_of(' ', end + 1);
        if (next == std::string::npos || line[next] == '{' || line[next] == '[') {
          spoken.push_back(line.substr(at, end - at));
          break;
        }
      }
    }
    return spoken;
  }
  // The last lines of the log, for a failure's message.
  std::string Tail(std::size_t lines = 30) const {
    std::ifstream in(path_);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    std::string tail;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) tail += all[i] + "\n";
    return tail;
  }
  // What was spoken after the first from entries.
  std::vector<std::string> SpokenSince(std::size_t from) const {
    const std::vector<std::string> all = Spoken();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
  // Waits until what was spoken after the first from entries holds text; true when it does.
  bool WaitFor(e2e::XSession& x, std::size_t from, const std::string& text, double seconds = 20) const {
    return x.WaitUntil([&] {
      const std::vector<std::string> since = SpokenSince(from);
      return std::find(since.begin(), since.end(), text) != since.end();
    }, seconds);
  }

 private:
  std::string path_;
};

// Sets variables of the environment for the programs the test starts, and restores them.
class Environment {
 public:
  void Set(const std::string& name, const std::string& value) {
    const char* before = getenv(name.c_str());
    saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Debian's screen reader itself on a real accessibility bus, under a window manager, with
// speech-dispatcher's silent output module: it speaks each lamp that lights as the keys
// are typed on the panel, reads Message Out's line to its last letter, and its next word
// from the end of the text leaves the program answering.
TEST(OrcaOnX, SpeaksTheLitLampsAndReadsMessageOutToItsLastLetter) {
  for (const char* tool : {"/usr/bin/orca", "/usr/bin/speech-dispatcher", "/usr/bin/openbox", "/usr/bin/dbus-daemon",
                           "/usr/libexec/at-spi-bus-launcher"})
    if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  // A home of the test's own: the reader's settings, speech-dispatcher's configuration
  // and its socket.
  char pattern[] = "/tmp/ziffra-orca-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string home = pattern;
  struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } removed{home};
  std::filesystem::create_directories(home + "/.config/speech-dispatcher");
  std::filesystem::create_directories(home + "/run");
  std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);
  std::ofstream(home + "/.config/speech-dispatcher/speechd.conf")
      << "AddModule \"dummy\" \"sd_dummy\" \"\"\nDefaultModule dummy\n";
  Environment environment;
  environment.Set("HOME", home);
  environment.Set("XDG_RUNTIME_DIR", home + "/run");
  environment.Set("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  environment.Set("QT_ACCESSIBILITY", "1");
  {
    SessionBus bus(x.Display());
    ASSERT_TRUE(bus.Ok()) << "the session bus did not start";
    environment.Set("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    Background windowManager(x.Display(), {"openbox"});
    Background speech(x.Display(), {"speech-dispatcher", "--run-single", "--timeout", "0"});
    const OrcaLog orcaLog(home + "/orca.log");
    Background orca(x.Display(), {"/usr/bin/python3", ZIFFRA_SOURCE_DIR "/tests/e2e/start_orca.py", home + "/orca.log"});
    ASSERT_TRUE(orcaLog.WaitFor(x, 0, "Screen reader on.", 60)) << "Orca did not start:\n" << orcaLog.Tail();

    // On a failure, all that Orca spoke, and its log kept among the test's artifacts.
    struct Report {
      const OrcaLog& log;
      std::string path;
      ~Report() {
        if (!::testing::Test::HasFailure()) return;
        std::cerr << "Orca spoke:\n";
        for (const std::string& s : log.Spoken()) std::cerr << "  " << s << "\n";
        std::error_code ignored;
        std::filesystem::create_directories(ZIFFRA_ARTIFACT_DIR, ignored);
        std::filesystem::copy_file(path, std::string(ZIFFRA_ARTIFACT_DIR "/orca-") + e2e::kProgram + ".log",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
      }
    } report{orcaLog, home + "/orca.log"};

    std::string frame;
    ASSERT_NO_FATAL_FAILURE(e2e::StartToFrame(x, &frame));
    // The panel has the focus once Orca says so.
    std::size_t from = orcaLog.Spoken().size();
    ASSERT_EQ(x.Run({"xdotool", "windowactivate", "--sync", frame}), 0);
    ASSERT_TRUE(orcaLog.WaitFor(x, from, std::string(expects::kPanelTitle) + " panel."))
        << "the panel did not take the focus";
    const std::string letters = "helloab";
    std::string upper = letters;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    const std::string cipher = ReferenceAtStart().Type(upper);

    // Each key on the panel: its echo, then the lamp it lit.
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Type(letters, frame, 300));
    std::vector<std::string> lamps, expected;
    for (char lamp : cipher) expected.push_back(std::string("Lamp ") + lamp + ".");
    x.WaitUntil([&] {
      lamps.clear();
      for (const std::string& s : orcaLog.SpokenSince(from))
        if (s.rfind("Lamp ", 0) == 0) lamps.push_back(s);
      return lamps.size() >= expected.size();
    }, 30);
    EXPECT_EQ(lamps, expected);

    // The wheel window Right chooses is spoken with what it shows: at the start, the
    // letter A or the number 01.
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("Right"));
    // The second window: letters in four windows, numbers in three.
    EXPECT_TRUE(orcaLog.WaitFor(x, from, kModel.hasFourthWindow ? "Left wheel A spin button." : "Middle wheel 01 spin button."));

    // Message Out, clicked; the reader's next word from its last letter (the word at the
    // end), and then its line read whole by the reader's "current line" key.
    const std::string line = e2e::Grouped(cipher);
    const std::string lastWord = line.substr(line.rfind(' ') + 1);
    ASSERT_EQ(lastWord.size(), 2u);
    e2e::ClickMessage(x, frame, e2e::Message::Out);
    ASSERT_TRUE(orcaLog.WaitFor(x, from, "Message Out [ " + std::to_string(cipher.size()) + " ] read only text."))
        << "Message Out did not take the focus";
    from = orcaLog.Spoken().size();
    for (const char* key : {"End", "Left"}) ASSERT_TRUE(x.Key(key));
    ASSERT_TRUE(orcaLog.WaitFor(x, from, lastWord.substr(1))) << "the last letter was not read";
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("ctrl+Right"));
    EXPECT_TRUE(orcaLog.WaitFor(x, from, lastWord)) << "the word at the end was not read";
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("KP_Up"));
    EXPECT_TRUE(orcaLog.WaitFor(x, from, line)) << "the line was not read whole";

    // The Scrambler view, chosen from the menu, takes the focus and is spoken with what it
    // shows: the last key's path, from the key to the lamp it lit; Up reads the heading
    // above it.
    from = orcaLog.Spoken().size();
    const std::vector<std::string> windows = x.Windows();
    ASSERT_TRUE(x.Key("alt+v", frame));
    ASSERT_FALSE(x.WaitForOtherWindow(windows, 5).empty()) << "the menu did not drop down";
    ASSERT_TRUE(x.Key("s"));
    EXPECT_TRUE(orcaLog.WaitFor(x, from, "Scrambler read only text.")) << "the view did not take the focus";
    EXPECT_TRUE(x.WaitUntil([&] {
      for (const std::string& s : orcaLog.SpokenSince(from))
        if (s.find(" B ") != std::string::npos && s.find(cipher.back() + std::string(".")) == s.size() - 2)
          return true;
      return false;
    }, 20)) << "the path was not spoken";
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("Up"));
    EXPECT_TRUE(x.WaitUntil([&] {
      for (const std::string& s : orcaLog.SpokenSince(from))
        if (s.rfind("win ", 0) == 0 && s.find(" lamp") != std::string::npos) return true;
      return false;
    }, 20)) << "the heading was not read";

    // The wheel order dialog, opened from the keyboard: Tab to the left wheel's list,
    // and its current entry is spoken with it, the first wheel at the start.
    std::vector<std::string> before = x.Windows();
    ASSERT_TRUE(x.Key("alt+s", frame));
    ASSERT_FALSE(x.WaitForOtherWindow(before, 5).empty()) << "the menu did not drop down";
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("i"));
    const std::string dialog = x.WaitForWindow("^Walzenlage$");
    ASSERT_FALSE(dialog.empty()) << "the wheel order dialog did not open";
    ASSERT_TRUE(orcaLog.WaitFor(x, from, "Walzenlage dialog."));
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("Tab", dialog));
    ASSERT_TRUE(orcaLog.WaitFor(x, from, "Left."));
    EXPECT_TRUE(orcaLog.WaitFor(x, from, "I.")) << "the left list did not say its entry";
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("Escape", dialog));
    ASSERT_TRUE(x.WaitForWindowGone(dialog));
    // Orca has told where the focus went back to before the next window comes.
    x.WaitUntil([&] { return orcaLog.SpokenSince(from).size() > 1; }, 5);

    // The help page, read whole by the reader's "say all" from its caret at the top: the
    // guide's first paragraph, as the help file has it, is spoken.
    ASSERT_TRUE(x.Key("alt+h", frame));
    ASSERT_TRUE(x.Key("h"));
    const std::string help = x.WaitForWindow(" - Help$");
    ASSERT_FALSE(help.empty()) << "no help viewer";
    EXPECT_TRUE(orcaLog.WaitFor(x, from, "Ziffra: user's guide label.")) << "the help page did not take the focus";
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("KP_Add", help));
    EXPECT_TRUE(x.WaitUntil([&] {
      for (const std::string& s : orcaLog.SpokenSince(from))
        if (s.find("Ziffra is a pair of desktop simulators of a rotor cipher machine") != std::string::npos) return true;
      return false;
    }, 30)) << "say all did not read the page";
    ASSERT_TRUE(x.Key("Control_L", help));  // stops the reading
    ASSERT_TRUE(x.Key("alt+F4", help));
    ASSERT_TRUE(x.WaitForWindowGone(help)) << "the help viewer stayed open";
    from = orcaLog.Spoken().size();
    x.WaitUntil([&] { return !orcaLog.SpokenSince(from).empty(); }, 5);

    // The window manager's Alt+F4 asks "Exit Program", which is spoken; Yes ends it.
    from = orcaLog.Spoken().size();
    ASSERT_TRUE(x.Key("alt+F4", frame));
    const std::string question = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
    EXPECT_TRUE(orcaLog.WaitFor(x, from, "alert Exit Program.")) << "the question was not spoken";
    ASSERT_TRUE(x.Key("alt+y", question));
    EXPECT_TRUE(x.WaitForExit(15)) << "the program did not end";
  }
}

}  // namespace
