// The plain program ziffra is measured against as a whole process: it reads standard
// input, enciphers it with the reference machine (tests/reference/machine.h) at wheels I,
// II, III, reflector B (serv) or UKW (rail), rings and ground A, and writes what
// `ziffra MODEL --wheels I,II,III --rings A.. --ground A..` writes for the same input.
// Run by hand, e.g. with /usr/bin/time, beside ziffra on the same file.
#include <cstdio>
#include <cstring>

#include "tests/reference/machine.h"

int main(int argc, char** argv) {
  reference::Setting setting;
  if (argc > 1 && std::strcmp(argv[1], "rail") == 0) setting.build = reference::kRailway;
  reference::Machine machine(setting);
  static char in[1 << 16], out[(1 << 16) + 2];
  std::size_t used = 0, n;
  int inGroup = 0, groups = 0;
  bool any = false;
  auto put = [&](char c) {
    if (inGroup == 5) {
      inGroup = 0;
      out[used++] = ++groups == 8 ? '\n' : ' ';
      if (groups == 8) groups = 0;
    }
    out[used++] = c;
    ++inGroup;
    any = true;
    if (used > sizeof out - 4) {
      std::fwrite(out, 1, used, stdout);
      used = 0;
    }
  };
  while ((n = std::fread(in, 1, sizeof in, stdin)) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = in[i];
      if (c >= 'A' && c <= 'Z') put(static_cast<char>('A' + machine.Press(c - 'A')));
      else if (c >= 'a' && c <= 'z') put(static_cast<char>('A' + machine.Press(c - 'a')));
      else if (c == '-') machine.Step(), put('-');
    }
  }
  if (any) out[used++] = '\n';
  std::fwrite(out, 1, used, stdout);
  return 0;
}
