// The program's start on Qt: the application object, the look of the MDI captions, the
// one-copy lock and the call of the program's WINMAIN.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStaticText>
#include <QStyleOptionTitleBar>
#include <QStyleOptionViewItem>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <tuple>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/accessibility/internal.h"
#include "platform/app.h"
#include "platform/drawing/internal.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/services/internal.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

std::vector<int> lockFiles;
int lockError;         // what is wrong with the lock file, found by the last TakeLock
std::string lockPath;  // that lock file
uid_t lockOwner = geteuid();  // the owner of what stands at its name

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
    if (item->text.isEmpty() || UnevenRatio(*painter, item->font) == 0) {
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
  // An MDI caption is drawn from a picture of it without its title, kept for as long as
  // nothing else of it changes, and its title laid out once for each new text: the
  // message windows count every letter in their captions, so the caption is drawn
  // again and again with only its number changed.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // At a fractional ratio the picture would not fall on whole device pixels.
    if (control != CC_TitleBar || !bar || bar->rect.isEmpty() || std::abs(ratio - std::round(ratio)) > 1e-6 ||
        !painter->transform().isIdentity() || UnevenRatio(*painter, painter->font()) != 0) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    painter->drawPixmap(bar->rect.topLeft() - QPoint(kMargin, kMargin), Untitled(*bar, *painter, ratio, widget));
    if (!(bar->titleBarFlags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint)) || bar->text.isEmpty()) return;
    // The title as the toolkit's own caption has it: centred, cut at the right with an
    // ellipsis where it does not fit, over a shadow one pixel down and right; the shadow
    // alone on an inactive caption.
    const QRect label = subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget);
    const bool active = bar->titleBarState & State_Active;  // where the caption keeps it
    const QColor shadow = active ? bar->palette.text().color().lighter(120) : bar->palette.text().color();
    painter->save();
    if (ratio == 1) {
      // Glyphs placed once a text fall where the toolkit's own layout puts them.
      const QStaticText& title = LaidOut(bar->text, painter->font(), label.width() - 14);
      const QPointF at = QRectF(label).center() - QPointF(title.size().width(), title.size().height()) / 2;
      painter->setPen(shadow);
      painter->drawStaticText(at + QPointF(1, 1), title);
      if (active) {
        painter->setPen(Qt::white);
        painter->drawStaticText(at, title);
      }
    } else {
      const QString title = painter->fontMetrics().elidedText(bar->text, Qt::ElideRight, label.width() - 14);
      const QTextOption centred(Qt::AlignHCenter | Qt::AlignVCenter);
      painter->setPen(shadow);
      painter->drawText(QRectF(label.adjusted(1, 1, 1, 1)), title, centred);
      if (active) {
        painter->setPen(Qt::white);
        painter->drawText(QRectF(label), title, centred);
      }
    }
    painter->restore();
  }

 private:
  // The caption drawn by the style with an empty title, for everything the picture
  // depends on: size, states, buttons, colours, icon and scale.
  const QPixmap& Untitled(const QStyleOptionTitleBar& bar, const QPainter& painter, qreal ratio,
                          const QWidget* widget) const {
    const auto key = std::make_tuple(bar.rect.width(), bar.rect.height(), ratio, int(bar.state), int(bar.subControls),
                                     int(bar.activeSubControls), int(bar.titleBarState), int(bar.titleBarFlags),
                                     bar.palette.cacheKey(), bar.icon.cacheKey(), int(bar.direction));
    for (const auto& [k, picture] : untitled_)
      if (k == key) return picture;
    // With a margin for what the style draws astride the caption's edges.
    QPixmap picture((QSizeF(bar.rect.size().grownBy(QMargins(kMargin, kMargin, kMargin, kMargin))) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QStyleOptionTitleBar empty(bar);
    empty.rect.moveTopLeft(QPoint(kMargin, kMargin));
    empty.text.clear();
    QPainter p(&picture);
    p.setFont(painter.font());
    QProxyStyle::drawComplexControl(CC_TitleBar, &empty, &p, widget);
    p.end();
    if (untitled_.size() == kKept) untitled_.pop_front();
    untitled_.emplace_back(key, picture);
    return untitled_.back().second;
  }

  const QStaticText& LaidOut(const QString& text, const QFont& font, int room) const {
    for (const Title& t : titles_)
      if (t.text == text && t.room == room && t.font == font) return t.laidOut;
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    if (laidOut.size().width() > room) {
      laidOut.setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
      laidOut.prepare(QTransform(), font);
    }
    if (titles_.size() == kKept) titles_.pop_front();
    titles_.push_back(Title{text, font, room, laidOut});
    return titles_.back().laidOut;
  }

  static constexpr int kMargin = 2;
  static constexpr std::size_t kKept = 8;  // a few windows, active and not
  using PictureKey = std::tuple<int, int, qreal, int, int, int, int, int, qint64, qint64, int>;
  mutable std::deque<std::pair<PictureKey, QPixmap>> untitled_;
  struct Title {
    QString text;
    QFont font;
    int room;
    QStaticText laidOut;
  };
  mutable std::deque<Title> titles_;
};

// Whether the toolkit has a screen to open: a platform chosen by name, or an X or
// Wayland display named by the environment. Without one it would abort.
bool DisplayNamed(int argc, char** argv) {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) return true;
  return false;
}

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
// its place is followed only when it is the running user's own, as the settings writer
// follows them, and the file at its end is opened without following another; it is
// opened read-only when it is another user's, since a shared lock file still tells
// whether a copy holds it. A lock file that is no such file is told by LockFileError;
// whose it is, when not the running user's, by LockFileOwner.
bool TakeLock(const char* settingsFile) {
  lockError = 0;
  lockPath.clear();
  lockOwner = geteuid();
  char settings[256];
  if (!settingsFile || GetSettingsPath(settingsFile, settings, sizeof settings) <= 0) return true;
  lockPath = std::string(settings) + ".lock";
  MakeSettingsDirectory(settings);  // the program that will write its settings makes their place
  std::string target = lockPath;
  struct stat st;
  if ((lockError = FollowLinks(target, LinkRule::kOwnLinks)) != 0) {
    if (lstat(target.c_str(), &st) == 0) lockOwner = st.st_uid;  // the link not followed
    return false;
  }
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(target.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) fd = open(target.c_str(), O_RDONLY | flags);
  if (fd < 0) {
    lockError = errno == ELOOP ? EACCES : errno;  // a link put there since: not followed
    if (lstat(target.c_str(), &st) != 0) lockError = 0;
    else lockOwner = st.st_uid;
    // With no lock file and nowhere to make one there is nothing to tell a copy by.
    return lockError == 0;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    lockError = S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
    close(fd);
    return false;
  }
  lockOwner = st.st_uid;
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

std::string LockFileOwner() {
  if (lockOwner == geteuid()) return {};
  const passwd* pw = getpwuid(lockOwner);
  return pw && pw->pw_name[0] ? pw->pw_name : std::to_string(lockOwner);
}

int RunProgram(int argc, char** argv, const ResourceTable* resources, const char* settingsFile,
               const char* usage, WINMAINPROC winMain) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(usage ? usage : "", stdout);
      return 0;
    }
  if (!DisplayNamed(argc, argv)) {
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    std::fprintf(stderr,
                 "%s: a display is needed to show the machine; on a machine without one, "
                 "run it under xvfb-run\n",
                 slash ? slash + 1 : argc > 0 ? argv[0] : "ziffra");
    return 1;
  }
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
