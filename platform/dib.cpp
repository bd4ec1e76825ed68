// Device-independent bitmaps drawn onto surfaces.
#include <QPainter>
#include <cstdint>

#include "platform/dib.h"
#include "platform/internal.h"

using namespace platform_internal;

namespace {

// Keeps the sizes small: at 24 bits the largest picture has 16384 rows of 49152 bytes, 805306368
// in all, which still fits biSizeImage.
constexpr LONG kMaxSide = 16384;

// The picture as an image: colour-table pixels through a table padded to the full range
// of their index, so no pixel reads beyond it.
QImage PictureOf(const BITMAPINFO* info, const BYTE* bits) {
  // Relies on Honoured having passed the header: a bit count of 0 would divide by zero below, and
  // a larger one would oversize the table.
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int bpp = h.biBitCount;
  const int width = h.biWidth, height = h.biHeight;
  // Stored rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so (120 + 31)
  // / 32 * 4 gives 16 bytes.
  const std::int64_t rowBytes = (static_cast<std::int64_t>(width) * bpp + 31) / 32 * 4;
  QVector<QRgb> table(bpp == 24 ? 0 : 1 << bpp, qRgb(0, 0, 0));
  for (DWORD i = 0; i < h.biClrUsed && i < static_cast<DWORD>(table.size()); ++i) {
    const RGBQUAD& c = info->bmiColors[i];
    table[static_cast<int>(i)] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
  }
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < height; ++y) {
    // The last stored row is the top one, so y = 0 reads row height - 1.
    const BYTE* row = bits + (height - 1 - y) * rowBytes;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bpp == 24) {
        const BYTE* p = row + 3 * x;
        out[x] = qRgb(p[2], p[1], p[0]);
      } else {
        const int perByte = 8 / bpp;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const int shift = 8 - bpp * (x % perByte + 1);
        out[x] = table[(row[x / perByte] >> shift) & ((1 << bpp) - 1)];
      }
    }
  }
  return image;
}

bool Honoured(const BITMAPINFOHEADER& h) {
  if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB) return false;
  if (h.biWidth < 1 || h.biWidth > kMaxSide || h.biHeight < 1 || h.biHeight > kMaxSide) return false;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return false;
  if (h.biClrUsed > 256) return false;
  const std::int64_t rowBytes = (static_cast<std::int64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  // Compared in 64 bits; a biSizeImage of 0 is refused, as a row takes at least 4 bytes.
  return h.biSizeImage >= rowBytes * h.biHeight;
}

}  // namespace

int StretchDIBits(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                  int wSrc, int hSrc, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
  if (!bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY || !Honoured(info->bmiHeader))
    return 0;
  // Negative extents become positive ones here, so they do not mirror the picture.
  const QRect dest = QRect(xDest, yDest, wDest, hDest).normalized();
  QImage* target = DrawOn(dc, dest);
  if (!target) return 0;
  const QImage picture = PictureOf(info, static_cast<const BYTE*>(bits));
  if (picture.isNull()) return 0;
  // The source rectangle counts its rows from the bottom, as they are stored.
  const QRect source(xSrc, picture.height() - ySrc - hSrc, wSrc, hSrc);
  QPainter p(target);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(dest, picture, source);
  return hSrc;
}
