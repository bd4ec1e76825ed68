// Drawing on a window nobody can see is not done: a call on a surface taken on a hidden or
// wholly covered window only marks the window stale, and a stale window is painted whole
// (WM_PAINT with its client area erased) when it comes into sight, or at once when
// anything reads or draws on its backing image. The programs' paint draws what their
// calls drew, so what the window shows is what it would have shown had every call been
// done at once, and a window drawn over and over behind others (the wiring view behind
// the message windows) costs nothing meanwhile.
#include <QMdiArea>

#include "platform/drawing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

bool paintingWhole = false;  // true while a stale window is painted for its image

}  // namespace

namespace platform_internal {

bool CanBeSeen(HWND hwnd) {
  if (paintingWhole) return true;
  const WindowObject* w = Win(hwnd);
  const QWidget* canvas = w->canvas;
  if (!w->alive || !canvas || !canvas->isVisible() || canvas->window()->isMinimized()) return false;
  QMdiArea* area = w->sub ? w->sub->mdiArea() : nullptr;
  if (!area) return true;
  // What of the client area the MDI area shows, less the children stacked above it.
  QRegion seen = QRect(canvas->mapTo(area->viewport(), QPoint(0, 0)), canvas->size()) &
                 area->viewport()->rect();
  bool above = false;
  for (QMdiSubWindow* other : area->subWindowList(QMdiArea::StackingOrder)) {
    if (other == w->sub) above = true;
    else if (above && other->isVisible() && !other->isMinimized()) seen -= other->geometry();
  }
  return !seen.isEmpty();
}

bool SkipUnseen(HDC dc) {
  SurfaceObject* s = SurfaceOf(dc);
  return s && SkipUnseen(*s);
}

bool MarkStale(SurfaceObject& s) {
  // A window without a client area has no image to draw on: the call fails at once.
  if (!Live(s.window) || s.client.isEmpty()) return false;
  Win(s.window)->stale = true;
  s.markedStale = true;
  return true;
}

void CameIntoSight(HWND hwnd) {
  WindowObject* w = Win(hwnd);
  if (w->alive && w->stale) w->invalid = w->erase = true;
}

void PaintStale(HWND hwnd) {
  WindowObject* w = Win(hwnd);
  if (!w->stale || paintingWhole || !w->proc) return;
  w->invalid = w->erase = true;
  paintingWhole = true;
  const MSG paint{hwnd, WM_PAINT, 0, 0};
  DispatchMessage(&paint);
  paintingWhole = false;
  if (Live(hwnd)) Win(hwnd)->stale = false;  // a procedure that does not paint is not asked again
}

}  // namespace platform_internal
