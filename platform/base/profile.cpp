// Settings files: our own reader and writer of the sectioned "[section]" / "key=value"
// text format. Names match without regard to case; blanks around names and values do
// not count. Lines that are neither a section nor a key (comments, blank lines) are kept
// as they stand when the file is rewritten.
#include "platform/profile.h"

#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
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

// The whole of an open file, at most kProfileLimit bytes, in one pass. The file is
// opened without waiting, so a FIFO that has no writer reads as empty instead of
// blocking the open.
int ReadBounded(int fd, std::string& text) {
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

std::string TextOf(const ProfileFile& file) {
  std::string text;
  for (const std::string& line : file.lines) {
    text += line;
    text += file.crlf ? "\r\n" : "\n";
  }
  return text;
}

}  // namespace

int ReadProfileFile(const char* fileName, ProfileFile& file) {
  file = ProfileFile{};
  if (!fileName || !*fileName) return ENOENT;
  int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  std::string text;
  int error = ReadBounded(fd, text);
  close(fd);
  if (!error) SplitLines(text, file);
  return error;
}

int ReadOwnProfileFile(const char* fileName, ProfileFile& file) {
  file = ProfileFile{};
  if (!fileName || !*fileName) return ENOENT;
  ReplaceTarget target;
  if (int error = OpenReplaceTarget(fileName, LinkRule::kOwnLinks, true, target)) return error;
  if (!target.Exists()) return ENOENT;
  std::string text;
  int error = ReadBounded(target.fd, text);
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

  // The file is read, checked and replaced through one descriptor, and only when it is
  // the running user's own: another user's settings are not that user's to change, and
  // what they hold is not to be merged into the running user's.
  ReplaceTarget target;
  if (int error = OpenReplaceTarget(fileName, LinkRule::kOwnLinks, true, target)) return error;
  const bool exists = target.Exists();
  if (exists && target.st.st_uid != geteuid()) return EPERM;
  // A file made read-only stays as the user made it; a change it cannot take is told.
  const bool readOnly = exists && (target.st.st_mode & S_IWUSR) == 0;

  ProfileFile file;
  if (exists) {
    std::string text;
    if (int error = ReadBounded(target.fd, text)) return error;  // a file that cannot be read is not replaced
    SplitLines(text, file);
  }
  const std::string before = readOnly ? TextOf(file) : std::string();
  for (int i = 0; i < count; ++i) SetEntry(file.lines, entries[i]);
  const std::string text = TextOf(file);
  if (readOnly) return text == before ? 0 : EACCES;
  return ReplaceTargetWith(target, text.data(), static_cast<long>(text.size()));
}

const char* ProfileErrorText(int error) {
  switch (error) {
    case EFBIG: return "File larger than 1 MiB";
    case ETIMEDOUT: return "Nothing to read for 5 seconds";
    case ENOTSUP: return "Not a regular file";
    case EPERM: return "The file belongs to another user";
    case EAGAIN: return "The file was replaced while it was being saved";
    default: return std::strerror(error);
  }
}

int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* fileName) {
  const ProfileEntry entry{section, key, value};
  return WriteProfileFile(fileName, &entry, 1) == 0 ? 1 : 0;
}
