#pragma once
// The program's start: the layer sets itself up on Qt and calls the program's WINMAIN
// with its instance, the previous-instance indication and the command line.
#include <string>

#include "platform/resources.h"

using WINMAINPROC = int (*)(HINSTANCE instance, HINSTANCE previous, const char* commandLine,
                            int show);

// settingsFile names the program's settings file ("ZIFFSERV.INI"); a second copy that
// would use the same settings file gets a nonzero previous instance. A lock held by a
// copy that has died does not count. The command line is the arguments joined by spaces.
// Before anything else, --help prints usage and ends with 0; with no display to open
// (none named by the environment) one line says so and the result is 1.
int RunProgram(int argc, char** argv, const ResourceTable* resources,
               const char* settingsFile, const char* usage, WINMAINPROC winMain);

// Why the previous-instance indication was given when the lock file itself is at fault,
// not held by another copy: an errno (EISDIR; ENOTSUP for a pipe or device; EACCES for
// a file that cannot be opened or a symlink that is not the running user's own; ELOOP),
// with the lock file's path in path. 0 when the lock was taken or another copy holds it.
int LockFileError(std::string& path);

// The user who owns the lock file, or the link that stands in its place, when that is
// not the running user: a name, or the number of a user the system does not name.
// Empty when it is the running user's own.
std::string LockFileOwner();
