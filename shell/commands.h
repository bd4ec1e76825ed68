#pragma once
// The command dispatch and the Wiring Diagram's view selection.
#include "desktop/command_ids.h"
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

// The help file beside the programs.
inline constexpr const char* kHelpFile = "Ziffra34.hlp";

// Opens the help file (command and data as for WinHelp) over owner; when it cannot be
// opened, a box over owner tells where the file belongs and where to find help.
void ShowHelp(HWND owner, UINT command, DWORD data);

// Closes the help viewer when a dialog's Help button was used while it was open
// (helpopened: that dialog's own flag).
void CloseHelpIfOpened(HWND dialog, short helpopened);

// The Wiring Diagram's view.
extern char wheelname[32];
extern short ring;
extern signed char* wheelid;
// The view selection above at its value at program start (set from here as it loads).
void ResetCommands();

short COMMANDHANDLER(HWND frame, WPARAM command);

}  // namespace ZIFFRA_NS
