#pragma once
// Device-independent bitmaps: a picture held as a 40-byte header, a colour table and
// bottom-up rows of pixels, drawn stretched onto a surface.
#include "platform/types.h"

struct BITMAPINFOHEADER {
  DWORD biSize;           // 40
  LONG biWidth;
  LONG biHeight;          // positive: the rows run bottom-up
  WORD biPlanes;
  WORD biBitCount;        // 1, 4, 8 or 24
  DWORD biCompression;    // BI_RGB: no compression
  DWORD biSizeImage;      // bytes of pixel data
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;        // entries of the colour table
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the header's file layout");

struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

// The header followed by biClrUsed colour entries.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

enum : DWORD { BI_RGB = 0 };
enum : UINT { DIB_RGB_COLORS = 0 };
enum : DWORD { SRCCOPY = 0x00CC0020 };

// Draws the source rectangle of the picture (in picture pixels, origin bottom left as
// the rows are stored) stretched onto the destination rectangle, each source pixel
// copied unchanged. bits must hold biSizeImage bytes; a picture whose header does not
// describe at least its rows (width and height 1 to 16384, 1, 4, 8 or 24 bits, no
// compression, biSizeImage at least the rows' bytes, at most 256 colours) is refused (0).
// A pixel that names an entry beyond the colour table is drawn black. Returns the rows
// drawn.
int StretchDIBits(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                  int wSrc, int hSrc, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
