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

inline constexpr const char* kPutMachineKeys =
    ZIFFRA_NS::kServ
        ? "[walzenlage] left mid right reflector [ringstellung] right mid left "
          "[grundstellung] right left mid [steckerverbindungen] 1 2 3 4 5 6 7 8 9 10 11 12 13 "
          "[Text] alpharing filter sound machine "
        : "[walzenlage] right mid left reflector [ringstellung] right mid left reflector "
          "[grundstellung] right left mid reflector [Text] alpharing filter sound ";
