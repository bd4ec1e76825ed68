#pragma once
// The machine model this copy of the subsystems is built for. The build compiles the
// shared subsystems once per model, with ZIFFRA_TRAITS naming the model's description
// (models/<model>/model.h) and ZIFFRA_NS the model's namespace, so every model can
// live in one executable. Code asks what the machine has (`if constexpr
// (kModel.hasPlugboard)`), never which model it is, and never chooses with #ifdef blocks
// or at run time.

#ifndef ZIFFRA_TRAITS
#error "ZIFFRA_TRAITS must be defined by the build"
#endif

namespace ZIFFRA_NS {

// A wheel's line in the information box.
struct WheelNote {
  const char* name;
  const char* notchAndWindow;  // "notch\twindow\t"
};

struct ModelTraits {
  // What the machine has.
  bool hasPlugboard;          // plug pairs: their dialog, view, print line and settings
  bool hasCover;              // the lid over the wheels, opened to set them by hand
  bool hasSettableReflector;  // a reflector with its own ring and ground position
  bool hasFourthWindow;       // the reflector's window on the panel, left of the wheels
  bool hasPhotograph;         // View machine and the start show a photograph
  bool hasPeriodCommand;      // the "&Tools" popup (/E): Print Map and Rotor Period
  bool hasLampFilter;         // the lamp filter colours the plain lamps
  bool hasLeftTurnover;       // the left window shows its turnover marks
  bool fixesLampJ;            // the J lamp's letter is redrawn in its own shape

  // Counts.
  int movingWheels;    // wheels in the machine at once, stepping under the windows
  int wheelCount;      // wheels the program offers
  int reflectorCount;  // reflectors the program offers

  // Names and texts.
  const char* cliName;                 // the command-line tool's MODEL argument, the folder's name
  const char* programName;             // the desktop program (and its namespace)
  const char* cliPositionExamples;     // ... its examples of a ring or ground list
  const char* cliWheelExample;         // ... of a wheel order
  const char* cliKeyLineExample;       // ... of a key-sheet line
  const char* cliKeyLineFields;        // ... and what such a line holds
  const char* reflectorNames[4];       // the reflectors offered, the first the default
  const char* settingsFile;            // the settings file's name
  const char* photoFile;               // the photograph beside the program
  const char* machineLetter;           // written to the settings' [Text] "machine", or null
  bool settingsWheelsFromRight;        // the wheel order is written right to left
  bool resetGraysPrintPair;            // Reset grays Print Pt-Ct
  const char* panelTitle;              // the panel's caption at start
  const char* panelTitleAgain;         // ... when Message or Arrange all re-creates it
  const char* plateText[2];            // the maker's plate, two lines
  bool plateFirstRoundsUp;             // the plate's first line sits half a line rounded up
  const char* startGreeting;           // shown at start when there is no photograph
  const char* instanceCaption;         // the caption of the one-instance message
  const char* aboutDialog;             // the About box's dialog template
  int aboutNoticeLine, aboutOkButton;  // its controls
  const char* aboutCaption;            // the information box's caption
  const char* dedicationCaption;       // the dedication's caption
  WheelNote wheelNotes[5];             // the information box's wheel lines
  const char* reflectorInfo[2];        // ... and its reflector line heads
  const char* printHeading;            // the message print's heading, before the version
  bool printDateOnOwnLine;             // ... and the date on a line of its own
  bool printKeepsLettersOnly;          // the message print drops all but letters
  const char* printMapName;            // the map's first line, before the version
  const char* programUsage;            // the desktop program's --help text
};

}  // namespace ZIFFRA_NS

#include ZIFFRA_TRAITS

namespace ZIFFRA_NS {

// What the shared code can do. A description past these limits is a new kind of machine,
// and the message says what code it needs first.
static_assert(kModel.movingWheels == 3,
              "the model's movingWheels: the stepping (machine/stepping.cpp), the panel's wheel "
              "windows, the wheel order dialog, the settings file and the key sheet all hold "
              "three moving wheels; another count needs each of them changed first");
static_assert(kModel.wheelCount >= kModel.movingWheels,
              "the model's wheelCount: a wheel order takes each wheel once, so the machine needs "
              "at least as many wheels as it moves");
static_assert(kModel.wheelCount <= 5,
              "the model's wheelCount: the information box holds five wheel lines "
              "(ModelTraits::wheelNotes here, shell/about.cpp); more wheels need room there first");
static_assert(kModel.reflectorCount >= 1 && kModel.reflectorCount <= 2,
              "the model's reflectorCount: the information box holds one or two reflector lines "
              "(ModelTraits::reflectorInfo here, shell/about.cpp); more reflectors need room there "
              "first");
static_assert(kModel.hasPhotograph == (kModel.photoFile != nullptr), "a photograph has a file");
static_assert(kModel.hasPhotograph || kModel.startGreeting, "the start shows one or the other");

}  // namespace ZIFFRA_NS
