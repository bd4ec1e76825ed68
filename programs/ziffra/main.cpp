// ziffra: enciphers message files with the machine of any model of the build.
#include <cstdio>
#include <string_view>
#include <vector>

#include "programs/ziffra/cli.h"
#include "programs/ziffra/models.h"

// Hands the run to the kCliModels entry named by the model argument, with that argument taken out
// of the list, and returns its status. Help and version are answered here only when no model is
// given; otherwise the usage goes to stderr with status 2.
int main(int argc, char** argv) {
  // Index 0 holds the program's own name, so 0 can mean that no model was given.
  const int at = CliModelArgument(argc, argv);
  const std::string_view model = at ? argv[at] : "";
  std::vector<char*> rest(argv, argv + argc);
  if (at) rest.erase(rest.begin() + at);
  const int count = static_cast<int>(rest.size());
  for (const CliModel& m : kCliModels)
    if (model == m.name) return m.run(count, rest.data(), stdin, stdout, stderr);
  for (int i = 1; !at && i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return PrintCliText(kCliUsage, stdout, stderr);
    if (arg == "--version") return PrintCliText(kCliVersion, stdout, stderr);
  }
  if (at) std::fprintf(stderr, "ziffra: unknown model \"%s\" (%s)\n", argv[at], kCliModelNames);
  else std::fprintf(stderr, "ziffra: no model given (%s)\n", kCliModelNames);
  std::fputs(kCliUsage, stderr);
  return 2;
}
