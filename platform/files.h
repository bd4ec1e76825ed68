#pragma once
// Files: the bounded read of a file's beginning and the atomic replace of a whole file,
// for message files and settings files. Part of the layer's Qt-free base.
#include <sys/stat.h>

#include <string>

// Reads at most size bytes from the start of the regular file path into buffer. Returns
// the number of bytes read, or -1 with errno set (EISDIR and EINVAL refuse directories
// and anything else that is not a regular file, so that no pipe or device can make the
// read wait).
long ReadFileStart(const char* path, void* buffer, long size);

// Which symlinks a replace follows to the file it writes.
enum class LinkRule {
  // The kernel's protected-links rule: a link of the running user's, or one made by the
  // owner of a directory that no one else may write to.
  kProtected,
  // Only the running user's own links: for the program's own files, which another user's
  // link must not send anywhere, in a folder of that user's or not.
  kOwnLinks,
};

// Makes path the name at the end of its symlinks that the rule lets a write follow (a
// link to nowhere names the file it would create). Returns 0, ELOOP for too many links,
// or EACCES for a link the rule does not follow.
int FollowLinks(std::string& path, LinkRule rule);

// A file about to be replaced, opened once: what is read of it, its owner and its mode
// all come from this one descriptor, and the replace goes ahead only while its name
// still names this file (or, for a new one, still nothing).
struct ReplaceTarget {
  ReplaceTarget() = default;
  ReplaceTarget(const ReplaceTarget&) = delete;
  ReplaceTarget& operator=(const ReplaceTarget&) = delete;
  ~ReplaceTarget();
  bool Exists() const { return fd >= 0; }

  std::string path;  // the name the new file takes: the end of the followed links
  int fd = -1;       // the file there, or -1 when there is none yet
  struct stat st {};  // its status, through fd
};

// Follows path's links under the rule and opens the regular file at their end without
// following another (for reading when reading is set; else only to know it). Returns 0
// (target.Exists() tells whether there is a file), or the error: EISDIR for a directory,
// ENOTSUP for a pipe or device, ELOOP, EACCES for a link the rule does not follow or one
// put in the file's place meanwhile, EAGAIN for a file replaced meanwhile, or the open's.
int OpenReplaceTarget(const char* path, LinkRule rule, bool reading, ReplaceTarget& target);

// Replaces the opened file, or makes the new one, with size bytes of data in one step:
// the data are written to a temporary file beside it, synced and renamed over it, and
// the directory is synced, so a crash or a full disk leaves either the old file or the
// new one, never a cut one. Temporary files left by a writer that died are removed by
// the next write. An existing file keeps its owner where the system allows it and its
// permission bits, less the set-user and set-group bits; a new one gets the usual ones.
// EAGAIN when the name no longer names the opened file (or a file appeared where there
// was none): then nothing is replaced. Returns 0, or the errno of what failed (the file
// then stays as it was).
int ReplaceTargetWith(ReplaceTarget& target, const void* data, long size);

// OpenReplaceTarget under the kernel's rule, then ReplaceTargetWith: a message file's save.
// A symlink stays and its target is replaced.
int ReplaceFile(const char* path, const void* data, long size);
