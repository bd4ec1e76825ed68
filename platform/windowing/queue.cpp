// The message queue, the message loop primitives, and Qt input turned into messages.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <deque>
#include <utility>

#include "platform/accessibility/internal.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

std::deque<MSG> queue;
constexpr char kShiftedDigits[] = ")!@#$%^&*(";  // what Shift makes of 0 to 9
BYTE keyState[256];    // as of the last key message retrieved: what GetKeyState reports
BYTE asyncState[256];  // as of the last key posted
HWND focusWindow = nullptr;
int boxWaits = 0;            // message boxes waiting for their answer, one inside another
bool closeKeyKept = false;   // Alt+F4 was pressed in one of them
// Keys that went down on one of our windows and have not come up anywhere since: a
// further press of one of them is a repeat. Used where the server marks repeats itself.
bool held[256];
bool serverMarksRepeats = false;  // detectable auto-repeat is in force
// The window each key last went down on, so that it gets the key's release even when the
// key comes up where another window has the keys.
HWND pressedOn[256];

void NoteRetrieved(const MSG& m) {
  UINT vk = static_cast<UINT>(m.wParam) & 0xFF;
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!(keyState[vk] & 0x80)) keyState[vk] ^= 0x01;
      keyState[vk] |= 0x80;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      keyState[vk] &= static_cast<BYTE>(~0x80);
      break;
    default:
      break;
  }
}

HWND NextPaint() {
  for (HWND w : AllWindows())
    if (Win(w)->alive && Win(w)->invalid && Win(w)->visible && Win(w)->canvas && Win(w)->proc && !IsIconic(w)) return w;
  return nullptr;
}

// The window that receives keys typed into a widget: the MDI child that holds it, else
// the widget's own window. Menus, message boxes and other dialogs keep their keys.
HWND KeyTarget(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) return nullptr;
  for (QWidget* p = w; p; p = p->parentWidget()) {
    if (qobject_cast<QMenu*>(p) || qobject_cast<QMenuBar*>(p)) return nullptr;
    if (p->isWindow()) {
      if (!p->property("ziffraWindow").isValid()) return nullptr;
      break;
    }
  }
  HWND h = WindowOf(w);
  if (!h) return nullptr;
  HWND child = MdiChildOf(h);
  return child ? child : h;
}

class InputFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::ShortcutOverride:
        // Every key goes to the queue; no Qt shortcut may take it first.
        if (KeyTarget(o)) {
          e->accept();
          return true;
        }
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        bool down = e->type() == QEvent::KeyPress;
        const UINT vk = VirtualKeyOf(k);
        if (!down) held[vk] = false;  // wherever it comes up
        HWND target = boxWaits > 0 ? nullptr : KeyTarget(o);  // a message box has the keys
        if (!target && down && boxWaits > 0 && k->key() == Qt::Key_F4 &&
            k->modifiers() == Qt::AltModifier) {
          closeKeyKept = true;
          return true;
        }
        if (!target) {
          // Let go while a menu, a message box or a dialog has the keys: the window the
          // key went down on still gets its release, so it does not wait for it for good.
          const bool real = serverMarksRepeats || !k->isAutoRepeat();
          if (!down && real && vk && AsyncKeyDown(vk) && Live(pressedOn[vk]))
            PostKey(pressedOn[vk], vk, false, false);
          return false;
        }
        // With the server marking repeats, every release is real and a press of a key that
        // is down is a repeat; Qt's own flag comes from a look-ahead that can be wrong
        // either way, so it counts only where the server does not mark them.
        bool repeat = down && held[vk];
        if (!serverMarksRepeats && k->isAutoRepeat()) {
          if (!down) return true;  // repeats are key downs only
          repeat = true;
        }
        if (down) held[vk] = true;
        // A modifier pressed or let go while another window had the keys (a menu, a
        // message box) is put right first, so the key state the program reads agrees
        // with the keyboard and no Ctrl stays down for good.
        Qt::KeyboardModifiers mods = k->modifiers();
        const struct { Qt::Key key; Qt::KeyboardModifier held; UINT vk; } modifiers[] = {
            {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
            {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
            {Qt::Key_Alt, Qt::AltModifier, VK_MENU},
        };
        for (const auto& m : modifiers) {
          bool isDown = mods & m.held;
          if (k->key() != m.key && AsyncKeyDown(m.vk) != isDown) PostKey(target, m.vk, isDown, false);
        }
        if (vk && down) MoveReadingCaret(target, vk);
        if (vk) PostKey(target, vk, down, repeat);
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease: {
        auto* w = qobject_cast<QWidget*>(o);
        HWND h = w ? WindowOf(w) : nullptr;
        if (!h) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        bool down = e->type() != QEvent::MouseButtonRelease;
        HWND child = MdiChildOf(h);
        if (down && child && Live(Win(child)->parent) && Win(Win(child)->parent)->active != child)
          ActivateMdiChild(child);
        if (Win(h)->canvas != w) return false;
        bool right = m->button() == Qt::RightButton;
        if (!right && m->button() != Qt::LeftButton) return true;
        SetAsyncKey(right ? VK_RBUTTON : VK_LBUTTON, down);
        UINT msg = right ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                         : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        QPoint p = m->position().toPoint();
        PostMouse(h, msg, p.x(), p.y());
        if (down) SetFocusWindow(child ? child : h);
        return true;
      }
      case QEvent::ApplicationDeactivate:
        // Keys that come up in another program are never reported: they are let go here.
        for (UINT vk = 1; vk < 256; ++vk)
          if (AsyncKeyDown(vk) && Live(pressedOn[vk])) PostKey(pressedOn[vk], vk, false, false);
        ClearKeyState();
        return false;
      default:
        return false;
    }
  }
};

}  // namespace

namespace platform_internal {

UINT VirtualKeyOf(const QKeyEvent* k) {
  int key = k->key();
  bool keypad = k->modifiers() & Qt::KeypadModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return keypad ? VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0) : static_cast<UINT>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  for (int d = 0; d < 10; ++d)
    if (key == kShiftedDigits[d]) return static_cast<UINT>('0' + d);
  switch (key) {
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    default: return 0;
  }
}

// The window with the keyboard's focus changes: the focus mark of the one that had it goes.
void MoveFocusTo(HWND hwnd) {
  if (hwnd == focusWindow) return;
  const HWND previous = std::exchange(focusWindow, hwnd);
  if (Live(previous)) HideFocusMark(previous);
}

void InstallInputFilter() {
  static InputFilter* filter = nullptr;
  if (filter || !HaveApplication()) return;
  filter = new InputFilter(qApp);
  qApp->installEventFilter(filter);
  serverMarksRepeats = RequestDetectableAutoRepeat();
  WatchBlockedCloses();
  QObject::connect(qApp, &QApplication::focusChanged, filter, [](QWidget*, QWidget* now) {
    if (HWND h = now ? WindowOf(now) : nullptr) {
      HWND child = MdiChildOf(h);
      MoveFocusTo(child ? child : h);
    }
  });
}

void DropMessagesFor(HWND hwnd) {
  std::erase_if(queue, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

bool IsQueued(HWND hwnd, UINT msg, WPARAM wParam) {
  for (const MSG& m : queue)
    if (m.hwnd == hwnd && m.message == msg && m.wParam == wParam) return true;
  return false;
}

void ClearQueue() { queue.clear(); }

bool RetrieveMessage(MSG* msg) {
  if (!queue.empty()) {
    *msg = queue.front();
    queue.pop_front();
    NoteRetrieved(*msg);
    return true;
  }
  if (HWND p = NextPaint()) {
    *msg = MSG{p, WM_PAINT, 0, 0};
    return true;
  }
  return false;
}

namespace {

// Dispatches the first queued message (with holdCloses, the first that is no WM_CLOSE of
// a top-level window), else a paint; false at WM_QUIT or when there is nothing to do.
bool Pump(bool holdCloses) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (it->message == WM_QUIT) return false;
    if (holdCloses && it->message == WM_CLOSE && Live(it->hwnd) &&
        Win(it->hwnd)->kind == WindowKind::TopLevel)
      continue;
    MSG m = *it;
    queue.erase(it);
    NoteRetrieved(m);
    TranslateMessage(&m);
    DispatchMessage(&m);
    return true;
  }
  HWND p = NextPaint();
  if (!p) return false;
  MSG m{p, WM_PAINT, 0, 0};
  DispatchMessage(&m);
  return true;
}

}  // namespace

bool PumpOne() { return Pump(false); }

void BeginBoxWait() { ++boxWaits; }
bool BoxWaiting() { return boxWaits > 0; }

bool PumpOneInBox() { return Pump(true); }

namespace {

void PostCloseKey(HWND target) {
  PostKey(target, VK_MENU, true, false);
  PostKey(target, VK_F4, true, false);
  PostKey(target, VK_F4, false, false);
  PostKey(target, VK_MENU, false, false);
}

}  // namespace

void EndBoxWait() {
  if (--boxWaits > 0 || !closeKeyKept) return;
  closeKeyKept = false;
  PostCloseKey(GetFocus());
}

void CloseByWindowManager(HWND topLevel) {
  if (!Live(topLevel)) return;
  if (boxWaits > 0) {
    closeKeyKept = true;
    return;
  }
  HWND focus = GetFocus();
  PostCloseKey(Live(focus) && TopLevelOf(focus) == topLevel ? focus : topLevel);
}

void SetAsyncKey(UINT vk, bool down) {
  BYTE& b = asyncState[vk & 0xFF];
  b = down ? static_cast<BYTE>(b | 0x80) : static_cast<BYTE>(b & ~0x80);
}

bool AsyncKeyDown(UINT vk) { return asyncState[vk & 0xFF] & 0x80; }

void ClearKeyState() {
  for (int i = 0; i < 256; ++i) {
    held[i] = false;
    pressedOn[i] = nullptr;
    keyState[i] &= static_cast<BYTE>(~0x80);
    asyncState[i] &= static_cast<BYTE>(~0x80);
  }
}

UINT CharOfKey(UINT vk, bool shift, bool ctrl) {
  if (vk >= 'A' && vk <= 'Z') return ctrl ? vk - 'A' + 1 : (shift ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return ctrl ? 0 : (shift ? static_cast<UINT>(kShiftedDigits[vk - '0']) : vk);
  switch (vk) {
    case VK_OEM_MINUS: return ctrl ? 0x1F : (shift ? '_' : '-');
    case VK_SUBTRACT: return '-';
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 0x08;
    case VK_TAB: return ctrl ? 0 : 0x09;
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

void PostKey(HWND target, UINT vk, bool down, bool repeat) {
  if (down) SetAsyncKey(vk, true);
  bool sys = vk == VK_MENU || (AsyncKeyDown(VK_MENU) && !AsyncKeyDown(VK_CONTROL));
  if (!down) SetAsyncKey(vk, false);
  if (!Live(target)) {
    // No window has the focus: the state still changes, as for a key typed elsewhere.
    MSG m{nullptr, down ? WM_KEYDOWN : WM_KEYUP, vk, 0};
    NoteRetrieved(m);
    return;
  }
  if (down) pressedOn[vk & 0xFF] = target;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1;
  if (repeat || !down) lp |= LPARAM(1) << 30;
  if (!down) lp |= static_cast<LPARAM>(0x80000000u);
  PostMessage(target, msg, vk, lp);
}

void PostMouse(HWND target, UINT msg, int x, int y) {
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) HideFocusMark(target);
  WPARAM flags = 0;
  if (AsyncKeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (AsyncKeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (AsyncKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (AsyncKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  PostMessage(target, msg, flags, MAKELONG(x, y));
}

void SetFocusWindow(HWND hwnd) { MoveFocusTo(hwnd); }

bool RunLoopTranslations(MSG* msg) {
  HWND client = nullptr;
  for (HWND w : AllWindows())
    if (Win(w)->alive && Win(w)->kind == WindowKind::MdiClient && Live(Win(w)->parent)) {
      client = w;
      break;
    }
  if (client && TranslateMDISysAccel(client, msg)) return true;
  HACCEL accel = LastAccelerators();
  return client && accel && TranslateAccelerator(Win(client)->parent, accel, msg);
}

}  // namespace platform_internal

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Live(hwnd) || !Win(hwnd)->proc) return 0;
  return Win(hwnd)->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Live(hwnd)) return 0;
  queue.push_back(MSG{hwnd, msg, wParam, lParam});
  return 1;
}

void PostQuitMessage(int exitCode) {
  queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
  if (!msg) return 0;
  for (;;) {
    if (RetrieveMessage(msg)) return msg->message == WM_QUIT ? 0 : 1;
    if (!HaveApplication()) break;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (seam().active) {
      // Under the seam the loop never waits: once idle it ends, and the test drives on.
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (RetrieveMessage(msg)) return msg->message == WM_QUIT ? 0 : 1;
      break;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  *msg = MSG{nullptr, WM_QUIT, 0, 0};
  return 0;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return 0;
  if (HaveApplication()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    if ((first || last) && (it->message < first || it->message > last)) continue;
    *msg = *it;
    if (remove & PM_REMOVE) {
      queue.erase(it);
      NoteRetrieved(*msg);  // a key taken here no longer counts as held
    }
    return 1;
  }
  return 0;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
  bool sys = msg->message == WM_SYSKEYDOWN;
  UINT c = CharOfKey(static_cast<UINT>(msg->wParam), GetKeyState(VK_SHIFT) < 0,
                     !sys && GetKeyState(VK_CONTROL) < 0);
  if (!c) return 0;
  queue.push_front(MSG{msg->hwnd, sys ? WM_SYSCHAR : WM_CHAR, c, msg->lParam});
  return 1;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !Live(msg->hwnd)) return 0;
  HWND h = msg->hwnd;
  if (msg->message != WM_PAINT) {
    const LRESULT r = SendMessage(h, msg->message, msg->wParam, msg->lParam);
    SendDrawnChanges();
    return r;
  }
  int begun = Win(h)->paintsBegun;
  LRESULT r = SendMessage(h, WM_PAINT, 0, 0);
  // A procedure that does not paint must not be asked again and again.
  if (Live(h) && Win(h)->paintsBegun == begun) Win(h)->invalid = Win(h)->erase = false;
  SendDrawnChanges();
  return r;
}

short GetKeyState(int virtualKey) {
  BYTE b = keyState[static_cast<UINT>(virtualKey) & 0xFF];
  return static_cast<short>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

UINT MapVirtualKey(UINT code, UINT mapType) {
  if (mapType != 2) return 0;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
  switch (code) {
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return '-';
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

HWND SetFocus(HWND hwnd) {
  HWND previous = GetFocus();
  if (!hwnd) {
    MoveFocusTo(nullptr);
    return previous;
  }
  if (!Live(hwnd)) return nullptr;
  QWidget* w = Win(hwnd)->canvas ? Win(hwnd)->canvas.data() : Win(hwnd)->widget.data();
  if (w) w->setFocus();
  MoveFocusTo(hwnd);
  return previous;
}

HWND GetFocus() { return Live(focusWindow) ? focusWindow : nullptr; }
