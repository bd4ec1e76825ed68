// Edit controls: read-only multi-line text on QPlainTextEdit. The text holds no line
// breaks of its own, so a character position is an index into the text.
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/internal.h"

using namespace platform_internal;

namespace {

// Null for a dead handle, a window of another kind or one without a plain-text widget, so callers
// need a single check.
QPlainTextEdit* EditOf(HWND hwnd) {
  return Live(hwnd) && Win(hwnd)->kind == WindowKind::Edit
             ? qobject_cast<QPlainTextEdit*>(Win(hwnd)->widget.data())
             : nullptr;
}

// Builds the text the control will hold: null counts as empty, and each byte becomes one Latin-1
// character. The handle must be live, as its style is read unchecked.
QString Shaped(HWND hwnd, const char* text) {
  std::string s = text ? text : "";
  // toupper takes only unsigned char values or EOF, hence the cast: a byte above 127 may be
  // negative as a char.
  if (Win(hwnd)->style & ES_UPPERCASE)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

namespace platform_internal {

HWND CreateEdit(HWND parent, DWORD style, int x, int y, int w, int h) {
  QWidget* pw = ParentWidgetFor(parent);
  if (!pw) return nullptr;
  HWND hwnd = NewWindow(WindowKind::Edit, nullptr, EditProc, parent, style, "");
  auto* e = new QPlainTextEdit(pw);
  e->setProperty("ziffraWindow", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hwnd)));
  // Read-only stops the user's typing; the messages in EditProc still change the text.
  e->setReadOnly(style & ES_READONLY);
  e->setUndoRedoEnabled(false);
  e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  e->setWordWrapMode(QTextOption::WordWrap);
  e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
  if (!(style & WS_BORDER)) e->setFrameShape(QFrame::NoFrame);
  // CW_USEDEFAULT is a marker and not a coordinate, so it becomes 0; a negative size becomes 0
  // too.
  e->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, std::max(0, w),
                 std::max(0, h));
  // EditOf reads this field: while it is null, EditProc answers 0 to every message.
  Win(hwnd)->widget = e;
  Win(hwnd)->visible = style & WS_VISIBLE;
  e->setVisible(Win(hwnd)->visible);
  return hwnd;
}

std::string EditText(HWND hwnd) {
  QPlainTextEdit* e = EditOf(hwnd);
  return e ? e->toPlainText().toLatin1().toStdString() : std::string();
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  QPlainTextEdit* e = EditOf(hwnd);
  if (!e) return 0;
  switch (msg) {
    case EM_GETSEL: {
      QTextCursor c = e->textCursor();
      return MAKELONG(c.selectionStart(), c.selectionEnd());
    }
    case EM_SETSEL: {
      int length = e->document()->characterCount() - 1;
      // The halves of lParam are signed, so an end of -1 can mean the end of the text. With ten
      // characters, (0, -1) selects 0 to 10, (4, 50) selects 4 to 10, and a start of -1 becomes 0.
      int start = static_cast<short>(LOWORD(lParam));
      int end = static_cast<short>(HIWORD(lParam));
      if (end < 0 || end > length) end = length;
      start = std::clamp(start, 0, length);
      QTextCursor c = e->textCursor();
      c.setPosition(start);
      c.setPosition(end, QTextCursor::KeepAnchor);
      e->setTextCursor(c);
      return 1;
    }
    case EM_REPLACESEL: {
      // textCursor returns a copy. insertText replaces its selection, or inserts at the caret when
      // there is none, and setTextCursor then leaves the control's caret after the new text.
      QTextCursor c = e->textCursor();
      c.insertText(Shaped(hwnd, reinterpret_cast<const char*>(lParam)));
      e->setTextCursor(c);
      e->ensureCursorVisible();
      return 0;
    }
    case WM_SETTEXT:
      e->setPlainText(Shaped(hwnd, reinterpret_cast<const char*>(lParam)));
      return 1;
    case WM_GETTEXT:
      return GetWindowText(hwnd, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return e->document()->characterCount() - 1;  // less the closing paragraph mark
    case WM_SETFONT:
      e->setFont(QtFontOf(reinterpret_cast<HFONT>(wParam)));
      if (LOWORD(lParam)) e->update();
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace platform_internal
