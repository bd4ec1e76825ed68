#pragma once
// Printing, sound and the help viewer: what the rest of the layer asks of them. Only the
// layer's own sources include this header.
#include "platform/types.h"

class QPaintDevice;
class QPainter;

namespace platform_internal {

// A printer surface's painter while a document is open on it, and its paint device;
// 0 for other surfaces.
QPainter* PrinterPainter(HDC dc);
QPaintDevice* PrinterDevice(HDC dc);

// The help viewer.
void CloseHelpViewer();

// Sound.
void CloseAllSounds();

}  // namespace platform_internal
