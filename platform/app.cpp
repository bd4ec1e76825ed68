// The program's start on Qt: the application object, the look of the MDI captions, the
// one-copy lock and the call of the program's WINMAIN.
#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/module.h"

using namespace platform_internal;

namespace {

std::vector<int> lockFiles;
int lockError;         // what is wrong with the lock file, found by the last TakeLock
std::string lockPath;  // that lock file

// Draws MDI captions at the height the seam fixes, so SM_CYCAPTION is what is drawn, and
// the text of dialogs' labels, buttons and lists as the layer draws its text: evenly
// spaced at any scale.
class LayerStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TitleBarHeight && seam().captionHeight > 0) return seam().captionHeight;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  // An item view (a dialog's list) lays out its items' text itself: where it would be
  // drawn unevenly, the item is drawn without its text, then its text alone over it.
  // A list without the keyboard's focus shows its choice in a plain shade, so the list
  // that has the focus stands out by its highlight.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* given = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (element != CE_ItemViewItem || !given) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QStyleOptionViewItem shaded(*given);
    if (widget && !widget->hasFocus()) {
      shaded.palette.setColor(QPalette::Highlight, given->palette.color(QPalette::Window).darker(125));
      shaded.palette.setBrush(QPalette::HighlightedText, given->palette.brush(QPalette::Text));
    }
    const QStyleOptionViewItem* item = &shaded;
    if (item->text.isEmpty() || !UnevenRatio(*painter, item->font)) {
      QProxyStyle::drawControl(element, item, painter, widget);
      return;
    }
    QStyleOptionViewItem rest(*item);
    rest.text.clear();
    QProxyStyle::drawControl(element, &rest, painter, widget);
    QStyleOptionViewItem text(*item);
    text.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration);
    text.state &= ~State_HasFocus;
    text.backgroundBrush = Qt::NoBrush;
    text.palette.setBrush(QPalette::Highlight, Qt::transparent);
    painter->save();
    painter->setFont(item->font);
    DrawTextEvenly(*painter, [&] { return QRectF(item->rect); },
                   [&](QPainter& p) { QProxyStyle::drawControl(element, &text, &p, widget); });
    painter->restore();
  }
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                    bool enabled, const QString& text, QPalette::ColorRole role) const override {
    DrawTextEvenly(*painter, [&] { return QRectF(rect); }, [&](QPainter& p) {
      QProxyStyle::drawItemText(&p, rect, flags, palette, enabled, text, role);
    });
  }
};

}  // namespace

namespace platform_internal {

bool HaveApplication() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void EnsureApplication() {
  if (HaveApplication() || !seam().active) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "ziffra-test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  InstallStyle();
  InstallInputFilter();
  InstallAccessibility();
}

bool DisplayAvailable() {
  if (!HaveApplication()) return false;
  QString p = QGuiApplication::platformName();
  return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

void InstallStyle() {
  static bool done = false;
  if (done || !HaveApplication()) return;
  done = true;
  QApplication::setStyle(new LayerStyle);
  // The program ends by its quit message, not when Qt sees its last window close.
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

// The lock file beside the settings file, held with flock() for the life of the copy:
// the lock goes with the process, so a copy that died leaves none behind. A symlink in
// its place is followed only under the rule the settings writer keeps (ReplaceableTarget),
// and the file at its end is opened without following another; it is opened read-only
// when it is another user's, since a shared lock file still tells whether a copy holds
// it. A lock file that is no such file is told by LockFileError.
bool TakeLock(const char* settingsFile) {
  lockError = 0;
  lockPath.clear();
  char settings[256];
  if (!settingsFile || GetSettingsPath(settingsFile, settings, sizeof settings) <= 0) return true;
  lockPath = std::string(settings) + ".lock";
  std::string target = lockPath;
  struct stat st;
  bool exists = false;
  if ((lockError = ReplaceableTarget(target, &st, &exists)) != 0) return false;
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(target.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) fd = open(target.c_str(), O_RDONLY | flags);
  if (fd < 0) {
    lockError = errno;
    // With no lock file and nowhere to make one there is nothing to tell a copy by.
    if (lstat(target.c_str(), &st) != 0) lockError = 0;
    return lockError == 0;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    lockError = S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
    close(fd);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  lockFiles.push_back(fd);
  return true;
}

void ReleaseLocks() {
  for (int fd : lockFiles) close(fd);
  lockFiles.clear();
}

}  // namespace platform_internal

int LockFileError(std::string& path) {
  path = lockPath;
  return lockError;
}

int RunProgram(int argc, char** argv, const ResourceTable* resources, const char* settingsFile,
               WINMAINPROC winMain) {
  QApplication app(argc, argv);
  InstallStyle();
  InstallInputFilter();
  InstallAccessibility();
  HINSTANCE instance = RegisterResources(resources);
  HINSTANCE previous = TakeLock(settingsFile) ? nullptr : PreviousInstanceMark();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int result = winMain ? winMain(instance, previous, commandLine.c_str(), SW_SHOWNORMAL) : 0;
  CloseHelpViewer();
  DestroyAllWindows();
  CloseAllSounds();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ReleaseLocks();
  ForgetInstances();  // their icons go while the application still runs
  return result;
}
