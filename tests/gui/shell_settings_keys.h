#pragma once
// The keys of a settings file as PutMachine writes them, for comparing a written file with
// the program's own order: sections in brackets, keys without their values.
#include <istream>
#include <string>

#include "machine/model.h"
#include "tests/model.h"

// The sections and keys of the file read from in, in order, each followed by a space.
inline std::string SettingsKeysOf(std::istream& in) {
  std::string keys, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    keys += line[0] == '[' ? line : line.substr(0, line.find('='));
    keys += ' ';
  }
  return keys;
}

inline constexpr const char* kPutMachineKeys = ZIFFRA_NS::expects::kPutMachineKeys;
