#pragma once
// The running program: its executable, where its settings file lives, and the
// one-copy-at-a-time rule.
#include "platform/types.h"

// The full path of the real executable. Returns its length.
int GetModuleFileName(HINSTANCE instance, char* buffer, int size);
// The directory, with its trailing "/", that holds the program's settings file: the
// executable's own directory when it is writable, else the per-user configuration
// directory ($XDG_CONFIG_HOME/ziffra/, else ~/.config/ziffra/), created on demand.
int GetSettingsDirectory(char* buffer, int size);
