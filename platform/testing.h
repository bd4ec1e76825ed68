#pragma once
// The testing seam: lets a test stand in for the person at the machine. A test answers
// message boxes, sends the input a person makes, runs the queue and reads back what was
// drawn and what was played. A modal call that no test has answered fails the running
// test at once with the call's text, and returns its default answer; it never waits.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include "platform/resources.h"

namespace testing_seam {

// Sets the layer up for in-process tests (offscreen Qt, no real sound, modal calls
// answered by the test). onUnanswered is called with a description of any modal call
// that no answer was queued for; tests pass a function that records a test failure.
void Start(std::function<void(const std::string&)> onUnanswered);
// Ends every window, timer and queued message, releases the locks, forgets all recorded
// calls, the screen set by SetScreen and the accelerator table RunQueue uses, so the next
// test starts from nothing. Windows end silently: their procedures get no WM_DESTROY.
// Resources and registered classes stay (registering a class again replaces it).
void Reset();

// Fixes the desktop for the test: GetDesktopWindow's client area is width × height,
// SM_CYCAPTION is captionHeight, and MDI captions and menu bars are drawn that high. A
// frame placed over the whole desktop then has a client area height − captionHeight high
// (the menu bar takes the rest). Until Reset.
void SetScreen(int width, int height, int captionHeight);

// Creates the instance handle and the previous-instance indication as RunProgram would,
// without running anything: previous is nonzero when another copy holds the lock of
// settingsFile. The lock is released by Reset.
HINSTANCE StartInstance(const ResourceTable* resources, const char* settingsFile,
                        HINSTANCE* previous);

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};
// One queue of answers for every modal call (message boxes, dialogs, file dialogs, print
// dialogs), taken in the order the program asks. A call that finds the queue empty, or
// an answer for another kind of call at its front, fails the test with the call's text
// and takes its default (Cancel where it has one); the answer stays queued.
//
// A message box: the button pressed (IDOK, IDYES, ...). whileShown, when given, is what
// the person does first while the box is up (keys then go to the box, FocusKey), and the
// queue is dispatched as the box's wait does before the button is pressed.
void AnswerMessageBox(int button, std::function<void()> whileShown = {});
void AnswerMessageBoxes(std::vector<int> answers);
// A dialog made from the template `name` ("" for any): act runs once the dialog is up
// (after its WM_INITDIALOG), with the dialog's handle, and does what a person would: set
// control texts, choose list entries, press a button by sending its WM_COMMAND. A dialog
// still open when act returns fails the test and is ended as by Cancel.
void AnswerDialog(const std::string& name, std::function<void(HWND dialog)> act);
// An open or save file dialog: the path chosen, "" for Cancel.
void AnswerFileDialog(const std::string& path);
// A print or print-setup dialog: printing then goes into the PDF file pdfPath at dpi
// pixels per inch, on Letter paper with margins of a quarter inch (a printable area
// 8 by 10.5 inches: 2400 pixels wide at 300); "" for Cancel.
void AnswerPrintDialog(const std::string& pdfPath, int dpi = 300);
// The print dialogs shown, in order: their flags and the PDF file of the choice they
// started from ("" for the system's default printer).
struct PrintDialogCall {
  DWORD flags;
  std::string offered;
};
const std::vector<PrintDialogCall>& PrintDialogs();
// The file dialogs shown, in order, as the program set them up.
struct FileDialogCall {
  HWND owner;
  bool save;
  std::string title;
  std::vector<std::string> filters;  // the descriptions, in order
  int filterIndex;                   // the filter shown first, from 1
  std::string defaultExtension;
  DWORD flags;
};
const std::vector<FileDialogCall>& FileDialogs();
// How many answers are still waiting (a test checks that all were used).
std::size_t AnswersLeft();
const std::vector<MessageBoxCall>& MessageBoxes();

// The test clock. Under Start the tick counter, the program's pauses and the timers run
// on it: it starts at 0 (again at every Reset) and moves only by the pauses the program
// takes and by AdvanceClock, which also posts a WM_TIMER for each timer that has come due.
void AdvanceClock(DWORD milliseconds);
DWORD ClockNow();
// Runs act once, when the test clock first reaches when (in a pause of the program, say),
// as a person acting at that moment: keys posted then arrive while the program is busy.
// Forgotten by Reset.
void AtClock(DWORD when, std::function<void()> act);

// Help calls made through WinHelp, in order: the file as given, the command and its data.
// opened is true when the viewer showed the file.
struct HelpCall {
  std::string file;
  UINT command;
  DWORD data;
  bool opened;
};
const std::vector<HelpCall>& HelpCalls();
// Whether the help viewer is on the screen, and the anchor it shows ("" for the start).
bool HelpViewerOpen(std::string* anchor = nullptr);
// The help viewer as a person uses it: a click on a link of the page shown (href as
// the page writes it), a press of one of its buttons ("Contents", "Back", "Forward").
// False when the viewer is not open or has no such button.
bool HelpViewerFollow(const char* href);
bool HelpViewerPress(const char* button);
// Where the viewer stands: the anchor of the address it shows ("" for none) and how far
// its page is scrolled down, in pixels.
struct HelpViewerPlace {
  std::string anchor;
  int scrolled;
};
HelpViewerPlace HelpViewerWhere();

// A person's keys in a dialog, through the dialog's own widgets: keys as for ToolkitKey
// ("Tab", "Shift+Tab", "Return", "Esc", "Down", "Home"), pressed and released on the
// control that has the focus; TypeInDialog types each character of text the same way.
// The identifier of the control with the focus, 0 for none.
bool DialogKey(HWND dialog, const char* keys);
bool TypeInDialog(HWND dialog, const std::string& text);
int DialogFocusId(HWND dialog);
// Whether a dialog is still running: EndDialog has not been called for it.
bool DialogOpen(HWND dialog);
// The texts of a dialog's labels that do not fit their boxes, laid out in the dialog's
// font as the labels draw them.
std::vector<std::string> LabelsCut(HWND dialog);
// A mouse click on a dialog's button (as a person clicks it); false when there is none.
bool ClickDialogButton(HWND dialog, int id);

// Sounds played through mciSendCommand: the element names, in order.
const std::vector<std::string>& SoundsPlayed();
// Whether the sound module (Qt Multimedia) has been loaded into this process, which the
// first sound prepared for or played outside the seam does.
bool SoundModuleLoaded();

// Input as a person makes it, posted to the queue as the layer posts real input:
// key down and up with a virtual-key code (with Ctrl, Shift or Alt held), mouse buttons
// at client coordinates of hwnd. RunQueue then dispatches. A KeyDown of a key that is
// already down is the keyboard's repeat (lParam bit 30 set), as when a key is held.
void KeyDown(HWND hwnd, UINT virtualKey);
void KeyUp(HWND hwnd, UINT virtualKey);
// A key as the toolkit reports it from the keyboard, sent through the layer's own input
// path to hwnd's widget (the one that would have the focus): keys names the key and the
// modifiers held in the toolkit's portable form ("A", "-", "Num+-", "Shift+!", "Ctrl+R",
// "F4"; "Ctrl", "Shift" and "Alt" alone are those keys). repeat marks the keyboard's own
// repeat. False when the name or the window is not known.
bool ToolkitKey(HWND hwnd, const char* keys, bool down, bool repeat = false);
// A key pressed and released where the keyboard's input goes now: into the open menu,
// else to the widget that has the toolkit's focus (a menu bar being walked, a child's
// drawing area), named as for ToolkitKey. False when nothing has the focus.
bool FocusKey(const char* keys);
// A modifier's own key down or up goes to the window with the focus (the active MDI
// child), as a real one would; with no focus only the key state changes.
void HoldModifier(UINT virtualKey, bool down);  // VK_CONTROL, VK_SHIFT, VK_MENU
// A mouse down on an inactive MDI child activates it first (WM_MDIACTIVATE), as a real
// click does; clicks on a text control only activate its child.
void MouseDown(HWND hwnd, int x, int y, bool right = false);
void MouseUp(HWND hwnd, int x, int y, bool right = false);
// A menu choice: the item is chosen in the menu as shown, which posts WM_COMMAND with
// its number to the frame. A greyed item cannot be chosen: nothing is posted and the
// result is false. A number that has no item (a command reached only by its key) is
// posted.
bool ChooseMenu(HWND frame, UINT command);
// What the frame's menus show for a command: whether its item can be chosen and whether
// it carries a check mark. False when no item shows the command.
bool MenuItemShown(HWND frame, UINT command, bool* enabled, bool* checked);
// Opens an MDI child's window menu (WM_INITMENU goes to the child first) and chooses the
// entry at position: posts its WM_SYSCOMMAND. False, and nothing posted, for a greyed or
// empty entry or a separator.
bool ChooseSystemMenu(HWND child, int position);
// The close button of a title bar: WM_SYSCOMMAND SC_CLOSE to an MDI child, WM_CLOSE to a
// top-level window; a dialog's close box sends it WM_COMMAND IDCANCEL.
bool ClickClose(HWND hwnd);
// A window manager's close of a top-level window, as the toolkit delivers it.
bool WindowManagerClose(HWND hwnd);
// Delivers timer id of hwnd now, whatever the clock says (one WM_TIMER posted). False
// when there is no such timer.
bool FireTimer(HWND hwnd, UINT id);

// The context menus of text controls opened (by the mouse, the Menu key or Shift+F10),
// in order: each as its items' texts, a greyed one followed by " (greyed)". Under the seam
// a context menu is recorded and closed at once.
const std::vector<std::vector<std::string>>& ContextMenus();
// The text of the frame's menu-bar item whose menu is open, "" for none.
std::string OpenMenu(HWND frame);
// What the layer told accessibility clients, in order: the event ("StateChanged",
// "ValueChanged", "NameChanged", "Focus", "LocationChanged", "TextInserted",
// "TextRemoved", "TextSelectionChanged"), the name of what it is about and, for a state
// change, whether that is checked now. Kept until Reset or ClearAccessibleEvents.
struct AccessibleEvent {
  std::string event;
  std::string name;
  bool checked;
};
// What a window tells assistive technology it shows: its client area's description.
std::string AccessibleDescription(HWND window);
const std::vector<AccessibleEvent>& AccessibleEvents();
void ClearAccessibleEvents();
// The text on the clipboard.
std::string ClipboardText();
// Whether a window's keyboard focus mark is shown, and the box of the part it frames.
bool FocusMarkShown(HWND hwnd, RECT* box = nullptr);

// Dispatches queued messages, then the paint messages of invalidated windows, until the
// queue is empty; returns false when WM_QUIT was reached. Each message goes first through
// the MDI keys of the MDI client and the frame's accelerator table (the table loaded last
// by LoadAccelerators), as the program's own loop does.
// GetMessage under the seam never waits: once the queue is idle it returns 0, so a
// program's WINMAIN returns after its start-up and the test drives on with RunQueue.
bool RunQueue();

// What a window shows: its backing image (CLR_INVALID outside it). SaveImage writes a
// drawable window's image, or for a frame the whole frame as drawn, as PNG.
COLORREF PixelAt(HWND hwnd, int x, int y);
// Whether something drawn on hwnd outside a paint message still waits to be shown on the
// screen: drawing is shown at once at most once a frame, the rest with the next showing.
bool DrawingWaiting(HWND hwnd);
// Whether drawing on hwnd was left undone because nobody could see the window; reading
// its pixels (PixelAt, SaveImage) or its coming into sight paints it whole.
bool DrawingKept(HWND hwnd);
bool SaveImage(HWND hwnd, const std::string& pngPath);
// The backing image at the device's resolution: device pixels per logical pixel (1 on a
// normal screen, 2 on a high-density one), and a pixel by device position.
double DeviceRatioOf(HWND hwnd);
COLORREF DevicePixelAt(HWND hwnd, int x, int y);
// Makes every backing image of this ratio from now on, whatever the screen's (0: the
// screen's again); the images of another ratio are dropped and their windows invalidated,
// so the next run of the queue draws them again. The seam's reset goes back to 0.
void SetBackingRatio(double ratio);
// A window's text (title, or the content of a text control).
std::string TextOf(HWND hwnd);
// The title an MDI child's frame shows on the screen.
std::string ShownTitle(HWND child);
// A text control as a person sees it: the lines wholly in view, from the top of the view
// down, as wrapped at its width.
std::vector<std::string> LinesShown(HWND edit);
// Left clicks on a text control as shown, just right of the boundary before the
// character at column of a line counted from the top of the view: clicks 2 is a double
// click, 3 a triple click. DragText presses at one place and lets go at another. False
// when edit is no text control.
bool ClickText(HWND edit, int line, int column, int clicks = 1);
bool DragText(HWND edit, int fromLine, int fromColumn, int toLine, int toColumn);
// The colour a window's empty area shows: an MDI client's workspace, else the background
// of the window's class. CLR_INVALID for no window.
COLORREF BackgroundOf(HWND hwnd);
// Whether a drawable window holds a backing image yet (it gets one when first drawn on).
bool HasBackingImage(HWND hwnd);
// What a drawable window's client area paints on the screen at a logical pixel
// (CLR_INVALID outside it), read without making a backing image, as PixelAt would.
COLORREF ShownPixelAt(HWND hwnd, int x, int y);

// Makes directory stand in for the executable's directory (and so for the settings
// directory); nullptr goes back to the real one.
void SetProgramDirectory(const char* directory);

// The layer's live windows, menus, drawing objects and surfaces.
struct LiveHandles {
  std::size_t windows, menus, objects, surfaces;
  bool operator==(const LiveHandles&) const = default;
};
LiveHandles CountLive();

}  // namespace testing_seam
