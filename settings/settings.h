#pragma once
// The program's settings file: read into the machine by GetMachine, written by PutMachine.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

inline constexpr const char* kSettingsFileName = kModel.settingsFile;

extern char localfile[256];  // the program's directory, with the trailing "/"
extern char mfile[256];      // the settings file
extern char wavedown[256];   // key-down click
extern char waveup[256];     // key-up click
extern char photofile[256];  // ZIFFSERV's photograph

// Options held in the settings file.
extern short printerfontsize;  // points, 6..16
extern short alpharing;        // ring settings shown as letters
extern short sound;            // key clicks on
extern short filter;           // lamp filter on
extern COLORREF lampcolor;     // a lit lamp
extern COLORREF filtercolor;   // a lit lamp behind the filter
// The group length of the message records: in effect (tgroup) and for the menu marks
// (group), 4 or 5; not stored, every load sets 5.
extern short tgroup;
extern short group;

// Why the last GetMachine could not read mfile: 0, or an error of ReadProfileFile
// (ENOENT for a missing file), or ENOTSUP for a pipe or device in the place of the
// program's own file. Whatever could not be read has its defaults; any error but
// ENOENT is told once a run through the warning effect.
extern int settingsreaderror;

// Every global above back to its value at program start (set from here as the program
// loads), and the record of a write failure already told forgotten.
void ResetSettings();

short GetMachine(short unused);
short PutMachine();
// The machine from the chosen names, rings and plugboard pairs as they stand: the wheels,
// the entry wheel and the reflector loaded, the plugboard built, the rings applied, all
// windows at A. GetMachine ends with it; the command-line tool calls it after its options.
short BuildMachine();

}  // namespace ZIFFRA_NS
