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

#include "platform/internal.h"

using namespace platform_internal;

namespace {

HFONT FontOf(HDC dc) {
  const SurfaceObject* s = SurfaceOf(dc);
  const GdiObject* font = GdiOf(s ? s->font : nullptr);
  return font && font->kind == GdiKind::Font ? s->font : StockObject(SYSTEM_FONT);
}

// The text colours and mode of a surface, applied to a painter at the text's origin.
void PaintText(QPainter& p, HDC dc, const QFontMetrics& fm, int advance, const QString& text) {
  const SurfaceObject* s = SurfaceOf(dc);
  const QRect cell(0, 0, advance, fm.height());
  if (s->bkMode == OPAQUE) p.fillRect(cell, ResolveColor(dc, s->bkColor));
  p.setPen(ResolveColor(dc, s->textColor));
  const QPoint origin(0, fm.ascent());
  DrawTextEvenly(
      p, [&] { return QRectF(cell | fm.boundingRect(text).translated(origin).adjusted(-1, -1, 1, 1)); },
      [&](QPainter& q) { q.drawText(origin, text); });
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
  PaintText(*p, dc, fm, fm.horizontalAdvance(s), s);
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
  PaintText(p, dc, fm, advance, s);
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
qreal UnevenRatio(const QPainter& p, const QFont& font) {
  // A printer's page keeps its text as text.
  if (!(font.styleStrategy() & QFont::NoAntialias) || p.paintEngine()->type() != QPaintEngine::Raster) return 0;
  // The device's own pixels: a widget's painter draws on its window's backing store,
  // where the widget may begin at a fraction of a pixel, or on the image it is rendered
  // to, of a ratio of its own.
  const QTransform toDevice = p.deviceTransform(), world = p.worldTransform();
  const qreal ratio = std::sqrt((toDevice.m11() * toDevice.m11() + toDevice.m12() * toDevice.m12()) /
                                (world.m11() * world.m11() + world.m12() * world.m12()));
  return std::abs(ratio - std::round(ratio)) < 1e-6 ? 0 : ratio;
}

void DrawTextEvenly(QPainter& p, const std::function<QRectF()>& area,
                    const std::function<void(QPainter&)>& draw) {
  const qreal ratio = UnevenRatio(p, p.font());
  if (!ratio) {
    draw(p);
    return;
  }
  const QTransform toDevice = p.deviceTransform(), world = p.worldTransform();
  QRect device = toDevice.mapRect(area()).toAlignedRect();
  if (p.hasClipping()) device &= toDevice.mapRect(p.clipBoundingRect()).toAlignedRect();
  if (const QRegion shown = p.paintEngine()->systemClip(); !shown.isEmpty()) device &= shown.boundingRect();
  if (device.isEmpty()) return;
  // The finer image spans whole device pixels in whole fine ones, widened by a few device
  // pixels where the ratio asks for it, so scaling it down keeps every glyph's place.
  const qreal step = std::ceil(ratio) / ratio;  // fine pixels to a device pixel
  auto whole = [step](int pixels) {
    int best = pixels;
    for (int more = pixels; more < pixels + 16; ++more)
      if (std::abs(more * step - std::round(more * step)) < std::abs(best * step - std::round(best * step)) - 1e-9)
        best = more;
    return best;
  };
  device.setSize(QSize(whole(device.width()), whole(device.height())));
  QImage fine(QSize(static_cast<int>(std::round(device.width() * step)),
                    static_cast<int>(std::round(device.height() * step))),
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
  // Scaled down smoothly, each device pixel takes the average of the fine area it covers.
  p.save();
  p.setWorldTransform(toDevice.inverted() * world);  // device pixels
  p.drawImage(device.topLeft(), fine.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  p.restore();
}

}  // namespace platform_internal
