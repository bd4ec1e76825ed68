// The multiple-document interface: the MDI client (a QMdiArea in the frame), its children
// (QMdiSubWindows), their activation and the list of children in the window menu.
#include <QApplication>
#include <QLayout>
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// Null for a dead client, and for a window whose widget is no QMdiArea; callers test the result
// before they use it.
QMdiArea* AreaOf(HWND client) {
  return Live(client) ? qobject_cast<QMdiArea*>(Win(client)->widget.data()) : nullptr;
}

// Builds the child from the inside out: its entry in the window table, the Qt frame and canvas,
// its window menu and its place, and then WM_CREATE, so that the program's handler meets a window
// that already has them. The program runs inside several of these calls and may destroy the child,
// which is why Live is asked again after them. Null means that no child was left standing.
HWND CreateMdiChild(HWND client, const MDICREATESTRUCT* mcs) {
  if (!mcs || !mcs->szClass) return nullptr;
  QMdiArea* area = AreaOf(client);
  if (!area) return nullptr;
  const ClassInfo* cls = LookupClass(mcs->szClass);
  if (!cls) return nullptr;
  HWND hwnd = NewWindow(WindowKind::MdiChild, cls, cls->proc, client, mcs->style | WS_CHILD,
                        mcs->szTitle);
  QMdiSubWindow* sub = NewMdiFrame(hwnd);
  Win(hwnd)->sub = sub;
  Win(hwnd)->canvas = NewCanvas(hwnd, nullptr);
  Win(hwnd)->widget = Win(hwnd)->canvas;
  sub->setWidget(Win(hwnd)->canvas);
  // Closing the Qt frame must not delete it: the child's life is the layer's to end, through
  // DestroyWindow.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWindowTitle(QString::fromLatin1(Win(hwnd)->title.c_str()));
  if (Win(hwnd)->cls->icon) sub->setWindowIcon(IconFor(Win(hwnd)->cls->instance, Win(hwnd)->cls->icon));
  area->addSubWindow(sub);
  // Out of sight until WM_CREATE has been answered; ShowWindow below brings it up in the state the
  // style asks for.
  sub->hide();
  Win(hwnd)->sysMenu = CreateSystemMenu(hwnd);
  QMenu* sysMenu = QtMenu(Win(hwnd)->sysMenu);
  sub->setSystemMenu(sysMenu);
  sysMenu->setWindowFlags(Qt::Popup);  // taking it in made it a plain child widget
  sysMenu->hide();

  QSize areaSize = ClientSize(client);
  // The new child is not in the list yet, so n counts those before it. With two children there, a
  // default place is x = y = 48; in a client area of 900 by 600 a default size is 600 by 400. A
  // default x decides y too, and a default cx decides cy.
  int n = static_cast<int>(Win(client)->children.size());
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  if (x == CW_USEDEFAULT) x = y = 24 * n;
  if (cx == CW_USEDEFAULT) cx = areaSize.width() * 2 / 3, cy = areaSize.height() * 2 / 3;
  sub->setGeometry(x, y, std::max(1, cx), std::max(1, cy));
  // Qt would lay the frame out later; done now, the canvas has its size before WM_CREATE is
  // handled.
  if (QLayout* l = sub->layout()) l->activate();
  Win(client)->children.push_back(hwnd);

  // The handler gets the place and size with the defaults already worked out, height before width
  // and y before x as the structure orders them. The creation parameter is the MDICREATESTRUCT
  // itself, through which the program reaches its own data.
  CREATESTRUCT cs{const_cast<MDICREATESTRUCT*>(mcs), mcs->hOwner, client, cy, cx, y, x,
                  Win(hwnd)->style, mcs->szTitle, mcs->szClass};
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!Live(hwnd)) return nullptr;
  SyncGeometry(hwnd);
  if (!Live(hwnd)) return nullptr;
  // With both style bits set, maximised wins over minimised.
  ShowWindow(hwnd, (mcs->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                   : (mcs->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
  if (!Live(hwnd)) return nullptr;
  ActivateMdiChild(hwnd);
  RefreshChildList(client);
  return Live(hwnd) ? hwnd : nullptr;
}

// The window menu's entry for the child at index n of the list: "&1 Title" and so on.
std::string ListEntry(UINT n, HWND child) {
  return "&" + std::to_string(n + 1) + " " + Win(child)->title;
}

// A count raised by ForgetMdiChild around hiding a frame and read by the subWindowActivated
// handler that CreateMdiClient connects.
int ignoreQtActivation = 0;  // while a child is taken away, Qt's own switch is not news

// The remaining child that was active last.
HWND MostRecentChild(HWND client) {
  QMdiArea* area = AreaOf(client);
  if (area) {
    // The history ends with the frame activated last, hence the walk from the back. A child being
    // taken away may still have its frame in the area; it is passed over because ForgetMdiChild
    // has already erased it from the client's list.
    QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto s = order.rbegin(); s != order.rend(); ++s) {
      HWND h = WindowOf(*s);
      if (h && std::find(Win(client)->children.begin(), Win(client)->children.end(), h) != Win(client)->children.end())
        return h;
    }
  }
  // Without a usable history the child at the end of the list, the one created last, is taken.
  return Win(client)->children.empty() ? nullptr : Win(client)->children.back();
}

// Goes by the client's list, the order of creation, and wraps: from the last of three children to
// the first. A window that is not in the list, or null, gives the first child.
HWND NextChild(HWND client, HWND from) {
  auto& c = Win(client)->children;
  if (c.empty()) return nullptr;
  auto it = std::find(c.begin(), c.end(), from);
  if (it == c.end()) return c.front();
  ++it;
  return it == c.end() ? c.front() : *it;
}

}  // namespace

namespace platform_internal {

HWND CreateMdiClient(HWND frame, const CLIENTCREATESTRUCT* ccs, DWORD style) {
  auto* mw = qobject_cast<QMainWindow*>(Win(frame)->widget.data());
  if (!mw) return nullptr;
  HWND client = NewWindow(WindowKind::MdiClient, nullptr, MdiClientProc, frame, style, "");
  auto* area = new QMdiArea;
  area->setProperty("ziffraWindow",
                    QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(client)));
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  area->setBackground(ClassBackground(frame));
  Win(client)->widget = area;
  Win(client)->visible = true;
  if (ccs) {
    Win(client)->windowMenu = ccs->hWindowMenu;
    Win(client)->idFirstChild = ccs->idFirstChild;
  }
  // The frame's own drawing area gives way to the MDI client.
  Win(frame)->canvas = nullptr;
  Win(frame)->image = QImage();
  Win(frame)->kept.picture = QImage();
  // The main window takes ownership of the area and gives up the central widget it had, so the
  // frame's canvas and images are let go before this.
  mw->setCentralWidget(area);
  // The handler holds the client's handle and no pointer, so a call after the client's end finds a
  // dead window and does nothing.
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [client](QMdiSubWindow* s) {
    // Qt reports a null window when the frame loses the focus; the active child stays.
    HWND c = s && !ignoreQtActivation ? WindowOf(s) : nullptr;
    // The test against the active child ends the circle: ActivateMdiChild records the child first
    // and then tells Qt, whose signal comes back here and finds nothing new.
    if (Live(client) && c && Win(c)->kind == WindowKind::MdiChild && c != Win(client)->active &&
        std::find(Win(client)->children.begin(), Win(client)->children.end(), c) != Win(client)->children.end())
      ActivateMdiChild(c);
  });
  return client;
}

// The one way to make a child active, whether the program, the window menu or Qt asks. Messages go
// out just when the active child changes; for the child already active, the call still brings Qt's
// active frame and the focus into line.
void ActivateMdiChild(HWND child) {
  if (!Live(child) || Win(child)->kind != WindowKind::MdiChild || !Live(Win(child)->parent)) return;
  HWND client = Win(child)->parent;
  HWND old = Win(client)->active;
  if (old != child) {
    // Recorded before the messages, so that a handler that asks for the active child, or activates
    // it again, sees the new state.
    Win(client)->active = child;
    // The child that loses comes first (wParam 0), then the one that gains (wParam 1); lParam
    // names the other. Either handler may destroy windows, so both are looked at again before they
    // are used.
    if (Live(old)) SendMessage(old, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(child));
    if (!Live(child)) return;
    SendMessage(child, WM_MDIACTIVATE, 1, reinterpret_cast<LPARAM>(Live(old) ? old : nullptr));
    if (!Live(child)) return;
    RefreshChildList(client);
  }
  // Looked up after the messages, since a handler may have ended the client.
  QMdiArea* area = AreaOf(client);
  if (area && Win(child)->sub && area->activeSubWindow() != Win(child)->sub) area->setActiveSubWindow(Win(child)->sub);
  if (Win(child)->canvas) Win(child)->canvas->setFocus();
  SetFocusWindow(child);
}

// Takes a child out of its client's list before it goes. The child active before it
// becomes active again, as Qt's own activation order has it; with notify both children
// are told (WM_MDIACTIVATE), without it nothing is sent.
void ForgetMdiChild(HWND child, bool notify) {
  HWND client = Win(child)->parent;
  if (!Live(client)) return;
  auto& c = Win(client)->children;
  auto it = std::find(c.begin(), c.end(), child);
  // A child already taken out ends here, so a second call sends nothing.
  if (it == c.end()) return;
  // Erased before MostRecentChild is asked, or it could name the child that is going.
  c.erase(it);
  if (Win(client)->active == child) {
    HWND next = MostRecentChild(client);
    // With notify the place is left empty, so that ActivateMdiChild below sees a change and tells
    // the next child. Without it the next child is entered directly, and no message follows.
    Win(client)->active = notify ? nullptr : next;
    if (notify) SendMessage(child, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(next));
    // Hiding the active frame makes Qt activate another one; heard as news, that would send
    // messages of its own in the middle of this switch.
    ++ignoreQtActivation;
    if (Win(child)->sub) Win(child)->sub->hide();
    --ignoreQtActivation;
    // The child's handler may have destroyed the next one. With none left, the focus goes to the
    // client's parent, the frame.
    if (notify && Live(next)) ActivateMdiChild(next);
    else SetFocusWindow(Live(next) ? next : Win(client)->parent);
  }
  // Done for an inactive child too: the children behind it move up and change their numbers.
  RefreshChildList(client);
}

// The window menu ends with a separator and one entry per child, "&1 Title" and so on,
// the active one checked.
void RefreshChildList(HWND client) {
  MenuObject* m = Live(client) ? MenuOf(Win(client)->windowMenu) : nullptr;
  if (!m) return;
  // The old separator and entries go by their mark, so the program's own items stay untouched in
  // front of the new list.
  std::erase_if(m->items, [](const MenuItem& i) { return i.childList; });
  if (!Win(client)->children.empty()) {
    MenuItem sep;
    sep.flags = MF_SEPARATOR;
    sep.childList = true;
    m->items.push_back(sep);
    UINT n = 0;
    for (HWND c : Win(client)->children) {
      MenuItem item;
      item.text = ListEntry(n, c);
      // The id encodes the index: with a first id of 100 the third child gets 102, which
      // DefFrameProc turns back into index 2.
      item.id = Win(client)->idFirstChild + n;
      item.flags = c == Win(client)->active ? static_cast<UINT>(MF_CHECKED) : 0u;
      item.childList = true;
      m->items.push_back(item);
      ++n;
    }
  }
  RefreshMenu(Win(client)->windowMenu);
}

// A new title changes the child's entry in place; the menu is not rebuilt for it.
void RetitleInChildList(HWND child) {
  HWND client = Win(child)->parent;
  MenuObject* menu = Live(client) ? MenuOf(Win(client)->windowMenu) : nullptr;
  if (!menu) return;
  auto& c = Win(client)->children;
  auto at = std::find(c.begin(), c.end(), child);
  if (at == c.end()) return;
  UINT n = static_cast<UINT>(at - c.begin());
  for (MenuItem& i : menu->items) {
    // The id is worked out as RefreshChildList does it, from the child's index in the list.
    if (!i.childList || i.id != Win(client)->idFirstChild + n) continue;
    i.text = ListEntry(n, child);
    // An entry with no Qt action yet needs only its stored text, which RefreshMenu reads when it
    // makes the action.
    if (i.action) i.action->setText(QString::fromLatin1(i.text.c_str()));
  }
}

LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND child = reinterpret_cast<HWND>(wParam);
  // For the messages whose wParam is a child. A handle that is stale, belongs to another client or
  // names another kind of window fails here, and the message is then answered with 0 and no
  // effect.
  bool ours = Live(child) && Win(child)->parent == hwnd && Win(child)->kind == WindowKind::MdiChild;
  switch (msg) {
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(
          CreateMdiChild(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY:
      // Destroys at once, without a WM_CLOSE that the child's procedure could turn down.
      if (ours) DestroyWindow(child);
      return 0;
    case WM_MDIACTIVATE:
      if (ours) ActivateMdiChild(child);
      return 0;
    case WM_MDIRESTORE:
      if (ours) ShowWindow(child, SW_RESTORE);
      return 0;
    case WM_MDIGETACTIVE:
      return reinterpret_cast<LRESULT>(Live(Win(hwnd)->active) ? Win(hwnd)->active : nullptr);
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace platform_internal

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && Live(mdiClient) && Win(mdiClient)->kind == WindowKind::MdiClient) {
    UINT id = static_cast<UINT>(wParam & 0xFFFF);
    UINT first = Win(mdiClient)->idFirstChild;
    // The ids from the first one up to the number of children belong to the list; the rest go on
    // to DefWindowProc. The lower bound is tested before the subtraction, which is unsigned and
    // would wrap. A first id of 0 means that there is no list to choose from.
    if (first && id >= first && id - first < Win(mdiClient)->children.size()) {
      HWND child = Win(mdiClient)->children[id - first];
      // A minimised child is opened first; activating alone would leave it minimised.
      if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
      ActivateMdiChild(child);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Live(hwnd)) return 0;
  if (Win(hwnd)->kind != WindowKind::MdiChild) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_KEYDOWN:
      // A child's text control takes the keys it knows, as if it had the focus.
      for (HWND w : AllWindows())
        if (Win(w)->kind == WindowKind::Edit && Win(w)->parent == hwnd && Win(w)->visible &&
            SendMessage(w, WM_KEYDOWN, wParam, lParam))
          return 0;
      // No visible text control of this child answered nonzero, the sign that it took the key.
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SYSCHAR:
      // Alt+- opens the child's window menu; other letters open the frame's menus.
      if (wParam == '-' && Win(hwnd)->sub) {
        Win(hwnd)->sub->showSystemMenu();
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command and are masked off before the comparison.
      switch (wParam & 0xFFF0) {
        // Sent as WM_CLOSE and not destroyed here, so the program's procedure may ask or refuse
        // first.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_NEXTWINDOW:
          // Counts on from the client's active child, which need not be the window that got the
          // command.
          if (Live(Win(hwnd)->parent)) ActivateMdiChild(NextChild(Win(hwnd)->parent, Win(Win(hwnd)->parent)->active));
          return 0;
        default: return 0;
      }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
