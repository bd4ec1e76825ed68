#pragma once
// Printing: a message, the message pair with the machine setting, and ZIFFSERV's map of
// the cipher alphabets over 40 key steps. Each runs the print dialog, draws its pages on
// the printer's surface and ends the document.
#include "machine/model.h"
#include "platform/print.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern PRINTDLG pd;        // kept between calls: a setup choice is offered by the next print
extern HDC hdcPrinter;     // the print in progress
extern DOCINFO DocInfo;    // document name "Printing"

// The three above at their values at program start (set from here as the program loads).
void ResetPrint();

HDC GetPrinterDC();
// 1 when a page is open on hdcPrinter for drawing, else 0.
short PrintStartup(HWND window);
// The record of window (Message Out or Message In), regrouped by the present length.
short PrintCipher(HWND window);
short DoPrint(HDC dc, const char* text);
// Message In with Message Out beneath it, under the setting and the message key.
short PrintPtCt(HWND window);
short PrintPtCtPair(HDC dc);
// The "P&rint Setup..." command: the dialog on pd, nothing printed.
short PrintSetup();
// ZIFFSERV's "&Print Map": the machine is put back where it was afterwards.
short PrintMap(HWND window);

}  // namespace ZIFFRA_NS
