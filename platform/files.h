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

// Makes path the file a replace would write, at the end of its symlinks (a link to
// nowhere names the file it would create), and says whether it may be replaced: 0 with
// *exists telling whether it is there (then *st holds its status), or the error: EISDIR
// for a directory, ENOTSUP for a pipe or device, ELOOP for too many links, EACCES for a
// link that is neither the running user's nor made by the owner of a directory no one
// else may write to (the kernel's protected-links rule), which is not followed.
int ReplaceableTarget(std::string& path, struct stat* st, bool* exists);

// Replaces the content of path by size bytes of data in one step: the data are written
// to a temporary file beside it, synced and renamed over it, and the directory is synced,
// so a crash or a full disk leaves either the old file or the new one, never a cut one.
// Temporary files left by a writer that died are removed by the next write. A symlink
// stays and its target is replaced; an existing file keeps its owner where the system
// allows it and its permission bits, less the set-user and set-group bits; a new one
// gets the usual ones. A directory (EISDIR), a pipe or device (ENOTSUP) or a link that
// may not be followed (EACCES, above) is not replaced. Returns 0, or the errno of what failed (the file then stays as it was).
int ReplaceFile(const char* path, const void* data, long size);
