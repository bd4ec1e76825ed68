// Backing images at the device's resolution. A drawable window's image is its client area
// times the widget's device pixel ratio, with that ratio set on the image: QPainter then
// draws in logical pixels, the layout stays in logical pixels, and text and outlines come
// out with the device's detail instead of being blown up from a half-size picture. Pixel
// reads and writes go through here and take logical positions; at ratio 1 a logical pixel
// is a device pixel and nothing changes.
#include <QPainter>
#include <cmath>

#include "platform/drawing/internal.h"
#include "platform/windowing/internal.h"

namespace {

qreal testRatio = 0;  // the ratio the testing seam draws at; 0: each window's screen's

}  // namespace

namespace platform_internal {

QImage NewBackingImage(QSize logical, qreal ratio, const QColor& fill) {
  if (logical.isEmpty()) return QImage();
  if (!(ratio > 0)) ratio = 1;
  QImage image(QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                     static_cast<int>(std::ceil(logical.height() * ratio))),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(fill);
  return image;
}

QSize LogicalSize(const QImage& image) {
  const qreal r = image.devicePixelRatio();
  return QSize(static_cast<int>(image.width() / r), static_cast<int>(image.height() / r));
}

QRect DevicePixels(const QImage& image, int x, int y) {
  const qreal r = image.devicePixelRatio();
  const int left = DeviceEdge(x, r), top = DeviceEdge(y, r);
  return QRect(left, top, std::max(1, DeviceEdge(x + 1, r) - left),
               std::max(1, DeviceEdge(y + 1, r) - top));
}

bool HasPixel(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && QRect(QPoint(0, 0), LogicalSize(image)).contains(x, y);
}

QRgb ReadPixel(const QImage& image, int x, int y) {
  return image.pixel(DevicePixels(image, x, y).topLeft());
}

void WritePixel(QImage& image, int x, int y, QRgb color) {
  const QRect d = DevicePixels(image, x, y) & image.rect();
  for (int v = d.top(); v <= d.bottom(); ++v)
    for (int u = d.left(); u <= d.right(); ++u) image.setPixel(u, v, color);
}

qreal BackingRatio(HWND hwnd) {
  if (testRatio > 0) return testRatio;
  const WindowObject* w = Win(hwnd);
  return w->canvas ? w->canvas->devicePixelRatioF() : 1;
}

void KeepDeviceResolution(HWND hwnd) {
  WindowObject* w = Win(hwnd);
  if (!w->alive || w->image.isNull() || w->image.devicePixelRatio() == BackingRatio(hwnd)) return;
  w->image = QImage();  // made again at the new ratio when next drawn on
  InvalidateRect(hwnd, nullptr, 1);
}

void AlignPen(QPainter& p) {
  const qreal r = p.device() ? p.device()->devicePixelRatioF() : 1;
  if (r > 1) p.translate(0.5, 0.5);
}

}  // namespace platform_internal

namespace testing_seam {

void SetBackingRatio(double ratio) {
  testRatio = ratio > 0 ? ratio : 0;
  for (HWND hwnd : platform_internal::AllWindows()) platform_internal::KeepDeviceResolution(hwnd);
}

double DeviceRatioOf(HWND hwnd) {
  const QImage* image = platform_internal::BackingImage(hwnd);
  return image ? image->devicePixelRatio() : 0;
}

COLORREF DevicePixelAt(HWND hwnd, int x, int y) {
  const QImage* image = platform_internal::BackingImage(hwnd);
  if (!image || !image->valid(x, y)) return CLR_INVALID;
  QRgb c = image->pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

}  // namespace testing_seam
