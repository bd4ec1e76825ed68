#pragma once
// Start-up, the frame window and the message loop; the state it shares with the
// subsystems is in desktop/windows.h.
#include "desktop/windows.h"
#include "machine/model.h"
#include "platform/resources.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern char argx[256];
extern const char szFrame[], szChild[];

// The program's resources (menu 3, "Ziffraaccelerators", strings, icons), from the
// model's resources/ files.
extern const ResourceTable resources;

// The panel's title at start, and when "M&essage" or "&Arrange all" re-creates it.
inline constexpr const char* kPanelTitle = kModel.panelTitle;
inline constexpr const char* kPanelTitleAgain = kModel.panelTitleAgain;

int WINMAIN(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show);
// WINMAIN in two halves: the start-up up to the message loop (1 when the loop is to run,
// 0 when the program stops here), and the loop itself (returns the exit code, 0).
int StartProgram(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show);
int MessageLoop();
// Puts every global of the program back to its value at program start, each subsystem
// through its own reset, so one process can start the program more than once.
void ResetShell();

LRESULT BLANDFRAMEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL INITIALIZEAPPLICATION();
BOOL INITIALIZEINSTANCE(const char* commandLine, int show);
// Asks for a full repaint of a child that is open; a closed one (0 or gone) is skipped.
void InvalidateIfOpen(HWND window);
// A text control filling a message window, with the fixed-pitch font.
HWND MakeMessageEdit(HWND window);
// Sizes a message window's text control to fill the window's client area and shows it.
void FitMessageEdit(HWND edit, HWND window);
short BadWheelOrder();
// The panel's width for a frame client `depth` high under captions `caption` high.
short PanelWidth(short depth, short caption);

// Icon 1, the frame's, and icon 2 (the children), drawn into a size x size surface. The
// frame's icon is the model's own (models/<model>/icon.cpp): the machine seen from above,
// as the panel shows it, a body, a row of wheel windows with their letters and one lit
// lamp below them, in the model's colours and count of windows, so that the programs'
// icons tell apart at every size.
struct IconLook {
  COLORREF body;
  COLORREF window;
  int windows;
  const char* letters;  // one per window
  COLORREF lamp;
};
void PaintMachineIcon(HDC dc, int size, const IconLook& look);
void PaintFrameIcon(HDC dc, int size);
void PaintChildIcon(HDC dc, int size);

}  // namespace ZIFFRA_NS
