// The steady clock, real or the tests' own.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

bool testClock = false;
DWORD testNow = 0;
void (*moved)(DWORD) = nullptr;
void (*pausing)() = nullptr;
std::time_t testTimeOfDay = 0;

}  // namespace

DWORD GetTickCount() {
  if (testClock) return testNow;
  using namespace std::chrono;
  // Set by the first call that gets past the test clock, so that call returns about 0 and later
  // ones count from it.
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void Pause(DWORD milliseconds) {
  if (pausing) pausing();
  if (testClock) {
    platform_clock::Advance(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::time_t TimeOfDay() { return testTimeOfDay ? testTimeOfDay : std::time(nullptr); }

namespace platform_clock {

void UseTestClock(bool on) {
  testClock = on;
  // Zeroed on switching off too, and the listener is not told.
  testNow = 0;
}

void Advance(DWORD milliseconds) {
  if (!testClock) return;
  testNow += milliseconds;
  // Called after the new time is stored, so GetTickCount inside the listener agrees with its
  // argument: 100 advanced by 50 gives 150 in both.
  if (moved) moved(testNow);
}

// One slot: a later listener replaces the earlier, null removes it.
void OnTestClockMoved(void (*listener)(DWORD now)) { moved = listener; }
void OnPause(void (*listener)()) { pausing = listener; }
void SetTestTimeOfDay(std::time_t when) { testTimeOfDay = when; }

}  // namespace platform_clock
