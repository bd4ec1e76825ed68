#pragma once
// Accessibility: the interfaces of drawn windows and text controls, the changes of drawn
// parts sent after each message, and the keyboard's focus mark. Only the layer's own
// sources include this header.
#include <QRect>
#include <optional>

#include "platform/types.h"

class QAccessibleEvent;

namespace platform_internal {

void InstallAccessibility();
void SendDrawnChanges();
bool Telling();  // an accessibility client listens, or the testing seam records
void Tell(QAccessibleEvent& event);  // sends it, and records it under the seam
std::optional<QRect> FocusMark(HWND hwnd);  // the focused part's box while its mark shows
void HideFocusMark(HWND hwnd);
// A key down in a described drawn window moves a reader's caret in its text: Up and Down
// a line, Home and End to its first and last line. The key goes on to the window as ever.
void MoveReadingCaret(HWND hwnd, UINT vk);

}  // namespace platform_internal
