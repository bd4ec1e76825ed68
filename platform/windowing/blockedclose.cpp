// A window manager's close of a window that a message box blocks. The toolkit drops such a
// close before the window hears of it; here it is seen on its way in and kept, as every
// window manager's close is, until the box has ended (CloseByWindowManager).
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "platform/windowing/internal.h"

// Xlib's macros (None, Bool, KeyPress, ...) collide with Qt's names: X11 comes last.
#include <X11/Xlib.h>

namespace {

class BlockedCloses : public QAbstractNativeEventFilter {
 public:
  BlockedCloses(xcb_atom_t protocols, xcb_atom_t deleteWindow)
      : protocols_(protocols), deleteWindow_(deleteWindow) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!platform_internal::BoxWaiting() || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != deleteWindow_)
      return false;
    for (HWND h : platform_internal::AllWindows()) {
      const WindowObject* w = platform_internal::Win(h);
      if (w->alive && w->kind == WindowKind::TopLevel && w->widget &&
          w->widget->internalWinId() == client->window)
        platform_internal::CloseByWindowManager(h);
    }
    return false;
  }

 private:
  xcb_atom_t protocols_, deleteWindow_;
};

}  // namespace

namespace platform_internal {

void WatchBlockedCloses() {
  static BlockedCloses* filter = nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (filter || !display) return;
  filter = new BlockedCloses(static_cast<xcb_atom_t>(XInternAtom(display, "WM_PROTOCOLS", False)),
                             static_cast<xcb_atom_t>(XInternAtom(display, "WM_DELETE_WINDOW", False)));
  qGuiApp->installNativeEventFilter(filter);
}

}  // namespace platform_internal
