// The parts of drawn windows for assistive technology, and the keyboard's focus mark.
// A drawn window whose parts the program lists is a grouping whose children are those
// parts; their state is asked of the program's lister each time, and after every message
// dispatched the layer compares the parts with what it last told and sends the changes.
#include <QAccessible>
#include <QApplication>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/accessibility/internal.h"
#include "platform/accessible.h"
#include "platform/controls/internal.h"
#include "platform/drawing/internal.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

constexpr int kMaxParts = 64;
ListParts lister = nullptr;
std::set<HWND> marked;  // windows whose focus mark is shown

struct PartList {
  DrawnPart parts[kMaxParts];
  int count = 0;
};

// The parts of hwnd as its lister gives them now; count -1 when it lists none.
PartList PartsOf(HWND hwnd) {
  PartList list;
  list.count = lister && Live(hwnd) ? lister(hwnd, list.parts, kMaxParts) : -1;
  list.count = std::min(list.count, kMaxParts);
  return list;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class DrawnWindowAccessible;

// One part of a drawn window. It holds only the window and its index: everything it
// reports is asked of the lister at the time.
class PartAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface {
 public:
  PartAccessible(DrawnWindowAccessible* owner, int index) : owner_(owner), index_(index) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  using QAccessibleTextInterface::text;
  QString text(QAccessible::Text t) const override {
    const DrawnPart p = Part();
    if (t == QAccessible::Name) return QString::fromLatin1(p.name);
    if (t == QAccessible::Value) return QString::fromLatin1(p.value);
    return QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override {
    switch (Part().role) {
      case PartRole::Button:
      case PartRole::Toggle: return QAccessible::Button;
      // One lamp of all is lit at a time, as one button of a group is checked.
      case PartRole::Lamp: return QAccessible::RadioButton;
      case PartRole::Dial: return QAccessible::SpinBox;
      case PartRole::Graphic: return QAccessible::Graphic;
    }
    return QAccessible::Graphic;
  }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ValueInterface && Part().role == PartRole::Dial)
      return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface && Part().role == PartRole::Dial)
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // Actions: each is a click at its point.
  QStringList actionNames() const override {
    const DrawnPart p = Part();
    QStringList names;
    if (Acts(p.press)) names << pressAction();
    if (Acts(p.forward)) names << increaseAction();
    if (Acts(p.back)) names << decreaseAction();
    return names;
  }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // A dial's value: the number of the letter or number it shows (A is 1).
  QVariant currentValue() const override {
    const DrawnPart p = Part();
    const char c = p.value[0];
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return QString::fromLatin1(p.value).toInt();
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return 26; }
  QVariant minimumValue() const override { return 1; }
  QVariant minimumStepSize() const override { return 1; }

  // A dial's text: what it shows ("A", "01"), read-only, as a reader reads a spin box's
  // text for its value.
  QString text(int start, int end) const override {
    const QString shown = QString::fromLatin1(Part().value);
    start = std::clamp(start, 0, static_cast<int>(shown.size()));
    end = end < 0 ? static_cast<int>(shown.size()) : std::clamp(end, start, static_cast<int>(shown.size()));
    return shown.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(std::strlen(Part().value)); }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Part().value, {0}, offset, type, -1, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Part().value, {0}, offset, type, 0, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Part().value, {0}, offset, type, 1, start, end);
  }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}

  DrawnPart Part() const;

 private:
  static bool Acts(POINT at) { return at.x != kNoClick.x; }

  DrawnWindowAccessible* owner_;
  int index_;
};

// A child window's client area: when the program lists its parts, a grouping of them;
// when it tells what the window shows, read-only text of it; otherwise a plain client
// area with its widgets.
class DrawnWindowAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  DrawnWindowAccessible(QWidget* canvas, HWND hwnd) : QAccessibleWidget(canvas, QAccessible::Client), hwnd_(hwnd) {
    told_ = PartsOf(hwnd);
    TextChanged();
  }

  bool Listed() const { return PartsOf(hwnd_).count >= 0; }
  bool Described() const { return !Listed() && Live(hwnd_) && Win(hwnd_)->described; }
  QAccessible::Role role() const override {
    if (Listed()) return QAccessible::Grouping;
    return Described() ? QAccessible::EditableText : QAccessibleWidget::role();
  }
  // A window wholly covered by other child windows is not showing, though its widget is
  // visible.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (Live(hwnd_) && !CanBeSeen(hwnd_)) s.invisible = true;
    if (Described()) {
      s.readOnly = true;
      s.multiLine = true;
      s.selectableText = true;
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && Described()) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The text a described window shows, read from a caret that only a reader moves.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return std::min(caret_, characterCount()); }
  void setCursorPosition(int position) override { caret_ = std::clamp(position, 0, characterCount()); }
  // Moves the caret to the start of line (clamped) and tells it.
  void MoveCaretToLine(int line) {
    const std::vector<int> starts = LineStarts();
    const int at = starts[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(starts.size()) - 1))];
    if (at == cursorPosition()) return;
    caret_ = at;
    QAccessibleTextCursorEvent event(this, at);
    Tell(event);
  }
  int CaretLine() const {
    const std::vector<int> starts = LineStarts();
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), cursorPosition()) - starts.begin()) - 1;
  }
  // New text is read from its last line, the one that changes with each key.
  void TextChanged() { caret_ = LineStarts().back(); }
  QString text(int start, int end) const override {
    const std::string& t = Shown();
    const int n = static_cast<int>(t.size());
    start = std::clamp(start, 0, n);
    end = end < 0 ? n : std::clamp(end, start, n);
    return QString::fromLatin1(t.data() + start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Shown(), LineStarts(), offset, type, -1, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Shown(), LineStarts(), offset, type, 0, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Shown(), LineStarts(), offset, type, 1, start, end);
  }
  ~DrawnWindowAccessible() override {
    for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
  }

  HWND Window() const { return hwnd_; }
  QWidget* Canvas() const { return widget(); }

  QString text(QAccessible::Text t) const override {
    HWND child = MdiChildOf(hwnd_);
    if (t == QAccessible::Name && Live(child) && (Listed() || Described()))
      return QString::fromLatin1(Win(child)->title.c_str());
    if ((t == QAccessible::Description || t == QAccessible::Value) && Described())
      return QString::fromLatin1(Shown().c_str());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override {
    const int n = PartsOf(hwnd_).count;
    return n >= 0 ? n : QAccessibleWidget::childCount();
  }
  QAccessibleInterface* child(int index) const override {
    if (!Listed()) return QAccessibleWidget::child(index);
    if (index < 0 || index >= childCount()) return nullptr;
    auto* self = const_cast<DrawnWindowAccessible*>(this);
    while (static_cast<int>(ids_.size()) <= index) {
      auto* part = new PartAccessible(self, static_cast<int>(ids_.size()));
      self->ids_.push_back(QAccessible::registerAccessibleInterface(part));
    }
    return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* iface) const override {
    if (!Listed()) return QAccessibleWidget::indexOfChild(iface);
    for (std::size_t i = 0; i < ids_.size(); ++i)
      if (QAccessible::accessibleInterface(ids_[i]) == iface) return static_cast<int>(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!Listed()) return QAccessibleWidget::childAt(x, y);
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    const PartList list = PartsOf(hwnd_);
    for (int i = 0; i < list.count; ++i) {
      const RECT& b = list.parts[i].box;
      if (at.x() >= b.left && at.x() < b.right && at.y() >= b.top && at.y() < b.bottom) return child(i);
    }
    return nullptr;
  }
  // While the window has the focus, a screen reader's focus is on the lamp that lit last
  // (a reader speaks what takes its focus, and the lamp is what a key press shows), until
  // the window's own focused part changes or turns; otherwise on that part.
  QAccessibleInterface* focusChild() const override {
    if (!Listed()) return QAccessibleWidget::focusChild();
    if (!widget()->hasFocus()) return nullptr;
    const PartList list = PartsOf(hwnd_);
    if (litFocus_ >= 0 && litFocus_ < list.count) return child(litFocus_);
    for (int i = 0; i < list.count; ++i)
      if (list.parts[i].focused) return child(i);
    return nullptr;
  }

  // Tells assistive technology what changed since it was last told.
  void SendChanges() {
    const PartList now = PartsOf(hwnd_);
    const int n = std::min(now.count, told_.count);
    int lit = -1;  // the lamp that lit since last told
    for (int i = 0; i < n; ++i)
      if (now.parts[i].role == PartRole::Lamp && now.parts[i].on && !told_.parts[i].on) lit = i;
    for (int i = 0; i < n; ++i) {
      const DrawnPart& a = told_.parts[i];
      const DrawnPart& b = now.parts[i];
      if (std::memcmp(&a, &b, sizeof a) == 0) continue;
      QAccessibleInterface* part = child(i);
      if (std::strcmp(a.name, b.name) != 0) {
        QAccessibleEvent event(part, QAccessible::NameChanged);
        Tell(event);
      }
      if (std::strcmp(a.value, b.value) != 0) {
        QAccessibleValueChangeEvent event(part, QString::fromLatin1(b.value));
        Tell(event);
      }
      if (a.on != b.on) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(part, changed);
        Tell(event);
      }
      if (!Same(a.box, b.box)) {
        QAccessibleEvent event(part, QAccessible::LocationChanged);
        Tell(event);
      }
      // The focused part turned by the person, not stepped by a key press that lit a lamp.
      const bool turned = b.focused && std::strcmp(a.value, b.value) != 0 && litFocus_ >= 0 && lit < 0;
      if (((b.focused && !a.focused) || turned) && widget()->hasFocus()) {
        litFocus_ = -1;
        QAccessibleEvent event(part, QAccessible::Focus);
        Tell(event);
      }
    }
    told_ = now;
    if (lit >= 0 && widget()->hasFocus()) {
      // A reader takes a focus told again where it already is for no change, and asks
      // states again only of what it was told changed: the same lamp lit again is told
      // as a new object.
      if (lit == litFocus_) Renew(lit);
      litFocus_ = lit;
      QAccessibleEvent event(child(lit), QAccessible::Focus);
      Tell(event);
    }
  }

 private:
  // Replaces the interface of part index by a new one.
  void Renew(int index) {
    QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
    QAccessible::deleteAccessibleInterface(id);
    id = QAccessible::registerAccessibleInterface(new PartAccessible(this, index));
  }

  const std::string& Shown() const {
    static const std::string none;
    return Live(hwnd_) ? Win(hwnd_)->spokenText : none;
  }
  // A line at the start and behind every line break.
  std::vector<int> LineStarts() const {
    const std::string& t = Shown();
    std::vector<int> starts{0};
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      if (t[i] == '\n') starts.push_back(static_cast<int>(i) + 1);
    return starts;
  }

  HWND hwnd_;
  int caret_ = 0;
  std::vector<QAccessible::Id> ids_;  // the parts' interfaces, made when first asked for
  PartList told_;
  int litFocus_ = -1;  // the lamp that has a reader's focus, -1 for none
};

std::set<DrawnWindowAccessible*> drawnWindows;

class TrackedDrawnWindow : public DrawnWindowAccessible {
 public:
  TrackedDrawnWindow(QWidget* canvas, HWND hwnd) : DrawnWindowAccessible(canvas, hwnd) {
    drawnWindows.insert(this);
  }
  ~TrackedDrawnWindow() override { drawnWindows.erase(this); }
};

bool PartAccessible::isValid() const {
  return drawnWindows.count(owner_) && owner_->Canvas() && index_ < owner_->childCount();
}

DrawnPart PartAccessible::Part() const {
  if (!drawnWindows.count(owner_)) return DrawnPart{};
  const PartList list = PartsOf(owner_->Window());
  return index_ < list.count ? list.parts[index_] : DrawnPart{};
}

QWindow* PartAccessible::window() const { return owner_->window(); }
QAccessibleInterface* PartAccessible::parent() const { return owner_; }

QRect PartAccessible::rect() const {
  const DrawnPart p = Part();
  QWidget* canvas = owner_->Canvas();
  if (!canvas) return QRect();
  return QRect(canvas->mapToGlobal(QPoint(p.box.left, p.box.top)),
               QSize(p.box.right - p.box.left, p.box.bottom - p.box.top));
}

QAccessible::State PartAccessible::state() const {
  const DrawnPart p = Part();
  QAccessible::State s;
  QWidget* canvas = owner_->Canvas();
  if (!canvas || !canvas->isVisible()) s.invisible = true;
  if (p.role == PartRole::Lamp || p.role == PartRole::Toggle) {
    s.checkable = true;
    s.checked = p.on;
  }
  if (p.role == PartRole::Dial || p.role == PartRole::Lamp) {
    s.focusable = true;
    s.focused = canvas && canvas->hasFocus() && owner_->focusChild() == this;
  }
  return s;
}

void PartAccessible::doAction(const QString& name) {
  const DrawnPart p = Part();
  POINT at = kNoClick;
  if (name == pressAction()) at = p.press;
  else if (name == increaseAction()) at = p.forward;
  else if (name == decreaseAction()) at = p.back;
  HWND hwnd = owner_->Window();
  // A window under a modal dialog takes no clicks, whoever makes them.
  if (!Acts(at) || !Live(hwnd) || QApplication::activeModalWidget()) return;
  HWND child = MdiChildOf(hwnd);
  if (child && Live(Win(child)->parent) && Win(Win(child)->parent)->active != child) ActivateMdiChild(child);
  PostMouse(hwnd, WM_LBUTTONDOWN, at.x, at.y);
  PostMouse(hwnd, WM_LBUTTONUP, at.x, at.y);
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  HWND hwnd = w ? WindowOf(w) : nullptr;
  if (!hwnd) return nullptr;
  if (Win(hwnd)->kind == WindowKind::Edit && Win(hwnd)->widget == w) return EditAccessible(w);
  // Whether a child window's parts are listed is asked each time: the interface may be
  // made before the program knows which window is which.
  if (Win(hwnd)->kind == WindowKind::MdiChild && Win(hwnd)->canvas == w) return new TrackedDrawnWindow(w, hwnd);
  // A dialog's client area that carries a name is the picture it shows.
  if (Win(hwnd)->kind == WindowKind::Dialog && Win(hwnd)->canvas == w && !w->accessibleName().isEmpty())
    return new QAccessibleWidget(w, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

namespace platform_internal {

void InstallAccessibility() {
  static bool installed = false;
  if (installed || !HaveApplication()) return;
  installed = true;
  QAccessible::installFactory(Factory);
  // A window that becomes active again (a menu has closed over it) is told to a reader
  // after the focus inside it was, and a reader then takes the window for its focus: a
  // described window with the keys is told again, so that its caret keys are heard.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] {
    QTimer::singleShot(0, qApp, [] {
      QWidget* focus = QApplication::focusWidget();
      HWND hwnd = focus ? WindowOf(focus) : nullptr;
      for (DrawnWindowAccessible* w : drawnWindows)
        if (w->Described() && w->Window() == hwnd && w->Canvas() == focus && Telling()) {
          QAccessibleEvent event(w, QAccessible::Focus);
          Tell(event);
        }
    });
  });
}

bool Telling() { return QAccessible::isActive() || seam().active; }

void Tell(QAccessibleEvent& event) {
  if (seam().active) {
    static const std::map<QAccessible::Event, const char*> kNames = {
        {QAccessible::StateChanged, "StateChanged"},   {QAccessible::ValueChanged, "ValueChanged"},
        {QAccessible::NameChanged, "NameChanged"},     {QAccessible::Focus, "Focus"},
        {QAccessible::LocationChanged, "LocationChanged"}, {QAccessible::TextInserted, "TextInserted"},
        {QAccessible::TextRemoved, "TextRemoved"},     {QAccessible::TextSelectionChanged, "TextSelectionChanged"},
        {QAccessible::TextCaretMoved, "TextCaretMoved"}};
    QAccessibleInterface* iface = event.accessibleInterface();
    const auto name = kNames.find(event.type());
    if (iface && name != kNames.end())
      seam().accessibleEvents.push_back({name->second, iface->text(QAccessible::Name).toStdString(),
                                         iface->state().checked != 0});
  }
  QAccessible::updateAccessibility(&event);
}

void SendDrawnChanges() {
  if (drawnWindows.empty() || !Telling()) return;
  for (DrawnWindowAccessible* w : std::vector<DrawnWindowAccessible*>(drawnWindows.begin(), drawnWindows.end()))
    if (drawnWindows.count(w)) w->SendChanges();
}

std::optional<QRect> FocusMark(HWND hwnd) {
  if (!marked.count(hwnd)) return std::nullopt;
  const PartList list = PartsOf(hwnd);
  for (int i = 0; i < list.count; ++i) {
    const RECT& b = list.parts[i].box;
    if (list.parts[i].focused) return QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
  }
  return std::nullopt;
}

void HideFocusMark(HWND hwnd) {
  if (!marked.erase(hwnd)) return;
  if (Live(hwnd) && Win(hwnd)->canvas) Win(hwnd)->canvas->update();
}

}  // namespace platform_internal

void DescribeDrawnWindows(ListParts list) { lister = list; }

void DescribeWindow(HWND window, const char* text) {
  if (!Live(window)) return;
  Win(window)->described = true;
  if (Win(window)->spokenText == (text ? text : "")) return;
  Win(window)->spokenText = text ? text : "";
  for (DrawnWindowAccessible* w : drawnWindows)
    if (w->Window() == window) {
      w->TextChanged();
      if (!Telling()) continue;
      QAccessibleEvent event(w, QAccessible::DescriptionChanged);
      Tell(event);
    }
}

namespace platform_internal {

void MoveReadingCaret(HWND hwnd, UINT vk) {
  // Only these keys move it: a letter typed on the panel asks nothing of the windows.
  if (vk != VK_UP && vk != VK_DOWN && vk != VK_HOME && vk != VK_END) return;
  for (DrawnWindowAccessible* w : drawnWindows) {
    if (!w->Described() || (w->Window() != hwnd && w->Window() != MdiChildOf(hwnd))) continue;
    switch (vk) {
      case VK_UP: w->MoveCaretToLine(w->CaretLine() - 1); break;
      case VK_DOWN: w->MoveCaretToLine(w->CaretLine() + 1); break;
      case VK_HOME: w->MoveCaretToLine(0); break;
      case VK_END: w->MoveCaretToLine(std::numeric_limits<int>::max()); break;
      default: break;
    }
    return;
  }
}

}  // namespace platform_internal

void ShowFocusMark(HWND window, bool shown) {
  if (!shown) {
    HideFocusMark(window);
    return;
  }
  if (!Live(window)) return;
  marked.insert(window);
  if (Win(window)->canvas) Win(window)->canvas->update();
}
