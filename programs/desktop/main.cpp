// Every model's desktop program, compiled once per model: the layer starts on Qt and runs
// WINMAIN.
#include "platform/app.h"
#include "settings/settings.h"
#include "shell/frame.h"

int main(int argc, char** argv) {
  using namespace ZIFFRA_NS;
  return RunProgram(argc, argv, &resources, kSettingsFileName, kModel.programUsage, WINMAIN);
}
