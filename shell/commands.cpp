#include "shell/commands.h"

#include <cstdio>
#include <initializer_list>

#include "machine/effects.h"
#include "machine/path.h"
#include "machine/period.h"
#include "machine/stepping.h"
#include "machine/wheels.h"
#include "messages/files.h"
#include "messages/print.h"
#include "messages/records.h"
#include "panel/decorations.h"
#include "panel/wheels.h"
#include "photo/photo.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/batch.h"
#include "shell/about.h"
#include "shell/frame.h"
#include "shell/keysheet.h"
#include "shell/stecker.h"
#include "shell/wheelorder.h"
#include "views/wiring.h"

namespace ZIFFRA_NS {

char wheelname[32];
short ring;
// Points at one of the machine's own tables and not at a copy, so a repaint shows the table as it
// is then. Nothing here frees it.
signed char* wheelid;

void ResetCommands() {
  wheelname[0] = 0;
  ring = 0;
  wheelid = right;
}

namespace {
const bool atStart = (ResetCommands(), true);
}  // namespace

namespace {

void RepaintWheels() {
  // The panel may have been closed, and its handle is not zeroed then, so IsWindow is asked. The
  // wheels are painted at once on a borrowed context, which has to be given back.
  if (!IsWindow(hwndKeyboard)) return;
  HDC dc = GetDC(hwndKeyboard);
  PaintWheels(dc, kMaskAll);
  ReleaseDC(hwndKeyboard, dc);
}

void PlaceAndShow(HWND window, int x, int y, int width, int height) {
  MoveWindow(window, x, y, width, height, 1);
  ShowWindow(window, SW_SHOW);
}

void Restore(HWND window) {
  SendMessage(hwndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
}

// Brings the panel and the message windows back to the start-up layout, re-creating
// those that were closed; their records were kept, so the first paint shows them whole.
void RestoreLayout() {
  // The same split as at start-up: a depth of 701 gives 350 for each message window and leaves one
  // row free below.
  const short half = keyboarddepth / 2;
  if (!IsWindow(hwndKeyboard))
    hwndKeyboard = MAKENEWCHILD(0, 0, keyboardwidth, keyboarddepth, kPanelTitleAgain, 0);
  if (!IsWindow(hwndCipher)) {
    hwndCipher = MAKENEWCHILD(keyboardwidth, half, cipherwidth, half, "Message Out", 0);
    // The edit control is a child of the message window and goes with it, so a new window needs a
    // new one.
    hwndEditCipher = MakeMessageEdit(hwndCipher);
  }
  if (!IsWindow(hwndPlain)) {
    hwndPlain = MAKENEWCHILD(keyboardwidth, 0, cipherwidth, half, "Message In", 0);
    hwndEditPlain = MakeMessageEdit(hwndPlain);
  }
  for (HWND w : {hwndCipher, hwndPlain, hwndKeyboard})
    if (IsIconic(w)) Restore(w);
  // A window that was maximised before it became an icon can return maximised, so this pass comes
  // second. An icon of the Wiring Diagram is left alone.
  for (HWND w : {hwndCipher, hwndPlain, hwndKeyboard, hwndWiring})
    if (IsWindow(w) && IsZoomed(w)) Restore(w);
  PlaceAndShow(hwndKeyboard, 0, 0, keyboardwidth, keyboarddepth);
  PlaceAndShow(hwndCipher, keyboardwidth, half, cipherwidth, half);
  PlaceAndShow(hwndPlain, keyboardwidth, 0, cipherwidth, half);
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndKeyboard), 0);
}

// After a batch run: the wheels, the Wiring Diagram and both records shown anew.
void RepaintAfterRun() {
  RepaintWheels();
  InvalidateIfOpen(hwndWiring);
  InvalidateIfOpen(hwndCipher);
  InvalidateIfOpen(hwndPlain);
}

// An option toggled through the settings file, so the machine is built afresh from it.
void ToggleOption(HWND frame, short& option, UINT item) {
  option = !option;
  CheckMenuItem(GetMenu(frame), item, option ? MF_CHECKED : MF_UNCHECKED);
  // The new value must be written before the reload, or GetMachine would bring the old one back.
  PutMachine();
  GetMachine(-1);
  DoReset();
}

void SetGroup(HWND frame, short length) {
  group = tgroup = length;
  HMENU menu = GetMenu(frame);
  CheckMenuItem(menu, CMD_GROUP4, length == 4 ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, CMD_GROUP5, length == 5 ? MF_CHECKED : MF_UNCHECKED);
}

void SetScheme(HWND frame, short scheme) {
  HMENU menu = GetMenu(frame);
  for (UINT item : {CMD_SCHEME1, CMD_SCHEME2, CMD_SCHEME3})
    CheckMenuItem(menu, item, MF_UNCHECKED);
  G64 = scheme;
  G92 = 4;
  G128 = 5;
  G192 = 6;
  CheckMenuItem(menu, CMD_SCHEME1 + static_cast<UINT>(scheme - 1), MF_CHECKED);  // scheme 1 to 3
  InvalidateIfOpen(hwndKeyboard);
}

// Sets the Wiring Diagram's view, then brings the window up (restored, in front) and
// draws it, which re-creates it when it was closed.
void ShowView(short viewRing, const char* view, signed char* table) {
  ring = viewRing;
  std::snprintf(wheelname, sizeof wheelname, "%s", view);
  wheelid = table;
  if (IsIconic(hwndWiring)) Restore(hwndWiring);
  if (hwndWiring && IsWindow(hwndWiring))
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndWiring), 0);
  PaintWiring(hwndWiring, ring, wheelname, wheelid);
}

// After a dialog of the inner setting: the settings written and read back, so the machine
// is built afresh from them at the window letters it shows now.
void ReloadTail() {
  PutMachine();
  GetMachine(-1);
  DoReset();
  ZapPath();
  RepaintWheels();
  InvalidateIfOpen(hwndWiring);
  EnablePrintPair(false);
}

// A settings dialog over the frame, after closing an open cover; returns its result.
int OpenSettingsDialog(HWND frame, const char* name, DLGPROC proc) {
  if constexpr (kModel.hasCover)
    if (opencover) SwingCover(0);
  return DialogBox(hInst, name, frame, proc);
}

// The machine's own settings dialogs reload the settings whichever way they close.
void SettingsDialog(HWND frame, const char* name, DLGPROC proc) {
  OpenSettingsDialog(frame, name, proc);
  ReloadTail();
}

constexpr const char* kHelpContact =
    "The help file Ziffra34.hlp could not be opened.\n\n"
    "It belongs in the same directory as this program.\n"
    "The README of the Ziffra project tells where to find help.";

}  // namespace

void ShowHelp(HWND owner, UINT command, DWORD data) {
  if (!WinHelp(owner, kHelpFile, command, data))
    MessageBox(owner, kHelpContact, "ZIFFRA", MB_OK | MB_ICONINFORMATION);
}

void CloseHelpIfOpened(HWND dialog, short helpopened) {
  // With helpopened 0 the viewer is left alone, since another window may have opened it.
  if (helpopened) WinHelp(dialog, kHelpFile, HELP_QUIT, 0);
}

short COMMANDHANDLER(HWND frame, WPARAM command) {
  switch (command) {
    case CMD_EXIT:
      if (MessageBox(hwndActive, "Exit Program", "",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        PutMachine();
        PostQuitMessage(0);
      }
      break;
    case CMD_RESET:
      DoReset();
      if constexpr (kModel.resetGraysPrintPair) EnablePrintPair(false);
      break;
    case CMD_NEUTRAL:
      neutral = !neutral;
      slowneutral = 0;
      RepaintWheels();
      break;
    case CMD_SLOW_NEUTRAL:
      slowneutral = !slowneutral;
      neutral = 0;
      RepaintWheels();
      break;
    case CMD_SOUND: {
      // The reload closes ZIFFSERV's cover; an open one must not stay on the screen.
      const short coverWasOpen = opencover;
      ToggleOption(frame, sound, CMD_SOUND);
      if (coverWasOpen) InvalidateIfOpen(hwndKeyboard);
      break;
    }
    case CMD_LAMP_FILTER:
      ToggleOption(frame, filter, CMD_LAMP_FILTER);
      InvalidateIfOpen(hwndKeyboard);
      break;
    case CMD_OPEN_COVER:
      if constexpr (kModel.hasCover) SwingCover(0);
      break;
    case CMD_MESSAGE:
    case CMD_ARRANGE:
      RestoreLayout();
      break;
    case CMD_GROUP4:
      SetGroup(frame, 4);
      break;
    case CMD_GROUP5:
      SetGroup(frame, 5);
      break;
    case CMD_SCHEME1:
    case CMD_SCHEME2:
    case CMD_SCHEME3:
      SetScheme(frame, static_cast<short>(command - CMD_SCHEME1 + 1));
      break;
    case CMD_OPEN_PT:
    case CMD_OPEN_CT:
      FileRead(hwndActive, command);
      InvalidateIfOpen(hwndCipher);
      InvalidateIfOpen(hwndPlain);
      EnablePrintPair(false);
      break;
    case CMD_SAVE_PT:
    case CMD_SAVE_CT:
      FileSave(hwndActive, command);
      break;
    case CMD_PRINT:
      PrintCipher(hwndActive);
      break;
    case CMD_PRINT_SETUP:
      PrintSetup();
      break;
    case CMD_PRINT_PTCT:
      if (cipherindex == plainindex) PrintPtCt(frame);
      else MessageBox(frame, "Cannot print Ct-Pt", "", MB_OK);
      break;
    case CMD_PRINT_MAP:
      if constexpr (kModel.hasPeriodCommand) PrintMap(frame);
      break;
    case CMD_CLEAR_CT:
      ClearCipherTextForUndo();
      EnablePrintPair(false);
      break;
    case CMD_CLEAR_PT:
      ClearPlainTextForUndo();
      EnablePrintPair(false);
      break;
    case CMD_UNDO_CLEAR:
      UndoClear();
      break;
    case CMD_PASTE:
      // Into Message In, unless Message Out is the window the paste was meant for.
      PasteMessage(hwndActive != 0 && hwndActive == hwndCipher ? hwndCipher : hwndPlain);
      RepaintAfterRun();
      break;
    case CMD_VIEW_STECKER:
      if constexpr (kModel.hasPlugboard) ShowView(0, "steckerboard", stecker);
      break;
    case CMD_VIEW_SCRAMBLER:
      ShowView(ring, "scrambler", wheelid);
      break;
    case CMD_VIEW_RIGHT:
      ShowView(rightring, "Right", right);
      break;
    case CMD_VIEW_MIDDLE:
      ShowView(midring, "Middle", mid);
      break;
    case CMD_VIEW_LEFT:
      ShowView(leftring, "Left", left);
      break;
    case CMD_VIEW_RAIL_REFLECTOR:
      if constexpr (kModel.hasSettableReflector) ShowView(fourring, "Umkehrwalze", four);
      break;
    case CMD_VIEW_SERV_REFLECTOR:
      if constexpr (!kModel.hasSettableReflector) ShowView(0, "Umkehrwalze", ukw);
      break;
    case CMD_ENCIPHER:
      TextEncode(frame);
      RepaintAfterRun();
      break;
    case CMD_ROTOR_PERIOD:
      if constexpr (kModel.hasPeriodCommand) {
        Period();
        InvalidateIfOpen(hwndKeyboard);
      }
      break;
    case CMD_ABOUT:
      DialogBox(hInst, kModel.aboutDialog, frame, ABOUT);
      break;
    case CMD_HELP:
      ShowHelp(hwndActive, HELP_CONTENTS, 0);
      break;
    case CMD_INFO:
      ShowInfo(frame);
      break;
    case CMD_INNER_SETTINGS:
      SettingsDialog(frame, "Dial3Rot", GETWHEELORDER);
      break;
    case CMD_STECKER:
      if constexpr (kModel.hasPlugboard) SettingsDialog(frame, "DialStecker", GETSTECKER);
      break;
    case CMD_KEY_SHEET:
      // Only a new setting is loaded: reading or copying the line changes nothing.
      if (OpenSettingsDialog(frame, "DialKeySheet", GETKEYSHEET) == kKeySheetTaken) ReloadTail();
      break;
    case CMD_VIEW_MACHINE:
      if constexpr (kModel.hasPhotograph) ShowPhoto(frame);
      break;
    default:
      // The "&Window" list and anything else: the frame's default handling.
      DefFrameProc(frame, hwndMDIClient, WM_COMMAND, command, 0);
      break;
  }
  return 0;
}

}  // namespace ZIFFRA_NS
