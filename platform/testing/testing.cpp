// The testing seam: answers, input and read-back for in-process tests.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPixmap>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/accessibility/internal.h"
#include "platform/clock.h"
#include "platform/controls/internal.h"
#include "platform/drawing/internal.h"
#include "platform/services/internal.h"
#include "platform/services/modules/modules.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace platform_internal {

// Lets a test stand in for the user: it queues answers for modal calls, posts input, pumps the
// message loop and reads back what was drawn or recorded. Answers and records live in one Seam
// object, a function-local static built at the first call of seam() and shared by the whole
// process. A test calls Start, queues answers before the action that asks for them, posts input,
// then calls RunQueue to dispatch it. Reset empties the answers and records but leaves active and
// onUnanswered set, so the next test can go on without another Start.
Seam& seam() {
  static Seam s;
  return s;
}

// Reporting does not stop the caller, which goes on with its default answer. Before Start, or when
// Start was given an empty function, the text goes to stderr.
void ReportUnanswered(const std::string& what) {
  if (seam().onUnanswered) seam().onUnanswered(what);
  else std::fprintf(stderr, "unanswered: %s\n", what.c_str());
}

static const char* KindName(ModalKind kind) {
  switch (kind) {
    case ModalKind::MessageBox: return "a message box";
    case ModalKind::Dialog: return "a dialog";
    case ModalKind::FileDialog: return "a file dialog";
    case ModalKind::PrintDialog: return "a print dialog";
  }
  return "?";
}

std::optional<ModalAnswer> TakeAnswer(ModalKind kind, const std::string& what) {
  std::deque<ModalAnswer>& q = seam().answers;
  if (q.empty()) {
    ReportUnanswered(what + " (no answer queued)");
    return std::nullopt;
  }
  // A mismatched answer blocks the queue: with a file dialog's answer in front, message boxes keep
  // failing here until a file dialog takes it.
  if (q.front().kind != kind) {
    ReportUnanswered(what + ": the next answer queued is for " + KindName(q.front().kind));
    return std::nullopt;
  }
  // Moved out before pop_front destroys the element, so the caller can run act or whileShown,
  // which may queue further answers, without holding a reference into the deque.
  ModalAnswer a = std::move(q.front());
  q.pop_front();
  return a;
}

}  // namespace platform_internal

namespace {

// Due time and act, in the order AtClock was called, not sorted by time.
std::vector<std::pair<DWORD, std::function<void()>>> clockActs;

// The test clock moved: the acts that came due, then the timers.
void ClockMoved(DWORD now) {
  // Due acts leave clockActs before the first one runs, because an act may call AtClock and so
  // change the list. An act added that way is not run by this pass, even when its time has already
  // come.
  std::vector<std::function<void()>> due;
  std::erase_if(clockActs, [&](auto& act) {
    // The due time itself counts: with acts at 100 and 250 and the clock at 100, the first is
    // taken and the second stays.
    if (act.first > now) return false;
    due.push_back(std::move(act.second));
    return true;
  });
  // Acts run in the order they were registered: after a jump to 300, one registered first for 250
  // runs before one for 100. Timers follow, so input the acts post is queued ahead of the timer
  // messages.
  for (auto& act : due) act();
  DeliverDueTimers(now);
}

}  // namespace

namespace testing_seam {

void Start(std::function<void(const std::string&)> onUnanswered) {
  // SetTimer tests this flag: from here on it registers timers without a QTimer behind them, so
  // they wait for the test.
  seam().active = true;
  seam().onUnanswered = std::move(onUnanswered);
  platform_clock::UseTestClock(true);
  platform_clock::OnTestClockMoved(ClockMoved);
  EnsureApplication();
  InstallStyle();
  InstallInputFilter();
  InstallAccessibility();
}

void Reset() {
  // Windows go before the queue is cleared, so a message posted during their destruction is
  // dropped as well.
  DestroyAllWindows();
  SetBackingRatio(0);
  ClearQueue();
  KillAllTimers();
  CloseAllSounds();
  ReleaseAllSurfaces();
  ReleaseLocks();
  ClearKeyState();
  ForgetAccelerators();
  ForgetInstances();
  SetFocusWindow(nullptr);
  Seam& s = seam();
  s.answers.clear();
  s.boxes.clear();
  s.sounds.clear();
  s.helpCalls.clear();
  CloseHelpViewer();
  s.fileDialogs.clear();
  s.printDialogs.clear();
  s.contextMenus.clear();
  s.accessibleEvents.clear();
  s.screenWidth = s.screenHeight = s.captionHeight = 0;
  // Emptied before the clock restarts, so an act left by one test cannot run in the next.
  clockActs.clear();
  platform_clock::UseTestClock(true);
  platform_clock::SetTestTimeOfDay(0);
  if (HaveApplication()) {
    // processEvents alone does not carry out deleteLater, so those deletions are sent explicitly;
    // otherwise such objects would live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

void SetScreen(int width, int height, int captionHeight) {
  seam().screenWidth = width;
  seam().screenHeight = height;
  seam().captionHeight = captionHeight;
}

HINSTANCE StartInstance(const ResourceTable* resources, const char* settingsFile,
                        HINSTANCE* previous) {
  HINSTANCE instance = RegisterResources(resources);
  // Getting the lock means this is the first copy, and previous receives null. The lock is taken
  // even when the caller passes no previous.
  HINSTANCE prev = TakeLock(settingsFile) ? nullptr : PreviousInstanceMark();
  if (previous) *previous = prev;
  return instance;
}

void AnswerMessageBox(int button, std::function<void()> whileShown) {
  ModalAnswer a;
  a.kind = ModalKind::MessageBox;
  a.button = button;
  a.whileShown = std::move(whileShown);
  seam().answers.push_back(std::move(a));
}

// {IDYES, IDNO} answers the next two boxes in that order, behind whatever is already queued.
void AnswerMessageBoxes(std::vector<int> answers) {
  for (int button : answers) AnswerMessageBox(button);
}

void AnswerDialog(const std::string& name, std::function<void(HWND dialog)> act) {
  ModalAnswer a;
  a.kind = ModalKind::Dialog;
  a.name = name;
  a.act = std::move(act);
  seam().answers.push_back(std::move(a));
}

void AnswerFileDialog(const std::string& path) {
  ModalAnswer a;
  a.kind = ModalKind::FileDialog;
  a.path = path;
  seam().answers.push_back(std::move(a));
}

void AnswerPrintDialog(const std::string& pdfPath, int dpi) {
  ModalAnswer a;
  a.kind = ModalKind::PrintDialog;
  a.path = pdfPath;
  a.dpi = dpi;
  seam().answers.push_back(std::move(a));
}

// The reference is to the seam's own vector, as with the other record accessors: later calls add
// to it and Reset empties it, so copy what must outlast that.
const std::vector<FileDialogCall>& FileDialogs() { return seam().fileDialogs; }

const std::vector<PrintDialogCall>& PrintDialogs() { return seam().printDialogs; }
const std::vector<std::vector<std::string>>& ContextMenus() { return seam().contextMenus; }

std::string OpenMenu(HWND frame) {
  auto* mw = Live(frame) ? qobject_cast<QMainWindow*>(Win(frame)->widget.data()) : nullptr;
  QAction* open = mw ? mw->menuBar()->activeAction() : nullptr;
  // The action's text keeps its mnemonic mark, so a test compares with "&File" rather than "File"
  // where the menu has one.
  return open ? open->text().toStdString() : std::string();
}

std::string AccessibleDescription(HWND window) {
  if (!Live(window) || !Win(window)->canvas) return "";
  QAccessibleInterface* client = QAccessible::queryAccessibleInterface(Win(window)->canvas);
  return client ? client->text(QAccessible::Description).toStdString() : "";
}

const std::vector<AccessibleEvent>& AccessibleEvents() { return seam().accessibleEvents; }
void ClearAccessibleEvents() { seam().accessibleEvents.clear(); }

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

bool FocusMarkShown(HWND hwnd, RECT* box) {
  const std::optional<QRect> mark = FocusMark(hwnd);
  // QRect's right and bottom are the last pixels inside, RECT's are one past them: a mark at 10,20
  // of size 30 by 5 has right 39 and bottom 24 and gives {10, 20, 40, 25}. Without a mark, box is
  // left untouched.
  if (mark && box) *box = RECT{mark->left(), mark->top(), mark->right() + 1, mark->bottom() + 1};
  return mark.has_value();
}

std::size_t AnswersLeft() { return seam().answers.size(); }

void AdvanceClock(DWORD milliseconds) { platform_clock::Advance(milliseconds); }

DWORD ClockNow() { return GetTickCount(); }

// Nothing runs here: an act whose time has already come waits for the next movement of the clock.
void AtClock(DWORD when, std::function<void()> act) {
  clockActs.emplace_back(when, std::move(act));
}

const std::vector<MessageBoxCall>& MessageBoxes() { return seam().boxes; }

const std::vector<std::string>& SoundsPlayed() { return seam().sounds; }

void KeyDown(HWND hwnd, UINT virtualKey) {
  // The key's state before this press decides the repeat flag, so it is read before PostKey
  // handles the new press.
  PostKey(hwnd, virtualKey, true, AsyncKeyDown(virtualKey));
}

void KeyUp(HWND hwnd, UINT virtualKey) { PostKey(hwnd, virtualKey, false, false); }

namespace {

// The toolkit's key event for a key named as ToolkitKey takes it; null for a name that
// is not known.
std::unique_ptr<QKeyEvent> KeyEventOf(const char* keys, bool down, bool repeat) {
  static const struct { const char* name; Qt::Key key; Qt::KeyboardModifier held; } alone[] = {
      {"Ctrl", Qt::Key_Control, Qt::ControlModifier},
      {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
      {"Alt", Qt::Key_Alt, Qt::AltModifier},
  };
  std::optional<QKeyCombination> combination;
  // A press of "Ctrl" carries ControlModifier; its release carries no modifier, since the key is
  // then up.
  for (const auto& a : alone)
    if (std::strcmp(keys, a.name) == 0)
      combination = QKeyCombination(down ? a.held : Qt::NoModifier, a.key);
  if (!combination) {
    QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(keys));
    // A sequence can hold several chords: "Ctrl+K, Ctrl+C" counts 2 and is refused, as is an empty
    // name with 0.
    if (sequence.count() != 1) return nullptr;
    combination = sequence[0];
  }
  return std::make_unique<QKeyEvent>(down ? QEvent::KeyPress : QEvent::KeyRelease,
                                     combination->key(), combination->keyboardModifiers(),
                                     QString(), repeat);
}

}  // namespace

bool ToolkitKey(HWND hwnd, const char* keys, bool down, bool repeat) {
  if (!Live(hwnd) || !keys || !HaveApplication()) return false;
  QWidget* w = Win(hwnd)->canvas ? Win(hwnd)->canvas.data() : Win(hwnd)->widget.data();
  std::unique_ptr<QKeyEvent> event = KeyEventOf(keys, down, repeat);
  if (!w || !event) return false;
  // sendEvent delivers before it returns and leaves the event with the caller, so the unique_ptr
  // frees it. Messages the widget posts in response still wait for RunQueue.
  QCoreApplication::sendEvent(w, event.get());
  return true;
}

bool FocusKey(const char* keys) {
  if (!keys || !HaveApplication()) return false;
  for (bool down : {true, false}) {
    // The target is looked up anew for the release, since the press may close a menu or move the
    // focus. If nothing can receive the release, the result is false although the press was
    // delivered.
    QWidget* w = QApplication::activePopupWidget();
    if (!w) w = QApplication::focusWidget();
    std::unique_ptr<QKeyEvent> event = KeyEventOf(keys, down, false);
    if (!w || !event) return false;
    QCoreApplication::sendEvent(w, event.get());
  }
  return true;
}

void HoldModifier(UINT virtualKey, bool down) {
  HWND focus = GetFocus();
  HWND child = MdiChildOf(focus);
  PostKey(child ? child : focus, virtualKey, down, false);
}

static void Mouse(HWND hwnd, int x, int y, bool right, bool down) {
  if (!Live(hwnd)) return;
  HWND child = MdiChildOf(hwnd);
  if (down && child && Live(Win(child)->parent) && Win(Win(child)->parent)->active != child)
    ActivateMdiChild(child);
  // Checked again because activation can run program code that destroys the window. A window
  // without a canvas stops here, with its child activated but no message posted.
  if (!Live(hwnd) || !Win(hwnd)->canvas) return;
  SetAsyncKey(right ? VK_RBUTTON : VK_LBUTTON, down);
  PostMouse(hwnd, right ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                        : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP), x, y);
}

void MouseDown(HWND hwnd, int x, int y, bool right) { Mouse(hwnd, x, y, right, true); }
void MouseUp(HWND hwnd, int x, int y, bool right) { Mouse(hwnd, x, y, right, false); }

bool ChooseMenu(HWND frame, UINT command) {
  if (!Live(frame)) return false;
  UINT state = GetMenuState(GetMenu(frame), command, MF_BYCOMMAND);
  // GetMenuState gives -1 for a missing item, which has every bit set; without the first test a
  // command reached only by its key would look greyed.
  if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return false;
  MenuItem* item = FindMenuItem(GetMenu(frame), command, MF_BYCOMMAND);
  if (!item || !item->action) return PostMessage(frame, WM_COMMAND, command, 0);
  if (!item->action->isEnabled()) return false;
  item->action->trigger();
  return true;
}

bool MenuItemShown(HWND frame, UINT command, bool* enabled, bool* checked) {
  MenuItem* item = Live(frame) ? FindMenuItem(GetMenu(frame), command, MF_BYCOMMAND) : nullptr;
  if (!item || !item->action) return false;
  if (enabled) *enabled = item->action->isEnabled();
  if (checked) *checked = item->action->isChecked();
  return true;
}

bool ChooseSystemMenu(HWND child, int position) {
  HMENU m = GetSystemMenu(child, 0);
  if (!m) return false;
  // Opened before the lookup, because the program may change or grey entries as the menu opens.
  // Positions count from 0 and include separators.
  OpenSystemMenu(m);
  MenuItem* i = FindMenuItem(m, static_cast<UINT>(position), MF_BYPOSITION);
  if (!i || i->popup || (i->flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))) return false;
  return PostMessage(child, WM_SYSCOMMAND, i->id, 0);
}

bool ClickClose(HWND hwnd) {
  if (!Live(hwnd)) return false;
  if (Win(hwnd)->kind == WindowKind::MdiChild) return PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (Win(hwnd)->kind == WindowKind::TopLevel) return PostMessage(hwnd, WM_CLOSE, 0, 0);
  if (Win(hwnd)->kind == WindowKind::Dialog && Win(hwnd)->widget) {
    // Closes through the widget at once, unlike the posted messages above, which wait for
    // RunQueue. True means the click was delivered, not that the dialog has gone.
    Win(hwnd)->widget->close();
    return true;
  }
  return false;
}

bool WindowManagerClose(HWND hwnd) {
  if (!Live(hwnd) || Win(hwnd)->kind != WindowKind::TopLevel || !Win(hwnd)->widget) return false;
  Win(hwnd)->widget->close();
  return true;
}

// Without the qualifier the name would find this function itself. A second call before the queue
// runs still returns true but adds no second WM_TIMER.
bool FireTimer(HWND hwnd, UINT id) { return platform_internal::FireTimer(hwnd, id); }

bool RunQueue() {
  for (;;) {
    if (HaveApplication()) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    MSG m;
    if (!RetrieveMessage(&m)) return true;
    // Returns without dispatching; messages still queued stay there for a later run or Reset.
    if (m.message == WM_QUIT) return false;
    // A message used up as a menu key or accelerator is not dispatched too, or the program would
    // get both the command and the key.
    if (!RunLoopTranslations(&m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
}

COLORREF PixelAt(HWND hwnd, int x, int y) {
  QImage* image = BackingImage(hwnd);
  if (!image || !HasPixel(*image, x, y)) return CLR_INVALID;
  QRgb c = ReadPixel(*image, x, y);
  // Rebuilt channel by channel because QRgb keeps red in the high colour byte and COLORREF in the
  // lowest: pure red 0xFFFF0000 becomes 0x000000FF.
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool SaveImage(HWND hwnd, const std::string& pngPath) {
  if (!Live(hwnd)) return false;
  QString path = QString::fromLocal8Bit(pngPath.c_str());
  // A top-level window skips its backing image, which would hold only the client area, and is
  // grabbed whole below.
  if (QImage* image = Win(hwnd)->kind != WindowKind::TopLevel ? BackingImage(hwnd) : nullptr)
    return image->save(path, "PNG");
  QWidget* w = Win(hwnd)->sub ? static_cast<QWidget*>(Win(hwnd)->sub.data()) : Win(hwnd)->widget.data();
  return w && w->grab().save(path, "PNG");
}

std::string TextOf(HWND hwnd) {
  if (!Live(hwnd)) return {};
  return Win(hwnd)->kind == WindowKind::Edit ? EditText(hwnd) : Win(hwnd)->title;
}

std::string ShownTitle(HWND child) {
  if (!Live(child) || !Win(child)->sub) return "";
  return Win(child)->sub->windowTitle().toStdString();
}

COLORREF BackgroundOf(HWND hwnd) {
  if (!Live(hwnd)) return CLR_INVALID;
  auto* area = qobject_cast<QMdiArea*>(Win(hwnd)->widget.data());
  // An MDI area paints its own brush, so the class background counts only for other windows.
  const QColor c = area ? area->background().color() : ClassBackground(hwnd);
  return RGB(c.red(), c.green(), c.blue());
}

bool HasBackingImage(HWND hwnd) { return Live(hwnd) && !Win(hwnd)->image.isNull(); }

COLORREF ShownPixelAt(HWND hwnd, int x, int y) {
  QWidget* canvas = Live(hwnd) ? Win(hwnd)->canvas.data() : nullptr;
  if (!canvas) return CLR_INVALID;
  // grab paints the canvas into a pixmap of its own, whereas PixelAt goes through BackingImage.
  const QImage shown = canvas->grab().toImage();
  if (!HasPixel(shown, x, y)) return CLR_INVALID;
  const QRgb c = ReadPixel(shown, x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool SoundModuleLoaded() { return layer_modules::SoundLoaded(); }

LiveHandles CountLive() {
  // The order must follow LiveHandles' fields: all four have the same type, so a swap would still
  // compile.
  return {LiveWindowCount(), LiveMenuCount(), LiveGdiObjectCount(), LiveSurfaceCount()};
}

}  // namespace testing_seam
