// Draws the machine panel of one program into a PNG file for the help file: the program
// starts in-process on the offscreen platform, with a fresh settings file in a scratch
// directory, and the panel's own painting is saved as it stands after the start-up.
//   ziffra_panel_picture_<model> OUTPUT.png
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/testing.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/frame.h"

int main(int argc, char** argv) {
  using namespace ZIFFRA_NS;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  char pattern[] = "/tmp/ziffra-picture-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string scratch = pattern;
  // The start-up's notices are taken as they come: each answered with its default.
  testing_seam::Start([](const std::string&) {});
  testing_seam::SetProgramDirectory(scratch.c_str());
  testing_seam::SetScreen(1024, 768, 20);
  HINSTANCE previous = nullptr;
  HINSTANCE instance = testing_seam::StartInstance(&resources, kSettingsFileName, &previous);
  StartProgram(instance, previous, "", SW_SHOWNORMAL);
  testing_seam::RunQueue();
  const bool saved = testing_seam::SaveImage(hwndKeyboard, argv[1]);
  testing_seam::Reset();
  std::filesystem::remove_all(scratch);
  if (!saved) std::fprintf(stderr, "%s: the panel could not be saved\n", argv[0]);
  return saved ? 0 : 1;
}
