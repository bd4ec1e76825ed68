// The controls of a dialog: static labels, list boxes, single-line edit controls and push
// buttons on Qt widgets, placed in pixels by the dialog. Button clicks and list selection
// changes reach the dialog procedure as WM_COMMAND.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <cstring>

#include "platform/accessibility/internal.h"
#include "platform/controls/internal.h"
#include "platform/dialog.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// Capitals only: whatever is typed or set is turned into capitals as it comes in.
class CapitalsOnly : public QValidator {
 public:
  using QValidator::QValidator;
  // The line edit passes its text by reference, so rewriting input here changes what the control
  // holds. The answer is Acceptable whatever comes in, so no key is refused.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// A list box whose moving keys always choose: Home on a list without a choice chooses
// its first entry, as the old list boxes did, though the toolkit's cursor is already there.
// Taking the focus, it tells assistive technology that its current entry has it, so a
// screen reader says the entry with the list.
class ListBox : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QListWidget::focusInEvent(e);
    // After the toolkit has told that the list has the focus.
    QTimer::singleShot(0, this, [this] {
      // By the time the timer fires, the focus may have moved on or the list may be empty, so both
      // are asked again. A list destroyed in between gets no call, since it is the timer's context
      // object.
      if (!Telling() || !hasFocus() || currentRow() < 0) return;
      QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
      if (QAccessibleInterface* entry = list ? list->child(currentRow()) : nullptr) {
        QAccessibleEvent event(entry, QAccessible::Focus);
        Tell(event);
      }
    });
  }

  void keyPressEvent(QKeyEvent* e) override {
    QListWidget::keyPressEvent(e);
    switch (e->key()) {
      case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Up: case Qt::Key_Down:
      case Qt::Key_PageUp: case Qt::Key_PageDown:
        // The toolkit has already handled the key, so this acts only where the current entry is
        // still not chosen. Choosing it emits itemSelectionChanged, so the dialog hears of it like
        // any other choice.
        if (QListWidgetItem* item = currentItem(); item && !item->isSelected()) item->setSelected(true);
        break;
      default:
        break;
    }
  }
};

// Packs the identifier into the low word and the notification into the high word: identifier 5
// with LBN_SELCHANGE (1) gives 0x00010005. Nothing is sent once the control or its parent is gone.
void Notify(HWND control, int id, WORD notification) {
  if (Live(control) && Live(Win(control)->parent))
    SendMessage(Win(control)->parent, WM_COMMAND, MAKELONG(id, notification),
                reinterpret_cast<LPARAM>(control));
}

// A null pointer reads as empty text. Latin-1 maps each byte to one character, so lengths agree on
// both sides.
QString Latin1(LPARAM text) {
  return QString::fromLatin1(text ? reinterpret_cast<const char*>(text) : "");
}

// A list box's selection is changed by the program without a notification, as the old
// platform did; only the person's choices are reported.
void SelectRow(QListWidget* list, int row) {
  // Blocks the list widget's own signals, among them itemSelectionChanged, which CreateControl
  // connects to Notify. The selection model is a separate object, so the view still follows the
  // change.
  QSignalBlocker quiet(list);
  // Cleared before the range check, so a row such as -1 leaves the list without a choice.
  list->clearSelection();
  if (row >= 0 && row < list->count()) {
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
    list->scrollToItem(list->item(row));
  }
}

LRESULT ListMessage(HWND hwnd, QListWidget* list, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_ADDSTRING: {
      QString text = Latin1(lParam);
      int row = list->count();
      // A sorted list takes the entry before the first one that is greater, ignoring case, so
      // equal entries keep their order of arrival: "Beta" put into alpha, beta, gamma gets row 2.
      // With none greater, row ends at the count and the entry is appended.
      if (Win(hwnd)->style & LBS_SORT)
        for (row = 0; row < list->count(); ++row)
          if (QString::compare(list->item(row)->text(), text, Qt::CaseInsensitive) > 0) break;
      QSignalBlocker quiet(list);
      list->insertItem(row, text);
      return row;
    }
    case LB_RESETCONTENT: {
      QSignalBlocker quiet(list);
      list->clear();
      return 0;
    }
    case LB_SETCURSEL: {
      // wParam is unsigned; going through the signed type of pointer size brings a caller's -1
      // back as -1.
      int row = static_cast<int>(static_cast<std::intptr_t>(wParam));
      SelectRow(list, row);
      // LB_ERR also answers a row of -1, although the selection has then been cleared as asked.
      return row >= 0 && row < list->count() ? row : LB_ERR;
    }
    case LB_SELECTSTRING: {
      QString prefix = Latin1(lParam);
      const int n = list->count();
      int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (start < -1 || start >= n) start = -1;
      // The search begins behind start, wraps round and tries start itself last: with 4 entries
      // and start 2 the rows are 3, 0, 1, 2, and with start -1 they are 0 to 3. An empty list
      // never enters the loop, so there is no division by zero.
      for (int k = 1; k <= n; ++k) {
        int row = (start + k) % n;
        if (list->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
          SelectRow(list, row);
          return row;
        }
      }
      return LB_ERR;
    }
    case LB_GETCURSEL: {
      // Asks for the selection, not the current row, because the toolkit can have a current row
      // while nothing is chosen.
      QList<QListWidgetItem*> chosen = list->selectedItems();
      return chosen.isEmpty() ? LB_ERR : list->row(chosen.front());
    }
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
      int row = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (row < 0 || row >= list->count()) return LB_ERR;
      QByteArray text = list->item(row)->text().toLatin1();
      // The extra byte is the closing zero. The message carries no buffer size, so the caller must
      // provide the length from LB_GETTEXTLEN plus one.
      if (msg == LB_GETTEXT && lParam)
        std::memcpy(reinterpret_cast<char*>(lParam), text.constData(), text.size() + 1);
      return text.size();
    }
    case LB_GETCOUNT:
      return list->count();
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

namespace platform_internal {

HWND CreateControl(HWND dialog, const DialogControl& c, int x, int y, int w, int h) {
  QWidget* parent = ParentWidgetFor(dialog);
  // Checked before NewWindow, so a failure here leaves no window record behind.
  if (!parent) return nullptr;
  HWND hwnd = NewWindow(WindowKind::Control, nullptr, ControlProc, dialog, c.style, c.text);
  const QString text = QString::fromLatin1(c.text ? c.text : "");
  const int id = c.id;
  QWidget* widget = nullptr;
  switch (c.kind) {
    case DLG_LABEL: {
      auto* label = new QLabel(text, parent);
      // Without this the label would guess the format and could take text that looks like markup
      // as rich text.
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      Qt::Alignment across = (c.style & 0x3) == SS_CENTER ? Qt::AlignHCenter
                             : (c.style & 0x3) == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
      label->setAlignment(across | Qt::AlignTop);
      widget = label;
      break;
    }
    case DLG_LIST: {
      auto* list = new ListBox(parent);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setUniformItemSizes(true);
      // The signal is connected only for LBS_NOTIFY; without that style the dialog has to ask with
      // LB_GETCURSEL.
      if (c.style & LBS_NOTIFY)
        QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                         [hwnd, id] { Notify(hwnd, id, LBN_SELCHANGE); });
      widget = list;
      break;
    }
    case DLG_EDIT: {
      auto* edit = new QLineEdit(text, parent);
      if (c.style & ES_UPPERCASE) edit->setValidator(new CapitalsOnly(edit));
      // Keeps title in step with typing as well as with changes the program makes.
      QObject::connect(edit, &QLineEdit::textChanged, edit, [hwnd](const QString& now) {
        Win(hwnd)->title = now.toLatin1().toStdString();
      });
      widget = edit;
      break;
    }
    case DLG_BUTTON:
    case DLG_DEFBUTTON: {
      auto* button = new QPushButton(text, parent);
      // A button with the focus takes Enter itself; from other controls Enter goes to the dialog's
      // default button.
      button->setAutoDefault(true);
      button->setDefault(c.kind == DLG_DEFBUTTON);
      QObject::connect(button, &QPushButton::clicked, button,
                       [hwnd, id] { Notify(hwnd, id, BN_CLICKED); });
      widget = button;
      break;
    }
  }
  widget->setProperty("ziffraWindow",
                      QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hwnd)));
  // FocusFirstControl looks for the Tab policy, so a control without WS_TABSTOP is passed over
  // there and takes the focus only by a click.
  if (c.kind != DLG_LABEL) widget->setFocusPolicy((c.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  // Set while the control is built, because NameControlsByTheirLabels later skips controls that
  // already have a name.
  if (c.spokenName) widget->setAccessibleName(QString::fromLatin1(c.spokenName));
  widget->setGeometry(x, y, std::max(1, w), std::max(1, h));
  widget->show();
  Win(hwnd)->widget = widget;
  Win(hwnd)->visible = true;
  return hwnd;
}

std::string ControlText(HWND hwnd) {
  if (!Live(hwnd) || !Win(hwnd)->widget) return {};
  if (auto* e = qobject_cast<QLineEdit*>(Win(hwnd)->widget.data())) return e->text().toLatin1().toStdString();
  return Win(hwnd)->title;
}

LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Live(hwnd) || !Win(hwnd)->widget) return 0;
  QWidget* w = Win(hwnd)->widget;
  // A list box gets all its messages here, so the text messages below are never handled for one.
  if (auto* list = qobject_cast<QListWidget*>(w)) return ListMessage(hwnd, list, msg, wParam, lParam);
  auto* edit = qobject_cast<QLineEdit*>(w);
  switch (msg) {
    case WM_SETTEXT: {
      QString text = Latin1(lParam);
      // Labels and buttons are read back from title by ControlText, so it must be stored along
      // with the widget's text.
      Win(hwnd)->title = text.toLatin1().toStdString();
      if (edit) {
        if (Win(hwnd)->style & ES_UPPERCASE) text = text.toUpper();
        edit->setText(text);
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
      } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(text);
      }
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      std::string t = ControlText(hwnd);
      // The size counts the closing zero: "HELLO" into a buffer of 4 gives "HEL" and returns 3.
      int n = std::min(static_cast<int>(t.size()), size - 1);
      std::memcpy(buffer, t.data(), static_cast<std::size_t>(n));
      buffer[n] = 0;
      return n;
    }
    case EM_LIMITTEXT:
      // A limit of 0 restores the toolkit's own default length. Text already longer than a new
      // limit is cut to it.
      if (edit) edit->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
      return 0;
    case EM_SETSEL:
      if (edit) {
        // The casts to short turn 0xFFFF into -1. For a text of 5 characters, 0 and -1 select from
        // 0 to 5, the whole text. A start behind the end gives a negative length, which selects
        // backwards: 4 and 1 cover characters 1 to 3 with the cursor at 1.
        int start = static_cast<short>(LOWORD(lParam)), end = static_cast<short>(HIWORD(lParam));
        int length = static_cast<int>(edit->text().size());
        if (end < 0 || end > length) end = length;
        start = std::clamp(start, 0, length);
        edit->setSelection(start, end - start);
      }
      return 1;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace platform_internal
