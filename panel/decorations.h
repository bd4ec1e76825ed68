#pragma once
// The panel's decorations: lamp switch, screws, screw jacks, label, filter, cover.
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

extern short opencover;  // ZIFFSERV: the wheel cover is open
extern short jlampx, jlampy, jfixx, jfixy, jsize, jfail;
// The cover closed and the J's touch-up unmeasured, as at program start (set from here as
// the program loads).
void ResetDecorations();

short SwingCover(short y);
short DrawSwitch(HDC dc, short cx, short cy, short radius);
short ScrewHead(HDC dc, short x, short y, short r, short kind, short index);
short DrawBox(HDC dc, short x0, short y0, short x1, short y1);
short DrawScrewJacks(HDC dc, short x, short y);
short DrawGreenFilter(HDC dc, short halfHeight);
// One lamp of the filter plate drawn again, unlit, as DrawGreenFilter draws it.
short DrawFilterLamp(HDC dc, short i);
short DrawM4SerialLabel(HDC dc, short x, short y, short width, short size);
short FixJ(HDC dc, short x, short y, COLORREF color);

}  // namespace ZIFFRA_NS
