// Draws the programs' icons as PNG files for the desktop's icon theme:
//   make_icons OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/ziffserv.png and OUTDIR/SIZExSIZE/ziffrail.png, each drawn at
// that size by its program's own icon painter (icon 1, the frame's) through the
// windowing layer, offscreen.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/resources.h"

namespace ziffserv {
extern const ResourceTable resources;
}
namespace ziffrail {
extern const ResourceTable resources;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons OUTDIR SIZE...\n");
    return 2;
  }
  const struct {
    const char* name;
    const ResourceTable* table;
  } programs[] = {{"ziffserv", &ziffserv::resources}, {"ziffrail", &ziffrail::resources}};
  const std::string out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const std::string dir = out + "/" + std::to_string(size) + "x" + std::to_string(size);
    if (size <= 0 || (mkdir(out.c_str(), 0755) != 0 && errno != EEXIST) ||
        (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)) {
      std::fprintf(stderr, "make_icons: cannot make %s\n", dir.c_str());
      return 1;
    }
    for (const auto& p : programs) {
      const std::string file = dir + "/" + p.name + ".png";
      if (!SaveIconAsPng(p.table, 1, size, file.c_str())) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
        return 1;
      }
    }
  }
  return 0;
}
