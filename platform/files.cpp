/*
 * Reads the beginning of a regular file, and replaces a whole file by way of a temporary one. A
 * replace writes and syncs the temporary file, renames it over the target and then syncs the
 * directory; an error up to the rename removes the temporary file. Reads report failure as -1 with
 * errno set, while replaces return the error number itself.
 */
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a write goes to: the target of a symlink, else the path itself.
std::string WriteTarget(const char* path) {
  char resolved[PATH_MAX];
  struct stat st;
  // A rename over the link's own name would replace the link and leave the file it points to
  // unchanged.
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, resolved)) return resolved;
  return path;
}

std::string DirectoryOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const char* p, long left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller to return.
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace

long ReadFileStart(const char* path, void* buffer, long size) {
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before the type check
  // could refuse it.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR
                                          : !S_ISREG(st.st_mode) ? EINVAL : 0;
  if (error) {
    ::close(fd);
    errno = error;
    return -1;
  }
  long got = 0;
  char* p = static_cast<char*>(buffer);
  while (got < size) {
    ssize_t n = ::read(fd, p + got, static_cast<std::size_t>(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    if (n == 0) break;
    got += n;
  }
  ::close(fd);
  return got;
}

int ReplaceFile(const char* path, const void* data, long size) {
  if (!path || !*path || size < 0) return EINVAL;
  const std::string target = WriteTarget(path);
  // The temporary file stands beside the target because rename cannot cross filesystems.
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return errno;
  struct stat st;
  mode_t mode;
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      ::unlink(temp.c_str());
      return EISDIR;
    }
    mode = st.st_mode & 0777;
  } else {
    // The mask can be read only by setting it, so it is put back at once; 022 gives a new file
    // mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int error = 0;
  if (fchmod(fd, mode) != 0 || !WriteAll(fd, static_cast<const char*>(data), size) ||
      fsync(fd) != 0)
    error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  // Syncing the directory makes the rename itself last through a crash. A failure here is not
  // reported, as the new file is already in place.
  int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    ::close(dir);
  }
  return 0;
}
