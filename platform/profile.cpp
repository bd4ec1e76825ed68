// Settings files: our own reader and writer of the sectioned "[section]" / "key=value"
// text format. Names match without regard to case; blanks around names and values do
// not count. Lines that are neither a section nor a key (comments, blank lines) are kept
// as they stand when the file is rewritten.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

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

enum class ReadResult { kRead, kMissing, kFailed };

// The file's lines without their line ends; a missing file has none.
ReadResult ReadLines(const char* fileName, std::vector<std::string>& lines, bool& crlf) {
  crlf = false;
  std::FILE* f = std::fopen(fileName, "rb");
  if (!f) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  std::string text;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return ReadResult::kFailed;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      if (lines.empty()) crlf = true;
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return ReadResult::kRead;
}

bool Fits(std::string_view s) {
  return s.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* fileName) {
  if (!buffer || size <= 0) return 0;
  std::string_view found = defaultValue ? defaultValue : "";
  std::vector<std::string> lines;
  bool crlf;
  if (section && key && fileName && ReadLines(fileName, lines, crlf) == ReadResult::kRead) {
    bool inSection = false, seenSection = false;
    for (const std::string& line : lines) {
      std::string_view name, k, v;
      if (SectionOf(line, name)) {
        // Only the first section of the name counts.
        if (seenSection) break;
        inSection = SameName(name, section);
        seenSection = inSection;
      } else if (inSection && KeyOf(line, k, v) && SameName(k, key)) {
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

int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* fileName) {
  if (!section || !key || !value || !fileName || !*fileName) return 0;
  std::string_view sectionName = Trim(section), keyName = Trim(key);
  // A line end, a "]" in a section name or a "=" in a key would change what the file
  // says on the next read.
  if (sectionName.empty() || keyName.empty() || !Fits(section) || !Fits(key) || !Fits(value) ||
      sectionName.find(']') != std::string_view::npos ||
      keyName.find('=') != std::string_view::npos || keyName.front() == '[' ||
      keyName.front() == ';')
    return 0;

  std::vector<std::string> lines;
  bool crlf;
  ReadResult read = ReadLines(fileName, lines, crlf);
  if (read == ReadResult::kFailed) return 0;

  const std::string entry = std::string(keyName) + "=" + value;
  std::size_t sectionLine = lines.size(), lastInSection = lines.size();
  bool done = false;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    std::string_view name, k, v;
    if (SectionOf(lines[i], name)) {
      if (sectionLine != lines.size()) break;
      if (SameName(name, sectionName)) sectionLine = lastInSection = i;
    } else if (sectionLine != lines.size()) {
      if (KeyOf(lines[i], k, v)) {
        if (SameName(k, keyName)) {
          lines[i] = std::string(k) + "=" + value;  // the file's spelling of the key stays
          done = true;
        }
        lastInSection = i;
      } else if (!Trim(lines[i]).empty()) {
        lastInSection = i;
      }
    }
  }
  if (!done) {
    if (sectionLine != lines.size()) {
      lines.insert(lines.begin() + static_cast<long>(lastInSection) + 1, entry);
    } else {
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
      lines.push_back("[" + std::string(sectionName) + "]");
      lines.push_back(entry);
    }
  }

  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += crlf ? "\r\n" : "\n";
  }

  // Written whole beside the file, then renamed over it.
  std::string temp = std::string(fileName) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return 0;
  struct stat st;
  mode_t mode;
  if (stat(fileName, &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0;
  const char* p = text.data();
  std::size_t left = text.size();
  while (ok && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  ok = ok && fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), fileName) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok ? 1 : 0;
}
