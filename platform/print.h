#pragma once
// Printing: the print dialog and printer drawing surfaces, on the toolkit's printer. Real
// printers go through the system's print service; the same dialog prints to PDF files.
// A printer surface takes the text calls of gdi.h (fonts, metrics, TextOut, colours);
// callers draw only text on it. Coordinates are device pixels of the printable area,
// origin top left.
#include "platform/types.h"

struct PrinterSetupObject;
using HDEVMODE = PrinterSetupObject*;  // a printer chosen in the dialog, with its settings

enum : DWORD {
  PD_NOSELECTION = 0x00000004,
  PD_NOPAGENUMS = 0x00000008,
  PD_PRINTSETUP = 0x00000040,   // the setup form: the title "Print Setup"
  PD_RETURNDC = 0x00000100,     // a printer surface for the choice is returned in hDC
  PD_HIDEPRINTTOFILE = 0x00100000,
};

struct PRINTDLG {
  HWND hwndOwner = nullptr;
  // The choice the dialog starts from (0: the system's default printer); the dialog
  // replaces it by the one made. Freed with FreePrinterSetup.
  HDEVMODE hDevMode = nullptr;
  HDC hDC = nullptr;
  DWORD Flags = 0;
  WORD nCopies = 1;
};

// Shows the print dialog; nonzero when the person chose to go on, 0 for Cancel (the
// record then stays as it was).
BOOL PrintDlg(PRINTDLG* pd);
void FreePrinterSetup(HDEVMODE setup);
// A printer surface for a printer choice.
HDC CreatePrinterDC(HDEVMODE setup);
// Ends a printer surface (and a document still open on it).
BOOL DeleteDC(HDC dc);

struct DOCINFO {
  const char* lpszDocName;
  const char* lpszOutput;  // a file to print into instead of the printer, 0 for none
};
// StartDoc returns a positive job number, or SP_ERROR when the printer or file cannot be
// opened. Each StartPage after the first begins a new sheet.
enum : int { SP_ERROR = -1 };
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);

// HORZRES and VERTRES: the printable width and height in pixels; LOGPIXELSX and
// LOGPIXELSY: pixels per inch. Window surfaces answer with their client size and 96.
enum : int { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };
int GetDeviceCaps(HDC dc, int index);
enum : int { MM_TEXT = 1 };  // device pixels, the only mode
int SetMapMode(HDC dc, int mode);
