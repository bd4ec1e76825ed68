/*
 * Builds a plain Qt window tree and drives it by hand: showing, retitling and closing each end in
 * processEvents, so pending events are handled without a running event loop. Two file-level
 * pointers carry the window between calls, so showing comes first and closing last.
 */
#include "bench/startup_reference.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>

namespace startup_reference {
namespace {

QMainWindow* window = nullptr;
QMdiSubWindow* messageIn = nullptr;

QMdiSubWindow* AddChild(QMdiArea* area, QWidget* content, const char* title, QRect where) {
  QMdiSubWindow* sub = area->addSubWindow(content);
  sub->setWindowTitle(QString::fromLatin1(title));
  sub->setGeometry(where);
  sub->show();
  return sub;
}

}  // namespace

void ShowBareMdiWindow() {
  window = new QMainWindow;
  window->setWindowTitle(QStringLiteral("Bare MDI"));
  for (const char* name : {"&File", "&Machine", "&Options", "&Encipher", "&Window", "&Help"})
    window->menuBar()->addMenu(QString::fromLatin1(name))->addAction(QStringLiteral("Item"));
  auto* area = new QMdiArea;
  window->setCentralWidget(area);
  window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  window->show();
  const QSize client = area->viewport()->size();
  // A viewport 1150 high gives a panel 1000 wide; the column takes the remaining width.
  const int depth = client.height(), panel = depth * 100 / 115, column = client.width() - panel;
  AddChild(area, new QWidget, "Wiring Diagram", QRect(panel, 0, column, depth));
  AddChild(area, new QWidget, "Panel", QRect(0, 0, panel, depth));
  for (const char* title : {"Message Out", "Message In"}) {
    auto* edit = new QPlainTextEdit;
    edit->setReadOnly(true);
    const int y = title[8] == 'O' ? depth / 2 : 0;
    // Overwritten on each pass, so Message In must stay last in the list.
    messageIn = AddChild(area, edit, title, QRect(panel, y, column, depth / 2));
  }
  QCoreApplication::processEvents();
}

void CloseBareMdiWindow() {
  // Qt deletes the subwindows with their parent, so messageIn must be cleared too.
  delete window;
  window = nullptr;
  messageIn = nullptr;
  QCoreApplication::processEvents();
}

void RetitleMessageIn(int n) {
  if (messageIn) messageIn->setWindowTitle(QStringLiteral("Message In [ %1 ]").arg(n));
  QCoreApplication::processEvents();
}

int RunBareMdiProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  ShowBareMdiWindow();
  int result = app.exec();
  // The widgets must go before app is destroyed on return.
  CloseBareMdiWindow();
  return result;
}

}  // namespace startup_reference
