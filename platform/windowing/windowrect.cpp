// The window rectangle for a client rectangle, by the frame metrics the layer draws with.
#include "platform/window.h"

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  if (!rect) return 0;
  const int border = (style & WS_THICKFRAME) ? 4 : (style & WS_BORDER) ? 1 : 0;
  const int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  rect->left -= border;
  rect->right += border;
  rect->top -= border + caption + (menu ? GetSystemMetrics(SM_CYCAPTION) : 0);
  rect->bottom += border;
  return 1;
}
