// Settings files: our own reader and writer of the sectioned "[section]" / "key=value"
// text format. Names match without regard to case; blanks around names and values do
// not count. Lines that are neither a section nor a key (comments, blank lines) are kept
// as they stand when the file is rewritten.
#include "platform/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// How long a pipe or device may send nothing before the reader gives it up.
constexpr int kQuietLimitMs = 5000;
// The most symlinks followed to the file a write replaces, as the system's own limit.
constexpr int kLinkLimit = 40;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The section a line opens, or false.
bool SectionOf(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

// The key and value of a "key=value" line, or false.
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty() && key.front() != ';' && key.front() != '[';
}

// The whole file, at most kProfileLimit bytes, in one pass. The file is opened without
// waiting, so a FIFO that has no writer reads as empty instead of blocking the open.
int ReadBounded(const char* fileName, std::string& text) {
  int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  int error = fstat(fd, &st) == 0 ? 0 : errno;
  if (!error && S_ISDIR(st.st_mode)) error = EISDIR;
  if (!error && S_ISREG(st.st_mode) && st.st_size > kProfileLimit) error = EFBIG;
  char chunk[65536];
  while (!error) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      if (text.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kProfileLimit))
        error = EFBIG;
      else
        text.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno == EAGAIN) {
      // A pipe or device with nothing to read yet: wait for it, but not for ever.
      pollfd p{fd, POLLIN, 0};
      int ready = poll(&p, 1, kQuietLimitMs);
      if (ready == 0) error = ETIMEDOUT;
      else if (ready < 0 && errno != EINTR) error = errno;
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  close(fd);
  if (error) text.clear();
  return error;
}

void SplitLines(const std::string& text, ProfileFile& file) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      if (file.lines.empty()) file.crlf = true;
    }
    file.lines.push_back(std::move(line));
    start = end + 1;
  }
}

bool Fits(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

// A line end, a "]" in a section name or a "=" in a key would change what the file says
// on the next read.
bool Acceptable(const ProfileEntry& e) {
  if (!e.section || !e.key || !e.value) return false;
  std::string_view section = Trim(e.section), key = Trim(e.key);
  return !section.empty() && !key.empty() && Fits(e.section) && Fits(e.key) && Fits(e.value) &&
         section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
         key.front() != '[' && key.front() != ';';
}

// Replaces the key's value, or adds the key at the end of its section, or adds the section.
void SetEntry(std::vector<std::string>& lines, const ProfileEntry& e) {
  std::string_view sectionName = Trim(e.section), keyName = Trim(e.key);
  const std::size_t none = lines.size();
  std::size_t sectionLine = none, lastInSection = none;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, k, v;
    if (SectionOf(lines[i], name)) {
      if (sectionLine != none) break;  // only the first section of the name counts
      if (SameName(name, sectionName)) sectionLine = lastInSection = i;
    } else if (sectionLine != none) {
      if (KeyOf(lines[i], k, v)) {
        if (SameName(k, keyName)) {
          lines[i] = std::string(k) + "=" + e.value;  // the file's spelling of the key stays
          return;
        }
        lastInSection = i;
      } else if (!Trim(lines[i]).empty()) {
        lastInSection = i;
      }
    }
  }
  const std::string entry = std::string(keyName) + "=" + e.value;
  if (sectionLine != none) {
    lines.insert(lines.begin() + static_cast<long>(lastInSection) + 1, entry);
    return;
  }
  if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
  lines.push_back("[" + std::string(sectionName) + "]");
  lines.push_back(entry);
}

// The file a path names at the end of its symlinks; a link to nowhere names the file it
// would create. Returns 0 or the error.
int FollowLinks(std::string& path) {
  for (int depth = 0; depth < kLinkLimit; ++depth) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    char target[4096];
    ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return errno;
    target[n] = 0;
    path = target[0] == '/' ? std::string(target)
                            : path.substr(0, path.rfind('/') + 1) + target;  // beside the link
  }
  return ELOOP;
}

// A writer holds a lock on its temporary file until it is renamed, so one that can be
// locked was left by a writer that died.
void RemoveStaleTemporaries(const std::string& directory, const std::string& prefix) {
  DIR* d = opendir(directory.empty() ? "." : directory.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    std::string path = directory + e->d_name;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
    close(fd);
  }
  closedir(d);
}

int WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Writes text to a new file beside target and renames it over target, keeping target's
// owner and permissions (exists: target's status in st).
int ReplaceFile(const std::string& target, const std::string& text, bool exists,
                const struct stat& st) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = target.substr(0, slash + 1);
  const std::string prefix = "." + target.substr(slash + 1) + ".tmp-";
  RemoveStaleTemporaries(directory, prefix);

  std::string temp = directory + prefix + "XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  flock(fd, LOCK_EX);
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int error = WriteAll(fd, text);
  if (!error && exists && (st.st_uid != geteuid() || st.st_gid != getegid())) {
    // Keeping the owner needs the right to give files away; without it the file becomes
    // ours, in the file's group when we belong to it.
    bool kept = fchown(fd, st.st_uid, st.st_gid) == 0 ||
                fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
    (void)kept;
  }
  if (!error && fchmod(fd, mode) != 0) error = errno;
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    unlink(temp.c_str());
    return error;
  }
  // The rename itself is made lasting by syncing the directory that holds it. The file
  // is in place by now, so a directory that cannot be synced is no failure of the write.
  int dirFd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return 0;
}

}  // namespace

int ReadProfileFile(const char* fileName, ProfileFile& file) {
  file = ProfileFile{};
  if (!fileName || !*fileName) return ENOENT;
  std::string text;
  int error = ReadBounded(fileName, text);
  if (!error) SplitLines(text, file);
  return error;
}

int GetProfileFileString(const ProfileFile& file, const char* section, const char* key,
                         const char* defaultValue, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string_view found = defaultValue ? defaultValue : "";
  if (section && key) {
    const std::string_view sectionName = Trim(section), keyName = Trim(key);
    bool inSection = false, seenSection = false;
    for (const std::string& line : file.lines) {
      std::string_view name, k, v;
      if (SectionOf(line, name)) {
        if (seenSection) break;  // only the first section of the name counts
        inSection = SameName(name, sectionName);
        seenSection = inSection;
      } else if (inSection && KeyOf(line, k, v) && SameName(k, keyName)) {
        found = v;
        break;
      }
    }
  }
  std::size_t n = std::min(found.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, found.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* fileName) {
  ProfileFile file;
  ReadProfileFile(fileName, file);
  return GetProfileFileString(file, section, key, defaultValue, buffer, size);
}

int WriteProfileFile(const char* fileName, const ProfileEntry* entries, int count) {
  if (!fileName || !*fileName) return ENOENT;
  for (int i = 0; i < count; ++i)
    if (!Acceptable(entries[i])) return EINVAL;

  std::string target = fileName;
  if (int error = FollowLinks(target)) return error;
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return ENOTSUP;  // a pipe or device is not replaced by a file
    // A file made read-only stays as the user made it.
    if ((st.st_mode & 0222) == 0 || (access(target.c_str(), W_OK) != 0 && errno == EACCES))
      return 0;
  } else if (errno != ENOENT) {
    return errno;
  }

  ProfileFile file;
  int error = ReadProfileFile(target.c_str(), file);
  if (error && error != ENOENT) return error;  // a file that cannot be read is not replaced
  for (int i = 0; i < count; ++i) SetEntry(file.lines, entries[i]);
  std::string text;
  for (const std::string& line : file.lines) {
    text += line;
    text += file.crlf ? "\r\n" : "\n";
  }
  return ReplaceFile(target, text, exists, st);
}

const char* ProfileErrorText(int error) {
  switch (error) {
    case EFBIG: return "File larger than 1 MiB";
    case ETIMEDOUT: return "Nothing to read for 5 seconds";
    case ENOTSUP: return "Not a regular file";
    default: return std::strerror(error);
  }
}

int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* fileName) {
  const ProfileEntry entry{section, key, value};
  return WriteProfileFile(fileName, &entry, 1) == 0 ? 1 : 0;
}
