// Message boxes: a modal QMessageBox whose wait keeps dispatching the queue, so windows
// behind it still paint. Without a display (the command-line tool, or the offscreen
// platform before any window is shown) the box is printed to standard error instead.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcutEvent>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialog.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

std::vector<int> ButtonsOf(UINT type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    default: return {IDOK};
  }
}

int DefaultOf(UINT type) {
  std::vector<int> b = ButtonsOf(type);
  std::size_t k = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  return b[std::min(k, b.size() - 1)];
}

// A button's mnemonic (Alt+Y for "&Yes") presses it at once, as a click does; Qt's own
// handling shows the button held down for a tenth of a second first, which is time the
// program waits before it can act (a quit after "Yes").
class MnemonicClicks : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || event->type() != QEvent::Shortcut ||
        static_cast<QShortcutEvent*>(event)->isAmbiguous())
      return false;
    button->click();
    return true;
  }
};

bool AnyWindowShown() {
  for (HWND w : AllWindows())
    if (Win(w)->alive && Win(w)->kind == WindowKind::TopLevel && Win(w)->widget && Win(w)->widget->isVisible())
      return true;
  return false;
}

// A text with tab characters is a table: each line a row, each tab a new column.
QString TableOf(const char* text) {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
  for (const QString& line : QString::fromLatin1(text).split(QLatin1Char('\n'))) {
    html += QStringLiteral("<tr>");
    for (const QString& cell : line.split(QLatin1Char('\t')))
      html += QStringLiteral("<td style=\"padding-right:16px\">") +
              (cell.isEmpty() ? QStringLiteral("&nbsp;") : cell.toHtmlEscaped()) +
              QStringLiteral("</td>");
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

std::string Describe(const char* caption, const char* text) {
  return std::string("MessageBox \"") + caption + "\": " + text;
}

// The window a box is centred on: its owner's, or while that is not on the screen yet
// (a dialog still being set up), the nearest shown window that owns it.
QWidget* BoxParent(HWND owner) {
  if (!Live(owner)) return nullptr;
  QWidget* w = Win(owner)->sub ? static_cast<QWidget*>(Win(owner)->sub.data()) : Win(owner)->widget.data();
  w = w ? w->window() : nullptr;
  while (w && !w->isVisible()) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  return w;
}

int RunBox(HWND owner, const char* text, const char* caption, UINT type) {
  QMessageBox box(BoxParent(owner));
  box.setWindowTitle(QString::fromLatin1(caption));
  if (std::strchr(text, '\t')) {
    box.setTextFormat(Qt::RichText);
    box.setText(TableOf(text));
  } else {
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromLatin1(text));
  }
  switch (type & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const std::vector<int> ids = ButtonsOf(type);
  const bool cancel = std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end();
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  MnemonicClicks mnemonics;
  for (int id : ids) {
    QMessageBox::StandardButton sb = id == IDOK ? QMessageBox::Ok
                                    : id == IDCANCEL ? QMessageBox::Cancel
                                    : id == IDYES ? QMessageBox::Yes : QMessageBox::No;
    QAbstractButton* b = box.addButton(sb);
    b->installEventFilter(&mnemonics);
    buttons.emplace_back(b, id);
    if (id == DefaultOf(type)) box.setDefaultButton(static_cast<QPushButton*>(b));
  }
  if (cancel) box.setEscapeButton(QMessageBox::Cancel);
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  // The box's own wait: the queue goes on being dispatched, the box keeps the input.
  BeginBoxWait();
  while (box.isVisible()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!PumpOneInBox()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  EndBoxWait();
  QAbstractButton* clicked = box.clickedButton();
  for (auto& [b, id] : buttons)
    if (b == clicked) return id;
  return cancel ? IDCANCEL : DefaultOf(type);
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (!text) text = "";
  if (!caption) caption = "";
  Seam& s = seam();
  if (s.active) {
    s.boxes.push_back(testing_seam::MessageBoxCall{owner, text, caption, type});
    std::optional<ModalAnswer> a = TakeAnswer(ModalKind::MessageBox, Describe(caption, text));
    if (!a) return DefaultOf(type);
    if (a->whileShown) {
      BeginBoxWait();
      a->whileShown();
      while (PumpOneInBox()) {}
      EndBoxWait();
    }
    int answer = a->button;
    std::vector<int> b = ButtonsOf(type);
    if (std::find(b.begin(), b.end(), answer) == b.end()) {
      ReportUnanswered(Describe(caption, text) + ": the queued answer " +
                       std::to_string(answer) + " is not one of its buttons");
      return DefaultOf(type);
    }
    return answer;
  }
  if (!HaveApplication() || (!DisplayAvailable() && !AnyWindowShown())) {
    if (*caption) std::fprintf(stderr, "%s: %s\n", caption, text);
    else std::fprintf(stderr, "%s\n", text);
    return DefaultOf(type);
  }
  return RunBox(owner, text, caption, type);
}
