// Drawings kept as the runs of pixels they set, put again a run at a time by copying. The panel draws the same lamps, keys and
// letters on every key: each is drawn once on a transparent image and put again by its
// runs, which sets the very pixels the toolkit would set, as the drawings are bilevel and
// stand on whole device pixels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/drawing/internal.h"

std::optional<KeptDrawing> KeptDrawing::Of(QSize logical, qreal ratio, const std::function<void(QPainter&)>& draw) {
  QImage picture(QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                       static_cast<int>(std::ceil(logical.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return std::nullopt;
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    draw(p);
  }
  KeptDrawing kept;
  QRect device;
  for (int y = 0; y < picture.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width();) {
      const int alpha = qAlpha(row[x]);
      if (alpha != 0 && alpha != 255) return std::nullopt;  // a blended pixel: not bilevel
      if (alpha == 0) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < picture.width() && qAlpha(row[end]) == 255) ++end;
      kept.runs_.push_back(Run{y, x, end - x, kept.pixels_.size()});
      kept.pixels_.insert(kept.pixels_.end(), row + x, row + end);
      device |= QRect(x, y, end - x, 1);
      x = end;
    }
  }
  if (!device.isEmpty()) {
    const QPoint from(static_cast<int>(std::floor(device.left() / ratio)), static_cast<int>(std::floor(device.top() / ratio)));
    const QPoint to(static_cast<int>(std::ceil((device.right() + 1) / ratio)),
                    static_cast<int>(std::ceil((device.bottom() + 1) / ratio)));
    kept.ink_ = QRect(from, to - QPoint(1, 1));
  }
  return kept;
}

bool KeptDrawing::CanPutOn(const QImage& image, const QRect& area) {
  const qreal r = image.devicePixelRatio();
  auto whole = [r](int t) { return std::abs(t * r - std::round(t * r)) < 1e-9; };
  const bool rows = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                    image.format() == QImage::Format_ARGB32_Premultiplied;
  return rows && whole(area.left()) && whole(area.top()) &&
         QRect(QPoint(0, 0), platform_internal::LogicalSize(image)).contains(area);
}

void KeptDrawing::PutOn(QImage& image, QPoint logical) const {
  const qreal r = image.devicePixelRatio();
  const QPoint at(static_cast<int>(std::lround(logical.x() * r)), static_cast<int>(std::lround(logical.y() * r)));
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (const Run& run : runs_) {
    const int y = at.y() + run.y;
    const int from = std::max(0, at.x() + run.x), to = std::min(image.width(), at.x() + run.x + run.length);
    if (y < 0 || y >= image.height() || from >= to) continue;
    QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
    const QRgb* source = pixels_.data() + run.first + (from - at.x() - run.x);
    std::memcpy(row + from, source, static_cast<std::size_t>(to - from) * sizeof(QRgb));
  }
}
