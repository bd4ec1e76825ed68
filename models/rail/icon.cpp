// ZIFFRAIL's icon: a green machine, four cream windows (the reflector's first), a yellow lamp.
#include "platform/gdi.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

void PaintFrameIcon(HDC dc, int size) {
  PaintMachineIcon(dc, size, {RGB(30, 84, 52), RGB(250, 236, 190), 4, "ZRLA", RGB(255, 214, 40)});
}

}  // namespace ZIFFRA_NS
