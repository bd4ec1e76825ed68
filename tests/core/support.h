#pragma once
// Helpers of the core tests: a private temporary directory per test, a machine loaded
// from a settings file written there, and programs run through the shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "machine/wheels.h"
#include "settings/settings.h"

namespace core_test {

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The shell's quoting of s as one word.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q.append("'\\''");
    else q.push_back(c);
  }
  q.push_back('\'');
  return q;
}

// The shell's command line that runs program with args, each quoted as one word.
inline std::string CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string command = Quote(program);
  for (const std::string& a : args) command.append(" ").append(Quote(a));
  return command;
}

// What a program run through the shell gave back: its exit status (-1 when it did not
// exit) and what it wrote to its standard output and error.
struct Result {
  int status;
  std::string out, err;
};

// Runs commandLine through the shell with input on its standard input; the files that
// carry input, output and errors are kept in directory.
inline Result RunCommand(const std::filesystem::path& directory, const std::string& commandLine,
                         const std::string& input) {
  const auto in = directory / "stdin", out = directory / "stdout", err = directory / "stderr";
  WriteAll(in, input);
  const std::string command = commandLine + " <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
  int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out), ReadAll(err)};
}

// A fresh directory for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ziffra-core-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace core_test

namespace ZIFFRA_NS {

// Loads the machine from a settings file holding text (none when text is null) in the
// test's own directory, and resets it to its ground setting, as the start-up does.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    neutral = slowneutral = 0;
    for (auto& pair : steckerpair) pair[0] = 0;
    settingsFile = dir.path() / kSettingsFileName;
  }
  void Load(const char* text = nullptr) {
    if (text) core_test::WriteAll(settingsFile, text);
    std::snprintf(mfile, sizeof mfile, "%s", settingsFile.c_str());
    GetMachine(-1);
    DoReset();
  }
  std::string Type(const std::string& text) {
    std::string out;
    for (char c : text) out += static_cast<char>(EncodeDecode(c));
    return out;
  }
  std::string Windows() const {
    std::string w;
    if (m4 == 4) w += static_cast<char>('A' + fourindex);
    w += {static_cast<char>('A' + leftindex), static_cast<char>('A' + midindex),
          static_cast<char>('A' + rightindex)};
    return w;
  }

  core_test::TempDir dir;
  std::filesystem::path settingsFile;
};

}  // namespace ZIFFRA_NS
