// Device-independent bitmaps drawn onto surfaces.
#include <QPainter>
#include <cstdint>
#include <utility>

#include "platform/dib.h"
#include "platform/drawing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

constexpr LONG kMaxSide = 16384;

// The picture as an image: colour-table pixels through a table padded to the full range
// of their index, so no pixel reads beyond it.
QImage PictureOf(const BITMAPINFO* info, const BYTE* bits) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int bpp = h.biBitCount;
  const int width = h.biWidth, height = h.biHeight;
  const std::int64_t rowBytes = (static_cast<std::int64_t>(width) * bpp + 31) / 32 * 4;
  QVector<QRgb> table(bpp == 24 ? 0 : 1 << bpp, qRgb(0, 0, 0));
  for (DWORD i = 0; i < h.biClrUsed && i < static_cast<DWORD>(table.size()); ++i) {
    const RGBQUAD& c = info->bmiColors[i];
    table[static_cast<int>(i)] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
  }
  // Colour-table pixels stay one byte each: the painter reads them through the table.
  QImage image(width, height, bpp == 24 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
  if (image.isNull()) return image;
  if (bpp != 24) image.setColorTable(table);
  for (int y = 0; y < height; ++y) {
    const BYTE* row = bits + (height - 1 - y) * rowBytes;
    if (bpp == 24) {
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    } else {
      uchar* out = image.scanLine(y);
      const int perByte = 8 / bpp;
      for (int x = 0; x < width; ++x)
        out[x] = static_cast<uchar>((row[x / perByte] >> (8 - bpp * (x % perByte + 1))) & ((1 << bpp) - 1));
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
  return h.biSizeImage >= rowBytes * h.biHeight;
}

// Keeps picture as the whole content of the window dc draws on, when drawn at dest it
// covers the window's client area: the backing image, drawn over wholly, is dropped.
bool KeepAsWholeContent(HDC dc, const QRect& dest, QImage& picture, const QRect& source) {
  SurfaceObject* s = SurfaceOf(dc);
  if (!s || s->ownImage || s->printer || !Live(s->window) || !Win(s->window)->canvas) return false;
  // Drawing missed while the window was unseen is done first, as any drawing does it.
  PaintStale(s->window);
  if (!Live(s->window)) return false;
  const QRect client(QPoint(0, 0), ClientSize(s->window));
  if (client.isEmpty() || !dest.contains(client) || source.isEmpty() || !picture.rect().contains(source))
    return false;
  WindowObject* w = Win(s->window);
  w->image = QImage();
  w->kept.picture = std::move(picture);
  w->kept.source = source;
  w->kept.dest = dest;
  w->kept.client = client.size();
  s->drawn.Add(client);
  return true;
}

}  // namespace

namespace platform_internal {

void DrawStretched(QPainter& p, const QRect& dest, const QImage& picture, const QRect& source) {
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(dest, picture, source);
}

void ForgetPicture(HWND hwnd) { Win(hwnd)->kept.picture = QImage(); }

}  // namespace platform_internal

int StretchDIBits(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                  int wSrc, int hSrc, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
  if (!bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY || !Honoured(info->bmiHeader))
    return 0;
  const QRect dest = QRect(xDest, yDest, wDest, hDest).normalized();
  if (!SurfaceOf(dc)) return 0;
  QImage picture = PictureOf(info, static_cast<const BYTE*>(bits));
  if (picture.isNull()) return 0;
  // The source rectangle counts its rows from the bottom, as they are stored.
  const QRect source(xSrc, picture.height() - ySrc - hSrc, wSrc, hSrc);
  if (wDest > 0 && hDest > 0 && KeepAsWholeContent(dc, dest, picture, source)) return hSrc;
  QImage* target = DrawOn(dc, dest);
  if (!target) return 0;
  QPainter p(target);
  DrawStretched(p, dest, picture, source);
  return hSrc;
}
