// Loads the layer's modules from modules/ in the directory of the running executable
// (the programs', the tests' in the build), the first time each is asked for with an
// application running; never from a search path, nor from a folder the command line
// names: when the system cannot tell where the executable is, nothing is loaded.
#include <QFile>
#include <QLibrary>

#include "platform/module.h"
#include "platform/services/modules/modules.h"
#include "platform/windowing/internal.h"

namespace layer_modules {

namespace {

template <typename Module>
Module* Load(const char* file, const char* entry, bool* tried) {
  static Module* module = nullptr;
  if (*tried || !platform_internal::HaveApplication()) return module;
  *tried = true;
  const std::string directory = ExecutableDirectory();
  if (directory.empty()) return module;
  QLibrary library(QFile::decodeName((directory + "modules/" + file).c_str()));
  using Entry = Module* (*)();
  if (auto entryPoint = reinterpret_cast<Entry>(library.resolve(entry))) module = entryPoint();
  return module;  // the library stays loaded for the rest of the run
}

bool soundTried = false, printingTried = false;

}  // namespace

Sound* LoadSound() { return Load<Sound>("ziffra_sound.so", "ZiffraSoundModule", &soundTried); }
Printing* LoadPrinting() { return Load<Printing>("ziffra_print.so", "ZiffraPrintModule", &printingTried); }
bool SoundLoaded() { return soundTried && LoadSound(); }
bool PrintingLoaded() { return printingTried && LoadPrinting(); }

}  // namespace layer_modules
