// Draws the screenshot of one program for its desktop metadata: the whole frame window
// as a user first sees it after typing a short message, through the program's own
// painting, offscreen.
//   ziffra_screenshot_<model> OUTPUT.png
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
  for (char c : std::string("HELLOWORLD")) {
    testing_seam::KeyDown(hwndKeyboard, static_cast<UINT>(c));
    testing_seam::RunQueue();
    testing_seam::KeyUp(hwndKeyboard, static_cast<UINT>(c));
    testing_seam::RunQueue();
  }
  const bool saved = testing_seam::SaveImage(hwndFrame, argv[1]);
  panel_start::EndInScratch(scratch);
  if (!saved) std::fprintf(stderr, "%s: the window could not be saved\n", argv[0]);
  return saved ? 0 : 1;
}
