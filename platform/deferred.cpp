// Drawing on a window nobody can see is kept, not done: a surface taken on a hidden or
// wholly covered window records each drawing call with the surface's state at that call,
// and the calls are done in their order on the window's backing image when the window
// comes into sight (its canvas is painted) or when anything reads or draws on that image
// directly. What the window shows is then what it would have shown had every call been
// done at once; a window drawn over and over behind others (the wiring view behind the
// message windows) costs only the recording, and a fill of its whole client area lets go
// of everything recorded before it.
#include <QMdiArea>
#include <algorithm>
#include <utility>

#include "platform/internal.h"

using namespace platform_internal;

namespace {

// More recorded calls than this on one window are done at once, so a window drawn on
// without ever being cleared holds a bounded record.
constexpr std::size_t kMostPending = 20000;

bool drawingPending = false;  // true while recorded calls are being done

// Copies of objects deleted while recorded calls still use them; freed once none does.
std::vector<HGDIOBJ> keptCopies;

// The surfaces that hold the recorded states of a window's calls, oldest first.
std::vector<HDC> StatesOf(const WindowObject& w) {
  std::vector<HDC> states;
  for (const PendingDrawing& d : w.pending)
    if (states.empty() || states.back() != d.state) states.push_back(d.state);
  return states;
}

bool UsedByPending(HGDIOBJ object) {
  for (HWND hwnd : AllWindows())
    for (HDC dc : StatesOf(*Win(hwnd)))
      if (const SurfaceObject* s = SurfaceOf(dc))
        if (s->pen == object || s->brush == object || s->font == object || s->palette == object)
          return true;
  return false;
}

void FreeKeptCopies() {
  std::erase_if(keptCopies, [](HGDIOBJ copy) { return !UsedByPending(copy) && DeleteObject(copy); });
}

void Forget(WindowObject& w) {
  for (HDC dc : StatesOf(w)) FreeSurface(dc);
  w.pending.clear();
  if (!keptCopies.empty()) FreeKeptCopies();
}

// The state a call is recorded with: the window's latest recorded state when the surface
// still matches it, else a copy of the surface.
HDC RecordedState(WindowObject& w, const SurfaceObject& s) {
  if (!w.pending.empty()) {
    const SurfaceObject* last = SurfaceOf(w.pending.back().state);
    if (last && last->pen == s.pen && last->brush == s.brush && last->font == s.font &&
        last->palette == s.palette && last->textColor == s.textColor &&
        last->bkColor == s.bkColor && last->bkMode == s.bkMode)
      return w.pending.back().state;
  }
  HDC state = CreateImageSurface(nullptr);
  SurfaceObject* copy = SurfaceOf(state);
  *copy = s;
  copy->recorded = true;
  copy->drawn = QRect();
  return state;
}

}  // namespace

namespace platform_internal {

bool CanBeSeen(HWND hwnd) {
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

bool RecordDrawing(HDC dc, std::function<void(HDC)> draw, const QRect& opaque) {
  SurfaceObject* s = SurfaceOf(dc);
  if (!s || !s->unseen || drawingPending || !Live(s->window)) return false;
  // A window without a client area has no image to draw on: the call fails at once.
  const QRect client(QPoint(0, 0), s->client);
  if (client.isEmpty()) return false;
  WindowObject* w = Win(s->window);
  if (!opaque.isEmpty() && opaque.contains(client)) Forget(*w);
  w->pending.push_back({RecordedState(*w, *s), s->x, s->y, std::move(draw)});
  if (w->pending.size() > kMostPending) DrawPending(s->window);
  return true;
}

void DrawPending(HWND hwnd) {
  WindowObject* w = Win(hwnd);
  if (w->pending.empty() || drawingPending) return;
  const std::vector<PendingDrawing> calls = std::exchange(w->pending, {});
  drawingPending = true;
  for (const PendingDrawing& call : calls) {
    SurfaceObject* s = SurfaceOf(call.state);
    if (!s || !Live(hwnd)) continue;
    s->window = hwnd;
    s->x = call.x;
    s->y = call.y;
    call.draw(call.state);
  }
  drawingPending = false;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (i == 0 || calls[i].state != calls[i - 1].state) FreeSurface(calls[i].state);
  if (!keptCopies.empty()) FreeKeptCopies();
}

void DropPending(HWND hwnd) {
  if (!Win(hwnd)->pending.empty()) Forget(*Win(hwnd));
}

bool PendingDrawingUses(HGDIOBJ object) { return UsedByPending(object); }

void KeepForPendingDrawing(HGDIOBJ object, HGDIOBJ copy) {
  for (HWND hwnd : AllWindows())
    for (HDC dc : StatesOf(*Win(hwnd)))
      if (SurfaceObject* s = SurfaceOf(dc))
        for (HGDIOBJ* held : {&s->pen, &s->brush, &s->font, &s->palette})
          if (*held == object) *held = copy;
  keptCopies.push_back(copy);
}

}  // namespace platform_internal
