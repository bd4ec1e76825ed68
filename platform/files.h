#pragma once
// Document files: the bounded read of a file's beginning and the atomic replace of a
// whole file. Part of the layer's Qt-free base.

// Reads at most size bytes from the start of the regular file path into buffer. Returns
// the number of bytes read, or -1 with errno set (EISDIR and EINVAL refuse directories
// and anything else that is not a regular file, so that no pipe or device can make the
// read wait).
long ReadFileStart(const char* path, void* buffer, long size);

// Replaces the content of path by size bytes of data in one step: the data are written
// to a temporary file beside it, synced and renamed over it, and the directory is synced,
// so a crash or a full disk leaves either the old file or the new one, never a cut one.
// A symlink stays and its target is replaced; an existing file keeps its permission
// bits, a new one gets the usual ones. Returns 0, or the errno of what failed (the file
// then stays as it was).
int ReplaceFile(const char* path, const void* data, long size);
