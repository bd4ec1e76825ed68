// The program's start on Qt: the application object, the look of the MDI captions, the
// one-copy lock and the call of the program's WINMAIN.
#include <QApplication>
#include <QProxyStyle>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/app.h"
#include "platform/internal.h"
#include "platform/module.h"

using namespace platform_internal;

namespace {

std::vector<int> lockFiles;

// Draws MDI captions at the height the seam fixes, so SM_CYCAPTION is what is drawn.
class CaptionStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TitleBarHeight && seam().captionHeight > 0) return seam().captionHeight;
    return QProxyStyle::pixelMetric(metric, option, widget);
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
  QApplication::setStyle(new CaptionStyle);
  // The program ends by its quit message, not when Qt sees its last window close.
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

// The lock file beside the settings file, held with flock() for the life of the copy:
// the lock goes with the process, so a copy that died leaves none behind. It is opened
// without following a symlink, so no link can send it elsewhere, and read-only when it
// is another user's, since a shared lock file still tells whether a copy holds it.
bool TakeLock(const char* settingsFile) {
  char settings[256];
  if (!settingsFile || GetSettingsPath(settingsFile, settings, sizeof settings) <= 0) return true;
  const std::string path = std::string(settings) + ".lock";
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) fd = open(path.c_str(), O_RDONLY | flags);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return false;  // not a lock file of ours: taken as another copy's
  }
  if (fd < 0) {
    // A lock file that is there but cannot be opened (another user's, a symlink) counts
    // as held; with none and nowhere to make one there is nothing to tell a copy by.
    return lstat(path.c_str(), &st) != 0;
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

int RunProgram(int argc, char** argv, const ResourceTable* resources, const char* settingsFile,
               WINMAINPROC winMain) {
  QApplication app(argc, argv);
  InstallStyle();
  InstallInputFilter();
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
