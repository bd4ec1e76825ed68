/*
 * Starts the program, lays out the frame and its child windows, and runs the message loop. Control
 * goes from WINMAIN to StartProgram, which registers the two window classes, creates the windows
 * and reads the command line's switches, and then to MessageLoop. The frame procedure creates the
 * MDI client and the palette while the frame itself is being created, so the children can only be
 * made after that. The handles, sizes and palette are globals filled in here and shared with the
 * other subsystems. ResetShell puts these and the other subsystems' globals back, so that the
 * start-up can run again.
 */
#include "shell/frame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "machine/effects.h"
#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "machine/wheels.h"
#include "messages/files.h"
#include "messages/print.h"
#include "messages/records.h"
#include "panel/decorations.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "panel/parts.h"
#include "panel/wheelkeys.h"
#include "photo/photo.h"
#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/child.h"
#include "shell/commands.h"
#include "shell/effects.h"

namespace ZIFFRA_NS {

HINSTANCE hInst;
HWND hwndFrame, hwndMDIClient, hwndActive;
HWND hwndKeyboard, hwndWiring, hwndPlain, hwndCipher;
HWND hwndEditPlain, hwndEditCipher;
short keyboarddepth, keyboardwidth, cipherwidth;
char argx[256];
const char szFrame[] = "bland frame";
const char szChild[] = "bland child";

HPALETTE hPal;
short G64, G92, G128, G192;

namespace {

HACCEL hAccel;
LOGPALETTE logpalette;  // the palette description, kept for the whole run

// The frame's globals at their values at program start.
void ResetFrame() {
  hInst = 0;
  hwndFrame = hwndMDIClient = hwndActive = 0;
  hwndKeyboard = hwndWiring = hwndPlain = hwndCipher = 0;
  hwndEditPlain = hwndEditCipher = 0;
  keyboarddepth = keyboardwidth = cipherwidth = 0;
  std::memset(argx, 0, sizeof argx);
  hPal = 0;
  // The same four numbers SetScheme sets for scheme 2.
  G64 = 2, G92 = 4, G128 = 5, G192 = 6;
  hAccel = 0;
  logpalette = LOGPALETTE{};
}

// Runs ResetFrame as the program loads, which gives G64 to G192 their nonzero start values.
const bool atStart = (ResetFrame(), true);

constexpr PALETTEENTRY kGreys[11] = {
    {80, 80, 80, 0},    {92, 92, 92, 0},    {110, 110, 110, 0}, {125, 125, 125, 0},
    {132, 132, 132, 0}, {192, 192, 192, 0}, {220, 220, 220, 0}, {240, 240, 240, 0},
    {0, 50, 25, 0},     {0, 60, 35, 0},     {10, 30, 30, 0},
};

void BuildPalette() {
  logpalette.palVersion = 0x300;
  // This count, the loop bound and the length of kGreys must stay equal, since CreatePalette reads
  // as many entries as palNumEntries says.
  logpalette.palNumEntries = 11;
  for (int i = 0; i < 11; ++i) logpalette.palPalEntry[i] = kGreys[i];
  hPal = CreatePalette(&logpalette);
}

// Appends the "&Tools" popup to the menu bar.
[[maybe_unused]] void AppendTools() {
  HMENU tools = CreatePopupMenu();
  AppendMenu(tools, MF_STRING, CMD_PRINT_MAP, "&Print Map");
  AppendMenu(tools, MF_STRING, CMD_ROTOR_PERIOD, "&Rotor Period");
  // Appended at the end of the bar, so the menus before it keep their positions; WM_CREATE finds
  // the window menu by position. The frame is already on the screen by now, so the bar has to be
  // redrawn.
  AppendMenu(GetMenu(hwndFrame), MF_POPUP, reinterpret_cast<std::uintptr_t>(tools), "&Tools");
  DrawMenuBar(hwndFrame);
}

// Each "/" is followed by one switch character; ZIFFRAIL reads them and acts on none.
void ScanSwitches() {
  // Stopping one short of the array's end keeps argx[i + 1] inside it. The switch character is
  // skipped once read: "/A/e" gives 'A' and then 'e', while in "//e" the second slash is itself
  // the switch character and the 'e' is passed over.
  for (int i = 0; i < static_cast<int>(sizeof argx) - 1 && argx[i]; ++i) {
    if (argx[i] != '/') continue;
    char c = argx[i + 1];
    if (c == 0) break;
    ++i;
    if constexpr (kModel.hasPeriodCommand) {
      switch (c) {
        case '3':
        case '4':
          GetMachine(-1);
          break;
        case 'A':
        case 'a':
          GetMachine(-1);
          // Posted, not sent: the dialog opens from the message loop, after StartProgram has
          // finished.
          if (BadWheelOrder()) PostMessage(hwndFrame, WM_COMMAND, CMD_INNER_SETTINGS, 0);
          break;
        case 'E':
        case 'e':
          AppendTools();
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace

BOOL INITIALIZEAPPLICATION() {
  WNDCLASS wc{};
  wc.style = 0;
  wc.lpfnWndProc = BLANDFRAMEWNDPROC;
  wc.hInstance = hInst;
  wc.hIcon = LoadIcon(hInst, 1);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
  wc.menuResource = 3;
  wc.lpszClassName = szFrame;
  if (!RegisterClass(&wc)) return 0;

  // The same structure serves for the child class, so only the fields that differ are set again;
  // the instance, cursor and background carry over from the frame's class.
  wc.lpfnWndProc = BLANDMDICHILDWNDPROC;
  wc.hIcon = LoadIcon(hInst, 2);
  wc.menuResource = 0;
  wc.lpszClassName = szChild;
  return RegisterClass(&wc) != 0;
}

HWND MAKENEWCHILD(int x, int y, int width, int height, const char* title, DWORD style) {
  char text[160];
  if (title)
    std::snprintf(text, sizeof text, "%s", title);
  else
    LoadString(hInst, 17, text, sizeof text);
  // The structure points at the local text buffer. That holds because SendMessage returns only
  // after the child has been created.
  MDICREATESTRUCT mcs{szChild, text, hInst, x, y, width, height, style | WS_CAPTION, 0};
  HWND child = reinterpret_cast<HWND>(
      SendMessage(hwndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  ShowWindow(child, SW_SHOW);
  return child;
}

void InvalidateIfOpen(HWND window) {
  if (window && IsWindow(window)) InvalidateRect(window, nullptr, 1);
}

HWND MakeMessageEdit(HWND window) {
  // Created with no size; FitMessageEdit below gives it the client area of its window.
  HWND edit = CreateWindow("edit", nullptr,
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                               ES_UPPERCASE | ES_AUTOVSCROLL,
                           0, 0, 0, 0, window, 0, hInst, nullptr);
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 1);
  ShowWindow(edit, SW_SHOW);
  UpdateWindow(edit);
  FitMessageEdit(edit, window);
  return edit;
}

void FitMessageEdit(HWND edit, HWND window) {
  RECT r;
  GetClientRect(window, &r);
  MoveWindow(edit, 0, 0, r.right, r.bottom, 1);
  ShowWindow(edit, SW_SHOW);
}

BOOL INITIALIZEINSTANCE(const char*, int show) {
  RECT desk;
  GetClientRect(GetDesktopWindow(), &desk);
  char title[80];
  LoadString(hInst, 18, title, sizeof title);
  hwndFrame = CreateWindow(szFrame, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, desk.left,
                           desk.top, desk.right - desk.left, desk.bottom - desk.top, 0, 0,
                           hInst, nullptr);
  // CreateWindow runs the frame's WM_CREATE before it returns, so hwndMDIClient is already set
  // here if the client could be made. Without it no child can be created.
  if (!hwndFrame || !hwndMDIClient) return 0;
  ShowWindow(hwndFrame, show);
  UpdateWindow(hwndFrame);

  // The layout is measured once; re-creations and "&Arrange all" restore it.
  RECT client;
  // Taken after ShowWindow, because the show command can change the frame's size, for instance by
  // maximizing it.
  GetClientRect(hwndFrame, &client);
  keyboarddepth = static_cast<short>(client.bottom - client.top);
  keyboardwidth = PanelWidth(keyboarddepth, static_cast<short>(GetSystemMetrics(SM_CYCAPTION)));
  cipherwidth = static_cast<short>(client.right - keyboardwidth);

  const short half = keyboarddepth / 2;
  // Creation order decides what lies on top. The Wiring Diagram takes the whole right-hand column
  // first, then the two message windows cover it, Message In above Message Out. With an odd depth
  // such as 701, half is 350 and one pixel row stays uncovered by them.
  hwndWiring = MAKENEWCHILD(keyboardwidth, 0, cipherwidth, keyboarddepth, "Wiring Diagram", 0);
  hwndKeyboard = MAKENEWCHILD(0, 0, keyboardwidth, keyboarddepth, kPanelTitle, 0);
  hwndCipher = MAKENEWCHILD(keyboardwidth, half, cipherwidth, half, "Message Out", 0);
  hwndPlain = MAKENEWCHILD(keyboardwidth, 0, cipherwidth, half, "Message In", 0);
  hwndEditCipher = MakeMessageEdit(hwndCipher);
  hwndEditPlain = MakeMessageEdit(hwndPlain);

  hwndActive = hwndKeyboard;
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndKeyboard), 0);
  return 1;
}

short PanelWidth(short depth, short caption) {
  const long h = depth - caption;
  // The width is 100/115 of the height left under the caption, rounded down: depth 700 and caption
  // 20 leave 680, which gives 591.
  return static_cast<short>(h * 100 / 115);
}

// Returns 1 if at least one of the three wheel names is not among the first five entries of
// wheellist, else 0. Names are compared on their first eight characters only.
short BadWheelOrder() {
  auto known = [](const char* name) {
    for (int i = 0; i < 5; ++i)
      if (std::strncmp(name, wheellist[i], 8) == 0) return true;
    return false;
  };
  return known(leftstr) && known(midstr) && known(rightstr) ? 0 : 1;
}

int StartProgram(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show) {
  hInst = instance;
  InstallMachineEffects();
  DescribeDrawnWindows(ListPanelParts);
  if (previous) {
    // A lock file that is no lock file tells nothing of another copy: say what is wrong.
    // One that another user holds or planted says whose it is.
    std::string lock;
    const int error = LockFileError(lock);
    const std::string owner = LockFileOwner();
    std::string text = error ? "Can't use the lock file\n'" + lock + "'\n" + ProfileErrorText(error)
                             : "Only one Instance of this Application\nmay be run.";
    // The path is named here only when there was no error, since the error text has already shown
    // it. An empty owner adds nothing.
    if (!owner.empty())
      text += (error ? "\nIt belongs to the user " : "\nThe lock file\n'" + lock + "'\nbelongs to the user ") +
              owner + ".";
    MessageBox(0, text.c_str(), kModel.instanceCaption,
               MB_OK | (error ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
    return 0;
  }
  if (!INITIALIZEAPPLICATION()) return 0;
  if (!INITIALIZEINSTANCE(commandLine, show)) return 0;
  hAccel = LoadAccelerators(hInst, "Ziffraaccelerators");
  std::memset(argx, 0, sizeof argx);
  // Longer command lines are cut to 255 characters, and a null one leaves argx empty, so that
  // ScanSwitches finds nothing. The scan comes after the windows are made because its switches can
  // change the frame's menu or post to the frame.
  if (commandLine) std::snprintf(argx, sizeof argx, "%s", commandLine);
  ScanSwitches();
  return 1;
}

int MessageLoop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    // A message taken as an MDI or menu shortcut has been handled in full; passing it on would
    // also deliver it as a key press.
    if (TranslateMDISysAccel(hwndMDIClient, &msg)) continue;
    if (TranslateAccelerator(hwndFrame, hAccel, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

int WINMAIN(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show) {
  if (StartProgram(instance, previous, commandLine, show)) MessageLoop();
  return 0;
}

LRESULT BLANDFRAMEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      RECT desk;
      GetClientRect(GetDesktopWindow(), &desk);
      // The client lists the open children in the menu at position 4, counted from 0, with ids
      // from CMD_FIRST_CHILD up. COMMANDHANDLER's default case hands those ids to DefFrameProc.
      CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 4), CMD_FIRST_CHILD};
      hwndMDIClient = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_MAXIMIZE,
                                   desk.left, desk.top, desk.right - desk.left,
                                   desk.bottom - desk.top, hwnd, 0, hInst, &ccs);
      ShowWindow(hwndMDIClient, SW_SHOW);
      ZapPath();
      // The pause of the slow run is taken on the steady clock: nothing to calibrate.
      std::snprintf(wheelname, sizeof wheelname, "%s", "scrambler");
      // Done here so that hPal exists before the first child window is created.
      BuildPalette();
      return 0;
    }
    case WM_COMMAND:
      COMMANDHANDLER(hwnd, wParam);
      ShowStepEffects();
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Reached through WM_CLOSE, whose DestroyWindow sends this message. CMD_EXIT does the same
      // two calls itself and leaves the frame undestroyed.
      PutMachine();
      PostQuitMessage(0);
      return 0;
    default:
      return DefFrameProc(hwnd, hwndMDIClient, msg, wParam, lParam);
  }
}

// ResetFrame only overwrites its handles with 0 and destroys nothing they refer to. A new global
// in this file belongs in ResetFrame, or a second start would find its old value.
void ResetShell() {
  // machine/
  ResetStepping();
  ResetTables();
  ResetWheelLoading();
  ResetPath();
  ResetEffects();
  // settings/
  ResetSettings();
  // messages/
  ResetRecords();
  ResetFiles();
  ResetPrint();
  // photo/
  ResetPhoto();
  // panel/
  ResetKeyboard();
  ResetKeys();
  ResetDecorations();
  ResetWheelKeys();
  // shell/
  ResetFrame();
  ResetChild();
  ResetCommands();
}

}  // namespace ZIFFRA_NS
