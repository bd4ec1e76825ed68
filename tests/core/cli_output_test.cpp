// ziffra's standard output: a write that fails ends every mode with the reason and exit
// status 1, a reader that went away stops the tool, and a person at a terminal sees each
// line as it is typed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

constexpr const char* kModelArg = kModel.cliName;
const std::string kZiffra = std::string(ZIFFRA_BIN_DIR) + "/ziffra";

using core_test::Quote;
using core_test::Result;

class CliOutputTest : public MachineTest {
 protected:
  Result Shell(const std::string& script, const std::string& input = "") {
    return core_test::RunCommand(dir.path(), "/bin/bash -c " + Quote(script), input);
  }
};

TEST_F(CliOutputTest, AFullDiskEndsEveryModeWithTheReason) {
  const std::string model = std::string(kModelArg) + " --settings /dev/null";
  for (const std::string& args : {std::string("--help"), std::string("--version"), model + " --help",
                                  model + " --version", model, model + " --trace", model + " --period"}) {
    Result r = Shell(Quote(kZiffra) + " " + args + " >/dev/full", "HELLO WORLD\n");
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("cannot write the output: No space left on device"), std::string::npos) << args << ": " << r.err;
  }
}

// With SIGPIPE ignored a closed pipe is a write error like any other: the tool stops at
// once instead of reading an endless input.
TEST_F(CliOutputTest, AReaderThatWentAwayStopsTheTool) {
  for (const char* mode : {"", " --trace"}) {
    const std::string script = "trap '' PIPE; yes | timeout 60 " + Quote(kZiffra) + " " + kModelArg +
                               " --settings /dev/null" + mode + " | head -c1 >/dev/null; exit ${PIPESTATUS[1]}";
    Result r = Shell(script);
    EXPECT_EQ(r.status, 1) << mode << ": " << r.err;  // 124 when it ran on to the timeout
    EXPECT_NE(r.err.find("cannot write the output: Broken pipe"), std::string::npos) << r.err;
  }
}

// A pseudo-terminal pair: the program's side and ours.
struct Terminal {
  int ours = -1, theirs = -1;
  Terminal() {
    ours = posix_openpt(O_RDWR | O_NOCTTY);
    if (ours < 0 || grantpt(ours) != 0 || unlockpt(ours) != 0) return;
    theirs = open(ptsname(ours), O_RDWR | O_NOCTTY);
  }
  ~Terminal() {
    if (ours >= 0) close(ours);
    if (theirs >= 0) close(theirs);
  }
};

// Reads fd until it has given `wanted`, for at most 20 s; what it gave.
std::string ReadUntil(int fd, const std::string& wanted) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// A person typing: each line is answered while the input is still open, whether the
// terminal is the input or the output.
TEST_F(CliOutputTest, EachTypedLineIsAnsweredAtOnce) {
  for (bool terminalIsInput : {true, false}) {
    Terminal terminal;
    ASSERT_GE(terminal.theirs, 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The input: the terminal or a pipe we write; the output: a pipe or the terminal.
    const int childIn = terminalIsInput ? terminal.theirs : pipeEnds[0];
    const int childOut = terminalIsInput ? pipeEnds[1] : terminal.theirs;
    const int writeTo = terminalIsInput ? terminal.ours : pipeEnds[1];
    const int readFrom = terminalIsInput ? pipeEnds[0] : terminal.ours;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(childIn, 0);
      dup2(childOut, 1);
      for (int fd : {pipeEnds[0], pipeEnds[1], terminal.ours, terminal.theirs}) close(fd);  // end of input seen
      execl(kZiffra.c_str(), "ziffra", kModelArg, "--settings", "/dev/null", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(terminalIsInput ? pipeEnds[1] : pipeEnds[0]);
    const std::string first = expects::kDefaultsVector[1];
    const std::string plain = std::string(expects::kDefaultsVector[0]) + "\n";
    ASSERT_EQ(write(writeTo, plain.data(), plain.size()), static_cast<ssize_t>(plain.size()));
    EXPECT_NE(ReadUntil(readFrom, first).find(first), std::string::npos) << "terminal is input: " << terminalIsInput;
    if (terminalIsInput) {
      ASSERT_EQ(write(writeTo, "\x04", 1), 1);  // the terminal's end of input
    } else {
      close(writeTo);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    if (terminalIsInput) close(readFrom);
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
