// What the machine's operations show on the screen: the print-pair item, the reset's
// spinning wheel windows, the wiring diagram after a reset, the option check marks after
// a settings load, the rotor period's report and warnings.
#include "shell/effects.h"

#include <optional>

#include "machine/effects.h"
#include "panel/decorations.h"
#include "panel/wheels.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

namespace {

// The print-pair state the last step asked for, not yet shown.
std::optional<bool> printPairAsked;

void ShowPrintPair(bool enabled) { printPairAsked = enabled; }

// The reset's spinning wheels are drawn on one drawing context of the panel, taken before
// the first step and given back after the last; none while there is no panel yet.
HDC turningContext;

void TurnWheelWindows(bool turning) {
  if (turning) {
    turningContext = hwndKeyboard ? GetDC(hwndKeyboard) : nullptr;
  } else if (turningContext) {
    ReleaseDC(hwndKeyboard, turningContext);
    turningContext = nullptr;
  }
}
void PaintMovedWheels(short mask) {
  if (turningContext) PaintWheels(turningContext, mask);
}

void RedrawWiring() {
  if (hwndWiring) InvalidateRect(hwndWiring, nullptr, 1);
}

void ShowLoadedOptions() {
  if constexpr (kModel.hasCover) opencover = 0;
  HMENU menu = GetMenu(hwndFrame);
  CheckMenuItem(menu, CMD_LAMP_FILTER, MF_BYCOMMAND | (filter ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, CMD_SOUND, MF_BYCOMMAND | (sound ? MF_CHECKED : MF_UNCHECKED));
  if (sound) PrepareSound();  // switched on (or on from the start): the clicks get ready
  CheckMenuItem(menu, CMD_GROUP5, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(menu, CMD_GROUP4, MF_BYCOMMAND | MF_UNCHECKED);
}

void ShowPeriodReport(const char* text, const char* caption) {
  MessageBox(hwndActive, text, caption, MB_OK);
}

void ShowWarning(const char* text) { MessageBox(nullptr, text, "", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

void ShowStepEffects() {
  if (!printPairAsked) return;
  const UINT state = MF_BYCOMMAND | (*printPairAsked ? MF_ENABLED : MF_GRAYED);
  printPairAsked.reset();
  EnableMenuItem(GetMenu(hwndFrame), CMD_PRINT_PTCT, state);
}

void InstallMachineEffects() {
  printPairAsked.reset();
  effects = {ShowPrintPair,     TurnWheelWindows, PaintMovedWheels, RedrawWiring,
             ShowLoadedOptions, ShowPeriodReport, ShowWarning};
}

}  // namespace ZIFFRA_NS
