#pragma once
// The visible effects of machine and settings operations. The desktop programs' shell
// fills these in at start; the command-line tool leaves them empty, and an empty one
// does nothing, so the machine runs without any window.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

struct MachineEffects {
  // "Print Pt-Ct..." (3006) enabled or greyed: every key step enables it.
  void (*printPair)(bool enabled);
  // The reset's spinning wheels: a drawing context of the panel (0 when there is none),
  // the windows of a moved-wheel mask painted on it, and the context given back.
  HDC (*panelContext)();
  void (*paintWheels)(HDC dc, short mask);
  void (*releasePanelContext)(HDC dc);
  // The signal path was cleared by a reset: the wiring diagram, if open, is redrawn.
  void (*pathCleared)();
  // A settings load has ended: ZIFFSERV's cover is closed and the option check marks
  // follow the loaded options.
  void (*settingsLoaded)();
  // The rotor period's report (or its failure) in a box owned by the active child.
  void (*periodReport)(const char* text, const char* caption);
  // A warning with no owner and an empty caption, e.g. a faulty reflector wiring.
  void (*warning)(const char* text);
};

extern MachineEffects effects;
void ResetEffects();  // every effect empty again, as in the command-line tool

// The one way to grey or enable "Print Pt-Ct...".
inline void EnablePrintPair(bool enabled) {
  if (effects.printPair) effects.printPair(enabled);
}

}  // namespace ZIFFRA_NS
