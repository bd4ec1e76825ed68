#pragma once
// The start of a build-time drawing tool: the program starts in-process on the offscreen
// platform, with a fresh settings file in a scratch directory, so its panel can be
// painted and read as a user would first see it.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/testing.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/frame.h"

namespace panel_start {

// Starts the program and runs its queue; the start-up's notices are each answered with
// their default. Returns the scratch directory, empty when none could be made.
inline std::string StartInScratch() {
  using namespace ZIFFRA_NS;
  char pattern[] = "/tmp/ziffra-panel-XXXXXX";
  if (!mkdtemp(pattern)) return "";
  testing_seam::Start([](const std::string&) {});
  testing_seam::SetProgramDirectory(pattern);
  testing_seam::SetScreen(1024, 768, 20);
  HINSTANCE previous = nullptr;
  HINSTANCE instance = testing_seam::StartInstance(&resources, kSettingsFileName, &previous);
  StartProgram(instance, previous, "", SW_SHOWNORMAL);
  testing_seam::RunQueue();
  return pattern;
}

// Ends the program's windows and removes the scratch directory.
inline void EndInScratch(const std::string& scratch) {
  testing_seam::Reset();
  std::filesystem::remove_all(scratch);
}

}  // namespace panel_start
