#pragma once
// The windows, their messages and menus: the objects behind the window, menu, instance
// and accelerator handles, the Qt widgets that carry them, the application, the queue
// and the timers. Only the layer's own sources include this header.
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <map>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/window.h"

class QKeyEvent;

struct InstanceObject {
  const ResourceTable* table;
  std::map<HICON, QIcon> icons;  // each icon drawn once, at every size, when first shown
};

struct ClassInfo {
  std::string name;
  WNDPROC proc;
  HBRUSH background;
  int menuResource;
  HICON icon;
  HINSTANCE instance;
};

// Dialog: a modal dialog (widget: its QDialog, canvas: its client area); Control: a
// control of a dialog (widget: the Qt control).
enum class WindowKind { Desktop, TopLevel, MdiClient, MdiChild, Edit, Child, Dialog, Control };

// A window, owned by the layer's window table from its creation to its destruction.
struct WindowObject {
  HWND self = nullptr;
  WindowKind kind = WindowKind::Child;
  const ClassInfo* cls = nullptr;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;
  DWORD style = 0;
  std::string title;
  std::string spokenText;  // what a drawn window shows, for assistive technology (accessible.cpp)
  bool described = false;  // the program tells what it shows (DescribeWindow)
  bool alive = true;
  bool visible = false;
  bool placed = false;  // TopLevel: fitted to its window manager's frame
  // TopLevel: the QMainWindow; MdiClient: the QMdiArea; MdiChild and Child: the canvas
  // that shows the client area; Edit: its text control.
  QPointer<QWidget> widget;
  QPointer<QMdiSubWindow> sub;  // MdiChild: its frame in the MDI area
  QPointer<QWidget> canvas;     // drawable windows: the widget showing `image`
  QImage image;                 // drawable windows: the client area's backing store
  // Drawable windows whose whole client area was last drawn over by one stretched picture
  // (the photograph): kept in place of `image` until the pixels are read or drawn on.
  struct {
    QImage picture;  // null: none
    QRect source;    // the part of the picture drawn, its rows counted from the top
    QRect dest;      // where it was drawn, covering the client area
    QSize client;    // the client area's size then: the size of the image it stands for
  } kept;
  QRegion unshown;              // drawn on the image, not yet shown by the canvas
  QElapsedTimer shown;          // since the canvas last showed what was drawn at once
  QElapsedTimer titleShown;     // MdiChild: since its frame last showed a new title
  bool titleDue = false;        // MdiChild: a new title waits for the end of that frame
  bool stale = false;  // drawn on while unseen: `image` misses it until painted whole
  bool invalid = false;
  bool erase = false;
  int paintsBegun = 0;
  QSize lastSize{-1, -1};
  QPoint lastPos{-1000000, -1000000};
  int lastState = -1;
  HMENU menuBar = nullptr;  // TopLevel
  HMENU sysMenu = nullptr;  // MdiChild
  // MdiClient
  HMENU windowMenu = nullptr;
  UINT idFirstChild = 0;
  std::vector<HWND> children;
  HWND active = nullptr;
};

struct MenuItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;
  HMENU popup = nullptr;
  bool childList = false;  // an entry of the MDI client's list of children
  QPointer<QAction> action;
};

struct MenuObject {
  bool bar = false;
  bool system = false;  // a child's window menu: choices send WM_SYSCOMMAND
  HWND owner = nullptr;
  std::vector<MenuItem> items;
  QPointer<QMenu> qmenu;  // the Qt menu of a popup or window menu, made on demand
};

struct AcceleratorObject {
  std::vector<AcceleratorEntry> entries;
};

namespace platform_internal {

// Application.
bool HaveApplication();
void EnsureApplication();  // creates the QApplication for the seam
bool DisplayAvailable();   // false without an application or on the offscreen platform

// The screen's area for windows, in logical pixels (the seam's screen while one is set).
QRect ScreenRect();
// Brings a top-level widget within the screen's area, its frame included once the window
// manager has framed it: a size that fits stays, a larger one is scaled down to fit,
// keeping its aspect, and the window is moved within the area. KeepOnScreen does so each
// time the widget is shown and once more when its frame becomes known.
void FitOnScreen(QWidget* window);
// A top-level widget's frame, as the platform knows it, in logical pixels that cover it.
QMargins WholeFrameMargins(const QWidget* window);
void KeepOnScreen(QWidget* window);

// Windows. A handle names a slot of the window table and the slot's generation: the
// handle of a destroyed window resolves to an empty dead window (not alive, no widgets),
// and a later window made in the same slot has a handle of its own.
WindowObject* Win(HWND hwnd);  // the window, or the dead one; never null
const ClassInfo* LookupClass(const char* name);
HWND WindowOf(const QWidget* widget);          // the window a widget belongs to, or 0
HWND MdiChildOf(HWND hwnd);                    // hwnd or its MDI child ancestor, or 0
HWND TopLevelOf(HWND hwnd);
bool Live(HWND hwnd);
std::vector<HWND> AllWindows();  // the live ones, oldest first
void SyncGeometry(HWND hwnd);                  // sends WM_SIZE / WM_MOVE on change
void ApplySizeLimits(HWND hwnd);               // a maximised MDI child's WM_GETMINMAXINFO
QSize ClientSize(HWND hwnd);
// A drawable window's backing image, made at its client size and filled with the class
// background when first drawn on or read: a window nothing draws on holds none.
QImage* BackingImage(HWND hwnd);
QColor ClassBackground(HWND hwnd);
void DestroyAllWindows();                      // silently, for the seam's reset
QWidget* ParentWidgetFor(HWND parent);
QWidget* NewCanvas(HWND hwnd, QWidget* parent);
QMdiSubWindow* NewMdiFrame(HWND hwnd);
HWND NewWindow(WindowKind kind, const ClassInfo* cls, WNDPROC proc, HWND parent, DWORD style,
               const char* title);
void DestroyQuietly(HWND hwnd);
void NotifyTitle(HWND hwnd);

// MDI.
HWND CreateMdiClient(HWND frame, const CLIENTCREATESTRUCT* ccs, DWORD style);
LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ActivateMdiChild(HWND child);
void ForgetMdiChild(HWND child, bool notify);
void RefreshChildList(HWND client);
void RetitleInChildList(HWND child);

// Menus.
MenuObject* MenuOf(HMENU menu);  // null for 0 and a stale handle
HMENU NewMenu();
void AttachMenuBar(HWND frame, HMENU bar);
HMENU CreateSystemMenu(HWND child);
void OpenSystemMenu(HMENU menu);  // what opening it does: states set, WM_INITMENU sent
void SetMenuOwner(HMENU menu, HWND owner, bool system);
QMenu* QtMenu(HMENU menu);
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* where = nullptr);
void RefreshMenu(HMENU menu);
bool OpenMenuByMnemonic(HWND frame, char letter);
bool OpenMenuBar(HWND frame);  // the first item that can be chosen, as F10 does

// Resources. Instances are registered for the run; the program's end and the seam's
// reset end them.
const ResourceTable* TableOf(HINSTANCE instance);  // null for 0, a stale handle, the mark
void ForgetInstances();
QIcon IconFor(HINSTANCE instance, HICON icon);

// Queue and input.
void InstallInputFilter();
// Asks the X server to send a held key's repeats as presses alone; false when it cannot
// (no X display, or a server without the flag).
bool RequestDetectableAutoRepeat();
void DropMessagesFor(HWND hwnd);
bool IsQueued(HWND hwnd, UINT msg, WPARAM wParam);
bool RetrieveMessage(MSG* msg);  // the next queued or paint message; false when none
bool RunLoopTranslations(MSG* msg);  // the MDI keys and accelerators of the running frame
bool PumpOne();           // dispatches one queued or paint message; false when none
// A message box's wait: while it runs, a close of a top-level window (WM_CLOSE) stays
// queued and Alt+F4 pressed in the box (or a window manager's close) is kept, so that a
// close that came during the question is honoured once the box has ended, not dropped and
// not acted on under it.
void BeginBoxWait();
bool PumpOneInBox();      // PumpOne, leaving the closes of top-level windows queued
void EndBoxWait();        // the kept Alt+F4, if any, goes to the window with the focus
bool BoxWaiting();
// A window manager's close of a top-level window (its close button, its menu, or Alt+F4,
// which the window manager takes before the program sees it) is the program's own Alt+F4:
// the key goes to the window with the focus, so the program's accelerator for it acts, and
// without one the window closes as the key closes it. While a box waits, the key is kept
// for after the box.
void CloseByWindowManager(HWND topLevel);
// On X: a window manager's close of a top-level window while a box waits, which the
// toolkit itself drops, goes to CloseByWindowManager.
void WatchBlockedCloses();
void ClearQueue();
void SetAsyncKey(UINT vk, bool down);
bool AsyncKeyDown(UINT vk);
void ClearKeyState();
UINT CharOfKey(UINT vk, bool shift, bool ctrl);  // the character a key down types, 0 none
UINT VirtualKeyOf(const QKeyEvent* key);  // 0 for keys the layer does not report
void PostKey(HWND target, UINT vk, bool down, bool repeat);
void PostMouse(HWND target, UINT msg, int x, int y);
void SetFocusWindow(HWND hwnd);
HACCEL LastAccelerators();
AcceleratorObject* AcceleratorsOf(HACCEL table);  // null for 0 and a stale handle
void ForgetAccelerators();  // the seam's reset: the tables end, the next program loads its own

// Timers.
void KillTimersOf(HWND hwnd);
void KillAllTimers();
bool FireTimer(HWND hwnd, UINT id);
void DeliverDueTimers(DWORD now);  // the test clock has moved to now

// Lock.
bool TakeLock(const char* settingsFile);  // false when another copy holds it
void ReleaseLocks();
HINSTANCE PreviousInstanceMark();

// Style.
void InstallStyle();

// The live objects of the window and menu tables, for the seam's leak checks.
std::size_t LiveWindowCount();
std::size_t LiveMenuCount();

}  // namespace platform_internal
