// Modal dialogs from the program's templates: a QDialog whose client area is a drawable
// canvas holding the controls, placed and sized in dialog units of the template's font.
// The dialog's own wait keeps dispatching the queue, as a message box's does.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <cstring>
#include <strings.h>

#include "platform/controls/internal.h"
#include "platform/dialog.h"
#include "platform/drawing/internal.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// One open dialog. Dialogs nest (a dialog may open another), so they form a stack.
struct OpenDialog {
  HWND hwnd = nullptr;
  const DialogResource* resource = nullptr;
  DLGPROC proc = nullptr;
  std::vector<std::pair<int, HWND>> controls;  // identifier, control; in template order
  bool ended = false;
  int result = 0;
};
std::vector<OpenDialog*> openDialogs;

OpenDialog* Find(HWND dialog) {
  for (OpenDialog* d : openDialogs)
    if (d->hwnd == dialog) return d;
  return nullptr;
}

// The dialog's window: Escape (QDialog's reject) and the close box ask the dialog
// procedure with IDCANCEL instead of closing; only EndDialog closes it.
class DialogWindow : public QDialog {
 public:
  DialogWindow(HWND hwnd, QWidget* parent) : QDialog(parent), hwnd_(hwnd) {}
  void reject() override {
    if (Live(hwnd_)) SendMessage(hwnd_, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
  }

 protected:
  // A dialog without controls has the keys itself: its procedure gets them first.
  void keyPressEvent(QKeyEvent* e) override {
    const UINT vk = VirtualKeyOf(e);
    const bool itself = !focusWidget() || focusWidget() == this;
    if (itself && vk && Live(hwnd_) && SendMessage(hwnd_, WM_KEYDOWN, vk, 1)) return;
    QDialog::keyPressEvent(e);
  }

 private:
  HWND hwnd_;
};

LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  OpenDialog* d = Find(hwnd);
  if (d && d->proc && d->proc(hwnd, msg, wParam, lParam)) return 1;
  switch (msg) {
    case WM_CLOSE:
      SendMessage(hwnd, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case WM_PAINT:
    case WM_ERASEBKGND:
      return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
      return 0;
  }
}

const ClassInfo* DialogClass() {
  static ClassInfo* cls = nullptr;
  if (!cls) {
    QColor face = QApplication::palette().color(QPalette::Window);
    cls = new ClassInfo{"#dialog", DialogWindowProc,
                        CreateSolidBrush(RGB(face.red(), face.green(), face.blue())), 0, 0,
                        nullptr};
  }
  return cls;
}

const DialogResource* FindTemplate(HINSTANCE instance, const char* name) {
  const ResourceTable* t = TableOf(instance);
  if (!t || !name) return nullptr;
  for (std::size_t k = 0; k < t->dialogCount; ++k)
    if (strcasecmp(t->dialogs[k].name, name) == 0) return &t->dialogs[k];
  return nullptr;
}

// The template's font: its point size at 96 pixels per inch, as the old platform's
// character height; the face resolves through the layer's font table.
QFont DialogFont(const DialogResource& r) {
  int points = r.pointSize > 0 ? r.pointSize : 8;
  HFONT f = CreateFont(-(points * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                       0, VARIABLE_PITCH | FF_SWISS, r.face ? r.face : "MS Sans Serif");
  QFont q = QtFontOf(f);
  DeleteObject(f);
  return q;
}

// The dialog units' bases: the average width of the 52 letters, rounded, and the
// font's height.
QSize BaseUnits(const QFont& font) {
  QFontMetrics m(font);
  int width = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return QSize((width / 26 + 1) / 2, m.height());
}

QWidget* OwnerWindow(HWND owner) {
  if (!Live(owner)) return nullptr;
  QWidget* w = Win(owner)->sub ? static_cast<QWidget*>(Win(owner)->sub.data()) : Win(owner)->widget.data();
  return w ? w->window() : nullptr;
}

// The owner's client area, whose top-left corner the template's position counts from.
QPoint OwnerOrigin(HWND owner) {
  QWidget* w = Live(owner) ? ParentWidgetFor(owner) : nullptr;
  if (!w && Live(owner)) w = Win(owner)->widget;
  return w ? w->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
}

// Screen readers name an edit or a list by the labels a sighted user reads with it: its
// column's heading (the topmost label over it) and its row's caption (a label beside or just
// above the row, between the heading and the control's foot, starting left of it), as in
// "Ringstellung: Left". The labels themselves are drawn as before; a name the template
// gives a control stands.
void NameControlsByTheirLabels(const OpenDialog& d) {
  std::vector<const QLabel*> labels;
  for (const auto& [id, control] : d.controls)
    if (auto* label = qobject_cast<const QLabel*>(Win(control)->widget.data())) labels.push_back(label);
  for (const auto& [id, control] : d.controls) {
    QWidget* w = Win(control)->widget.data();
    if (!w || qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) || !w->accessibleName().isEmpty())
      continue;
    const QRect box = w->geometry();
    const QLabel* heading = nullptr;
    for (const QLabel* label : labels) {
      const QRect l = label->geometry();
      if (l.bottom() < box.top() && l.left() <= box.right() && l.right() >= box.left() &&
          (!heading || l.top() < heading->geometry().top()))
        heading = label;
    }
    const int headingFoot = heading ? heading->geometry().bottom() : -1;
    const QLabel* caption = nullptr;
    for (const QLabel* label : labels) {
      const QRect l = label->geometry();
      if (label != heading && l.top() > headingFoot && l.bottom() <= box.bottom() && l.left() <= box.left() &&
          (!caption || l.bottom() > caption->geometry().bottom()))
        caption = label;
    }
    QStringList parts;
    for (const QLabel* label : {caption, heading})
      if (label && !label->text().trimmed().isEmpty()) parts << label->text().trimmed();
    if (!parts.isEmpty()) w->setAccessibleName(parts.join(' '));
  }
}

HWND Build(OpenDialog& d, HWND owner) {
  const DialogResource& r = *d.resource;
  HWND hwnd = NewWindow(WindowKind::Dialog, DialogClass(), DialogWindowProc, nullptr,
                        r.style, r.caption);
  d.hwnd = hwnd;
  auto* dialog = new DialogWindow(hwnd, OwnerWindow(owner));
  Win(hwnd)->widget = dialog;
  Qt::WindowFlags flags = Qt::Dialog;
  if (r.style & WS_CAPTION) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (r.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  dialog->setWindowFlags(flags);
  dialog->setWindowTitle(QString::fromLatin1(r.caption ? r.caption : ""));
  dialog->setSizeGripEnabled(false);
  QFont font = DialogFont(r);
  dialog->setFont(font);
  const QSize base = BaseUnits(font);
  auto px = [&](int units) { return units * base.width() / 4; };
  auto py = [&](int units) { return units * base.height() / 8; };
  const QSize size(std::max(1, px(r.cx)), std::max(1, py(r.cy)));
  dialog->setFixedSize(size);
  dialog->move(OwnerOrigin(owner) + QPoint(px(r.x), py(r.y)));
  KeepOnScreen(dialog);
  Win(hwnd)->canvas = NewCanvas(hwnd, dialog);
  Win(hwnd)->canvas->setFocusPolicy(Qt::NoFocus);
  // A dialog without controls that the template names is a picture (the photograph):
  // screen readers meet it as a named dialog showing a named graphic.
  if (r.spokenName) {
    dialog->setAccessibleName(QString::fromLatin1(r.spokenName));
    if (r.controlCount == 0) Win(hwnd)->canvas->setAccessibleName(dialog->accessibleName());
  }
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Win(hwnd)->canvas);
  for (std::size_t k = 0; k < r.controlCount; ++k) {
    const DialogControl& c = r.controls[k];
    HWND control = CreateControl(hwnd, c, px(c.x), py(c.y), px(c.cx), py(c.cy));
    if (control) d.controls.emplace_back(c.id, control);
  }
  NameControlsByTheirLabels(d);
  SyncGeometry(hwnd);
  return hwnd;
}

void FocusFirstControl(HWND dialog) {
  QWidget* w = Win(dialog)->canvas;
  if (!w) return;
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
      c->setFocus(Qt::TabFocusReason);
      return;
    }
}

std::string Describe(const DialogResource& r) {
  return std::string("Dialog \"") + r.name + "\" (\"" + (r.caption ? r.caption : "") + "\")";
}

// The person's part under the seam: the queued answer acts in the dialog; a dialog that
// is still open afterwards fails the test and is ended as by Cancel.
void AnswerUnderSeam(OpenDialog& d) {
  const std::string what = Describe(*d.resource);
  std::optional<ModalAnswer> a = TakeAnswer(ModalKind::Dialog, what);
  if (a && !a->name.empty() && strcasecmp(a->name.c_str(), d.resource->name) != 0) {
    ReportUnanswered(what + ": the answer queued is for \"" + a->name + "\"");
  } else if (a && a->act) {
    a->act(d.hwnd);
  }
  if (!d.ended) {
    if (a) ReportUnanswered(what + " is still open after its answer");
    d.ended = true;
    d.result = IDCANCEL;
  }
}

void RunModal(OpenDialog& d) {
  QWidget* w = Win(d.hwnd)->widget;
  while (!d.ended && Live(d.hwnd) && w && w->isVisible()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!PumpOne()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

namespace platform_internal {

QWidget* DialogFocusWidget(HWND dialog) {
  if (!Live(dialog) || Win(dialog)->kind != WindowKind::Dialog || !Win(dialog)->widget) return nullptr;
  QWidget* f = QApplication::focusWidget();
  if (f && f->window() == Win(dialog)->widget) return f;
  f = Win(dialog)->widget->focusWidget();
  return f ? f : Win(dialog)->widget.data();
}

}  // namespace platform_internal

int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc) {
  const DialogResource* r = FindTemplate(instance, templateName);
  if (!r) return -1;
  EnsureApplication();
  if (!HaveApplication()) return -1;
  OpenDialog d;
  d.resource = r;
  d.proc = proc;
  openDialogs.push_back(&d);
  HWND hwnd = Build(d, owner);
  QDialog* dialog = static_cast<QDialog*>(Win(hwnd)->widget.data());
  if (SendMessage(hwnd, WM_INITDIALOG, 0, 0)) FocusFirstControl(hwnd);
  if (!d.ended && Live(hwnd)) {
    // Modal to its owner's window only, so the help viewer stays usable beside it.
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    Win(hwnd)->visible = true;
    dialog->show();
    if (!seam().active) dialog->raise();
    dialog->activateWindow();
    QCoreApplication::processEvents();  // the activation: the focus control gets its focus
    SyncGeometry(hwnd);
    if (seam().active) AnswerUnderSeam(d);
    else RunModal(d);
  }
  // The procedure is told of the end while it can still read its controls.
  if (Live(hwnd)) SendMessage(hwnd, WM_DESTROY, 0, 0);
  openDialogs.erase(std::find(openDialogs.begin(), openDialogs.end(), &d));
  DestroyQuietly(hwnd);
  if (QWidget* ow = OwnerWindow(owner)) ow->activateWindow();
  return d.result;
}

BOOL EndDialog(HWND dialog, int result) {
  OpenDialog* d = Find(dialog);
  if (!d || d->ended) return 0;
  d->ended = true;
  d->result = result;
  if (Live(dialog) && Win(dialog)->widget) Win(dialog)->widget->hide();
  return 1;
}

HWND GetDlgItem(HWND dialog, int id) {
  OpenDialog* d = Find(dialog);
  if (!d) return nullptr;
  for (auto& [cid, control] : d->controls)
    if (cid == id && Live(control)) return control;
  return nullptr;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? static_cast<BOOL>(SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : 0;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  std::string t = ControlText(c);
  std::size_t n = std::min(t.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, t.data(), n);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

namespace testing_seam {

static bool SendKey(HWND dialog, QKeyCombination key, const QString& text) {
  QWidget* w = DialogFocusWidget(dialog);
  if (!w) return false;
  QPointer<QWidget> target = w;
  QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
  QCoreApplication::sendEvent(target, &press);
  if (target) {
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
    QCoreApplication::sendEvent(target, &release);
  }
  return true;
}

bool DialogKey(HWND dialog, const char* keys) {
  if (!keys) return false;
  QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(keys));
  if (sequence.count() != 1) return false;
  QKeyCombination key = sequence[0];
  QString text;
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) text = QStringLiteral("\r");
  else if (key.key() == Qt::Key_Escape) text = QString(QChar(27));
  else if (key.key() == Qt::Key_Tab) text = QStringLiteral("\t");
  if (key.key() == Qt::Key_Tab && (key.keyboardModifiers() & Qt::ShiftModifier))
    key = QKeyCombination(key.keyboardModifiers(), Qt::Key_Backtab);
  return SendKey(dialog, key, text);
}

bool TypeInDialog(HWND dialog, const std::string& text) {
  for (char ch : text) {
    QChar c = QChar::fromLatin1(ch);
    Qt::Key key = c.isLetter() ? static_cast<Qt::Key>(Qt::Key_A + (c.toUpper().unicode() - 'A'))
                               : static_cast<Qt::Key>(c.unicode());
    Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    if (!SendKey(dialog, QKeyCombination(mods, key), QString(c))) return false;
  }
  return true;
}

int DialogFocusId(HWND dialog) {
  OpenDialog* d = Find(dialog);
  QWidget* w = DialogFocusWidget(dialog);
  if (!d || !w) return 0;
  HWND h = WindowOf(w);
  for (auto& [id, control] : d->controls)
    if (control == h) return id;
  return 0;
}

bool DialogOpen(HWND dialog) {
  OpenDialog* d = Find(dialog);
  return d && !d->ended;
}

bool ClickDialogButton(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  auto* b = c ? qobject_cast<QPushButton*>(Win(c)->widget.data()) : nullptr;
  if (!b || !b->isEnabled()) return false;
  b->click();
  return true;
}

std::vector<std::string> LabelsCut(HWND dialog) {
  std::vector<std::string> cut;
  OpenDialog* d = Find(dialog);
  if (!d) return cut;
  for (auto& [id, control] : d->controls) {
    auto* label = qobject_cast<QLabel*>(Win(control)->widget.data());
    if (!label || label->text().isEmpty()) continue;
    // Laid out as the label draws it, wrapped at its width; its lines, each a line's
    // spacing below the one before, must fit whole.
    const QRect box = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    const QRect needed = metrics.boundingRect(QRect(box.topLeft(), QSize(box.width(), 1 << 16)),
                                              int(label->alignment()) | Qt::TextWordWrap, label->text());
    const int lines = std::max(1, qRound(double(needed.height()) / metrics.lineSpacing()));
    if (needed.width() > box.width() || (lines - 1) * metrics.lineSpacing() + metrics.height() > box.height())
      cut.push_back(label->text().toLatin1().toStdString());
  }
  return cut;
}

}  // namespace testing_seam
