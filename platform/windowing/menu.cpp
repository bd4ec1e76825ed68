// Menus: our own item lists, mirrored into Qt menus. A choice posts WM_COMMAND to the
// menu's owner (WM_SYSCOMMAND for a child's window menu). The text behind "\t" is shown
// as the key's name only; no Qt shortcut is ever installed, every key goes through the
// queue and the program's accelerators.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// Bars, popups and window menus alike live here. A parent's item names its popup by handle, so a
// popup that is gone is found missing by MenuOf instead of being reached through a dead pointer.
HandleTable<MenuObject, HMENU> menus;

// Either flag makes an item unavailable; Qt has one disabled state for both.
bool Greyed(const MenuItem& i) { return i.flags & (MF_GRAYED | MF_DISABLED); }

// Carries an item's flags over to its Qt action. Before the menu has been mirrored there is no
// action, and the flags wait in the item until RefreshMenu calls this. An item is checkable just
// while it is checked, which Choose relies on.
void ApplyState(const MenuItem& i) {
  if (!i.action) return;
  i.action->setEnabled(!Greyed(i));
  bool checked = i.flags & MF_CHECKED;
  i.action->setCheckable(checked);
  i.action->setChecked(checked);
}

// A choice of the item. Qt has already flipped the check of a checked item; the check
// mark is the program's to change, so it is put back.
void Choose(HMENU menu, UINT id, QAction* action) {
  // ApplyState keeps checkable equal to the program's check mark, so setting checked from it
  // undoes Qt's flip.
  if (action) action->setChecked(action->isCheckable());
  const MenuObject* m = MenuOf(menu);
  if (!m || !Live(m->owner)) return;
  // Posted, not sent: the command is handled from the queue and not inside Qt's menu code.
  PostMessage(m->owner, m->system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

// The connection keeps the menu's handle and the id by value, since the item lives in a vector
// that may grow or be refilled. The action is held by a QPointer, which turns null if the action
// is deleted.
QAction* AddCommand(QWidget* menu, HMENU m, const MenuItem& i, const QString& text) {
  auto* action = new QAction(text, menu);
  menu->addAction(action);
  UINT id = i.id;
  QObject::connect(action, &QAction::triggered, menu, [m, id, a = QPointer<QAction>(action)] {
    Choose(m, id, a);
  });
  return action;
}

// Reads one level of a flat list up to its MENU_END and leaves e on that entry. Since e is a
// reference, a nested call moves the caller's place too. For popup, Open, MENU_END, Help,
// MENU_END, the inner call takes Open and stops at the first MENU_END; the outer one steps over it
// and goes on with Help.
HMENU Build(const MenuEntry*& e) {
  HMENU menu = NewMenu();
  MenuObject* m = MenuOf(menu);
  while (e->kind != MENU_END) {
    MenuItem item;
    item.text = e->text ? e->text : "";
    item.id = e->id;
    item.flags = e->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (e->kind == MENU_SEPARATOR) {
      item.flags = MF_SEPARATOR;
      item.text.clear();
      ++e;
    } else if (e->kind == MENU_POPUP) {
      item.flags |= MF_POPUP;
      item.id = 0;
      ++e;
      item.popup = Build(e);
      ++e;  // the popup's MENU_END
    } else {
      ++e;
    }
    m->items.push_back(item);
  }
  return menu;
}

// A maximised child gets Restore and Minimize but no Maximize; one in its normal state has Restore
// greyed. Items not named in the switch keep their flags, so Move and Size stay grey.
void PrepareSystemMenu(MenuObject* m) {
  HWND child = m->owner;
  for (MenuItem& i : m->items) {
    bool grey = false;
    switch (i.id) {
      case SC_RESTORE: grey = !IsIconic(child) && !IsZoomed(child); break;
      case SC_MINIMIZE: grey = IsIconic(child); break;
      case SC_MAXIMIZE: grey = IsZoomed(child); break;
      default: continue;
    }
    i.flags = grey ? (i.flags | MF_GRAYED) : (i.flags & ~static_cast<UINT>(MF_GRAYED));
  }
}

// The menu bar walked from the keyboard gives the keys back, when it is left with
// Escape, to the window that had them (GetFocus), whatever the toolkit made of its focus
// meanwhile. A menu that F10 opened is left with one Escape, as it was entered with one
// key; one opened with Alt and its letter goes back to the bar first, as is usual.
class MenuBarKeys : public QObject {
 public:
  using QObject::QObject;
  // Set by OpenMenuBar; cleared by OpenMenuByMnemonic, by a mouse press on the bar and when the
  // bar is left.
  bool enteredByF10 = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QMenuBar*>(watched))
      enteredByF10 = false;  // a menu opened by the mouse
    // The Escapes sent below pass through this filter again; the flag lets them by to the toolkit.
    if (handling || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    QMenuBar* bar = menu ? BarOf(menu) : qobject_cast<QMenuBar*>(watched);
    if (!bar) return false;
    handling = true;
    QCoreApplication::sendEvent(watched, event);  // the toolkit's own Escape first
    // The first Escape closed the menu but left its title active on the bar. After F10 a second
    // one, sent to the bar, leaves that as well.
    if (menu && enteredByF10 && bar->activeAction()) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(bar, &escape);
    }
    handling = false;
    // With no active title the bar has been left, and the keys go back; otherwise the walk goes
    // on.
    if (!bar->activeAction()) {
      enteredByF10 = false;
      ReturnKeys(bar);
    }
    // The event was delivered above, so it must not reach the widget a second time.
    return true;
  }

 private:
  // The bar whose menu this is, when it is a menu of a frame's bar.
  static QMenuBar* BarOf(QMenu* menu) {
    // A menu further down hangs on its parent menu's action list and not on the bar, so it gives
    // null and its Escape is left to the toolkit.
    for (QObject* o : menu->menuAction()->associatedObjects())
      if (auto* bar = qobject_cast<QMenuBar*>(o)) return bar;
    return nullptr;
  }
  static void ReturnKeys(QMenuBar* bar) {
    QWidget* focus = QApplication::focusWidget();
    // Another widget already has the focus; it is not taken away.
    if (focus && focus != bar) return;
    HWND h = GetFocus();
    // A drawn window takes keys at its canvas, a window without one at its widget.
    QWidget* w = !h ? nullptr : Win(h)->canvas ? Win(h)->canvas.data() : Win(h)->widget.data();
    if (w) w->setFocus(Qt::MenuBarFocusReason);
  }
  bool handling = false;
};

// Made at first use as a child of the application, which must exist by then. One object serves the
// bar and its menus, so they share the F10 state.
MenuBarKeys* menuBarKeys() {
  static MenuBarKeys* keys = new MenuBarKeys(qApp);
  return keys;
}

}  // namespace

namespace platform_internal {

std::size_t LiveMenuCount() { return menus.Count(); }

MenuObject* MenuOf(HMENU menu) { return menus.Find(menu); }

HMENU NewMenu() { return menus.Add(std::make_unique<MenuObject>()); }

void OpenSystemMenu(HMENU menu) {
  MenuObject* m = MenuOf(menu);
  if (!m || !Live(m->owner)) return;
  // The usual states are set before WM_INITMENU, so the program's handler has the last word, and
  // the Qt menu is refilled after it. RefreshMenu looks the handle up again, in case the handler
  // destroyed the menu.
  PrepareSystemMenu(m);
  SendMessage(m->owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  RefreshMenu(menu);
}

// Popups get the same owner, since a choice is posted to the owner of the very menu that holds the
// item.
void SetMenuOwner(HMENU menu, HWND owner, bool system) {
  MenuObject* m = MenuOf(menu);
  if (!m) return;
  m->owner = owner;
  m->system = system;
  for (MenuItem& i : m->items)
    if (i.popup) SetMenuOwner(i.popup, owner, system);
}

QMenu* QtMenu(HMENU menu) {
  MenuObject* m = MenuOf(menu);
  if (!m) return nullptr;
  if (!m->qmenu) {
    m->qmenu = new QMenu;
    // Before the menu shows, the owner may change its items, and the Qt menu is then refilled to
    // match. The handler keeps the handle, not the object, and does nothing once the menu or its
    // owner is gone.
    QObject::connect(m->qmenu.data(), &QMenu::aboutToShow, m->qmenu.data(), [menu] {
      const MenuObject* shown = MenuOf(menu);
      if (!shown || !Live(shown->owner)) return;
      if (shown->system) {
        OpenSystemMenu(menu);
      } else {
        SendMessage(shown->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        RefreshMenu(menu);
      }
    });
    // Must follow the assignment of qmenu: RefreshMenu returns at once for a popup that has no Qt
    // menu.
    RefreshMenu(menu);
  }
  return m->qmenu;
}

// Rebuilds the Qt side from the item list and gives the items new actions. A bar is mirrored into
// its owner's QMenuBar, another menu into its own QMenu. Popups found on the way are made by
// QtMenu when first needed.
void RefreshMenu(HMENU menu) {
  MenuObject* m = MenuOf(menu);
  if (!m) return;
  if (m->bar) {
    auto* mw = Live(m->owner) ? qobject_cast<QMainWindow*>(Win(m->owner)->widget.data()) : nullptr;
    if (!mw) return;
    QMenuBar* mb = mw->menuBar();
    mb->clear();
    for (MenuItem& i : m->items) {
      // Separators are not mirrored into the bar, though they still count in the program's
      // positions.
      if (i.flags & MF_SEPARATOR) continue;
      QString text = QString::fromLatin1(i.text.c_str());
      if (i.popup) {
        QMenu* sub = QtMenu(i.popup);
        sub->setTitle(text);
        // Put on again at each rebuild; Qt keeps one entry for the same filter, so Escape is not
        // handled twice.
        sub->installEventFilter(menuBarKeys());
        i.action = mb->addMenu(sub);
      } else {
        i.action = AddCommand(mb, menu, i, text);
      }
      ApplyState(i);
    }
    return;
  }
  // Not made yet: QtMenu will fill it from the items as they are then.
  if (!m->qmenu) return;
  m->qmenu->clear();
  for (MenuItem& i : m->items) {
    if (i.flags & MF_SEPARATOR) {
      i.action = m->qmenu->addSeparator();
      continue;
    }
    QString text = QString::fromLatin1(i.text.c_str());
    if (i.popup) {
      QMenu* sub = QtMenu(i.popup);
      sub->setTitle(text);
      i.action = m->qmenu->addMenu(sub);
    } else {
      i.action = AddCommand(m->qmenu, menu, i, text);
    }
    ApplyState(i);
  }
}

void AttachMenuBar(HWND frame, HMENU bar) {
  Win(frame)->menuBar = bar;
  if (MenuObject* m = MenuOf(bar)) m->bar = true;
  // The bar mark and the owner have to be in place before RefreshMenu, which picks the QMenuBar by
  // the first and finds the main window through the second.
  SetMenuOwner(bar, frame, false);
  if (auto* mw = qobject_cast<QMainWindow*>(Win(frame)->widget.data())) {
    if (seam().captionHeight > 0) mw->menuBar()->setFixedHeight(seam().captionHeight);
    mw->menuBar()->installEventFilter(menuBarKeys());
  }
  RefreshMenu(bar);
}

HMENU CreateSystemMenu(HWND child) {
  static const struct { const char* text; UINT id; UINT flags; } entries[] = {
      {"&Restore", SC_RESTORE, 0},      {"&Move", SC_MOVE, MF_GRAYED},
      {"&Size", SC_SIZE, MF_GRAYED},    {"Mi&nimize", SC_MINIMIZE, 0},
      {"Ma&ximize", SC_MAXIMIZE, 0},    {"", 0, MF_SEPARATOR},
      {"&Close\tCtrl+F4", SC_CLOSE, 0}, {"", 0, MF_SEPARATOR},
      {"Nex&t\tCtrl+F6", SC_NEXTWINDOW, 0},
  };
  // A menu that is still live is refilled under its old handle, so handles the program got from
  // GetSystemMenu stay good after a revert. On the first call a new one is made for the caller to
  // store.
  HMENU menu = MenuOf(Win(child)->sysMenu) ? Win(child)->sysMenu : NewMenu();
  MenuObject* m = MenuOf(menu);
  m->items.clear();
  for (const auto& e : entries) {
    MenuItem i;
    i.text = e.text;
    i.id = e.id;
    i.flags = e.flags;
    m->items.push_back(i);
  }
  SetMenuOwner(menu, child, true);
  RefreshMenu(menu);
  return menu;
}

// By position it looks in this menu alone; by id it goes down into popups, depth first, and the
// first match wins. A popup's own entry is never matched by id. The result points into the item
// vector and holds until items are added or removed; where receives the menu that contains the
// item.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* where) {
  MenuObject* m = MenuOf(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (where) *where = menu;
    return &m->items[item];
  }
  for (MenuItem& i : m->items) {
    if (i.popup) {
      if (MenuItem* found = FindMenuItem(i.popup, item, flags, where)) return found;
    } else if (!(i.flags & MF_SEPARATOR) && i.id == item) {
      if (where) *where = menu;
      return &i;
    }
  }
  return nullptr;
}

bool OpenMenuByMnemonic(HWND frame, char letter) {
  MenuObject* bar = Live(frame) ? MenuOf(Win(frame)->menuBar) : nullptr;
  if (!bar) return false;
  auto* mw = qobject_cast<QMainWindow*>(Win(frame)->widget.data());
  if (!mw) return false;
  int want = std::toupper(static_cast<unsigned char>(letter));
  for (MenuItem& i : bar->items) {
    std::size_t amp = i.text.find('&');
    // An & at the very end marks no letter. For "&File" the & is at 0 and the F behind it is
    // compared, without regard to case.
    if (amp == std::string::npos || amp + 1 >= i.text.size()) continue;
    if (std::toupper(static_cast<unsigned char>(i.text[amp + 1])) != want || !i.action) continue;
    // A greyed title ends the search; a later one with the same letter is not tried.
    if (Greyed(i)) return false;
    menuBarKeys()->enteredByF10 = false;
    mw->menuBar()->setActiveAction(i.action);
    return true;
  }
  return false;
}

bool OpenMenuBar(HWND frame) {
  MenuObject* bar = Live(frame) ? MenuOf(Win(frame)->menuBar) : nullptr;
  auto* mw = bar ? qobject_cast<QMainWindow*>(Win(frame)->widget.data()) : nullptr;
  if (!mw) return false;
  for (MenuItem& i : bar->items) {
    if (!i.action || Greyed(i) || (i.flags & MF_SEPARATOR)) continue;
    menuBarKeys()->enteredByF10 = true;
    mw->menuBar()->setActiveAction(i.action);
    return true;
  }
  return false;
}

}  // namespace platform_internal

HMENU LoadMenu(HINSTANCE instance, int resource) {
  const ResourceTable* t = TableOf(instance);
  if (!t) return nullptr;
  for (std::size_t k = 0; k < t->menuCount; ++k)
    if (t->menus[k].id == resource && t->menus[k].entries) {
      // A copy of the table's pointer, since Build moves it along. Each call builds a separate
      // menu.
      const MenuEntry* e = t->menus[k].entries;
      return Build(e);
    }
  return nullptr;
}

HMENU GetMenu(HWND hwnd) { return Live(hwnd) ? Win(hwnd)->menuBar : nullptr; }

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuObject* m = MenuOf(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return nullptr;
  return m->items[static_cast<std::size_t>(position)].popup;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!Live(hwnd) || Win(hwnd)->kind != WindowKind::MdiChild) return nullptr;
  if (revert) {
    // Puts the standard items back in the menu the child already has and, as the call is defined,
    // returns no handle.
    CreateSystemMenu(hwnd);
    return nullptr;
  }
  return Win(hwnd)->sysMenu;
}

HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  // Out of the table before its popups are visited, so the handle is stale from here on and a menu
  // met again below returns 0.
  const std::unique_ptr<MenuObject> m = menus.Remove(menu);
  if (!m) return 0;
  for (MenuItem& item : m->items)
    if (item.popup) DestroyMenu(item.popup);
  // Deleted once control is back in the event loop, since this may run from a handler of that very
  // Qt menu.
  if (m->qmenu) m->qmenu->deleteLater();
  return 1;
}

int GetMenuItemCount(HMENU menu) {
  const MenuObject* m = MenuOf(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  const MenuObject* m = MenuOf(menu);
  // Both a bad position and a popup give -1, and a separator gives 0.
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return static_cast<UINT>(-1);
  const MenuItem& i = m->items[static_cast<std::size_t>(position)];
  if (i.popup) return static_cast<UINT>(-1);
  if (i.flags & MF_SEPARATOR) return 0;
  return i.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  if (!i) return static_cast<UINT>(-1);
  UINT state = i->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR);
  // A popup's item count goes above the low eight bits: five items add 0x500 to the flags.
  if (const MenuObject* popup = MenuOf(i->popup)) state |= static_cast<UINT>(popup->items.size()) << 8;
  return state;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  // Emptied before the item is tested, so the caller has a valid string even when nothing is
  // found.
  if (buffer && size > 0) buffer[0] = 0;
  if (!i) return 0;
  int n = static_cast<int>(i->text.size());
  if (!buffer || size <= 0) return n;
  // The size includes the final zero: "Open" into 3 bytes gives "Op" and the result 2. Without a
  // buffer the full length is returned.
  n = std::min(n, size - 1);
  std::memcpy(buffer, i->text.data(), static_cast<std::size_t>(n));
  buffer[n] = 0;
  return n;
}

// Replaces flags, id, popup and text together; nothing of the old item's state carries over. A
// popup that was there before is unlinked, not destroyed. The Qt action is left alone, so the
// callers refresh the menu afterwards.
static void SetItem(const MenuObject* menu, MenuItem& i, UINT flags, std::uintptr_t idOrPopup,
                    const char* text) {
  i.flags = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR);
  i.popup = nullptr;
  i.id = 0;
  if (flags & MF_POPUP) {
    i.popup = reinterpret_cast<HMENU>(idOrPopup);
    SetMenuOwner(i.popup, menu->owner, menu->system);
  } else if (!(flags & MF_SEPARATOR)) {
    i.id = static_cast<UINT>(idOrPopup);
  }
  i.text = (flags & MF_SEPARATOR) || !text ? "" : text;
}

BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t idOrPopup, const char* text) {
  MenuObject* m = MenuOf(menu);
  // A popup handle has to name a live menu, and this is tested before anything is changed.
  if (!m || ((flags & MF_POPUP) && !MenuOf(reinterpret_cast<HMENU>(idOrPopup)))) return 0;
  MenuItem i;
  SetItem(m, i, flags, idOrPopup, text);
  // The MDI list of children stays at the end of a window menu.
  auto at = std::find_if(m->items.begin(), m->items.end(),
                         [](const MenuItem& item) { return item.childList; });
  // Without a list of children the search ends at end(), and the item is simply appended.
  m->items.insert(at, i);
  RefreshMenu(menu);
  return 1;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t idOrPopup, const char* text) {
  HMENU where = nullptr;
  MenuItem* i = FindMenuItem(menu, item, flags, &where);
  if (!i || ((flags & MF_POPUP) && !MenuOf(reinterpret_cast<HMENU>(idOrPopup)))) return 0;
  // The item may sit in a nested popup, so its owner is taken from the menu that holds it, and
  // that menu is the one rebuilt.
  SetItem(MenuOf(where), *i, flags, idOrPopup, text);
  RefreshMenu(where);
  return 1;
}

// The flags serve twice: MF_BYPOSITION says how the item is found, the grey bits are its new
// state. The action is updated in place, without a rebuild. Returns the grey bits from before, or
// -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  if (!i) return -1;
  int previous = static_cast<int>(i->flags & (MF_GRAYED | MF_DISABLED));
  i->flags = (i->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) |
             (flags & (MF_GRAYED | MF_DISABLED));
  ApplyState(*i);
  return previous;
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  if (!i) return -1;
  int previous = static_cast<int>(i->flags & MF_CHECKED);
  // Just the check bit is exchanged; grey and the rest stay as they were.
  i->flags = (i->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
  ApplyState(*i);
  return previous;
}

// Mirrors the whole bar again from its items; 0 for a dead window or one without a bar.
BOOL DrawMenuBar(HWND hwnd) {
  if (!Live(hwnd) || !Win(hwnd)->menuBar) return 0;
  RefreshMenu(Win(hwnd)->menuBar);
  return 1;
}
