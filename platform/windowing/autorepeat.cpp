// Held keys on X. The X server repeats a held key; by default it sends each repeat as a
// release followed by a press, which a program can only tell from a real release by
// looking ahead for a press with the same time stamp. That look-ahead fails both ways: the
// press may not have been read yet when the release is handled, and keys typed by a fast
// typist or a program can release and press within the same millisecond. XKB's detectable
// auto-repeat, a flag of the client's connection, makes the server send repeats as presses
// alone, so every release is a real one. Xorg, Xvfb and Xwayland all offer it.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "platform/windowing/internal.h"

// Xlib's macros (None, Bool, KeyPress, ...) collide with Qt's names: X11 comes last.
#include <X11/XKBlib.h>

namespace platform_internal {

bool RequestDetectableAutoRepeat() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return false;
  Bool supported = False;
  return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}

}  // namespace platform_internal
