#include "views/wiring.h"

#include "platform/gdi.h"
#include "platform/window.h"

namespace ZIFFRA_NS {

// For now the Wiring Diagram shows an empty white sheet; a closed window is skipped.
short PaintWiring(HWND window, short, const char*, const signed char*) {
  if (window == 0 || !IsWindow(window)) return 0;
  HDC dc = GetDC(window);
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(window, dc);
  return 0;
}

}  // namespace ZIFFRA_NS
