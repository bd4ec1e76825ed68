// Text on drawing surfaces: fonts, metrics, colours and TextOut.
#include <QFontMetrics>
#include <QPainter>
#include <cstring>

#include "platform/internal.h"

using namespace platform_internal;

namespace {

HFONT FontOf(HDC dc) {
  return LiveObject(dc->font) && dc->font->kind == GdiKind::Font ? dc->font
                                                                  : StockObject(SYSTEM_FONT);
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
  if (dc->bkMode == OPAQUE)
    p->fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), ResolveColor(dc, dc->bkColor));
  p->setPen(ResolveColor(dc, dc->textColor));
  p->drawText(QPoint(0, fm.ascent()), s);
  p->restore();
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
  if (!LiveSurface(dc)) return CLR_INVALID;
  COLORREF previous = dc->textColor;
  dc->textColor = color;
  return previous;
}

COLORREF GetTextColor(HDC dc) { return LiveSurface(dc) ? dc->textColor : CLR_INVALID; }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!LiveSurface(dc)) return CLR_INVALID;
  COLORREF previous = dc->bkColor;
  dc->bkColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  if (!LiveSurface(dc)) return 0;
  int previous = dc->bkMode;
  if (mode == TRANSPARENT || mode == OPAQUE) dc->bkMode = mode;
  return previous;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  QPainter* printer = PrinterPainter(dc);
  if (!printer && !PixelsOf(dc)) return 0;
  QString s = Text(text, length);
  if (s.isEmpty()) return 1;
  HFONT font = FontOf(dc);
  QFont f = QtFontOf(font);
  if (printer) {
    PrintText(dc, printer, x, y, f, font->escapement, s);
    return 1;
  }
  QFontMetrics fm(f);
  QTransform at = QTransform::fromTranslate(x, y);
  if (font->escapement) at.rotate(-font->escapement / 10.0);  // counter-clockwise on screen
  // The glyphs may overhang their advance (italics, wide letters): a margin of a cell.
  const QRect cell(0, 0, fm.horizontalAdvance(s), fm.height());
  const int margin = fm.maxWidth();
  QImage* img = DrawOn(dc, at.mapRect(cell.adjusted(-margin, -margin, margin, margin)));
  QPainter p(img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(f);
  p.setTransform(at);
  if (dc->bkMode == OPAQUE)
    p.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), ResolveColor(dc, dc->bkColor));
  p.setPen(ResolveColor(dc, dc->textColor));
  p.drawText(QPoint(0, fm.ascent()), s);
  return 1;
}
