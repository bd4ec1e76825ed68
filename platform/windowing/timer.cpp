// Timers on QTimer, delivered as WM_TIMER. Like the old platform, a timer never has more
// than one WM_TIMER waiting in the queue. Under the testing seam timers run on the test
// clock: they come due when the clock is moved on (or are fired by the test), so no test
// depends on time.
#include <QTimer>
#include <algorithm>
#include <map>

#include "platform/clock.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

struct Timer {
  QTimer* qtimer = nullptr;  // a real timer; none under the testing seam
  DWORD interval = 1;
  DWORD due = 0;  // on the test clock
};

std::map<std::pair<HWND, UINT>, Timer> timers;
UINT nextFreeId = 0x100;

void Deliver(HWND hwnd, UINT id) {
  if (!IsQueued(hwnd, WM_TIMER, id)) PostMessage(hwnd, WM_TIMER, id, 0);
}

void Stop(QTimer* t) {
  if (!t) return;
  t->stop();
  t->deleteLater();
}

}  // namespace

namespace platform_internal {

void KillTimersOf(HWND hwnd) {
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.first == hwnd) {
      Stop(it->second.qtimer);
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

void KillAllTimers() {
  for (auto& [key, t] : timers) Stop(t.qtimer);
  timers.clear();
}

void DeliverDueTimers(DWORD now) {
  for (auto& [key, t] : timers) {
    if (t.qtimer || t.due > now) continue;
    Deliver(key.first, key.second);
    while (t.due <= now) t.due += t.interval;
  }
}

bool FireTimer(HWND hwnd, UINT id) {
  if (!timers.count({hwnd, id})) return false;
  Deliver(hwnd, id);
  return true;
}

}  // namespace platform_internal

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, void*) {
  if (hwnd && !Live(hwnd)) return 0;
  if (!hwnd) id = nextFreeId++;
  if (id == 0) return 0;
  auto key = std::make_pair(hwnd, id);
  auto it = timers.find(key);
  if (it != timers.end()) {
    Stop(it->second.qtimer);
    timers.erase(it);
  }
  Timer t;
  t.interval = std::max(1u, milliseconds);
  t.due = GetTickCount() + t.interval;
  if (!seam().active && HaveApplication()) {
    t.qtimer = new QTimer;
    // Never early: a coarse timer may fire 5% before its time, and the photograph's
    // showing is to last its full 5 or 30 seconds.
    t.qtimer->setTimerType(Qt::PreciseTimer);
    t.qtimer->setInterval(static_cast<int>(t.interval));
    QObject::connect(t.qtimer, &QTimer::timeout, [hwnd, id] { Deliver(hwnd, id); });
    t.qtimer->start();
  }
  timers[key] = t;
  return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto it = timers.find({hwnd, id});
  if (it == timers.end()) return 0;
  Stop(it->second.qtimer);
  timers.erase(it);
  return 1;
}
