#pragma once
// Helpers of the core tests: a private temporary directory per test, and a machine loaded
// from a settings file written there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
