// The running program's executable and the directory of its settings file.
#include "platform/module.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/testing.h"

namespace {

std::string programDirectory;  // set by tests: stands in for the executable's directory

// The real executable's path as the system tells it; empty when it cannot (no /proc).
std::string RealExecutablePath() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0 || path[0] != '/') return {};
  path[n] = 0;
  return path;
}

std::string ExecutablePath() {
  const std::string path = RealExecutablePath();
  if (path.empty() || programDirectory.empty()) return path;
  return programDirectory + path.substr(path.rfind('/'));
}

int CopyOut(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  if (text.size() >= static_cast<std::size_t>(size)) {
    buffer[0] = 0;  // a cut path would name another place
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether directory is there or could be made: its nearest existing ancestor is a
// directory this user may write in.
bool CanMakeDirectories(std::string directory) {
  while (!directory.empty()) {
    struct stat st;
    if (stat(directory.c_str(), &st) == 0)
      return S_ISDIR(st.st_mode) && access(directory.c_str(), W_OK | X_OK) == 0;
    if (errno != ENOENT) return false;
    const std::size_t slash = directory.rfind('/');
    directory = slash == 0 ? "/" : directory.substr(0, slash == std::string::npos ? 0 : slash);
  }
  return false;
}

// The executable's directory, with its trailing slash.
std::string ProgramDirectory(const std::string& exe) { return exe.substr(0, exe.rfind('/') + 1); }

// The install puts this file beside the programs; a build or an unpacked folder has none.
bool IsInstalled(const std::string& exe) {
  struct stat st;
  return stat((ProgramDirectory(exe) + kInstalledMarker).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// $XDG_CONFIG_HOME/ziffra, else ~/.config/ziffra; empty when neither is known.
std::string PerUserDirectory() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (home && home[0] == '/') base = std::string(home) + "/.config";
  }
  return base.empty() ? std::string() : base + "/ziffra";
}

}  // namespace

std::string ExecutableDirectory() {
  const std::string path = RealExecutablePath();
  return path.empty() ? path : ProgramDirectory(path);
}

int GetModuleFileName(HINSTANCE, char* buffer, int size) {
  return CopyOut(ExecutablePath(), buffer, size);
}

int GetSettingsPath(const char* fileName, char* buffer, int size) {
  if (!fileName || !buffer || size <= 0) return 0;
  const std::string exe = ExecutablePath();
  const std::string own = exe.empty() ? std::string() : ProgramDirectory(exe) + fileName;
  const bool ownFits = !own.empty() && own.size() < static_cast<std::size_t>(size);
  const bool installed = !exe.empty() && IsInstalled(exe);
  if (!installed && ownFits && access(ProgramDirectory(exe).c_str(), W_OK) == 0)
    return CopyOut(own, buffer, size);

  // An installed program, one whose folder its user cannot write, or one too deep for
  // the path to fit keeps its settings per user.
  const std::string directory = PerUserDirectory();
  const std::string perUser = directory + "/" + fileName;
  if (!directory.empty() && perUser.size() < static_cast<std::size_t>(size) &&
      (IsDirectory(directory) || CanMakeDirectories(directory) || installed))
    return CopyOut(perUser, buffer, size);  // an installed program's write tells why it failed
  return CopyOut(ownFits && !installed ? own : std::string(), buffer, size);
}

int MakeSettingsDirectory(const char* settingsPath) {
  if (!settingsPath) return ENOENT;
  const std::string path = settingsPath;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return 0;
  const std::string directory = path.substr(0, slash);
  for (std::size_t i = 1; i <= directory.size(); ++i) {
    if (i < directory.size() && directory[i] != '/') continue;
    if (mkdir(directory.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return IsDirectory(directory) ? 0 : ENOTDIR;
}

int GetInheritedSettingsPath(const char* fileName, char* buffer, int size) {
  if (!fileName || !buffer || size <= 0) return 0;
  const std::string exe = ExecutablePath();
  const std::string old = exe.empty() ? std::string() : ProgramDirectory(exe) + fileName;
  struct stat st;
  const bool left = !old.empty() && IsInstalled(exe) && stat(old.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  return CopyOut(left ? old : std::string(), buffer, size);
}

namespace testing_seam {

void SetProgramDirectory(const char* directory) {
  programDirectory = directory ? directory : "";
  while (programDirectory.size() > 1 && programDirectory.back() == '/') programDirectory.pop_back();
}

}  // namespace testing_seam
