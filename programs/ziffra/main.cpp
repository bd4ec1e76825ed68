// ziffra: enciphers message files with the machine of ZIFFSERV or ZIFFRAIL.
#include <cstdio>
#include <cstring>

#include "programs/ziffra/cli.h"

int main(int argc, char** argv) {
  const char* model = argc > 1 ? argv[1] : "";
  if (std::strcmp(model, "serv") == 0) return ziffserv::RunCli(argc - 1, argv + 1, stdin, stdout, stderr);
  if (std::strcmp(model, "rail") == 0) return ziffrail::RunCli(argc - 1, argv + 1, stdin, stdout, stderr);
  if (std::strcmp(model, "--help") == 0 || std::strcmp(model, "-h") == 0) {
    std::fputs(kCliUsage, stdout);
    return 0;
  }
  if (std::strcmp(model, "--version") == 0) {
    std::printf("%s\n", kCliVersion);
    return 0;
  }
  if (*model) std::fprintf(stderr, "ziffra: unknown model \"%s\" (serv or rail)\n", model);
  std::fputs(kCliUsage, stderr);
  return 2;
}
