// Text on drawing surfaces: fonts, metrics, colours and TextOut.
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal.h"

using namespace platform_internal;

namespace {

HFONT FontOf(HDC dc) {
  const SurfaceObject* s = SurfaceOf(dc);
  const GdiObject* font = GdiOf(s ? s->font : nullptr);
  return font && font->kind == GdiKind::Font ? s->font : StockObject(SYSTEM_FONT);
}

// The text colours and mode of a surface, applied to a painter at the text's origin;
// margin: how far the glyphs may reach beyond their cell.
void PaintText(QPainter& p, HDC dc, const QFontMetrics& fm, int advance, int margin,
               const QString& text) {
  const SurfaceObject* s = SurfaceOf(dc);
  const QRect cell(0, 0, advance, fm.height());
  if (s->bkMode == OPAQUE) p.fillRect(cell, ResolveColor(dc, s->bkColor));
  p.setPen(ResolveColor(dc, s->textColor));
  DrawTextEvenly(p, cell.adjusted(-margin, -margin, margin, margin),
                 [&](QPainter& q) { q.drawText(QPoint(0, fm.ascent()), text); });
}

// Where each of count pixels of a coarser grid takes its colour from on a finer one,
// step fine pixels to a coarse one: the fine pixels it covers, each weighted by the part
// of it covered.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};
std::vector<Taps> AreaTaps(int count, qreal step, int fineCount) {
  std::vector<Taps> taps(static_cast<std::size_t>(count));
  for (int u = 0; u < count; ++u) {
    const qreal from = u * step, to = std::min<qreal>((u + 1) * step, fineCount);
    Taps& t = taps[static_cast<std::size_t>(u)];
    t.first = static_cast<int>(std::floor(from));
    for (int i = t.first; i < to; ++i)
      t.weights.push_back(static_cast<float>((std::min<qreal>(to, i + 1) - std::max<qreal>(from, i)) / step));
  }
  return taps;
}

// A premultiplied image brought down to size, each pixel the average of the area of
// fine it covers.
QImage AreaAverage(const QImage& fine, QSize size, qreal step) {
  const std::vector<Taps> across = AreaTaps(size.width(), step, fine.width());
  const std::vector<Taps> down = AreaTaps(size.height(), step, fine.height());
  // Across first: each fine row to the coarse width, four channels a pixel.
  std::vector<float> rows(static_cast<std::size_t>(fine.height() * size.width() * 4));
  for (int y = 0; y < fine.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(fine.constScanLine(y));
    float* out = &rows[static_cast<std::size_t>(y * size.width() * 4)];
    for (const Taps& t : across) {
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const QRgb c = line[t.first + static_cast<int>(k)];
        const float w = t.weights[k];
        out[0] += w * static_cast<float>(qAlpha(c));
        out[1] += w * static_cast<float>(qRed(c));
        out[2] += w * static_cast<float>(qGreen(c));
        out[3] += w * static_cast<float>(qBlue(c));
      }
      out += 4;
    }
  }
  QImage coarse(size, QImage::Format_ARGB32_Premultiplied);
  for (int v = 0; v < size.height(); ++v) {
    const Taps& t = down[static_cast<std::size_t>(v)];
    QRgb* line = reinterpret_cast<QRgb*>(coarse.scanLine(v));
    for (int u = 0; u < size.width(); ++u) {
      float sum[4] = {};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const float* in = &rows[static_cast<std::size_t>(((t.first + static_cast<int>(k)) * size.width() + u) * 4)];
        for (int c = 0; c < 4; ++c) sum[c] += t.weights[k] * in[c];
      }
      auto channel = [&](int c, int most) { return std::clamp(static_cast<int>(sum[c] + 0.5f), 0, most); };
      const int alpha = channel(0, 255);
      line[u] = qRgba(channel(1, alpha), channel(2, alpha), channel(3, alpha), alpha);
    }
  }
  return coarse;
}

QString Text(const char* text, int length) {
  if (!text || length <= 0) return QString();
  return QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, static_cast<std::size_t>(length))));
}

// Metrics on the surface's own device: a printer's, else the screen's.
QFontMetrics MetricsOf(HDC dc, const QFont& f) {
  QPaintDevice* device = PrinterDevice(dc);
  return device ? QFontMetrics(f, device) : QFontMetrics(f);
}

// Text on a printer's page, with the document's painter: kept as text, so a PDF holds it.
void PrintText(HDC dc, QPainter* p, int x, int y, const QFont& f, int escapement,
               const QString& s) {
  QFontMetrics fm = MetricsOf(dc, f);
  p->save();
  p->setFont(f);
  p->translate(x, y);
  if (escapement) p->rotate(-escapement / 10.0);
  PaintText(*p, dc, fm, fm.horizontalAdvance(s), fm.maxWidth(), s);
  p->restore();
}

// The screen width of a string in a font: shaping it is most of the cost of a short
// TextOut, and views draw the same labels on every repaint.
int ScreenAdvance(HFONT font, const QFontMetrics& fm, const QString& s) {
  QHash<QString, int>& advances = GdiOf(font)->advances;
  if (const auto known = advances.constFind(s); known != advances.constEnd()) return *known;
  if (advances.size() >= 512) advances.clear();  // text that keeps changing: start again
  return *advances.insert(s, fm.horizontalAdvance(s));
}

}  // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!metrics) return 0;
  *metrics = TEXTMETRIC{};
  if (!LiveSurface(dc)) return 0;
  QFont f = QtFontOf(FontOf(dc));
  QFontMetrics fm = MetricsOf(dc, f);
  metrics->tmHeight = fm.height();
  metrics->tmAscent = fm.ascent();
  metrics->tmDescent = fm.descent();
  metrics->tmInternalLeading = std::max(0, fm.height() - f.pixelSize());
  metrics->tmExternalLeading = std::max(0, fm.leading());
  metrics->tmAveCharWidth = fm.horizontalAdvance(QLatin1Char('x'));
  metrics->tmMaxCharWidth = fm.maxWidth();
  return 1;
}

BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size) {
  if (!size) return 0;
  *size = SIZE{0, 0};
  if (!LiveSurface(dc)) return 0;
  QFontMetrics fm = MetricsOf(dc, QtFontOf(FontOf(dc)));
  size->cx = fm.horizontalAdvance(Text(text, length));
  size->cy = fm.height();
  return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  SurfaceObject* s = SurfaceOf(dc);
  if (!s) return CLR_INVALID;
  return std::exchange(s->textColor, color);
}

COLORREF GetTextColor(HDC dc) {
  const SurfaceObject* s = SurfaceOf(dc);
  return s ? s->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  SurfaceObject* s = SurfaceOf(dc);
  if (!s) return CLR_INVALID;
  return std::exchange(s->bkColor, color);
}

int SetBkMode(HDC dc, int mode) {
  SurfaceObject* s = SurfaceOf(dc);
  if (!s) return 0;
  int previous = s->bkMode;
  if (mode == TRANSPARENT || mode == OPAQUE) s->bkMode = mode;
  return previous;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  QPainter* printer = PrinterPainter(dc);
  if (!printer && text && length > 0) {
    const std::string kept(text, strnlen(text, static_cast<std::size_t>(length)));
    if (RecordDrawing(dc, [x, y, kept](HDC d) { TextOut(d, x, y, kept.data(), static_cast<int>(kept.size())); }))
      return 1;
  }
  if (!printer && !PixelsOf(dc)) return 0;
  QString s = Text(text, length);
  if (s.isEmpty()) return 1;
  HFONT font = FontOf(dc);
  QFont f = QtFontOf(font);
  const int escapement = GdiOf(font)->escapement;
  if (printer) {
    PrintText(dc, printer, x, y, f, escapement, s);
    return 1;
  }
  QFontMetrics fm(f);
  QTransform at = QTransform::fromTranslate(x, y);
  if (escapement) at.rotate(-escapement / 10.0);  // counter-clockwise on screen
  // The glyphs may overhang their advance (italics, wide letters): a margin of a cell.
  const int advance = ScreenAdvance(font, fm, s);
  const QRect cell(0, 0, advance, fm.height());
  const int margin = fm.maxWidth();
  QImage* img = DrawOn(dc, at.mapRect(cell.adjusted(-margin, -margin, margin, margin)));
  QPainter p(img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(f);
  p.setTransform(at);
  PaintText(p, dc, fm, advance, margin, s);
  return 1;
}

namespace platform_internal {

// Bilevel glyphs stand on whole device pixels: at a fractional ratio each glyph's origin,
// its logical place scaled, is rounded on its own, and the gaps between letters differ
// by a device pixel. There the text is drawn at the next whole ratio, where every origin
// is whole, and brought down to the device's pixels by the area of it each covers: the
// letters stand evenly where the ratio-1 layout puts them, their edges antialiased, as
// desktops show fractional scales. At whole ratios, and in fonts the toolkit itself
// antialiases at any position, the text is drawn as it is.
void DrawTextEvenly(QPainter& p, const QRectF& area, const std::function<void(QPainter&)>& draw) {
  // The device's own pixels: a widget's painter draws on its window's backing store,
  // where the widget may begin at a fraction of a pixel, or on the image it is rendered
  // to, of a ratio of its own. A printer's page keeps its text as text.
  const QTransform toDevice = p.deviceTransform(), world = p.worldTransform();
  const qreal ratio = std::hypot(toDevice.m11(), toDevice.m12()) / std::hypot(world.m11(), world.m12());
  if (std::abs(ratio - std::round(ratio)) < 1e-6 || !(p.font().styleStrategy() & QFont::NoAntialias) ||
      p.paintEngine()->type() != QPaintEngine::Raster) {
    draw(p);
    return;
  }
  QRect device = toDevice.mapRect(area).toAlignedRect();
  if (p.hasClipping()) device &= toDevice.mapRect(p.clipBoundingRect()).toAlignedRect();
  if (const QRegion shown = p.paintEngine()->systemClip(); !shown.isEmpty()) device &= shown.boundingRect();
  if (device.isEmpty()) return;
  const qreal step = std::ceil(ratio) / ratio;  // fine pixels to a device pixel
  QImage fine(QSize(static_cast<int>(std::ceil(device.width() * step)),
                    static_cast<int>(std::ceil(device.height() * step))),
              QImage::Format_ARGB32_Premultiplied);
  fine.fill(Qt::transparent);
  {
    QPainter f(&fine);
    f.setRenderHints(p.renderHints());
    f.setFont(p.font());
    f.setPen(p.pen());
    f.setLayoutDirection(p.layoutDirection());
    f.setTransform(toDevice * QTransform::fromTranslate(-device.left(), -device.top()) *
                   QTransform::fromScale(step, step));
    draw(f);
  }
  p.save();
  p.setWorldTransform(toDevice.inverted() * world);  // device pixels
  p.drawImage(device.topLeft(), AreaAverage(fine, device.size(), step));
  p.restore();
}

}  // namespace platform_internal
