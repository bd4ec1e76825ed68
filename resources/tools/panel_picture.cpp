// Draws the machine panel of one program into a PNG file for the help file: the panel's
// own painting, saved as it stands after a start-up with a fresh settings file.
//   ziffra_panel_picture_<model> OUTPUT.png
#include <cstdio>
#include <string>

#include "panel_start.h"

int main(int argc, char** argv) {
  using namespace ZIFFRA_NS;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  const std::string scratch = panel_start::StartInScratch();
  if (scratch.empty()) return 1;
  const bool saved = testing_seam::SaveImage(hwndKeyboard, argv[1]);
  panel_start::EndInScratch(scratch);
  if (!saved) std::fprintf(stderr, "%s: the panel could not be saved\n", argv[0]);
  return saved ? 0 : 1;
}
