// Draws one program's icon as PNG files for the desktop's icon theme:
//   ziffra_make_icons_<model> OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/PROGRAM.png, drawn at each size by the program's own icon painter
// (icon 1, the frame's) through the windowing layer, offscreen.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/model.h"
#include "platform/resources.h"

namespace ZIFFRA_NS {
extern const ResourceTable resources;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const std::string dir = out + "/" + std::to_string(size) + "x" + std::to_string(size);
    if (size <= 0 || (mkdir(out.c_str(), 0755) != 0 && errno != EEXIST) ||
        (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)) {
      std::fprintf(stderr, "%s: cannot make %s\n", argv[0], dir.c_str());
      return 1;
    }
    const std::string file = dir + "/" + ZIFFRA_NS::kModel.programName + ".png";
    if (!SaveIconAsPng(&ZIFFRA_NS::resources, 1, size, file.c_str())) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
      return 1;
    }
  }
  return 0;
}
