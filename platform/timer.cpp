// Timers on QTimer, delivered as WM_TIMER. Like the old platform, a timer never has more
// than one WM_TIMER waiting in the queue. Under the testing seam timers do not run by
// themselves: the test fires them (testing_seam::FireTimer), so no test depends on time.
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>

#include "platform/internal.h"

using namespace platform_internal;

namespace {

std::map<std::pair<HWND, UINT>, QTimer*> timers;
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
      Stop(it->second);
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

void KillAllTimers() {
  for (auto& [key, t] : timers) Stop(t);
  timers.clear();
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
    Stop(it->second);
    timers.erase(it);
  }
  QTimer* t = nullptr;
  if (!seam().active && HaveApplication()) {
    t = new QTimer;
    t->setInterval(static_cast<int>(std::max(1u, milliseconds)));
    QObject::connect(t, &QTimer::timeout, [hwnd, id] { Deliver(hwnd, id); });
    t->start();
  }
  timers[key] = t;
  return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto it = timers.find({hwnd, id});
  if (it == timers.end()) return 0;
  Stop(it->second);
  timers.erase(it);
  return 1;
}

DWORD GetTickCount() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
