#pragma once
// The layer's private side: the objects behind the handles and the Qt widgets that carry
// them. Only platform/*.cpp include this header.
#include <QAccessible>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <cmath>
#include <deque>
#include <map>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/handle_table.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "platform/window.h"

class QAccessibleEvent;
class QAccessibleInterface;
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
  bool alive = true;
  bool visible = false;
  bool placed = false;  // TopLevel: fitted to its window manager's frame
  // TopLevel: the QMainWindow; MdiClient: the QMdiArea; MdiChild and Child: the canvas
  // that shows the client area; Edit: its text control.
  QPointer<QWidget> widget;
  QPointer<QMdiSubWindow> sub;  // MdiChild: its frame in the MDI area
  QPointer<QWidget> canvas;     // drawable windows: the widget showing `image`
  QImage image;                 // drawable windows: the client area's backing store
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

enum class GdiKind { Pen, Brush, Font, Palette };

struct GdiObject {
  GdiKind kind = GdiKind::Pen;
  bool stock = false;
  // Pen and brush
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool null = false;
  // Font: what CreateFont was given; the Qt font is made when first used.
  std::string face;
  int height = 0, weight = 0, escapement = 0;
  bool italic = false, underline = false, strikeOut = false;
  BYTE pitchAndFamily = 0;
  std::optional<QFont> qfont;
  QHash<QString, int> advances;  // the screen width of strings drawn in it, kept for TextOut
  std::optional<TEXTMETRIC> screenMetrics;  // its metrics on the screen, kept once asked for
  // Palette
  std::vector<PALETTEENTRY> entries;
};

struct PrinterSurface;

struct SurfaceObject {
  HWND window = nullptr;
  PrinterSurface* printer = nullptr;  // a printer surface (platform/printer.cpp)
  QImage* ownImage = nullptr;  // a surface on an image of its own (icons)
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int x = 0, y = 0;
  QRect drawn;  // what was drawn since the surface was taken: shown when it goes back
  bool unseen = false;  // taken on a window nobody could see: its drawing is not done
  QSize client;         // unseen: the window's client size when the surface was taken
  bool markedStale = false;  // unseen: its window is marked stale already
  // The colour SetPixel last resolved, kept while the same colour is set under the same
  // palette; selecting or realizing a palette drops it.
  struct {
    COLORREF color = 0;
    HPALETTE palette = nullptr;
    QRgb rgb = 0;
    bool valid = false;
  } pixelColor;
};

namespace platform_internal {

// Seam state. One queue holds the answers for every kind of modal call.
enum class ModalKind { MessageBox, Dialog, FileDialog, PrintDialog };
struct ModalAnswer {
  ModalKind kind = ModalKind::MessageBox;
  int button = 0;                     // MessageBox: IDOK, IDYES, ...
  std::string name;                   // Dialog: the template it is for ("" any)
  std::function<void(HWND)> act;      // Dialog: what the person does in it
  std::function<void()> whileShown;   // MessageBox: what the person does before answering
  std::string path;                   // FileDialog, PrintDialog: "" for Cancel
  int dpi = 0;                        // PrintDialog: the PDF's resolution
};
struct Seam {
  bool active = false;
  std::function<void(const std::string&)> onUnanswered;
  std::deque<ModalAnswer> answers;
  std::vector<testing_seam::MessageBoxCall> boxes;
  std::vector<std::string> sounds;
  std::vector<testing_seam::HelpCall> helpCalls;
  std::vector<testing_seam::FileDialogCall> fileDialogs;
  std::vector<testing_seam::PrintDialogCall> printDialogs;
  std::vector<std::vector<std::string>> contextMenus;
  std::vector<testing_seam::AccessibleEvent> accessibleEvents;
  int screenWidth = 0, screenHeight = 0, captionHeight = 0;  // 0: the real screen
};
Seam& seam();
void ReportUnanswered(const std::string& what);
// The answer at the front of the queue when it is for a call of this kind, taken off
// the queue. With none, or one for another kind, the failure is reported with `what`
// (the call's description) and nothing is taken: the caller takes its default.
std::optional<ModalAnswer> TakeAnswer(ModalKind kind, const std::string& what);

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

// Edit controls.
HWND CreateEdit(HWND parent, DWORD style, int x, int y, int w, int h);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
std::string EditText(HWND hwnd);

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
// queued and Alt+F4 pressed in the box is kept, so that a close that came during the
// question is honoured once the box has ended, not dropped and not acted on under it.
void BeginBoxWait();
bool PumpOneInBox();      // PumpOne, leaving the closes of top-level windows queued
void EndBoxWait();        // the kept Alt+F4, if any, goes to the window with the focus
bool BoxWaiting();
// On X: a window manager's close of a top-level window while a box waits becomes its
// WM_CLOSE, kept for after the box (the toolkit itself drops it).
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

// Backing images (backing.cpp): made at the device's resolution, read and written by
// logical position.
QImage NewBackingImage(QSize logical, qreal ratio, const QColor& fill);  // null when empty
QSize LogicalSize(const QImage& image);
// The device column (or row) where logical coordinate t begins at the given ratio,
// rounded as the toolkit rounds the edges of what it fills, so pixels written here meet
// its boxes and shapes exactly. Inline: lines call it for every device pixel.
inline int DeviceEdge(qreal t, qreal ratio) { return static_cast<int>(std::floor(t * ratio + 0.5)); }
QRect DevicePixels(const QImage& image, int x, int y);  // the device pixels of a logical one
bool HasPixel(const QImage& image, int x, int y);
QRgb ReadPixel(const QImage& image, int x, int y);
void WritePixel(QImage& image, int x, int y, QRgb color);
// The ratio a window's backing image is made at: its screen's (or the testing seam's).
qreal BackingRatio(HWND hwnd);
// A window whose image is of another ratio than BackingRatio (moved to a screen of
// another density) drops the image and is invalidated, so it is drawn again at the new
// resolution.
void KeepDeviceResolution(HWND hwnd);
// A pen stroke is centred on its line: at ratios above 1 the painter is moved half a
// logical pixel so the stroke's device pixels cover the logical pixels it names, as a
// one-pixel pen does at ratio 1. Call after setting a pen, before drawing with it.
void AlignPen(QPainter& p);

// Drawing.
HDC CreateImageSurface(QImage* image);
HDC CreatePrinterSurface(PrinterSurface* printer);
void FreeSurface(HDC dc);  // gives a surface back without showing anything
// A printer surface's painter while a document is open on it, and its paint device;
// 0 for other surfaces.
QPainter* PrinterPainter(HDC dc);
QPaintDevice* PrinterDevice(HDC dc);
GdiObject* GdiOf(HGDIOBJ object);  // null for 0 and a stale handle
SurfaceObject* SurfaceOf(HDC dc);   // null for 0 and a released surface
bool LiveObject(HGDIOBJ object);
bool LiveSurface(HDC dc);
// The image a surface draws on, 0 for none. DrawOn is for drawing within area, ImageOf
// for drawing anywhere on it, PixelsOf for reading only.
QImage* DrawOn(HDC dc, const QRect& area);
QImage* ImageOf(HDC dc);
QImage* PixelsOf(HDC dc);
QColor ResolveColor(HDC dc, COLORREF color);
QRgb PixelColor(HDC dc, COLORREF color);  // ResolveColor, kept per surface for SetPixel
HGDIOBJ StockObject(int object);
bool SelectedAnywhere(HGDIOBJ object);
void ReleaseAllSurfaces();
QFont QtFontOf(HFONT font);
// Draws text as draw paints it with p, within area (p's coordinates, asked only when
// needed): above ratio 1, bilevel glyphs evenly spaced (gdi_text.cpp). A drawing that
// `same` names (its text, font and colour: all that draw paints by) is kept, drawn,
// for the next call of the same name at the same place within a device pixel.
// UnevenRatio: the device pixel ratio, where text in font is drawn so; 0 where it is
// drawn as it is.
void DrawTextEvenly(QPainter& p, const std::function<QRectF()>& area,
                    const std::function<void(QPainter&)>& draw, const QString& same = QString());
qreal UnevenRatio(const QPainter& p, const QFont& font);

// Drawing on a window that cannot be seen (deferred.cpp). SkipUnseen is true for a call
// on an unseen window's surface, which is then not done: the window is stale. A stale
// window is painted whole when it comes into sight (CameIntoSight asks for the paint) or
// at once when its image is handed out (BackingImage calls PaintStale first).
bool CanBeSeen(HWND hwnd);  // shown, and not wholly covered by other MDI children
bool SkipUnseen(HDC dc);
bool MarkStale(SurfaceObject& s);  // false for a window gone or without a client area
// The check of SkipUnseen on a surface at hand, cheap for the many calls after the first.
inline bool SkipUnseen(SurfaceObject& s) { return s.unseen && (s.markedStale || MarkStale(s)); }
void CameIntoSight(HWND hwnd);
void PaintStale(HWND hwnd);

// Dialogs and their controls.
HWND CreateControl(HWND dialog, const DialogControl& control, int x, int y, int w, int h);
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
std::string ControlText(HWND hwnd);
QWidget* DialogFocusWidget(HWND dialog);  // the widget with the keys in a dialog

// Accessibility (accessible.cpp): the interfaces of drawn windows and text controls,
// the changes of drawn parts sent after each message, and the keyboard's focus mark.
void InstallAccessibility();
void SendDrawnChanges();
bool Telling();  // an accessibility client listens, or the testing seam records
void Tell(QAccessibleEvent& event);  // sends it, and records it under the seam
QAccessibleInterface* EditAccessible(QWidget* edit);  // edit.cpp
// The item of type (a character, word, sentence, line or paragraph) step items after the
// one holding offset in text (-1: the one before; an offset of -1 is the end), lines
// beginning at lines; its place in *start and *end. Items run from one start to the next;
// none before the first is [0, 0), none after the last [end, end). edit.cpp
QString TextItem(const std::string& text, const std::vector<int>& lines, int offset, QAccessible::TextBoundaryType type,
                 int step, int* start, int* end);
std::optional<QRect> FocusMark(HWND hwnd);  // the focused part's box while its mark shows
void HideFocusMark(HWND hwnd);

// The help viewer.
void CloseHelpViewer();

// Lock.
bool TakeLock(const char* settingsFile);  // false when another copy holds it
void ReleaseLocks();
HINSTANCE PreviousInstanceMark();

// Sound.
void CloseAllSounds();

// Style.
void InstallStyle();

// The live objects of each handle table, for the seam's leak checks.
std::size_t LiveWindowCount();
std::size_t LiveMenuCount();
std::size_t LiveGdiObjectCount();
std::size_t LiveSurfaceCount();

}  // namespace platform_internal
