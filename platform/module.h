#pragma once
// The running program: its executable, where its settings file lives, and the
// one-copy-at-a-time rule.
#include <string>

#include "platform/types.h"

// The full path of the real executable. Returns its length.
int GetModuleFileName(HINSTANCE instance, char* buffer, int size);

// The real executable's directory, with its trailing slash, as the system tells it (a
// directory a test makes stand in for it does not count): the folder the layer's modules
// are loaded from. Empty when the system cannot tell it; then no module is loaded.
std::string ExecutableDirectory();

// The file the install puts beside the programs. An installed program keeps its
// settings per user, whoever runs it; one run from its build or unpacked folder keeps
// them beside itself while that folder is writable.
inline constexpr const char* kInstalledMarker = "ziffra-installed";

// The full path of the program's settings file fileName, in size characters or not at
// all. An installed program's is in the per-user configuration directory
// ($XDG_CONFIG_HOME/ziffra/, else ~/.config/ziffra/; finding it makes nothing, see
// MakeSettingsDirectory). Any other
// program's lies beside the executable when its directory is writable and the path
// fits, else in that per-user directory; with neither, beside the executable, so the
// file is still read and a write reports why it failed. Returns the length, 0 (an
// empty buffer) when no path fits or an installed program knows no per-user directory.
int GetSettingsPath(const char* fileName, char* buffer, int size);

// Makes the directory that holds settingsPath, and those above it, for this user alone
// (mode 0700), as a program does before it first writes its settings or takes its lock
// there. Returns 0 when the directory is there, else the errno of the failure.
int MakeSettingsDirectory(const char* settingsPath);

// The settings file fileName that an older install left beside an installed program:
// read once as the starting point while the per-user file does not exist yet, never
// written. Returns the length, 0 (an empty buffer) when there is none.
int GetInheritedSettingsPath(const char* fileName, char* buffer, int size);
