#pragma once
// The steady clock behind the tick counter and the program's pauses. It needs no
// windowing layer, so the machine core and the command-line tool can use it. Tests put a
// clock of their own behind it, so pauses and timers run without waiting.
#include <ctime>

#include "platform/types.h"

// Milliseconds since the program started, from a steady clock: it never jumps with the
// time of day.
DWORD GetTickCount();
// Waits the given milliseconds, processing no input and drawing nothing. Under a test
// clock it moves that clock on instead of waiting.
void Pause(DWORD milliseconds);
// The time of day, as the C library's time() gives it, unless a test has fixed it.
std::time_t TimeOfDay();

namespace platform_clock {

// On: the tick counter runs on a test clock that starts at 0 and moves only by Pause and
// Advance. Switching it on again starts it at 0 again.
void UseTestClock(bool on);
void Advance(DWORD milliseconds);
// Told the new time whenever the test clock moves (the windowing layer delivers the
// timers that have come due).
void OnTestClockMoved(void (*listener)(DWORD now));
// Told before every pause: nothing else runs while the program waits, so the windowing
// layer shows what was drawn and not yet shown.
void OnPause(void (*listener)());
// Fixes the time of day that TimeOfDay gives; 0 gives the real time again.
void SetTestTimeOfDay(std::time_t when);

}  // namespace platform_clock
