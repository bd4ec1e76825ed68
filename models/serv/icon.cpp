// ZIFFSERV's icon: a black machine, three white windows, a red lamp.
#include "platform/gdi.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

void PaintFrameIcon(HDC dc, int size) {
  PaintMachineIcon(dc, size, {RGB(24, 24, 24), RGB(245, 245, 240), 3, "ZSV", RGB(230, 40, 30)});
}

}  // namespace ZIFFRA_NS
