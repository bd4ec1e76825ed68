#pragma once
// The running program: its executable, where its settings file lives, and the
// one-copy-at-a-time rule.
#include "platform/types.h"

// The full path of the real executable. Returns its length.
int GetModuleFileName(HINSTANCE instance, char* buffer, int size);
// The full path of the program's settings file fileName, in size characters or not at
// all: beside the executable when its directory is writable and the path fits, else in
// the per-user configuration directory ($XDG_CONFIG_HOME/ziffra/, else
// ~/.config/ziffra/, created on demand). With neither, the path beside the executable,
// so the file is still read and a write reports why it failed. Returns the length, 0
// (an empty buffer) when no path fits.
int GetSettingsPath(const char* fileName, char* buffer, int size);
