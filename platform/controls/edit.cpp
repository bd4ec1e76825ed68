// Edit controls: read-only multi-line text in a fixed-pitch font, wrapped at the spaces
// to the control's width. The text holds no line breaks of its own, so a character
// position is an index into the text. A line index is kept beside the text: a change
// re-wraps from the first line it can touch (at the end, for an append, the last one or
// two), and a paint draws only the lines it covers, so the cost of a change does not grow
// with the length of the text.
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/accessibility/internal.h"
#include "platform/controls/internal.h"
#include "platform/drawing/internal.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

constexpr int kMargin = 4;  // pixels between the frame and the text

// The control's vertical scroll bar. The style fills the bar with gradients over its
// whole length, and a message window's bar changes with every new line of a long
// message; so a change of range, page or value draws the bar again only where the
// handle was and where it is now, and whole only when the range opens or closes (a
// style may draw a bar without a range in another way). It fills its own background, so
// the windows beneath it are not drawn again with it. A bar that comes and goes lies over
// the text: it is left to its style, drawn whole over what lies beneath it.
class TextScrollBar : public QScrollBar {
 public:
  TextScrollBar() : QScrollBar(Qt::Vertical) {
    setAutoFillBackground(!Transient());
    shown_ = Now();
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::StyleChange) setAutoFillBackground(!Transient());
    QScrollBar::changeEvent(event);
  }

  void sliderChange(SliderChange change) override {
    if (Transient()) {
      QScrollBar::sliderChange(change);
      return;
    }
    const Look now = Now();
    if (now.empty != shown_.empty) {
      update();
    } else {
      update(Strip(shown_.handle));
      update(Strip(now.handle));
    }
  }

  // Every part that changed since the last paint is in this one. While the mouse is
  // neither over the bar nor pressed (no part of it lit or held), the bar is drawn from
  // pictures of its groove, its handle and its arrows, one over the other as the style
  // orders them, kept until the bar's look (or the handle's length) changes: the style
  // draws the groove and the arrows over the whole length, which a message window's bar
  // needs again at every new line only where the handle moved. At a fractional pixel
  // ratio the pictures would not fall on whole device pixels.
  void paintEvent(QPaintEvent* event) override {
    const qreal ratio = devicePixelRatioF();
    if (Transient() || minimum() == maximum() || underMouse() ||
        QGuiApplication::mouseButtons() != Qt::NoButton || ratio != std::round(ratio)) {
      QScrollBar::paintEvent(event);
    } else {
      QStyleOptionSlider option;
      initStyleOption(&option);
      const Kept& kept = KeptFor(option);
      QPainter painter(this);
      painter.drawPixmap(0, 0, kept.groove);
      const QRect handle = Now().handle;
      painter.drawImage(Strip(handle).topLeft(), HandleFor(option, handle));
      painter.drawImage(0, 0, kept.arrows);
    }
    shown_ = Now();
  }

 private:
  bool Transient() const { return style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this); }

  // What a change of the range or the value changes in the bar's picture.
  struct Look {
    QRect handle;
    bool empty = true;  // no range
  };

  Look Now() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return Look{style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                minimum() == maximum()};
  }

  // The rows of a handle across the bar, with the outline a style draws around it.
  QRect Strip(const QRect& handle) const {
    constexpr int kAround = 2;
    return QRect(0, handle.top() - kAround, width(), handle.height() + 2 * kAround);
  }

  // The bar's groove as the style draws it over the background the bar fills, and its
  // arrows alone on nothing: drawn again when anything they can depend on changes.
  struct Kept {
    QPixmap groove;
    QImage arrows;
  };
  struct KeptLook {
    QSize size;
    qreal ratio = 0;
    QStyle::State state;
    qint64 palette = 0;
    const QStyle* style = nullptr;
    bool atStart = false, atEnd = false;
    bool operator==(const KeptLook&) const = default;
  };

  const Kept& KeptFor(const QStyleOptionSlider& option) {
    const qreal ratio = devicePixelRatioF();
    const KeptLook look{size(), ratio, option.state, palette().cacheKey(), style(),
                        option.sliderValue == option.minimum, option.sliderValue == option.maximum};
    if (look == keptLook_ && !kept_.groove.isNull()) return kept_;
    keptLook_ = look;
    QStyleOptionSlider part(option);
    kept_.groove = QPixmap(size() * ratio);
    kept_.groove.setDevicePixelRatio(ratio);
    kept_.groove.fill(palette().color(backgroundRole()));
    kept_.arrows = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    kept_.arrows.setDevicePixelRatio(ratio);
    kept_.arrows.fill(Qt::transparent);
    for (QPaintDevice* picture : {static_cast<QPaintDevice*>(&kept_.groove), static_cast<QPaintDevice*>(&kept_.arrows)}) {
      part.subControls = picture == &kept_.groove ? QStyle::SubControls(QStyle::SC_ScrollBarGroove)
                                                  : QStyle::SC_ScrollBarSubLine | QStyle::SC_ScrollBarAddLine;
      QPainter painter(picture);
      style()->drawComplexControl(QStyle::CC_ScrollBar, &part, &painter, this);
    }
    return kept_;
  }

  // The handle as the style draws it on nothing, in its strip: kept while its length and
  // the bar's look stay.
  const QImage& HandleFor(const QStyleOptionSlider& option, const QRect& handle) {
    if (!handle_.isNull() && handle.height() == handleLength_ && handleLook_ == keptLook_) return handle_;
    handleLook_ = keptLook_;
    handleLength_ = handle.height();
    const qreal ratio = devicePixelRatioF();
    const QRect strip = Strip(handle);
    handle_ = QImage(strip.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    handle_.setDevicePixelRatio(ratio);
    handle_.fill(Qt::transparent);
    QPainter painter(&handle_);
    painter.translate(-strip.topLeft());
    QStyleOptionSlider part(option);
    part.subControls = QStyle::SC_ScrollBarSlider;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &part, &painter, this);
    return handle_;
  }

  Look shown_;  // as last painted
  KeptLook keptLook_, handleLook_;
  Kept kept_;
  QImage handle_;
  int handleLength_ = 0;
};

class TextControl : public QAbstractScrollArea {
 public:
  explicit TextControl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBar(new TextScrollBar);
    verticalScrollBar()->setSingleStep(1);
    Measure();
    QObject::connect(&blink_, &QTimer::timeout, this, [this] {
      caretOn_ = !caretOn_;
      UpdateCaret();
    });
  }

  const std::string& text() const { return text_; }
  int selectionStart() const { return std::min(anchor_, caret_); }
  int selectionEnd() const { return std::max(anchor_, caret_); }

  // Moves the selection and the caret; only the lines whose highlight changes and the
  // caret's old and new places are drawn again.
  void Select(int anchor, int caret) {
    const int before[] = {selectionStart(), selectionEnd()};
    if (caret != caret_) MoveCaret(caret);
    anchor_ = anchor;
    if (before[0] == before[1] && anchor_ == caret_) return;
    const int first = LineOf(std::min(before[0], selectionStart()));
    const int last = LineOf(std::max(before[1], selectionEnd()));
    viewport()->update(0, LineTop(first), viewport()->width(), (last - first + 1) * lineHeight_);
  }

  // Puts text in place of the selection; the caret goes behind it and into view.
  void ReplaceSelection(const std::string& with) {
    const int from = selectionStart();
    // What lies before the selection stays: only the rest is compared for the telling.
    const std::string before = Telling() ? text_.substr(static_cast<std::size_t>(from)) : std::string();
    text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(selectionEnd() - from), with);
    if (Telling()) TellTextChange(before, from);
    const int linesBefore = static_cast<int>(starts_.size());
    const int line = Rewrap(from);
    MoveCaret(from + static_cast<int>(with.size()));
    anchor_ = caret_;
    ScrollToCaret();
    // What was selected lies behind from, so it goes with the lines re-wrapped: those
    // down to the last line the text had or has. Below them the view stays empty.
    const int lines = std::max(linesBefore, static_cast<int>(starts_.size())) - line;
    viewport()->update(0, LineTop(line), viewport()->width(), lines * lineHeight_);
  }

  // All the text anew: the caret at its start, the view at the top.
  void SetText(const std::string& text) {
    const std::string before = Telling() ? text_ : std::string();
    text_ = text;
    if (Telling()) TellTextChange(before, 0);
    starts_.assign(1, 0);
    Rewrap(0);
    MoveCaret(0);
    anchor_ = 0;
    UpdateRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
  }

  const std::vector<int>& LineStarts() const { return starts_; }

  // The lines wholly in view, from the top of the view down.
  std::vector<std::string> LinesInView() const {
    std::vector<std::string> lines;
    const int top = verticalScrollBar()->value();
    const int end = std::min(static_cast<int>(starts_.size()), top + VisibleLines());
    for (int i = top; i < end; ++i) {
      const int s = starts_[static_cast<std::size_t>(i)];
      lines.push_back(text_.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(LineEndAt(i) - s)));
    }
    return lines;
  }

  // A point on the view just right of the boundary before a character: line counts from
  // the top of the view.
  QPoint PointBefore(int line, int column) const {
    return QPoint(kMargin + static_cast<int>(column * charWidth_) + 1,
                  kMargin + line * lineHeight_ + lineHeight_ / 2);
  }

  // The keys of the text: the arrows, Home and End move the caret, with Shift the
  // selection follows it (with Ctrl Home and End go to the ends of the text); Ctrl+A
  // selects all, Ctrl+Insert copies, the Menu key and Shift+F10 open the context menu.
  // False for a key it does not take. (The text is the program's to change: a paste is
  // handed to the control's owner, see RequestPaste.)
  bool Key(UINT vk, bool shift, bool ctrl) {
    const int n = static_cast<int>(text_.size());
    const int line = LineOf(caret_);
    const int column = caret_ - starts_[static_cast<std::size_t>(line)];
    const int lines = static_cast<int>(starts_.size());
    int to = caret_;
    switch (vk) {
      case VK_LEFT: to = std::max(0, caret_ - 1); break;
      case VK_RIGHT: to = std::min(n, caret_ + 1); break;
      case VK_UP: to = line > 0 ? ColumnOf(line - 1, column) : caret_; break;
      case VK_DOWN: to = line + 1 < lines ? ColumnOf(line + 1, column) : caret_; break;
      case VK_HOME: to = ctrl ? 0 : starts_[static_cast<std::size_t>(line)]; break;
      case VK_END: to = ctrl ? n : LineEndAt(line); break;
      case 'A':
        if (!ctrl) return false;
        SelectByPerson(0, n);
        return true;
      case VK_INSERT:
        if (!ctrl || shift) return false;
        Copy(QClipboard::Clipboard);
        return true;
      case VK_APPS:
      case VK_F10:
        if (vk == VK_F10 && (!shift || ctrl)) return false;
        ShowContextMenu(viewport()->mapToGlobal(CaretPoint()));
        return true;
      default:
        return false;
    }
    SelectByPerson(shift ? anchor_ : to, to);
    ScrollToCaret();
    return true;
  }

  void SetFont(const QFont& font) {
    setFont(font);
    Measure();
    Rewrap(0);
    UpdateRange();
    viewport()->update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(viewport());
    p.setFont(font());
    const QPalette& pal = palette();
    const QRect r = event->rect();
    const int top = verticalScrollBar()->value();
    const int first = std::max(top + (r.top() - kMargin) / lineHeight_, top);
    const int a = selectionStart(), b = selectionEnd();
    for (int i = first; i < static_cast<int>(starts_.size()); ++i) {
      const int y = LineTop(i);
      if (y > r.bottom()) break;
      const int s = starts_[static_cast<std::size_t>(i)], e = LineEndAt(i);
      // Before the selection, in it, behind it.
      const int cuts[] = {s, std::clamp(a, s, e), std::clamp(b, s, e), e};
      for (int part = 0; part < 3; ++part) {
        const int from = cuts[part], to = cuts[part + 1];
        if (from >= to) continue;
        const QRectF cell(kMargin + (from - s) * charWidth_, y, (to - from) * charWidth_, lineHeight_);
        if (part == 1) p.fillRect(cell, pal.brush(QPalette::Highlight));
        p.setPen(pal.color(part == 1 ? QPalette::HighlightedText : QPalette::Text));
        p.drawText(QPointF(cell.left(), y + ascent_),
                   QString::fromLatin1(text_.data() + from, to - from));
      }
    }
    if (CaretShown()) p.fillRect(CaretBox(), pal.color(QPalette::Text));
  }

  // The caret shows while the control has the focus, blinking at the desktop's rate (not
  // at all when that is 0); it is drawn over the text, solid again after every move.
  void focusInEvent(QFocusEvent* event) override {
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    UpdateCaret();
  }

  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    const int columns = Columns();
    if (columns != columns_) {
      // The line at the top of the view stays there.
      const int topChar = starts_[static_cast<std::size_t>(verticalScrollBar()->value())];
      columns_ = columns;
      Rewrap(0);
      UpdateRange();
      verticalScrollBar()->setValue(LineOf(topChar));
    } else {
      UpdateRange();
    }
    viewport()->update();
  }

  // The pixels already drawn move, and only the lines that come into view are drawn. The
  // margin above the text stays as it is: the lines moving through it would leave the
  // feet of their letters there.
  void scrollContentsBy(int, int dy) override {
    const QRect text(0, kMargin, viewport()->width(), viewport()->height() - kMargin);
    viewport()->scroll(0, dy * lineHeight_, text);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (sinceDoubleClick_.isValid() &&
        sinceDoubleClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (at - doubleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
      sinceDoubleClick_.invalidate();
      SelectByPerson(0, static_cast<int>(text_.size()));  // the third click: the whole text
      dragging_ = false;
      return;
    }
    const int pos = PositionAt(at);
    SelectByPerson((event->modifiers() & Qt::ShiftModifier) ? anchor_ : pos, pos);
    dragging_ = true;
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    SelectWordAt(PositionAt(event->position().toPoint()));
    dragging_ = false;
    sinceDoubleClick_.start();
    doubleClickAt_ = event->position().toPoint();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    // Dragged past the top or the bottom, the view follows.
    QScrollBar* bar = verticalScrollBar();
    if (at.y() < 0) bar->setValue(bar->value() - 1);
    else if (at.y() > viewport()->height()) bar->setValue(bar->value() + 1);
    SelectByPerson(anchor_, PositionAt(at));
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) dragging_ = false;
  }

  void contextMenuEvent(QContextMenuEvent* event) override { ShowContextMenu(event->globalPos()); }

 public:
  // For the accessible text: where a character is drawn, and the character at a point.
  QRect CharacterRect(int pos) const {
    return QRect(viewport()->mapToGlobal(CellAt(pos)), QSize(static_cast<int>(charWidth_), lineHeight_));
  }
  int PositionAtGlobal(QPoint global) const { return PositionAt(viewport()->mapFromGlobal(global)); }
  int Caret() const { return caret_; }
  void ScrollTo(int pos) {
    const int keep = caret_;
    caret_ = pos;
    ScrollToCaret();
    caret_ = keep;
  }
  // A selection made by the person, with the keys, the mouse or their screen reader: a
  // new one is offered as the primary selection, and assistive technology is told where
  // the caret and the selection went.
  void SelectByPerson(int anchor, int caret) {
    const int before[] = {selectionStart(), selectionEnd(), caret_};
    Select(anchor, caret);
    const bool moved = caret_ != before[2];
    // An empty selection is no selection, wherever it stands.
    const bool reselected = (selectionStart() != before[0] || selectionEnd() != before[1]) &&
                            (anchor_ != caret_ || before[0] != before[1]);
    if (reselected && anchor_ != caret_) OfferSelection();
    if (!Telling()) return;
    if (moved) {
      QAccessibleTextCursorEvent event(this, caret_);
      Tell(event);
    }
    if (reselected) {
      QAccessibleTextSelectionEvent event(this, selectionStart(), selectionEnd());
      event.setCursorPosition(caret_);
      Tell(event);
    }
  }

 private:
  // The context menu; under the testing seam it is recorded, not run.
  void ShowContextMenu(QPoint at) {
    QMenu menu(this);
    QAction* copy = menu.addAction("&Copy", [this] { Copy(QClipboard::Clipboard); });
    copy->setEnabled(anchor_ != caret_);
    menu.addAction("&Paste", [this] { RequestPaste(); });
    menu.addAction("Select &All", [this] { SelectByPerson(0, static_cast<int>(text_.size())); });
    if (seam().active) {
      std::vector<std::string> items;
      for (QAction* a : menu.actions()) items.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (greyed)"));
      seam().contextMenus.push_back(items);
      return;
    }
    menu.exec(at);
  }

  // The control's owner (a message window) decides what a paste does with the text.
  void RequestPaste() {
    HWND edit = WindowOf(this);
    if (Live(edit)) SendMessage(Win(edit)->parent, WM_PASTE, 0, 0);
  }

  // The top left corner of the cell of the character at pos, on the view; behind the last
  // character, the cell it would have.
  QPoint CellAt(int pos) const {
    const int line = LineOf(pos);
    const int column = pos - starts_[static_cast<std::size_t>(line)];
    return QPoint(kMargin + static_cast<int>(column * charWidth_), LineTop(line));
  }

  QPoint CaretPoint() const { return CellAt(caret_) + QPoint(0, lineHeight_); }

  // The caret: a line one pixel wide at the left edge of the cell it stands before.
  QRect CaretBox() const { return QRect(CellAt(caret_), QSize(1, lineHeight_)); }
  bool CaretShown() const { return caretOn_ && hasFocus(); }
  void UpdateCaret() { viewport()->update(CaretBox()); }

  void MoveCaret(int to) {
    if (CaretShown()) UpdateCaret();
    caret_ = to;
    RestartBlink();
  }

  // A half period on, a half period off; a flash time of 0 keeps it on.
  void RestartBlink() {
    blink_.stop();
    caretOn_ = true;
    if (!hasFocus()) return;
    UpdateCaret();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0) blink_.start(flash / 2);
  }

  // The position at a column of a line, or the line's end when it is shorter.
  int ColumnOf(int line, int column) const {
    return std::min(starts_[static_cast<std::size_t>(line)] + column, LineEndAt(line));
  }

  // What changed between before (the old text from position from on; what stands before
  // it is unchanged) and the text now, told as one removal and one insertion behind the
  // common beginning: an append is told as the letters appended.
  void TellTextChange(const std::string& before, int from) {
    const std::size_t start = static_cast<std::size_t>(from);
    std::size_t same = 0;
    while (same < before.size() && start + same < text_.size() && before[same] == text_[start + same]) ++same;
    const int at = from + static_cast<int>(same);
    if (same < before.size()) {
      QAccessibleTextRemoveEvent removed(this, at, QString::fromLatin1(before.data() + same, static_cast<int>(before.size() - same)));
      Tell(removed);
    }
    if (start + same < text_.size()) {
      QAccessibleTextInsertEvent inserted(this, at, QString::fromLatin1(text_.data() + start + same, static_cast<int>(text_.size() - start - same)));
      Tell(inserted);
    }
  }

  void Measure() {
    const QFontMetricsF metrics(font());
    charWidth_ = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
    lineHeight_ = std::max(1, QFontMetrics(font()).lineSpacing());
    ascent_ = QFontMetrics(font()).ascent();
    columns_ = Columns();
  }

  int Columns() const {
    return std::max(1, static_cast<int>((viewport()->width() - 2 * kMargin) / charWidth_));
  }

  int VisibleLines() const { return std::max(1, (viewport()->height() - kMargin) / lineHeight_); }

  int LineTop(int line) const { return kMargin + (line - verticalScrollBar()->value()) * lineHeight_; }

  int LineEndAt(int line) const {
    return line + 1 < static_cast<int>(starts_.size()) ? starts_[static_cast<std::size_t>(line) + 1]
                                                        : static_cast<int>(text_.size());
  }

  // The line holding position pos (behind the last character: the last line).
  int LineOf(int pos) const {
    return static_cast<int>(std::upper_bound(starts_.begin() + 1, starts_.end(), pos) - starts_.begin()) - 1;
  }

  // Where the line beginning at s ends: as many characters as fit, with the spaces behind
  // them hanging at its end; broken at the last space that fits, or, for a word longer
  // than the line, at the width.
  int WrapFrom(int s) const {
    const int n = static_cast<int>(text_.size());
    if (n - s <= columns_) return n;
    int e = s + columns_;
    if (text_[static_cast<std::size_t>(e)] == ' ') {
      while (e < n && text_[static_cast<std::size_t>(e)] == ' ') ++e;
      return e;
    }
    for (int i = e - 1; i > s; --i)
      if (text_[static_cast<std::size_t>(i)] == ' ') return i + 1;
    return e;
  }

  // Re-wraps after a change from position pos on; returns the first line that can have
  // changed. A line's break depends on its own characters and the column behind them,
  // so only lines reaching pos are laid out again.
  int Rewrap(int pos) {
    int line = LineOf(std::max(0, pos - 1));
    while (line > 0 && starts_[static_cast<std::size_t>(line) - 1] + columns_ >= pos) --line;
    starts_.resize(static_cast<std::size_t>(line) + 1);
    const int n = static_cast<int>(text_.size());
    for (int s = starts_.back(), e; (e = WrapFrom(s)) < n; s = e) starts_.push_back(e);
    UpdateRange();
    return line;
  }

  void UpdateRange() {
    QScrollBar* bar = verticalScrollBar();
    const int visible = VisibleLines();
    bar->setPageStep(visible);
    bar->setRange(0, std::max(0, static_cast<int>(starts_.size()) - visible));
  }

  void ScrollToCaret() {
    QScrollBar* bar = verticalScrollBar();
    const int line = LineOf(caret_);
    if (line < bar->value()) bar->setValue(line);
    else if (line >= bar->value() + VisibleLines()) bar->setValue(line - VisibleLines() + 1);
  }

  int PositionAt(QPoint at) const {
    const int line = std::clamp(verticalScrollBar()->value() + (at.y() - kMargin) / lineHeight_, 0,
                                static_cast<int>(starts_.size()) - 1);
    const int s = starts_[static_cast<std::size_t>(line)];
    const int column = std::max(0, static_cast<int>((at.x() - kMargin) / charWidth_ + 0.5));
    return std::min(s + column, LineEndAt(line));
  }

  // A double click selects the run of letters (or of spaces) it falls on.
  void SelectWordAt(int pos) {
    const int n = static_cast<int>(text_.size());
    if (n == 0) return;
    if (pos == n || (pos > 0 && text_[static_cast<std::size_t>(pos)] == ' ' &&
                     text_[static_cast<std::size_t>(pos) - 1] != ' '))
      --pos;
    const bool space = text_[static_cast<std::size_t>(pos)] == ' ';
    int from = pos, to = pos + 1;
    while (from > 0 && (text_[static_cast<std::size_t>(from) - 1] == ' ') == space) --from;
    while (to < n && (text_[static_cast<std::size_t>(to)] == ' ') == space) ++to;
    SelectByPerson(from, to);
  }

  void Copy(QClipboard::Mode mode) const {
    if (anchor_ == caret_) return;
    QGuiApplication::clipboard()->setText(
        QString::fromLatin1(text_.data() + selectionStart(), selectionEnd() - selectionStart()), mode);
  }

  // What the mouse selected is offered as the primary selection where the system has one.
  void OfferSelection() const {
    if (QGuiApplication::clipboard()->supportsSelection()) Copy(QClipboard::Selection);
  }

  std::string text_;
  std::vector<int> starts_{0};  // where each line begins
  int anchor_ = 0, caret_ = 0;
  qreal charWidth_ = 8;
  int lineHeight_ = 16, ascent_ = 12, columns_ = 1;
  bool dragging_ = false;
  bool caretOn_ = true;  // the blink's phase
  QTimer blink_;
  QElapsedTimer sinceDoubleClick_;
  QPoint doubleClickAt_;
};

TextControl* EditOf(HWND hwnd) {
  return Live(hwnd) && Win(hwnd)->kind == WindowKind::Edit
             ? dynamic_cast<TextControl*>(Win(hwnd)->widget.data())
             : nullptr;
}

// The text control for assistive technology: read-only multi-line text named by its
// window's title (the message window's, with its count), with its caret and selection.
class TextControlAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextControlAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::EditableText) {}

  TextControl* Control() const { return static_cast<TextControl*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::fromLatin1(Control()->text().c_str());
    if (t == QAccessible::Name && QAccessibleWidget::text(t).isEmpty()) {
      HWND edit = WindowOf(widget());
      if (Live(edit) && Live(Win(edit)->parent)) return QString::fromLatin1(Win(Win(edit)->parent)->title.c_str());
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  void selection(int index, int* start, int* end) const override {
    const bool any = index == 0 && selectionCount() == 1;
    *start = any ? Control()->selectionStart() : 0;
    *end = any ? Control()->selectionEnd() : 0;
  }
  int selectionCount() const override { return Control()->selectionStart() != Control()->selectionEnd() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Control()->SelectByPerson(Control()->Caret(), Control()->Caret()); }
  void setSelection(int, int start, int end) override {
    const int n = characterCount();
    Control()->SelectByPerson(std::clamp(start, 0, n), std::clamp(end, 0, n));
  }
  int cursorPosition() const override { return Control()->Caret(); }
  void setCursorPosition(int position) override {
    const int at = std::clamp(position, 0, characterCount());
    Control()->SelectByPerson(at, at);
  }
  QString text(int start, int end) const override {
    const std::string& t = Control()->text();
    const int n = static_cast<int>(t.size());
    start = std::clamp(start, 0, n);
    end = end < 0 ? n : std::clamp(end, start, n);
    return QString::fromLatin1(t.data() + start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Control()->text().size()); }
  QRect characterRect(int offset) const override {
    return offset >= 0 && offset < characterCount() ? Control()->CharacterRect(offset) : QRect();
  }
  int offsetAtPoint(const QPoint& point) const override { return Control()->PositionAtGlobal(point); }
  void scrollToSubstring(int start, int) override { Control()->ScrollTo(std::clamp(start, 0, characterCount())); }
  // The text has no attributes: one run, the whole text, holds every offset.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Control()->text(), Control()->LineStarts(), offset, type, -1, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Control()->text(), Control()->LineStarts(), offset, type, 0, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextItem(Control()->text(), Control()->LineStarts(), offset, type, 1, start, end);
  }
};

std::string Shaped(HWND hwnd, const char* text) {
  std::string s = text ? text : "";
  if (Win(hwnd)->style & ES_UPPERCASE)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

namespace platform_internal {

HWND CreateEdit(HWND parent, DWORD style, int x, int y, int w, int h) {
  QWidget* pw = ParentWidgetFor(parent);
  if (!pw) return nullptr;
  HWND hwnd = NewWindow(WindowKind::Edit, nullptr, EditProc, parent, style, "");
  auto* e = new TextControl(pw);
  e->setProperty("ziffraWindow", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hwnd)));
  e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
  if (!(style & WS_BORDER)) e->setFrameShape(QFrame::NoFrame);
  e->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, std::max(0, w),
                 std::max(0, h));
  Win(hwnd)->widget = e;
  Win(hwnd)->visible = style & WS_VISIBLE;
  e->setVisible(Win(hwnd)->visible);
  // The text of a child window has the focus when the window has it, so its caret shows
  // and a screen reader follows it; the keys reach the child window as before.
  if (Win(parent)->kind == WindowKind::MdiChild && pw == Win(parent)->canvas) pw->setFocusProxy(e);
  return hwnd;
}

std::string EditText(HWND hwnd) {
  TextControl* e = EditOf(hwnd);
  return e ? e->text() : std::string();
}

namespace {

// Where the items of a type begin in text (lines as given). A character at every offset,
// and an empty one behind the last; a word at the start and at each letter after a space,
// the spaces going with the word before them; a sentence at the start and at the first
// letter after ".", "!" or "?" and a space; a paragraph, the text having no line breaks,
// and no boundary at all: the whole text.
std::vector<int> ItemStarts(const std::string& t, const std::vector<int>& lines, QAccessible::TextBoundaryType type) {
  if (type == QAccessible::LineBoundary) return lines;
  const int n = static_cast<int>(t.size());
  std::vector<int> starts{0};
  auto at = [&](int i) { return t[static_cast<std::size_t>(i)]; };
  for (int i = 1; i <= n; ++i) {
    switch (type) {
      case QAccessible::CharBoundary:
        starts.push_back(i);
        break;
      case QAccessible::WordBoundary:
        if (i < n && at(i) != ' ' && at(i - 1) == ' ') starts.push_back(i);
        break;
      case QAccessible::SentenceBoundary: {
        if (i == n || at(i) == ' ' || at(i - 1) != ' ') break;
        int last = i - 1;
        while (last > 0 && at(last) == ' ') --last;
        if (at(last) == '.' || at(last) == '!' || at(last) == '?') starts.push_back(i);
        break;
      }
      default:
        return starts;
    }
  }
  return starts;
}

}  // namespace

QString TextItem(const std::string& t, const std::vector<int>& lines, int offset, QAccessible::TextBoundaryType type,
                 int step, int* start, int* end) {
  const int n = static_cast<int>(t.size());
  const std::vector<int> starts = ItemStarts(t, lines, type);
  offset = offset < 0 ? n : std::min(offset, n);
  const auto k = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1 + step;
  const auto count = static_cast<std::ptrdiff_t>(starts.size());
  if (k < 0 || k >= count) {
    *start = *end = k < 0 ? 0 : n;
    return QString();
  }
  *start = starts[static_cast<std::size_t>(k)];
  *end = k + 1 < count ? starts[static_cast<std::size_t>(k) + 1] : n;
  return QString::fromLatin1(t.data() + *start, *end - *start);
}

QAccessibleInterface* EditAccessible(QWidget* edit) { return new TextControlAccessible(edit); }

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TextControl* e = EditOf(hwnd);
  if (!e) return 0;
  switch (msg) {
    case WM_KEYDOWN:
      return e->Key(static_cast<UINT>(wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    case EM_GETSEL:
      return MAKELONG(e->selectionStart(), e->selectionEnd());
    case EM_SETSEL: {
      const int length = static_cast<int>(e->text().size());
      int start = static_cast<short>(LOWORD(lParam));
      int end = static_cast<short>(HIWORD(lParam));
      if (end < 0 || end > length) end = length;
      e->Select(std::clamp(start, 0, length), end);
      return 1;
    }
    case EM_REPLACESEL:
      e->ReplaceSelection(Shaped(hwnd, reinterpret_cast<const char*>(lParam)));
      return 0;
    case WM_SETTEXT:
      e->SetText(Shaped(hwnd, reinterpret_cast<const char*>(lParam)));
      return 1;
    case WM_GETTEXT:
      return GetWindowText(hwnd, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(e->text().size());
    case WM_SETFONT:
      e->SetFont(QtFontOf(reinterpret_cast<HFONT>(wParam)));
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace platform_internal

namespace testing_seam {

std::vector<std::string> LinesShown(HWND edit) {
  TextControl* e = EditOf(edit);
  return e ? e->LinesInView() : std::vector<std::string>();
}

namespace {

void SendMouse(TextControl* e, QEvent::Type type, QPoint at) {
  QWidget* view = e->viewport();
  const bool release = type == QEvent::MouseButtonRelease;
  QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                    release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
}

}  // namespace

bool ClickText(HWND edit, int line, int column, int clicks) {
  TextControl* e = EditOf(edit);
  if (!e || clicks < 1 || clicks > 3) return false;
  const QPoint at = e->PointBefore(line, column);
  for (int k = 1; k <= clicks; ++k) {
    SendMouse(e, k == 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at);
    SendMouse(e, QEvent::MouseButtonRelease, at);
  }
  return true;
}

bool DragText(HWND edit, int fromLine, int fromColumn, int toLine, int toColumn) {
  TextControl* e = EditOf(edit);
  if (!e) return false;
  SendMouse(e, QEvent::MouseButtonPress, e->PointBefore(fromLine, fromColumn));
  SendMouse(e, QEvent::MouseMove, e->PointBefore(toLine, toColumn));
  SendMouse(e, QEvent::MouseButtonRelease, e->PointBefore(toLine, toColumn));
  return true;
}

}  // namespace testing_seam
