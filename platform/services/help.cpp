// The help viewer: one window per program showing the HTML help file in a QTextBrowser,
// with contents, back, forward and a find field. A context number is the anchor of that
// name in the file. The viewer is a window of its own, usable beside a modal dialog.
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

#include "platform/dialog.h"
#include "platform/module.h"
#include "platform/services/internal.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

struct Viewer {
  QPointer<QMainWindow> window;
  QPointer<QTextBrowser> browser;
  QString file;    // the help file it shows, as a full path
  QString anchor;  // the anchor asked for last, empty for the start
};
Viewer viewer;

// A relative name is looked for beside the program.
QString HelpPath(const char* helpFile) {
  QString name = QString::fromLocal8Bit(helpFile);
  if (QFileInfo(name).isAbsolute()) return name;
  char exe[4096];
  if (GetModuleFileName(nullptr, exe, sizeof exe) <= 0) return name;
  return QFileInfo(QString::fromLocal8Bit(exe)).absolutePath() + QLatin1Char('/') + name;
}

void FindNext(QTextBrowser* browser, const QString& text) {
  if (text.isEmpty()) return;
  if (!browser->find(text)) {
    browser->moveCursor(QTextCursor::Start);
    browser->find(text);
  }
}

void MakeViewer() {
  auto* window = new QMainWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->resize(720, 640);
  KeepOnScreen(window);
  auto* browser = new QTextBrowser(window);
  browser->setOpenExternalLinks(true);
  // The page takes a caret, so a screen reader reads it line by line as the arrows move
  // it; Tab goes from link to link and Return follows the one reached.
  browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  window->setCentralWidget(browser);
  QToolBar* bar = window->addToolBar(QStringLiteral("Help"));
  bar->setMovable(false);
  QAction* contents = bar->addAction(QStringLiteral("&Contents"));
  QObject::connect(contents, &QAction::triggered, browser, [browser] {
    browser->setSource(QUrl::fromLocalFile(viewer.file));
    browser->scrollToAnchor(QStringLiteral("contents"));
    browser->verticalScrollBar()->setValue(0);
  });
  // A followed link stays selected in the page it was on; the history would keep that
  // selection with the page the link led to, and going forward again would scroll back
  // to the link. So the selection goes once the new place is shown.
  QObject::connect(browser, &QTextBrowser::sourceChanged, browser, [browser] {
    QTextCursor cursor = browser->textCursor();
    if (!cursor.hasSelection()) return;
    const int across = browser->horizontalScrollBar()->value(), down = browser->verticalScrollBar()->value();
    cursor.clearSelection();
    browser->setTextCursor(cursor);
    browser->horizontalScrollBar()->setValue(across);
    browser->verticalScrollBar()->setValue(down);
  });
  QAction* back = bar->addAction(QStringLiteral("&Back"));
  back->setShortcut(QKeySequence::Back);
  back->setEnabled(false);
  QObject::connect(back, &QAction::triggered, browser, &QTextBrowser::backward);
  QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  QAction* forward = bar->addAction(QStringLiteral("&Forward"));
  forward->setShortcut(QKeySequence::Forward);
  forward->setEnabled(false);
  QObject::connect(forward, &QAction::triggered, browser, &QTextBrowser::forward);
  QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  // Tab reaches the buttons too, as it reaches every control of a window.
  for (QAction* button : {contents, back, forward}) bar->widgetForAction(button)->setFocusPolicy(Qt::TabFocus);
  bar->addSeparator();
  auto* find = new QLineEdit(bar);
  find->setPlaceholderText(QStringLiteral("Find"));
  find->setAccessibleName(find->placeholderText());  // screen readers take no placeholder for a name
  find->setMaximumWidth(220);
  bar->addWidget(find);
  QObject::connect(find, &QLineEdit::returnPressed, browser,
                   [browser, find] { FindNext(browser, find->text()); });
  QAction* findAction = new QAction(window);
  findAction->setShortcut(QKeySequence::Find);
  QObject::connect(findAction, &QAction::triggered, find, [find] {
    find->setFocus();
    find->selectAll();
  });
  window->addAction(findAction);
  // The viewer is a window of its own: it closes from the keyboard too, as help windows do.
  QAction* closeAction = new QAction(window);
  closeAction->setShortcuts({QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)});
  QObject::connect(closeAction, &QAction::triggered, window, &QWidget::close);
  window->addAction(closeAction);
  viewer.window = window;
  viewer.browser = browser;
}

bool Show(const QString& path, const QString& anchor) {
  QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return false;
  EnsureApplication();
  if (!HaveApplication()) return false;
  if (!viewer.window) MakeViewer();
  QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
  if (!anchor.isEmpty()) url.setFragment(anchor);
  viewer.file = info.absoluteFilePath();
  viewer.anchor = anchor;
  viewer.browser->setSource(url);
  viewer.browser->setAccessibleName(viewer.browser->documentTitle());  // what the page calls itself
  if (anchor.isEmpty()) viewer.browser->verticalScrollBar()->setValue(0);
  viewer.window->setWindowTitle(info.fileName() + QStringLiteral(" - Help"));
  viewer.window->show();
  if (!seam().active) viewer.window->raise();
  viewer.window->activateWindow();
  return true;
}

}  // namespace

namespace platform_internal {

void CloseHelpViewer() {
  if (viewer.window) viewer.window->close();
  viewer = Viewer{};
}

}  // namespace platform_internal

BOOL WinHelp(HWND, const char* helpFile, UINT command, DWORD data) {
  if (!helpFile) return 0;
  const QString path = HelpPath(helpFile);
  bool done = false;
  switch (command) {
    case HELP_CONTEXT:
      done = Show(path, QString::number(data));
      break;
    case HELP_CONTENTS:
      done = Show(path, QString());
      break;
    case HELP_QUIT:
      if (viewer.window && QFileInfo(path).absoluteFilePath() == viewer.file) CloseHelpViewer();
      done = true;
      break;
    default:
      break;
  }
  if (seam().active) seam().helpCalls.push_back(testing_seam::HelpCall{helpFile, command, data, done && command != HELP_QUIT});
  return done ? 1 : 0;
}

namespace testing_seam {

const std::vector<HelpCall>& HelpCalls() { return seam().helpCalls; }

bool HelpViewerOpen(std::string* anchor) {
  bool open = viewer.window && viewer.window->isVisible();
  if (anchor) *anchor = open ? viewer.anchor.toStdString() : std::string();
  return open;
}

bool HelpViewerFollow(const char* href) {
  if (!HelpViewerOpen() || !href) return false;
  // A click on the link's first letter, brought into view first, as a person clicks it.
  const QString wanted = QString::fromUtf8(href);
  for (QTextBlock block = viewer.browser->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.charFormat().anchorHref() != wanted) continue;
      QTextCursor at(viewer.browser->document());
      at.setPosition(fragment.position());
      viewer.browser->setTextCursor(at);  // scrolls the link into view
      const QRect letter = viewer.browser->cursorRect(at);
      const QPointF point(letter.x() + 2, letter.center().y());
      QWidget* surface = viewer.browser->viewport();
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, surface->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &event);
      }
      return true;
    }
  return false;
}

bool HelpViewerPress(const char* button) {
  if (!HelpViewerOpen() || !button) return false;
  for (QToolBar* bar : viewer.window->findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (action->text().remove(QLatin1Char('&')) == QLatin1String(button)) {
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
      }
  return false;
}

HelpViewerPlace HelpViewerWhere() {
  if (!HelpViewerOpen()) return {};
  return {viewer.browser->source().fragment().toStdString(), viewer.browser->verticalScrollBar()->value()};
}

}  // namespace testing_seam
