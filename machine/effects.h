#pragma once
// What machine and settings operations did that a front end may show, told in plain
// values. The desktop programs' shell fills these in at start and decides what to draw;
// the command-line tool leaves them empty, and an empty one does nothing, so the machine
// runs without any window.
#include "machine/model.h"

namespace ZIFFRA_NS {

struct MachineEffects {
  // "Print Pt-Ct..." (3006) enabled or greyed: every key step enables it.
  void (*printPairChanged)(bool enabled);
  // The reset turns the wheels to their ground setting: resetTurning(true) before its first
  // step, wheelsMoved after each step with the mask of the windows that moved (kMaskRight,
  // ...), resetTurning(false) after its last.
  void (*resetTurning)(bool turning);
  void (*wheelsMoved)(short mask);
  // The signal path was cleared by a reset (the desktop program redraws the wiring diagram).
  void (*pathCleared)();
  // A settings load has ended (ZIFFSERV's cover closes, the option check marks follow the
  // loaded options).
  void (*settingsLoaded)();
  // The rotor period's report, or its failure, with its caption (a box of the active child).
  void (*periodReport)(const char* text, const char* caption);
  // A warning with no caption, e.g. a faulty reflector wiring (a box with no owner).
  void (*warning)(const char* text);
};

extern MachineEffects effects;
void ResetEffects();  // every effect empty again, as in the command-line tool

// The one way to grey or enable "Print Pt-Ct...".
inline void EnablePrintPair(bool enabled) {
  if (effects.printPairChanged) effects.printPairChanged(enabled);
}

}  // namespace ZIFFRA_NS
