#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The most symlinks followed to the file a write replaces, as the system's own limit.
constexpr int kLinkLimit = 40;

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

int WriteAll(int fd, const char* p, long left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    p += n;
    left -= n;
  }
  return 0;
}

}  // namespace

long ReadFileStart(const char* path, void* buffer, long size) {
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

namespace {

// Whether a write may follow the symlink path whose status is link. Under the kernel's
// protected-links rule: a link made by the user who runs the program, or by the owner of
// a directory that no one else may write to; another user's link could send a write into
// any file the program may write. Under the own-links rule only the first.
bool MayFollow(const std::string& path, const struct stat& link, LinkRule rule) {
  if (link.st_uid == geteuid()) return true;
  if (rule == LinkRule::kOwnLinks) return false;
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat dir;
  return stat(directory.c_str(), &dir) == 0 && dir.st_uid == link.st_uid &&
         (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int FollowLinks(std::string& path, LinkRule rule) {
  for (int depth = 0; depth < kLinkLimit; ++depth) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (!MayFollow(path, st, rule)) return EACCES;
    char target[4096];
    ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return errno;
    target[n] = 0;
    path = target[0] == '/' ? std::string(target)
                            : path.substr(0, path.rfind('/') + 1) + target;  // beside the link
  }
  return ELOOP;
}

ReplaceTarget::~ReplaceTarget() {
  if (fd >= 0) close(fd);
}

int OpenReplaceTarget(const char* path, LinkRule rule, bool reading, ReplaceTarget& target) {
  if (!path || !*path) return EINVAL;
  target.path = path;
  if (int error = FollowLinks(target.path, rule)) return error;
  // Looked at before it is opened, so that no pipe or device is opened for a replace.
  struct stat named;
  if (lstat(target.path.c_str(), &named) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(named.st_mode)) return EISDIR;
  if (S_ISLNK(named.st_mode)) return EACCES;  // put there since the links were followed
  if (!S_ISREG(named.st_mode)) return ENOTSUP;
  // A file only looked at is opened without the right to read it, and opens nothing.
  const int flags = (reading ? O_RDONLY | O_NONBLOCK | O_NOCTTY : O_PATH) | O_NOFOLLOW | O_CLOEXEC;
  target.fd = open(target.path.c_str(), flags);
  if (target.fd < 0) return errno == ELOOP ? EACCES : errno == ENOENT ? EAGAIN : errno;
  if (fstat(target.fd, &target.st) != 0) return errno;
  if (S_ISLNK(target.st.st_mode)) return EACCES;
  if (!S_ISREG(target.st.st_mode) || !SameFile(named, target.st)) return EAGAIN;
  return 0;
}

int ReplaceTargetWith(ReplaceTarget& target, const void* data, long size) {
  if (target.path.empty() || size < 0) return EINVAL;
  const bool exists = target.Exists();
  const struct stat& st = target.st;
  const std::size_t slash = target.path.rfind('/');
  const std::string directory = target.path.substr(0, slash + 1);
  const std::string prefix = "." + target.path.substr(slash + 1) + ".tmp-";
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
  int error = WriteAll(fd, static_cast<const char*>(data), size);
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
  // The name must still name the file that was opened, or still nothing: a file or link
  // put in its place meanwhile is not replaced by what was made of another.
  struct stat now;
  if (!error && (lstat(target.path.c_str(), &now) == 0 ? !exists || !SameFile(now, st) : errno != ENOENT || exists))
    error = EAGAIN;
  if (!error && std::rename(temp.c_str(), target.path.c_str()) != 0) error = errno;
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

int ReplaceFile(const char* path, const void* data, long size) {
  if (!path || !*path || size < 0) return EINVAL;
  ReplaceTarget target;
  if (int error = OpenReplaceTarget(path, LinkRule::kProtected, false, target)) return error;
  return ReplaceTargetWith(target, data, size);
}
