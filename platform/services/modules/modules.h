#pragma once
// The layer's modules: sound on Qt Multimedia and printing on Qt Print Support, each a
// shared module of its own beside the programs, loaded when first used, so a start maps
// neither (nor what they bring: the sound server's client, codecs, networking). Only the
// layer's own sources and the modules include this header.
#include <QString>

class QDialog;
class QPaintDevice;
class QWidget;

namespace layer_modules {

// Wave files played on the default audio output.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual bool HaveOutput() = 0;
  // Plays the file and returns once it has been heard: durationMs is its length.
  virtual void PlayAndWait(const QString& path, long durationMs) = 0;
  // Starts the file playing on its own; the result is stopped and freed with Stop.
  virtual void* Start(const QString& path) = 0;
  virtual void Stop(void* playing) = 0;
};

// A printer: a real one through the system's print service, or a PDF file.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual QPaintDevice* Device() = 0;
  virtual void CopyChoiceFrom(const Printer& from) = 0;
  virtual bool PrintsToPdf() const = 0;
  virtual QString OutputFile() const = 0;
  virtual void PrintToPdf(const QString& path) = 0;
  // Letter, portrait, quarter-inch margins, at dpi.
  virtual void UseLetterPage(int dpi) = 0;
  virtual void SetDocName(const QString& name) = 0;
  virtual bool NewPage() = 0;
};

class Printing {
 public:
  virtual ~Printing() = default;
  virtual Printer* NewPrinter() = 0;  // at the printer's high resolution
  // The print dialog on printer, not yet shown: the caller runs and deletes it.
  virtual QDialog* NewPrintDialog(Printer& printer, QWidget* parent, const QString& title,
                                  bool selection, bool pageRange) = 0;
};

// The loaded modules; null when a module cannot be found or loaded.
Sound* LoadSound();
Printing* LoadPrinting();
bool SoundLoaded();
bool PrintingLoaded();

}  // namespace layer_modules

// What each module exports.
extern "C" layer_modules::Sound* ZiffraSoundModule();
extern "C" layer_modules::Printing* ZiffraPrintModule();
