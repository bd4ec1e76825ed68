// Windows and window classes: the objects behind the handles, their widgets, geometry,
// titles and the default window procedure.
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <cstring>
#include <strings.h>

#include "platform/accessibility/internal.h"
#include "platform/controls/internal.h"
#include "platform/drawing/internal.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// Keeps a WindowObject behind each window handle and ties it to Qt widgets. CreateWindow makes the
// object and its widgets, sends WM_CREATE and then shows the window. Qt's size, move and state
// events lead to SyncGeometry, which sends WM_SIZE and WM_MOVE when something differs from what
// was last told. Drawing goes into a backing image that Canvas copies to the screen. DestroyWindow
// tells the procedures, then DestroyQuietly takes away timers, messages, widgets and handle. A
// procedure may end its own window, so code that sends a message must ask Live again before it
// goes on using the window.
std::vector<std::unique_ptr<ClassInfo>> classes;

HandleTable<WindowObject, HWND> windowTable;
std::vector<HWND> windows;  // the live windows, in the order they were made
// Made by GetDesktopWindow through NewSlot alone: it has a handle but is not in windows, so
// AllWindows does not list it.
HWND desktop = nullptr;

// Moving the owner into the table does not move the object, so w stays good for storing the new
// handle in it.
HWND NewSlot(std::unique_ptr<WindowObject> object) {
  WindowObject* w = object.get();
  w->self = windowTable.Add(std::move(object));
  return w->self;
}

// Frees a destroyed window's object and retires its handle.
void FreeSlot(HWND hwnd) {
  windowTable.Remove(hwnd);
  windows.erase(std::remove(windows.begin(), windows.end(), hwnd), windows.end());
}

// The live windows whose parent is hwnd, as they are now: a procedure may make or end
// windows while it is told of its end.
std::vector<HWND> ChildrenOf(HWND hwnd) {
  std::vector<HWND> children;
  for (HWND w : windows)
    if (Win(w)->parent == hwnd && Live(w)) children.push_back(w);
  return children;
}

}  // namespace

// Never returns null, so callers may read a field without a check: a stale handle shows alive as
// false. What is written through a stale handle is lost at the next such look.
WindowObject* platform_internal::Win(HWND hwnd) {
  if (WindowObject* w = windowTable.Find(hwnd)) return w;
  static WindowObject dead;  // what a stale handle sees; made afresh for every look
  dead = WindowObject{};
  dead.alive = false;
  return &dead;
}

// Names match whatever their case. The pointer stays good while more classes are registered, since
// the vector holds owners and not the objects, and no class is removed; windows keep it as their
// cls.
const ClassInfo* platform_internal::LookupClass(const char* name) {
  if (!name) return nullptr;
  for (const auto& c : classes)
    if (strcasecmp(c->name.c_str(), name) == 0) return c.get();
  return nullptr;
}

namespace {

// The keyboard's focus mark around a part: a dotted frame two pixels outside its box, in
// black over white so it shows on any colour.
void DrawFocusMark(QPainter& p, const QRect& box) {
  // A one pixel pen draws its right and bottom lines one pixel past the rectangle, so those sides
  // move by 1 and not 2. A box over pixels 10 to 29 gets a frame over 8 to 31.
  const QRect frame = box.adjusted(-2, -2, 1, 1);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, 1));
  p.drawRect(frame);
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.drawRect(frame);
}

// The client area of a drawable window: shows the backing image, and over it the focus
// mark while one is shown.
class Canvas : public QWidget {
 public:
  Canvas(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    // Qt does not clear the widget before painting, so paintEvent must cover every pixel of the
    // region itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    CameIntoSight(hwnd_);  // what was drawn meanwhile is painted whole next
    if (Win(hwnd_)->alive) Win(hwnd_)->unshown -= e->region();
    QPainter p(this);
    // The background shows only where the image does not reach (before it is made, or
    // while the window grows).
    const WindowObject* w = Win(hwnd_);
    const QImage* image = w->alive && !w->image.isNull() ? &w->image : nullptr;
    const bool picture = w->alive && !image && !w->kept.picture.isNull();
    // A canvas of 300 by 200 over an image of 200 by 200 leaves the right strip of 100 by 200
    // bare. Without an image, a kept picture stands in and its target rectangle is left out
    // instead.
    const QRegion bare = QRegion(rect()) - (image     ? QRect(QPoint(0, 0), LogicalSize(*image))
                                            : picture ? w->kept.dest
                                                      : QRect());
    for (const QRect& r : bare & e->region()) p.fillRect(r, ClassBackground(hwnd_));
    if (image) {
      // The image is copied a box at a time where the canvas lies on whole device pixels:
      // under a clip of several boxes the toolkit would go over every pixel between them.
      if (e->region().rectCount() > 1 && p.deviceTransform().type() <= QTransform::TxTranslate) {
        for (const QRect& r : e->region()) {
          p.setClipRect(r);
          p.drawImage(0, 0, *image);
        }
        p.setClipping(false);
      } else {
        p.drawImage(0, 0, *image);
      }
    }
    if (picture) DrawStretched(p, w->kept.dest, w->kept.picture, w->kept.source);
    if (std::optional<QRect> mark = FocusMark(hwnd_)) DrawFocusMark(p, *mark);
    KeepDeviceResolution(hwnd_);
  }
  void resizeEvent(QResizeEvent*) override { SyncGeometry(hwnd_); }
  void moveEvent(QMoveEvent*) override { SyncGeometry(hwnd_); }

 private:
  HWND hwnd_;
};

// An MDI child's frame. Its close button asks the child's procedure (SC_CLOSE) instead
// of closing, so the program decides.
class MdiFrame : public QMdiSubWindow {
 public:
  explicit MdiFrame(HWND hwnd) : hwnd_(hwnd) {}

 protected:
  // Posted, not sent, so the program answers from its message loop after Qt has finished with this
  // event. DefWindowProc turns SC_CLOSE into WM_CLOSE, and only that ends the window.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (Win(hwnd_)->alive) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  void changeEvent(QEvent* e) override {
    QMdiSubWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !Win(hwnd_)->alive) return;
    // Maximised from the title bar: the limits apply once Qt has placed the window.
    if (isMaximized()) QTimer::singleShot(0, this, [h = hwnd_] { ApplySizeLimits(h); });
    SyncGeometry(hwnd_);
  }
  void moveEvent(QMoveEvent* e) override {
    QMdiSubWindow::moveEvent(e);
    if (Win(hwnd_)->alive) SyncGeometry(hwnd_);
  }

 private:
  HWND hwnd_;
};

// A top-level window. Closing it by the window manager is the program's Alt+F4.
class FrameWindow : public QMainWindow {
 public:
  explicit FrameWindow(HWND hwnd) : hwnd_(hwnd) {}

 protected:
  // The event is refused every time. The Alt+F4 keys posted instead reach the focus window or this
  // one, and DefWindowProc makes SC_CLOSE of them, so the window stays if the program does not
  // pass them on.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    CloseByWindowManager(hwnd_);
  }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    if (Win(hwnd_)->alive) SyncGeometry(hwnd_);
  }
  void moveEvent(QMoveEvent* e) override {
    QMainWindow::moveEvent(e);
    if (Win(hwnd_)->alive) SyncGeometry(hwnd_);
  }
  void changeEvent(QEvent* e) override {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && Win(hwnd_)->alive) SyncGeometry(hwnd_);
  }

 private:
  HWND hwnd_;
};

// WindowOf reads this property on its way up the widget tree, and the input filter tells the
// program's own windows from other dialogs by it. A widget without it gets no messages of its own.
void Tag(QWidget* w, HWND hwnd) {
  w->setProperty("ziffraWindow", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hwnd)));
}

// The border and caption around an MDI child's client area.
QMargins FrameMargins(const QMdiSubWindow* sub) {
  QMargins m = sub->contentsMargins();
  if (const QLayout* l = sub->layout()) m += l->contentsMargins();
  return m;
}

// A top-level window's rectangle is its outer one, title bar and borders included, as
// the programs expect. Once the window manager has framed the window on its first showing,
// it is shrunk to fit the rectangle it was given.
void FitDecorations(HWND hwnd, const QRect& wanted) {
  QWidget* w = Win(hwnd)->widget;
  // Done once in a window's life. Without a display or under the testing seam there is no window
  // manager whose frame could be measured.
  if (Win(hwnd)->placed || !w || !DisplayAvailable() || seam().active) return;
  Win(hwnd)->placed = true;
  if (w->isMaximized() || w->isMinimized() || !w->windowHandle()) return;
  QElapsedTimer waited;
  waited.start();
  // The frame is not known until the window manager has put the window up, so events are run for
  // up to a second. User input is held back so that no key or click reaches the program in the
  // middle of ShowWindow.
  while (!w->windowHandle()->isExposed() && waited.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const QMargins m = WholeFrameMargins(w);
  // A wanted 640 by 480 at 100,100 with margins of 4 and a title bar of 30 becomes a client area
  // of 632 by 446 at 104,130.
  if (!m.isNull())
    w->setGeometry(wanted.x() + m.left(), wanted.y() + m.top(), std::max(1, wanted.width() - m.left() - m.right()),
                   std::max(1, wanted.height() - m.top() - m.bottom()));
}

int MenuBarHeight(QMainWindow* mw) {
  QWidget* mb = mw->menuWidget();
  // isHidden is true only for a bar hidden on its own account, so the bar of a window not yet
  // shown still counts.
  if (!mb || mb->isHidden()) return 0;
  // Before the first showing the bar has not been laid out and its height means nothing; the size
  // hint says what it will take.
  return mw->isVisible() ? mb->height() : mb->sizeHint().height();
}

}  // namespace

namespace platform_internal {

QRect ScreenRect() {
  const Seam& s = seam();
  if (s.screenWidth > 0) return QRect(0, 0, s.screenWidth, s.screenHeight);
  if (HaveApplication())
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      // The toolkit rounds the device size to the nearest logical pixel, which at a
      // fractional ratio may be a device pixel larger than the screen: the area taken is
      // the logical pixels whole within the fewest device pixels that round to it.
      const QRect area = screen->availableGeometry();
      const qreal ratio = screen->devicePixelRatio();
      auto whole = [ratio](int logical) {
        // At ratio 1.5 a screen 2560 pixels wide is reported as 1707. The fewest device pixels
        // that round to it are ceil(1706.5 * 1.5) = 2560, and floor(2560 / 1.5) gives 1706, which
        // fits. The 1e-6 absorbs floating point error at exact values.
        const int device = static_cast<int>(std::ceil((logical - 0.5) * ratio - 1e-6));
        return std::min(logical, static_cast<int>(std::floor(device / ratio + 1e-6)));
      };
      return QRect(area.topLeft(), QSize(whole(area.width()), whole(area.height())));
    }
  return QRect(0, 0, 1024, 768);
}

QMargins WholeFrameMargins(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  // Without a platform window there is no frame to ask for yet, so the margins are zero and
  // callers may have to ask again later.
  if (!handle || !handle->handle()) return QMargins();
  // The platform knows the frame before the widget does. At a fractional ratio its
  // device pixels are rounded to logical ones, maybe down: a side then takes one more.
  const QMargins m = handle->frameMargins();
  const qreal ratio = handle->devicePixelRatio();
  if (std::abs(ratio - std::round(ratio)) < 1e-6) return m;
  // A title bar of 32 device pixels at ratio 1.5 is 21.33 logical ones; reported as 21, it counts
  // as 22. A side of 0 stays 0, as there is no border there to round.
  auto whole = [](int side) { return side > 0 ? side + 1 : side; };
  return QMargins(whole(m.left()), whole(m.top()), whole(m.right()), whole(m.bottom()));
}

void FitOnScreen(QWidget* window) {
  const QRect area = ScreenRect(), inner = window->geometry();
  const QMargins frameMargins = WholeFrameMargins(window);
  const QRect frame = inner.marginsAdded(frameMargins);
  // What is left for the client area inside the frame, kept at 1 by 1 or more so that scaling
  // never gives an empty size.
  const QSize room = area.size().shrunkBy(frameMargins).expandedTo(QSize(1, 1));
  QSize size = inner.size();
  // Shrunk in proportion, never enlarged: a client area of 1476 by 738 in a room of 1024 by 738
  // becomes 1024 by 512.
  if (size.width() > room.width() || size.height() > room.height())
    size = size.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  const QSize outer = size.grownBy(frameMargins);
  // QRect's right and bottom lie one pixel inside the edge, hence the + 1. The max keeps the upper
  // limit from falling below the lower one, which std::clamp does not allow; a window too large
  // then sits at the top left.
  const QPoint at(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                  std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  // A window of fixed size would refuse another size from setGeometry, so its limits are changed
  // first.
  if (size != inner.size() && window->minimumSize() == window->maximumSize()) window->setFixedSize(size);
  // Placed by its client area: the widget may not know its frame yet.
  if (size != inner.size() || at != frame.topLeft())
    window->setGeometry(QRect(at + QPoint(frameMargins.left(), frameMargins.top()), size));
  // Tells the program of the new place and size. If the widget's own events have done so already,
  // SyncGeometry finds no change and sends nothing.
  if (HWND hwnd = WindowOf(window); hwnd && (size != inner.size() || at != frame.topLeft())) SyncGeometry(hwnd);
}

namespace {

// Fits its window on the screen each time it is shown, and again until the frame around
// it is known: the platform's comes at once, a window manager's a little later (looked
// for every 50 ms, a second at most).
class ScreenFitter : public QObject {
 public:
  // The window owns the fitter as its child, so the two end together and the timers, which have
  // the fitter as context, stop with it. The object name is what KeepOnScreen looks for.
  explicit ScreenFitter(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kName);
    window->installEventFilter(this);
  }
  static constexpr const char* kName = "screenFitter";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The first further look waits only for the event loop to come round. The event itself is
    // passed on, as the fitter only watches.
    if (watched == window_ && event->type() == QEvent::Show && !Fit()) LookForFrame(0, kLooks);
    return false;
  }

 private:
  static constexpr int kLooks = 20, kLookMs = 50;

  // Fits the window; true when its frame was known.
  bool Fit() {
    const QWindow* handle = window_->windowHandle();
    // A window that has no frame at all looks the same as one whose frame is not known yet, so it
    // is looked at until the looks run out.
    const bool framed = handle && handle->handle() && !handle->frameMargins().isNull();
    if (!window_->isMaximized() && !window_->isMinimized() && !window_->isFullScreen()) FitOnScreen(window_);
    return framed;
  }
  void LookForFrame(int delay, int looksLeft) {
    QTimer::singleShot(delay, this, [this, looksLeft] {
      // Fit stands before the count so that the last look still fits the window. Twenty looks fall
      // at 0, 50 and so on up to 950 ms, and hiding the window ends them early.
      if (window_->isVisible() && !Fit() && looksLeft > 1) LookForFrame(kLookMs, looksLeft - 1);
    });
  }

  QWidget* window_;
};

}  // namespace

void KeepOnScreen(QWidget* window) {
  // One fitter per window is enough however often this is called. Only direct children are
  // searched, so the fitter of a window nested inside this one is not taken for its own.
  if (!window->findChild<QObject*>(ScreenFitter::kName, Qt::FindDirectChildrenOnly)) new ScreenFitter(window);
}

std::size_t LiveWindowCount() { return windowTable.Count(); }

// Returned as a copy, so a caller may make or end windows while it goes through the list; it must
// then ask Live for each handle.
std::vector<HWND> AllWindows() { return windows; }

bool Live(HWND hwnd) { return Win(hwnd)->alive; }

HWND WindowOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property("ziffraWindow");
    if (v.isValid()) {
      HWND h = reinterpret_cast<HWND>(v.value<quintptr>());
      // The nearest tagged widget decides. If its window is gone the answer is null, and the
      // search does not go on to a window further up.
      return Live(h) ? h : nullptr;
    }
  }
  return nullptr;
}

HWND MdiChildOf(HWND hwnd) {
  for (HWND h = hwnd; Live(h); h = Win(h)->parent)
    if (Win(h)->kind == WindowKind::MdiChild) return h;
  return nullptr;
}

// Climbs to the window without a parent. A window made without WS_CHILD stores none, even when
// CreateWindow was given one, so the climb stops there. Null if a window on the way is gone.
HWND TopLevelOf(HWND hwnd) {
  HWND h = hwnd;
  while (Live(h) && Win(h)->parent) h = Win(h)->parent;
  return Live(h) ? h : nullptr;
}

QWidget* NewCanvas(HWND hwnd, QWidget* parent) {
  auto* c = new Canvas(hwnd, parent);
  Tag(c, hwnd);
  return c;
}

QMdiSubWindow* NewMdiFrame(HWND hwnd) {
  auto* f = new MdiFrame(hwnd);
  Tag(f, hwnd);
  return f;
}

// Makes only the object and its handle; the caller adds the widgets. The class pointer is kept,
// not copied, but the procedure is stored separately.
HWND NewWindow(WindowKind kind, const ClassInfo* cls, WNDPROC proc, HWND parent, DWORD style,
               const char* title) {
  auto w = std::make_unique<WindowObject>();
  w->kind = kind;
  w->cls = cls;
  w->proc = proc;
  w->parent = parent;
  w->style = style;
  w->title = title ? title : "";
  HWND hwnd = NewSlot(std::move(w));
  windows.push_back(hwnd);
  return hwnd;
}

// The widget that stands for the parent's client area, so that a child at 0,0 lies below the menu
// bar. A main window without a canvas gives its central widget, which is null if it has none.
QWidget* ParentWidgetFor(HWND parent) {
  if (!Live(parent)) return nullptr;
  if (Win(parent)->canvas) return Win(parent)->canvas;
  if (auto* mw = qobject_cast<QMainWindow*>(Win(parent)->widget.data())) return mw->centralWidget();
  return Win(parent)->widget;
}

QColor ClassBackground(HWND hwnd) {
  // Grey is the answer for a window without a class, without a usable brush, with a null brush, or
  // with a colour whose bit 0x01000000 is set.
  const GdiObject* b = Win(hwnd)->cls ? GdiOf(Win(hwnd)->cls->background) : nullptr;
  if (b && b->kind == GdiKind::Brush && !b->null) {
    COLORREF c = b->color;
    if (!(c & 0x01000000u)) return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  return QColor(128, 128, 128);
}

QSize ClientSize(HWND hwnd) {
  if (!Live(hwnd)) return QSize(0, 0);
  switch (Win(hwnd)->kind) {
    case WindowKind::Desktop: {
      QRect r = ScreenRect();
      return r.size();
    }
    case WindowKind::TopLevel: {
      // Worked out from the window and the menu bar, not read from the canvas, so it holds before
      // Qt has laid the canvas out. A window of 640 by 480 with a bar of 24 gives 640 by 456.
      auto* mw = static_cast<QMainWindow*>(Win(hwnd)->widget.data());
      if (!mw) return QSize(0, 0);
      return QSize(mw->width(), std::max(0, mw->height() - MenuBarHeight(mw)));
    }
    case WindowKind::MdiClient:
      return ClientSize(Win(hwnd)->parent);
    case WindowKind::MdiChild: {
      QMdiSubWindow* sub = Win(hwnd)->sub;
      if (!sub) return QSize(0, 0);
      // The frame is now only a small title, so the size from before is reported and the backing
      // image made for it can stay.
      if (sub->isMinimized()) return Win(hwnd)->lastSize.isValid() ? Win(hwnd)->lastSize : QSize(0, 0);
      QMargins m = FrameMargins(sub);
      return QSize(std::max(0, sub->width() - m.left() - m.right()),
                   std::max(0, sub->height() - m.top() - m.bottom()));
    }
    default:
      return Win(hwnd)->widget ? Win(hwnd)->widget->size() : QSize(0, 0);
  }
}

// The client area's place in the parent widget's coordinates: an MDI frame at 10,20 with margins
// of 4 at the left and 24 at the top gives 14,44.
static QPoint ClientOrigin(HWND hwnd) {
  if (Win(hwnd)->kind == WindowKind::MdiChild && Win(hwnd)->sub) {
    QMargins m = FrameMargins(Win(hwnd)->sub);
    return Win(hwnd)->sub->pos() + QPoint(m.left(), m.top());
  }
  return Win(hwnd)->widget ? Win(hwnd)->widget->pos() : QPoint(0, 0);
}

void SyncGeometry(HWND hwnd) {
  if (!Live(hwnd) || Win(hwnd)->kind == WindowKind::Desktop) return;
  QSize size = ClientSize(hwnd);
  int state = static_cast<int>(SIZE_RESTORED);
  if (IsIconic(hwnd)) state = static_cast<int>(SIZE_MINIMIZED);
  else if (IsZoomed(hwnd)) state = static_cast<int>(SIZE_MAXIMIZED);
  // The new values are stored before any message goes out. A procedure that calls back into here
  // from WM_SIZE then finds nothing changed, and the calls do not go round for ever.
  if (size != Win(hwnd)->lastSize || state != Win(hwnd)->lastState) {
    Win(hwnd)->lastSize = size;
    Win(hwnd)->lastState = state;
    const WindowObject* w = Win(hwnd);
    // The size that the present contents were drawn for. When it still fits, as after minimising
    // and restoring, the image is kept and no repaint is asked for.
    const QSize held = w->kept.picture.isNull() ? LogicalSize(w->image) : w->kept.client;
    if (w->canvas && state != static_cast<int>(SIZE_MINIMIZED) && size != held) {
      Win(hwnd)->image = QImage();  // made again at the new size when next drawn on
      ForgetPicture(hwnd);
      Win(hwnd)->invalid = true;
      Win(hwnd)->erase = true;
    }
    SendMessage(hwnd, WM_SIZE, static_cast<WPARAM>(state), MAKELONG(size.width(), size.height()));
    if (!Live(hwnd)) return;
  }
  // Asked for only now, since the procedure may have moved the window while it handled WM_SIZE.
  QPoint origin = ClientOrigin(hwnd);
  if (origin != Win(hwnd)->lastPos) {
    Win(hwnd)->lastPos = origin;
    SendMessage(hwnd, WM_MOVE, 0, MAKELONG(origin.x(), origin.y()));
  }
}

QImage* BackingImage(HWND hwnd) {
  if (!Live(hwnd) || !Win(hwnd)->canvas) return nullptr;
  PaintStale(hwnd);
  if (!Live(hwnd) || !Win(hwnd)->canvas) return nullptr;
  WindowObject* w = Win(hwnd);
  // The image is made when it is first needed after a size change dropped it. An empty client area
  // has none, so callers must expect null. A kept picture is drawn into the new image and then
  // forgotten, so what was on screen stays until the program paints over it.
  if (w->image.isNull()) {
    QSize size = ClientSize(hwnd);
    if (size.isEmpty()) return nullptr;
    w->image = NewBackingImage(size, BackingRatio(hwnd), ClassBackground(hwnd));
    if (!w->kept.picture.isNull()) {
      QPainter p(&w->image);
      DrawStretched(p, w->kept.dest, w->kept.picture, w->kept.source);
      p.end();
      ForgetPicture(hwnd);
    }
  }
  return &w->image;
}

void ApplySizeLimits(HWND hwnd) {
  if (!Live(hwnd) || !Win(hwnd)->sub || !Win(hwnd)->sub->isMaximized() || !Win(hwnd)->sub->mdiArea()) return;
  QSize area = Win(hwnd)->sub->mdiArea()->viewport()->size();
  MINMAXINFO mmi{};
  // Filled in beforehand, so a procedure that leaves the message alone gets the whole area.
  mmi.ptMaxSize = POINT{area.width(), area.height()};
  mmi.ptMaxTrackSize = POINT{32767, 32767};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  if (!Live(hwnd) || !Win(hwnd)->sub) return;
  // In an area of 800 by 600 an answer of 400 by 900 becomes 400 by 600, and zero or less becomes
  // 1.
  int w = std::clamp(mmi.ptMaxSize.x, 1, std::max(1, area.width()));
  int h = std::clamp(mmi.ptMaxSize.y, 1, std::max(1, area.height()));
  if (w != Win(hwnd)->sub->width() || h != Win(hwnd)->sub->height()) Win(hwnd)->sub->setGeometry(0, 0, w, h);
  SyncGeometry(hwnd);
}

// Titles are read as Latin-1, one character for each byte. Other kinds of window keep the title in
// their object without showing it here.
void NotifyTitle(HWND hwnd) {
  if (Win(hwnd)->kind == WindowKind::MdiChild) {
    if (Win(hwnd)->sub) Win(hwnd)->sub->setWindowTitle(QString::fromLatin1(Win(hwnd)->title.c_str()));
    RetitleInChildList(hwnd);
  } else if ((Win(hwnd)->kind == WindowKind::TopLevel || Win(hwnd)->kind == WindowKind::Dialog) &&
             Win(hwnd)->widget) {
    Win(hwnd)->widget->setWindowTitle(QString::fromLatin1(Win(hwnd)->title.c_str()));
  }
}

// Sends no WM_DESTROY, so it also serves where the program must not be asked. Children go first,
// while their parent's object and widget still exist.
void DestroyQuietly(HWND hwnd) {
  if (!Live(hwnd)) return;
  for (HWND child : ChildrenOf(hwnd)) DestroyQuietly(child);
  WindowObject* w = Win(hwnd);
  if (w->kind == WindowKind::MdiChild) ForgetMdiChild(hwnd, false);
  // Set before the widgets are touched: hiding them can raise events, and the handlers must find
  // the window gone and send it nothing more.
  w->alive = false;
  KillTimersOf(hwnd);
  DropMessagesFor(hwnd);
  QWidget* top = w->sub ? static_cast<QWidget*>(w->sub.data()) : w->widget.data();
  if (top) {
    if (w->sub && w->sub->mdiArea()) w->sub->mdiArea()->removeSubWindow(w->sub);
    top->hide();
    // Deleted later, since this may run inside one of the widget's own event handlers.
    top->deleteLater();
  }
  if (GetFocus() == hwnd) SetFocusWindow(nullptr);
  DestroyMenu(w->menuBar);
  DestroyMenu(w->sysMenu);
  // Comes last because w points to the object that is freed here.
  FreeSlot(hwnd);
}

void DestroyAllWindows() {
  // Ending a window ends its children too, and these may stand later in the copied list, hence the
  // Live test.
  for (HWND w : AllWindows())
    if (Live(w) && Win(w)->kind != WindowKind::Desktop) DestroyQuietly(w);
}

}  // namespace platform_internal

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || !*wc->lpszClassName) return 0;
  // CreateWindow deals with these two names before it looks at the registered classes, so a class
  // of that name could never be used.
  if (strcasecmp(wc->lpszClassName, "mdiclient") == 0 || strcasecmp(wc->lpszClassName, "edit") == 0)
    return 0;
  // A name registered again is changed in place. Windows already made take on its new background,
  // as they look it up through cls, but keep the procedure they were made with.
  ClassInfo* c = const_cast<ClassInfo*>(LookupClass(wc->lpszClassName));
  if (!c) c = classes.emplace_back(std::make_unique<ClassInfo>()).get();
  c->name = wc->lpszClassName;
  c->proc = wc->lpfnWndProc;
  c->background = wc->hbrBackground;
  c->menuResource = wc->menuResource;
  c->icon = wc->hIcon;
  c->instance = wc->hInstance;
  auto it = std::find_if(classes.begin(), classes.end(), [c](const auto& k) { return k.get() == c; });
  // Never 0, which means failure. The third class gets 0xC002, and gets it again when registered
  // anew, since classes keep their places.
  return static_cast<ATOM>(0xC000 + (it - classes.begin()));
}

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
  if (!className) return nullptr;
  if (parent && !Live(parent)) return nullptr;
  if (strcasecmp(className, "mdiclient") == 0) {
    if (!parent || Win(parent)->kind != WindowKind::TopLevel) return nullptr;
    return CreateMdiClient(parent, static_cast<const CLIENTCREATESTRUCT*>(param), style);
  }
  if (strcasecmp(className, "edit") == 0) {
    if (!parent) return nullptr;
    return CreateEdit(parent, style, x, y, width, height);
  }
  const ClassInfo* cls = LookupClass(className);
  if (!cls) return nullptr;
  EnsureApplication();
  if (!HaveApplication()) return nullptr;  // no windows without a display to show them on

  // Without WS_CHILD the parent is not stored; the procedure can still read it in CREATESTRUCT.
  bool top = !parent || !(style & WS_CHILD);
  HWND hwnd = NewWindow(top ? WindowKind::TopLevel : WindowKind::Child, cls, cls->proc,
                        top ? nullptr : parent, style, title);
  if (top) {
    auto* mw = new FrameWindow(hwnd);
    Tag(mw, hwnd);
    Win(hwnd)->widget = mw;
    Win(hwnd)->canvas = NewCanvas(hwnd, mw);
    mw->setCentralWidget(Win(hwnd)->canvas);
    mw->setWindowTitle(QString::fromLatin1(Win(hwnd)->title.c_str()));
    if (cls->icon) mw->setWindowIcon(IconFor(cls->instance ? cls->instance : instance, cls->icon));
    // The caller's menu comes before the class's. Resources are looked up in the class's instance,
    // or in the caller's when the class names none.
    HMENU bar = menu ? menu : (cls->menuResource ? LoadMenu(cls->instance ? cls->instance : instance,
                                                            cls->menuResource)
                                                 : nullptr);
    if (bar) AttachMenuBar(hwnd, bar);
    QRect screen = ScreenRect();
    // A default x replaces y as well, whatever was passed, and a default width does the same to
    // the height. A screen of 1024 by 768 gives a window of 768 by 576.
    if (x == CW_USEDEFAULT) x = screen.x() + 40, y = screen.y() + 40;
    if (width == CW_USEDEFAULT) width = screen.width() * 3 / 4, height = screen.height() * 3 / 4;
    mw->setGeometry(x, y, std::max(1, width), std::max(1, height));
  } else {
    Win(hwnd)->canvas = NewCanvas(hwnd, ParentWidgetFor(parent));
    Win(hwnd)->widget = Win(hwnd)->canvas;
    Win(hwnd)->canvas->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                              std::max(0, width == CW_USEDEFAULT ? 100 : width),
                              std::max(0, height == CW_USEDEFAULT ? 100 : height));
    // Hidden explicitly, as Qt would otherwise show it together with its parent before ShowWindow
    // is called.
    Win(hwnd)->canvas->hide();
  }

  // Built after the widgets, so the procedure can already draw and make children in WM_CREATE. A
  // top-level window's defaults have been replaced by real numbers here; a child's are passed on
  // as given.
  CREATESTRUCT cs{param, instance, parent, height, width, y, x, style, title, className};
  // The procedure refuses the window with -1. It may also have ended the window itself and
  // returned something else, which the Live test below catches.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!Live(hwnd)) return nullptr;
  // Sends the first WM_SIZE before the window is shown, so the program knows its client area when
  // it first paints.
  SyncGeometry(hwnd);
  if (Live(hwnd) && (style & WS_VISIBLE))
    ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  return Live(hwnd) ? hwnd : nullptr;
}

// The window hears WM_DESTROY while it and its children still exist, then the children are told,
// and only then is the object freed. The children are listed after the message, so those made or
// ended during it are counted rightly.
BOOL DestroyWindow(HWND hwnd) {
  if (!Live(hwnd) || Win(hwnd)->kind == WindowKind::Desktop) return 0;
  if (Win(hwnd)->kind == WindowKind::MdiChild) ForgetMdiChild(hwnd, true);
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(hwnd)) DestroyWindow(child);
  DestroyQuietly(hwnd);
  return 1;
}

BOOL IsWindow(HWND hwnd) { return Live(hwnd) ? 1 : 0; }

BOOL IsIconic(HWND hwnd) {
  if (!Live(hwnd)) return 0;
  if (Win(hwnd)->sub) return Win(hwnd)->sub->isMinimized();
  if (Win(hwnd)->kind == WindowKind::TopLevel && Win(hwnd)->widget) return Win(hwnd)->widget->isMinimized();
  return 0;
}

BOOL IsZoomed(HWND hwnd) {
  if (!Live(hwnd)) return 0;
  if (Win(hwnd)->sub) return Win(hwnd)->sub->isMaximized();
  if (Win(hwnd)->kind == WindowKind::TopLevel && Win(hwnd)->widget) return Win(hwnd)->widget->isMaximized();
  return 0;
}

BOOL ShowWindow(HWND hwnd, int state) {
  if (!Live(hwnd) || Win(hwnd)->kind == WindowKind::Desktop) return 0;
  BOOL was = Win(hwnd)->visible;
  QWidget* w = Win(hwnd)->sub ? static_cast<QWidget*>(Win(hwnd)->sub.data()) : Win(hwnd)->widget.data();
  if (!w) return was;
  // Only windows with a frame have a minimised or maximised state; any other kind is simply shown.
  bool outer = Win(hwnd)->kind == WindowKind::TopLevel || Win(hwnd)->kind == WindowKind::MdiChild;
  // Taken before showing, because the window manager may change it; FitDecorations needs the
  // rectangle the program asked for.
  QRect before = w->geometry();
  switch (state) {
    case SW_HIDE: w->hide(); Win(hwnd)->visible = false; break;
    case SW_SHOWMAXIMIZED:
      if (outer) w->showMaximized(); else w->show();
      Win(hwnd)->visible = true;
      ApplySizeLimits(hwnd);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      if (outer) w->showMinimized(); else w->show();
      Win(hwnd)->visible = true;
      break;
    case SW_RESTORE:
      if (outer) w->showNormal(); else w->show();
      Win(hwnd)->visible = true;
      break;
    default:
      // Only SW_SHOWNORMAL brings a minimised or maximised window back to its normal size; other
      // values reaching here show it as it is.
      if (outer && (w->isMinimized() || w->isMaximized()) && state == SW_SHOWNORMAL) w->showNormal();
      else w->show();
      Win(hwnd)->visible = true;
  }
  if (Win(hwnd)->kind == WindowKind::TopLevel && Win(hwnd)->visible) {
    FitDecorations(hwnd, before);
    // Lays the canvas out now and not at the next event, so it has its size before SyncGeometry
    // tells the program.
    if (QLayout* l = w->layout()) l->activate();
  }
  SyncGeometry(hwnd);
  return was;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Live(hwnd)) return 0;
  // Dispatched directly and not queued, so the painting is done on return. Nothing happens when no
  // part is marked invalid.
  if (Win(hwnd)->invalid && Win(hwnd)->visible && Win(hwnd)->proc && Win(hwnd)->canvas) {
    MSG m{hwnd, WM_PAINT, 0, 0};
    DispatchMessage(&m);
  }
  return 1;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  if (!Live(hwnd) || Win(hwnd)->kind == WindowKind::Desktop) return 0;
  width = std::max(0, width);
  height = std::max(0, height);
  if (Win(hwnd)->sub) {
    // Taken out of the maximised or minimised state first, so that the rectangle applies to the
    // normal window. For an MDI child it includes border and caption.
    if (Win(hwnd)->sub->isMaximized() || Win(hwnd)->sub->isMinimized()) Win(hwnd)->sub->showNormal();
    Win(hwnd)->sub->setGeometry(x, y, width, height);
  } else if (Win(hwnd)->widget) {
    if (Win(hwnd)->kind == WindowKind::Dialog) Win(hwnd)->widget->setFixedSize(width, height);
    Win(hwnd)->widget->setGeometry(x, y, width, height);
  }
  SyncGeometry(hwnd);
  if (repaint && Live(hwnd)) InvalidateRect(hwnd, nullptr, 1);
  return 1;
}

namespace {

// An MDI child's frame shows a new title at once when it last showed one a frame's time
// ago or more, else at the end of that frame: keys typed faster than frames (the message
// windows count every letter in their titles) cost one repaint of each title a frame.
void ShowTitleThisFrame(HWND hwnd) {
  constexpr qint64 kFrameMs = 16;
  WindowObject* w = Win(hwnd);
  // A timer is already waiting and reads the title when it goes off, so it will show the newest
  // one.
  if (w->titleDue) return;
  // A title never shown before counts as a full frame old and appears at once. With one shown at 0
  // ms and changes at 5 and 9, the first sets a timer for 11 ms, and at 16 the title from 9 is
  // shown.
  const qint64 since = w->titleShown.isValid() ? w->titleShown.elapsed() : kFrameMs;
  if (since >= kFrameMs) {
    w->titleShown.start();
    NotifyTitle(hwnd);
    return;
  }
  w->titleDue = true;
  QTimer::singleShot(static_cast<int>(kFrameMs - since), [hwnd] {
    if (!Live(hwnd) || !Win(hwnd)->titleDue) return;
    Win(hwnd)->titleDue = false;
    Win(hwnd)->titleShown.start();
    NotifyTitle(hwnd);
  });
}

}  // namespace

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!Live(hwnd)) return 0;
  // These keep their text outside the title field, so their procedure has to store it.
  if (Win(hwnd)->kind == WindowKind::Edit || Win(hwnd)->kind == WindowKind::Control)
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
  const std::string title = text ? text : "";
  // A view redrawn sets its own title again and again; an MDI child always shows its title.
  if (Win(hwnd)->kind == WindowKind::MdiChild && title == Win(hwnd)->title) return 1;
  // Stored at once even if the caption follows later, so GetWindowText returns the new title
  // straight away.
  Win(hwnd)->title = title;
  if (Win(hwnd)->kind == WindowKind::MdiChild) ShowTitleThisFrame(hwnd);
  else NotifyTitle(hwnd);
  return 1;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!Live(hwnd)) return 0;
  std::string t = Win(hwnd)->kind == WindowKind::Edit ? EditText(hwnd) : Win(hwnd)->title;
  // The count returned leaves out the closing zero and is at most size - 1; longer text is cut.
  int n = std::min(static_cast<int>(t.size()), size - 1);
  std::memcpy(buffer, t.data(), static_cast<std::size_t>(n));
  buffer[n] = 0;
  return n;
}

// The corner is always 0,0, so right and bottom are the width and height. A window that is gone
// leaves an empty rectangle and not the caller's old values.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return 0;
  *rect = RECT{0, 0, 0, 0};
  if (!Live(hwnd)) return 0;
  QSize s = ClientSize(hwnd);
  rect->right = s.width();
  rect->bottom = s.height();
  return 1;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return 0;
  *rect = RECT{0, 0, 0, 0};
  if (!Live(hwnd)) return 0;
  // A top-level window gives its outer frame on the screen, a child its place within its parent
  // widget. Right and bottom are left plus width and top plus height: a left of 10 and a width of
  // 100 give 110, where QRect's own right would be 109.
  QRect g;
  if (Win(hwnd)->kind == WindowKind::Desktop) g = ScreenRect();
  else if (Win(hwnd)->sub) g = Win(hwnd)->sub->geometry();
  else if (Win(hwnd)->kind == WindowKind::MdiClient) g = QRect(QPoint(0, 0), ClientSize(hwnd));
  else if (Win(hwnd)->kind == WindowKind::TopLevel && Win(hwnd)->widget) g = Win(hwnd)->widget->frameGeometry();
  else if (Win(hwnd)->widget) g = Win(hwnd)->widget->geometry();
  *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  return 1;
}

HWND GetDesktopWindow() {
  if (!Live(desktop)) {
    auto d = std::make_unique<WindowObject>();
    d->kind = WindowKind::Desktop;
    d->visible = true;
    desktop = NewSlot(std::move(d));
  }
  return desktop;
}

HWND GetParent(HWND hwnd) { return Live(hwnd) && Live(Win(hwnd)->parent) ? Win(hwnd)->parent : nullptr; }

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
  if (!Live(hwnd)) return 0;
  // Qt paints these two itself, so its own update is asked for and no WM_PAINT follows.
  if (Win(hwnd)->kind == WindowKind::Edit || Win(hwnd)->kind == WindowKind::MdiClient) {
    if (Win(hwnd)->widget) Win(hwnd)->widget->update();
    return 1;
  }
  // The rectangle is ignored and the whole window is marked. No message is queued: the loop makes
  // a WM_PAINT from this flag once no other message waits, so many calls lead to one painting. A
  // wish to erase stays set if a later call does not repeat it.
  Win(hwnd)->invalid = true;
  if (erase) Win(hwnd)->erase = true;
  return 1;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Live(hwnd)) return 0;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
      Win(hwnd)->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
      NotifyTitle(hwnd);
      return 1;
    case WM_GETTEXT:
      return GetWindowText(hwnd, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF063 is taken as 0xF060.
      switch (wParam & 0xFFF0) {
        // Goes through the window's own procedure, which can refuse or ask the user; only an
        // unhandled WM_CLOSE comes back here and destroys.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 in a child is meant for the whole top-level window. It is posted, so the close
      // begins after this key has been dealt with.
      if (wParam == VK_F4) PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_KEYDOWN:
      // F10 alone opens the menu bar, as on today's desktops.
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
        OpenMenuBar(TopLevelOf(hwnd));
      return 0;
    case WM_SYSCHAR:
      OpenMenuByMnemonic(TopLevelOf(hwnd), static_cast<char>(wParam));
      return 0;
    default:
      return 0;
  }
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return ScreenRect().width();
    case SM_CYSCREEN: return ScreenRect().height();
    case SM_CYCAPTION: {
      if (seam().captionHeight > 0) return seam().captionHeight;
      // There is no style to ask before the application exists, so a fixed height stands in.
      if (!HaveApplication()) return 20;
      QStyleOptionTitleBar opt;
      // The style works the height out from the font, so it must be given the one that MDI title
      // bars use.
      opt.fontMetrics = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"));
      opt.titleBarFlags = Qt::SubWindow;
      return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, nullptr);
    }
    default: return 0;
  }
}

// The identifier serves as the handle; nothing is loaded, so there is nothing to free.
HCURSOR LoadCursor(HINSTANCE, HCURSOR id) { return id; }
