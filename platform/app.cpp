// The program's start on Qt: the application object, the look of the MDI captions, the
// one-copy lock and the call of the program's WINMAIN.
#include <QApplication>
#include <QProxyStyle>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "platform/app.h"
#include "platform/internal.h"
#include "platform/module.h"

using namespace platform_internal;

namespace {

std::vector<int> lockFiles;
InstanceObject previousMark{nullptr};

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
// the lock goes with the process, so a copy that died leaves none behind.
bool TakeLock(const char* settingsFile) {
  char dir[4096];
  if (!settingsFile || GetSettingsDirectory(dir, sizeof dir) <= 0) return true;
  std::string path = std::string(dir) + settingsFile + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // nowhere to keep a lock: nothing to tell another copy by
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

HINSTANCE PreviousInstanceMark() { return &previousMark; }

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
  return result;
}
