// Text on drawing surfaces: fonts, metrics, colours and TextOut.
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/drawing/internal.h"
#include "platform/services/internal.h"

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
  const QColor colour = ResolveColor(dc, s->textColor);
  p.setPen(colour);
  const QPoint origin(0, fm.ascent());
  DrawTextEvenly(
      p, [&] { return QRectF(cell | fm.boundingRect(text).translated(origin).adjusted(-1, -1, 1, 1)); },
      [&](QPainter& q) { q.drawText(origin, text); },
      [&] { return p.font().key() + QChar(0) + QString::number(colour.rgba()) + QChar(0) + text; });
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
  QHash<QString, int>& advances = FontMeasuresOf(font).advances;
  if (const auto known = advances.constFind(s); known != advances.constEnd()) return *known;
  if (advances.size() >= 512) advances.clear();  // text that keeps changing: start again
  return *advances.insert(s, fm.horizontalAdvance(s));
}

}  // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!metrics) return 0;
  *metrics = TEXTMETRIC{};
  if (!LiveSurface(dc)) return 0;
  // A view measures its font on every repaint: the screen's answer is kept with the font.
  const HFONT font = FontOf(dc);
  FontMeasures* kept = PrinterDevice(dc) ? nullptr : &FontMeasuresOf(font);
  if (kept && kept->screenMetrics) {
    *metrics = *kept->screenMetrics;
    return 1;
  }
  QFont f = QtFontOf(font);
  QFontMetrics fm = MetricsOf(dc, f);
  metrics->tmHeight = fm.height();
  metrics->tmAscent = fm.ascent();
  metrics->tmDescent = fm.descent();
  metrics->tmInternalLeading = std::max(0, fm.height() - f.pixelSize());
  metrics->tmExternalLeading = std::max(0, fm.leading());
  metrics->tmAveCharWidth = fm.horizontalAdvance(QLatin1Char('x'));
  metrics->tmMaxCharWidth = fm.maxWidth();
  if (kept) kept->screenMetrics = *metrics;
  return 1;
}

BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size) {
  if (!size) return 0;
  *size = SIZE{0, 0};
  if (!LiveSurface(dc)) return 0;
  const HFONT font = FontOf(dc);
  QFontMetrics fm = MetricsOf(dc, QtFontOf(font));
  const QString s = Text(text, length);
  size->cx = PrinterDevice(dc) ? fm.horizontalAdvance(s) : ScreenAdvance(font, fm, s);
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
  if (!printer && text && length > 0 && SkipUnseen(dc)) return 1;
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
  const QRect area = at.mapRect(cell.adjusted(-margin, -margin, margin, margin));
  QImage* img = PixelsOf(dc);
  auto paint = [&](QPainter& p, const QTransform& place) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.setTransform(place);
    PaintText(p, dc, fm, advance, s);
  };
  // Level text at ratio 1 is put from its kept picture: the panel draws the same letters
  // on every key, and laying a text out costs far more than putting its pixels.
  if (!escapement && img->devicePixelRatio() == 1 && KeptDrawing::CanPutOn(*img, area)) {
    const SurfaceObject* surface = SurfaceOf(dc);
    const std::optional<QRgb> background =
        surface->bkMode == OPAQUE ? std::optional(ResolveColor(dc, surface->bkColor).rgb()) : std::nullopt;
    auto& kept = FontMeasuresOf(font).texts;
    const auto look = std::make_tuple(s, ResolveColor(dc, surface->textColor).rgb(), background);
    auto found = kept.find(look);
    if (found == kept.end()) {
      std::optional<KeptDrawing> drawn =
          KeptDrawing::Of(area.size(), 1, [&](QPainter& p) { paint(p, QTransform::fromTranslate(margin, margin)); });
      if (drawn) {
        if (kept.size() >= 256) kept.clear();  // text that keeps changing: start again
        found = kept.emplace(look, std::move(*drawn)).first;
      }
    }
    if (found != kept.end()) {
      DrawOn(dc, found->second.Ink().translated(area.topLeft()));  // what it sets is shown, not its margin
      found->second.PutOn(*img, area.topLeft());
      return 1;
    }
  }
  DrawOn(dc, area);
  QPainter p(img);
  paint(p, at);
  return 1;
}

namespace {

// The text and lines a drawing makes, kept in its logical coordinates to be drawn again
// on another painter: the toolkit lays the text out at ratio 1, on a device of the
// resolution of the one drawn on, and CentredGlyphs places its glyphs on the device.
// Text and the lines under it are all that the layer's text drawing makes.
class DrawingRecord : public QPaintDevice {
 public:
  explicit DrawingRecord(const QPaintDevice& like) : like_(like), engine_(*this) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

  // Draws what was recorded on q, whose current world transform stands for the world
  // transform the recording began with (from); area is the box drawn in, in from's
  // coordinates. Turned text is laid out at the device's size instead (DeviceGlyphs).
  void DrawOn(QPainter& q, const QTransform& from, const QRectF& area, bool turned = false) {
    const QTransform base = from.inverted() * q.worldTransform();
    for (const Drawn& d : drawn_) {
      q.save();
      q.setWorldTransform(d.world * base);
      if (!d.clip.isEmpty()) q.setClipPath(d.clip, Qt::IntersectClip);
      q.setPen(d.pen);
      q.setBrush(d.brush);
      if (d.text.isEmpty())
        q.drawPath(d.path);
      else if (turned)
        DeviceGlyphs(q, d);
      else
        CentredGlyphs(q, d, (from * d.world.inverted()).mapRect(area));
      q.restore();
    }
  }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight: return 1 << 16;
      case PdmWidthMM:
      case PdmHeightMM: return (1 << 16) * 254 / (10 * like_.logicalDpiX());
      case PdmDpiX: return like_.logicalDpiX();
      case PdmDpiY: return like_.logicalDpiY();
      case PdmPhysicalDpiX: return like_.physicalDpiX();
      case PdmPhysicalDpiY: return like_.physicalDpiY();
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  struct Drawn {
    QTransform world;
    QPainterPath clip;  // empty for none
    QPen pen;
    QBrush brush;
    QPainterPath path;  // what is drawn: a path, or text at origin
    QString text;
    QFont font;
    QPointF origin;
  };

  class Engine : public QPaintEngine {
   public:
    explicit Engine(DrawingRecord& record) : QPaintEngine(AllFeatures), record_(record) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}  // none in text
    void drawPath(const QPainterPath& path) override { Keep().path = path; }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
      QPainterPath path;
      path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
      if (mode != PolylineMode) path.closeSubpath();
      Drawn& d = Keep();
      d.path = path;
      if (mode == PolylineMode) d.brush = Qt::NoBrush;
    }
    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
      Drawn& d = Keep();
      d.text = item.text();
      d.font = item.font();
      d.origin = origin;
    }

   private:
    Drawn& Keep() {
      Drawn& d = record_.drawn_.emplace_back();
      d.world = state->transform();
      if (painter()->hasClipping()) d.clip = painter()->clipPath();
      d.pen = state->pen();
      d.brush = state->brush();
      return d;
    }
    DrawingRecord& record_;
  };

  // The glyphs of a text stand where the toolkit lays them out at the logical size,
  // scaled to the device's pixels; a glyph drawn at the device's size is rarely as wide
  // as its ratio-1 glyph scaled, and its ink is centred on that one's, so the gaps between
  // letters stay near the scaled gaps of ratio 1. A glyph whose ratio-1 ink lies within
  // the box (a label's, which its first letter may touch) is kept within it.
  void CentredGlyphs(QPainter& q, const Drawn& d, const QRectF& box) {
    const QTransform toDevice = q.deviceTransform();
    const qreal ratio = std::round(std::hypot(toDevice.m11(), toDevice.m12()));
    q.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio) * q.worldTransform());
    for (QGlyphRun run : LaidOut(d.text, d.font)) {
      const QRawFont logical = run.rawFont(), device = AtSize(logical, logical.pixelSize() * ratio);
      const QList<quint32> glyphs = run.glyphIndexes();
      QList<QPointF> places = run.positions();
      for (qsizetype i = 0; i < places.size(); ++i) {
        const QPointF at = places[i] + d.origin;
        const QRectF small = logical.boundingRect(glyphs[i]).translated(at), large = device.boundingRect(glyphs[i]);
        qreal x = at.x() * ratio;
        if (!small.isEmpty()) {
          x = small.center().x() * ratio - large.center().x();
          x = std::min(x, std::max(box.right(), small.right()) * ratio - large.right());
          x = std::max(x, std::min(box.left(), small.left()) * ratio - large.left());
        }
        places[i] = QPointF(x, at.y() * ratio);
      }
      run.setRawFont(device);
      run.setPositions(places);
      q.drawGlyphRun(QPointF(), run);
    }
  }

  // Turned text (a font's escapement) at a fractional ratio has no pixel grid to keep to:
  // its glyphs' outlines are filled at the device's size straight onto the device,
  // antialiased, from the scaled place of the text's origin, each the device glyph's
  // advance after the one before. Each letter of a line engraved letter by letter then
  // stands at its own scaled place, its shape as sharp as the device's pixels allow.
  void DeviceGlyphs(QPainter& q, const Drawn& d) {
    const QTransform toDevice = q.deviceTransform();
    const qreal ratio = std::hypot(toDevice.m11(), toDevice.m12());
    q.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio) * q.worldTransform());
    q.setRenderHint(QPainter::Antialiasing);
    q.fillPath(DeviceOutline(d, ratio), q.pen().brush());
  }

  // The outline of a text at the device's size, kept: the panel engraves the same letters
  // on every repaint, and making a glyph's outline costs more than filling it.
  QPainterPath DeviceOutline(const Drawn& d, qreal ratio) {
    static auto& known = *new QHash<QString, QPainterPath>;  // let go never, like the fonts below
    const QString key = d.font.key() + QChar(0) + QString::number(ratio) + QChar(0) + QString::number(d.origin.x()) +
                        QLatin1Char(',') + QString::number(d.origin.y()) + QChar(0) + d.text;
    if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
    QPainterPath outline;
    for (const QGlyphRun& run : LaidOut(d.text, d.font)) {
      const QRawFont device = AtSize(run.rawFont(), run.rawFont().pixelSize() * ratio);
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> places = run.positions(), advances = device.advancesForGlyphIndexes(glyphs);
      if (places.isEmpty()) continue;
      qreal x = (places[0].x() + d.origin.x()) * ratio;
      for (qsizetype i = 0; i < places.size(); ++i) {
        outline.addPath(device.pathForGlyph(glyphs[i]).translated(x, (places[i].y() + d.origin.y()) * ratio));
        x += advances[i].x();
      }
    }
    if (known.size() >= 512) known.clear();  // text that keeps changing: start again
    return *known.insert(key, outline);
  }

  // The glyphs of a line of text as the toolkit lays them out, from its origin on the
  // baseline, kept for the font at the device's resolution: views draw the same labels
  // on every repaint. Like the fonts below, they are never let go.
  QList<QGlyphRun> LaidOut(const QString& text, const QFont& font) {
    using Key = std::pair<QString, std::pair<QFont, int>>;
    static auto& known = *new QHash<Key, QList<QGlyphRun>>;
    const Key key{text, {font, logicalDpiY()}};
    if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
    if (known.size() >= 512) known.clear();  // text that keeps changing: start again
    QTextLayout layout(text, font, this);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    line.setPosition(QPointF(0, -line.ascent()));
    return *known.insert(key, layout.glyphRuns());
  }

  // A font at another size, kept: each size is a font engine of its own, with its own
  // cache of rendered glyphs. The fonts kept are never let go, as the toolkit's fonts
  // may be gone before this file's statics.
  static QRawFont AtSize(const QRawFont& font, qreal pixelSize) {
    struct Sized {
      QRawFont font, sized;
    };
    static auto& known = *new std::vector<Sized>;
    for (const Sized& k : known)
      if (k.font == font && k.sized.pixelSize() == pixelSize) return k.sized;
    if (known.size() >= 32) known.clear();
    QRawFont sized = font;
    sized.setPixelSize(pixelSize);
    return known.emplace_back(Sized{font, sized}).sized;
  }

  const QPaintDevice& like_;
  mutable Engine engine_;
  std::vector<Drawn> drawn_;
};

}  // namespace

namespace platform_internal {

// Bilevel glyphs stand on whole device pixels, rendered at the device's size but placed
// by the advances of the logical one, each glyph's surplus or lack all on its right.
// Above ratio 1 the text is laid out by the toolkit at ratio 1 and each glyph centred on
// its scaled ratio-1 glyph (CentredGlyphs). At a fractional ratio each glyph's origin,
// its logical place scaled, would be rounded on its own, and the gaps between letters
// differ by a device pixel: there the text is drawn at the next whole ratio, where every
// origin is whole, and brought down to the device's pixels by the area of it each
// covers, its edges antialiased, as desktops show fractional scales. Turned text is
// drawn at the device's size instead (DeviceGlyphs): brought down from the finer image,
// each small turned letter lands where that image's grid put it, up to a device pixel off
// its neighbours, and its thin strokes blur. At ratio 1, and in
// fonts the toolkit itself antialiases at any position, the text is drawn as it is.
qreal UnevenRatio(const QPainter& p, const QFont& font) {
  // A printer's page keeps its text as text.
  if (!(font.styleStrategy() & QFont::NoAntialias) || p.paintEngine()->type() != QPaintEngine::Raster) return 0;
  // The device's own pixels: a widget's painter draws on its window's backing store,
  // where the widget may begin at a fraction of a pixel, or on the image it is rendered
  // to, of a ratio of its own.
  const QTransform toDevice = p.deviceTransform(), world = p.worldTransform();
  const qreal ratio = std::hypot(toDevice.m11(), toDevice.m12()) / std::hypot(world.m11(), world.m12());
  return std::abs(ratio - 1) < 1e-6 ? 0 : ratio;
}

void DrawTextEvenly(QPainter& p, const std::function<QRectF()>& area,
                    const std::function<void(QPainter&)>& draw, const std::function<QString()>& name) {
  const qreal ratio = UnevenRatio(p, p.font());
  if (ratio == 0) {
    draw(p);
    return;
  }
  auto recorded = [&p, &draw](DrawingRecord& record) {
    QPainter r(&record);
    r.setRenderHints(p.renderHints());
    r.setFont(p.font());
    r.setPen(p.pen());
    r.setBrush(p.brush());
    r.setLayoutDirection(p.layoutDirection());
    r.setWorldTransform(p.worldTransform());
    draw(r);
  };
  const QTransform toDevice = p.deviceTransform(), world = p.worldTransform();
  const bool wholeRatio = std::abs(ratio - std::round(ratio)) < 1e-6;
  const bool turned = !wholeRatio && (world.m12() != 0 || world.m21() != 0);
  if (turned || wholeRatio) {
    DrawingRecord record(*p.device());
    recorded(record);
    record.DrawOn(p, world, area(), turned);
    return;
  }
  const QRectF drawn = area();
  const QRectF mapped = toDevice.mapRect(drawn);
  QRect device = mapped.toAlignedRect();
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
  // The drawing is the same wherever its origin stands at the same fraction of a device
  // pixel, under the same scale and turn.
  const QPointF within = toDevice.map(QPointF()) - QPointF(device.topLeft());
  const QString same = name ? name() : QString();
  QString key;
  if (!same.isEmpty())
    for (qreal v : {toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), within.x(), within.y(),
                    drawn.x(), drawn.y(), drawn.width(), drawn.height()})
      key += QString::number(std::round(v * 1024) / 1024) + QLatin1Char(',');
  key += same;
  static auto& kept = *new QHash<QString, QImage>;  // let go never, like the fonts above
  QImage shown = same.isEmpty() ? QImage() : kept.value(key);
  if (shown.isNull()) {
    DrawingRecord record(*p.device());
    recorded(record);
    QImage fine(QSize(static_cast<int>(std::round(device.width() * step)),
                      static_cast<int>(std::round(device.height() * step))),
                QImage::Format_ARGB32_Premultiplied);
    fine.fill(Qt::transparent);
    {
      QPainter f(&fine);
      f.setRenderHints(p.renderHints());
      f.setTransform(toDevice * QTransform::fromTranslate(-device.left(), -device.top()) *
                     QTransform::fromScale(step, step));
      record.DrawOn(f, world, drawn);
    }
    // Scaled down smoothly, each device pixel takes the average of the fine area it covers.
    shown = fine.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!same.isEmpty()) {
      if (kept.size() >= 512) kept.clear();  // text that keeps changing: start again
      kept.insert(key, shown);
    }
  }
  p.save();
  p.setWorldTransform(toDevice.inverted() * world);  // device pixels
  p.drawImage(device.topLeft(), shown);
  p.restore();
}

}  // namespace platform_internal
