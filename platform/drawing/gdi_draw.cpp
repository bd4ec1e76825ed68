// Drawing surfaces on the windows' backing images, and the shapes and pixels drawn on
// them with the classic rules: boxes exclude their right and bottom edges, the pen
// outlines a shape inside its box, a line leaves out its end point.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/drawing/internal.h"
#include "platform/testing.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// The surfaces taken and not yet given back; a released surface's handle is refused.
HandleTable<SurfaceObject, HDC> surfaces;

HDC NewSurface(HWND window, QImage* ownImage, PrinterSurface* printer) {
  auto s = std::make_unique<SurfaceObject>();
  s->window = window;
  s->ownImage = ownImage;
  s->printer = printer;
  s->pen = StockObject(BLACK_PEN);
  s->brush = StockObject(WHITE_BRUSH);
  s->font = StockObject(SYSTEM_FONT);
  s->palette = StockObject(DEFAULT_PALETTE);
  return surfaces.Add(std::move(s));
}

// A surface's pen and brush; the stock ones when what it held was deleted meanwhile (or
// the surface is gone).
const GdiObject* PenOf(HDC dc) {
  const SurfaceObject* s = SurfaceOf(dc);
  const GdiObject* pen = GdiOf(s ? s->pen : nullptr);
  return pen ? pen : GdiOf(StockObject(BLACK_PEN));
}
const GdiObject* BrushOf(HDC dc) {
  const SurfaceObject* s = SurfaceOf(dc);
  const GdiObject* brush = GdiOf(s ? s->brush : nullptr);
  return brush ? brush : GdiOf(StockObject(WHITE_BRUSH));
}

void Begin(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
}

// Sets the painter up for an outline with the pen and a fill with the brush.
void Prepare(QPainter& p, HDC dc) {
  const GdiObject* pen = PenOf(dc);
  const GdiObject* brush = BrushOf(dc);
  if (pen->null) p.setPen(Qt::NoPen);
  else p.setPen(QPen(ResolveColor(dc, pen->color), pen->width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  if (!pen->null) AlignPen(p);
  if (brush->null) p.setBrush(Qt::NoBrush);
  else p.setBrush(ResolveColor(dc, brush->color));
}

QRect Box(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

// A shape's box with room for its pen, which may reach over the box's edges.
QRect PenBox(HDC dc, const QRect& box) {
  const int w = std::max(1, PenOf(dc)->width);
  return box.adjusted(-w, -w, w, w);
}

void FillBox(QImage* img, const QRect& r, const QColor& c) {
  QPainter p(img);
  Begin(p);
  p.fillRect(r, c);
}

// A one-pixel line from (x0, y0) up to but not including (x1, y1), on an image of any
// ratio. It covers the logical columns (rows, for a steep line) from the start's up to
// the end's, and across them every device pixel whose centre lies within half a logical
// pixel of the line joining the centres of the two end pixels. At ratio 1 those are the
// classic stepped line's pixels, a tie going towards the end point; at other ratios the
// line has device-fine steps and is the ratio rounded device pixels wide everywhere, from
// where its logical pixels begin across it: at whole ratios a level or upright line covers
// its logical pixels' device pixels exactly as a box's edge does, and at fractional ones,
// where a logical pixel spans one device pixel or two, it is as wide wherever it lies.
void ThinLine(QImage& img, int x0, int y0, int x1, int y1, QRgb rgb) {
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  // a: the axis the line advances along; b: the axis across it.
  const int a0 = steep ? y0 : x0, a1 = steep ? y1 : x1, b0 = steep ? x0 : y0, b1 = steep ? x1 : y1;
  const int da = a1 - a0, db = b1 - b0;
  if (da == 0) return;  // no length: the end point alone, left out
  const qreal r = img.devicePixelRatio();
  const int aSize = steep ? img.height() : img.width(), bSize = steep ? img.width() : img.height();
  const int from = std::max(0, DeviceEdge(da > 0 ? a0 : a1 + 1, r));
  const int to = std::min(aSize, DeviceEdge(da > 0 ? a1 : a0 + 1, r));
  // Across the line, edges half-way between device pixels round towards the end point.
  auto edge = [r, db](qreal t) {
    return db >= 0 ? DeviceEdge(t, r) : static_cast<int>(std::ceil(t * r - 0.5));
  };
  // Written straight into the 32-bit rows of a backing image (detached once), the rest
  // pixel by pixel.
  const bool direct = img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32;
  QRgb* bits = direct ? reinterpret_cast<QRgb*>(img.bits()) : nullptr;
  const qsizetype stride = img.bytesPerLine() / 4;
  auto put = [&](int u, int v) {
    const int px = steep ? v : u, py = steep ? u : v;
    if (bits) bits[py * stride + px] = rgb;
    else img.setPixel(px, py, rgb);
  };
  if (r == 1) {
    // One device pixel per logical one: the same pixels in whole numbers, stepped. v is
    // floor(n / d) with n / d the centre above (less a hair when the line falls, so ties
    // go towards the end point); the remainder carries it from pixel to pixel.
    long long d = 2LL * da, n = 2LL * b0 * da + da + 2LL * (from - a0) * db, step = 2LL * db;
    if (d < 0) d = -d, n = -n, step = -step;
    if (db < 0) n -= 1;
    long long v = n / d - (n % d != 0 && n < 0), rest = n - v * d;
    for (int u = from; u < to; ++u) {
      if (v >= 0 && v < bSize) put(u, static_cast<int>(v));
      rest += step;
      if (rest >= d) rest -= d, ++v;
      else if (rest < 0) rest += d, --v;
    }
    return;
  }
  const int width = static_cast<int>(std::lround(r));
  for (int u = from; u < to; ++u) {
    const qreal along = (u + 0.5) / r - a0 - 0.5;
    const int start = edge(b0 + along * db / da);
    const int vFrom = std::max(0, start), vTo = std::min(bSize, start + width);
    for (int v = vFrom; v < vTo; ++v) put(u, v);
  }
}

// A box's one-pixel outline at a fractional ratio, where its logical pixels' device
// spans are one device pixel on some sides and two on others: every side is the ratio
// rounded device pixels wide, from the box's device edge inwards.
void EvenOutline(QImage& img, const QRect& box, QRgb rgb) {
  const qreal r = img.devicePixelRatio();
  const int w = static_cast<int>(std::lround(r));
  const int left = DeviceEdge(box.left(), r), top = DeviceEdge(box.top(), r);
  const int right = DeviceEdge(box.left() + box.width(), r), bottom = DeviceEdge(box.top() + box.height(), r);
  const int across = std::min(w, right - left), down = std::min(w, bottom - top);
  auto fill = [&img, rgb](const QRect& band) {
    const QRect d = band & img.rect();
    for (int v = d.top(); v <= d.bottom(); ++v)
      for (int u = d.left(); u <= d.right(); ++u) img.setPixel(u, v, rgb);
  };
  fill(QRect(left, top, right - left, down));
  fill(QRect(left, bottom - down, right - left, down));
  fill(QRect(left, top, across, bottom - top));
  fill(QRect(right - across, top, across, bottom - top));
}

}  // namespace

void DrawnArea::Add(const QRect& box) {
  constexpr std::size_t kMostBoxes = 8;  // beyond, the box around them all
  auto area = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
  if (box.isEmpty()) return;
  QRect added = box;
  // A box joins one whose box around both is at most a quarter more than the two; the
  // joined box may then reach others.
  for (bool joined = true; joined;) {
    joined = false;
    for (auto b = boxes_.begin(); b != boxes_.end(); ++b) {
      const QRect both = *b | added;
      if (4 * (area(both) - area(*b) - area(added)) <= area(both)) {
        added = both;
        boxes_.erase(b);
        joined = true;
        break;
      }
    }
  }
  boxes_.push_back(added);
  if (boxes_.size() > kMostBoxes) {
    QRect all;
    for (const QRect& b : boxes_) all |= b;
    boxes_.assign(1, all);
  }
}

QRegion DrawnArea::Region() const {
  QRegion region;
  for (const QRect& b : boxes_) region += b;
  return region;
}

namespace platform_internal {

std::size_t LiveSurfaceCount() { return surfaces.Count(); }

SurfaceObject* SurfaceOf(HDC dc) { return surfaces.Find(dc); }
bool LiveSurface(HDC dc) { return SurfaceOf(dc) != nullptr; }

QImage* PixelsOf(HDC dc) {
  const SurfaceObject* s = SurfaceOf(dc);
  if (!s) return nullptr;
  if (s->ownImage) return s->ownImage;
  return BackingImage(s->window);
}

QImage* DrawOn(HDC dc, const QRect& area) {
  QImage* img = PixelsOf(dc);
  if (img) SurfaceOf(dc)->drawn.Add(area & QRect(QPoint(0, 0), LogicalSize(*img)));
  return img;
}

QImage* ImageOf(HDC dc) {
  QImage* img = PixelsOf(dc);
  return img ? DrawOn(dc, QRect(QPoint(0, 0), LogicalSize(*img))) : nullptr;
}

HDC CreateImageSurface(QImage* image) { return NewSurface(nullptr, image, nullptr); }

HDC CreatePrinterSurface(PrinterSurface* printer) { return NewSurface(nullptr, nullptr, printer); }

void FreeSurface(HDC dc) { surfaces.Remove(dc); }

bool SelectedAnywhere(HGDIOBJ object) {
  bool selected = false;
  surfaces.ForEach([&](HDC, const SurfaceObject* s) {
    selected |= s->pen == object || s->brush == object || s->font == object || s->palette == object;
  });
  return selected;
}

void ReleaseAllSurfaces() {
  std::vector<HDC> all;
  surfaces.ForEach([&all](HDC dc, const SurfaceObject*) { all.push_back(dc); });
  for (HDC dc : all) FreeSurface(dc);
}

}  // namespace platform_internal

namespace {

std::vector<HWND> gathered;  // windows with drawing not yet shown

void ShowNow(HWND hwnd) {
  WindowObject* w = Win(hwnd);
  w->shown.start();
  if (w->canvas && !w->unshown.isEmpty()) w->canvas->repaint(std::exchange(w->unshown, QRegion()));
}

void ShowGathered() {
  for (HWND hwnd : std::exchange(gathered, {}))
    if (Live(hwnd)) ShowNow(hwnd);
}

}  // namespace

bool testing_seam::DrawingWaiting(HWND hwnd) { return Live(hwnd) && !Win(hwnd)->unshown.isEmpty(); }
bool testing_seam::DrawingKept(HWND hwnd) { return Live(hwnd) && Win(hwnd)->stale; }

HDC GetDC(HWND hwnd) {
  if (!Live(hwnd) || !Win(hwnd)->canvas) return nullptr;
  HDC dc = NewSurface(hwnd, nullptr, nullptr);
  if (!CanBeSeen(hwnd)) {
    SurfaceOf(dc)->unseen = true;
    SurfaceOf(dc)->client = ClientSize(hwnd);
  }
  return dc;
}

// What was drawn is on the screen soon after the surface goes back, as on a window drawn
// directly. A window last shown a frame's time ago or more shows it at once, so a program
// that draws in a long run of its own (the slow batch run pressing key after key) is seen
// doing so though no events are handled meanwhile; otherwise it is gathered and shown
// with the next such showing, or by Qt's loop once the program goes back to it, so the
// many surfaces of a start-up or a key press cost one showing. Only what was drawn on is
// shown again.
int ReleaseDC(HWND, HDC dc) {
  constexpr qint64 kFrameMs = 16;
  [[maybe_unused]] static const bool shownBeforePauses = (platform_clock::OnPause(ShowGathered), true);
  const std::unique_ptr<SurfaceObject> s = surfaces.Remove(dc);
  if (!s) return 0;
  if (s->drawn.IsEmpty() || !Live(s->window) || !Win(s->window)->canvas) return 1;
  WindowObject* w = Win(s->window);
  const QRegion drawn = s->drawn.Region();
  w->unshown += drawn;
  if (w->shown.isValid() && w->shown.elapsed() < kFrameMs) {
    w->canvas->update(drawn);
    std::erase_if(gathered, [](HWND h) { return !Live(h); });
    if (std::find(gathered.begin(), gathered.end(), s->window) == gathered.end())
      gathered.push_back(s->window);
    return 1;
  }
  ShowNow(s->window);
  return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  PAINTSTRUCT local;
  if (!ps) ps = &local;
  *ps = PAINTSTRUCT{};
  if (!Live(hwnd)) return nullptr;
  ps->fErase = Win(hwnd)->erase;
  QSize s = ClientSize(hwnd);
  ps->rcPaint = RECT{0, 0, s.width(), s.height()};
  const bool erase = std::exchange(Win(hwnd)->erase, false);
  Win(hwnd)->invalid = false;
  ++Win(hwnd)->paintsBegun;
  ps->hdc = GetDC(hwnd);
  if (erase && !SkipUnseen(ps->hdc)) {
    if (!Win(hwnd)->image.isNull()) Win(hwnd)->image.fill(ClassBackground(hwnd));
    ForgetPicture(hwnd);
  }
  // A paint that can be seen draws the window whole: what a stale window missed too.
  if (ps->hdc && !SurfaceOf(ps->hdc)->unseen) Win(hwnd)->stale = false;
  // The paint shows it all, unless nobody can see it.
  if (ps->hdc && !SurfaceOf(ps->hdc)->unseen) SurfaceOf(ps->hdc)->drawn.Add(QRect(0, 0, s.width(), s.height()));
  return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(nullptr, ps->hdc);
  return 1;
}

DWORD MoveTo(HDC dc, int x, int y) {
  SurfaceObject* s = SurfaceOf(dc);
  if (!s) return 0;
  DWORD previous = static_cast<DWORD>(MAKELONG(s->x, s->y));
  s->x = x;
  s->y = y;
  return previous;
}

BOOL LineTo(HDC dc, int x, int y) {
  SurfaceObject* s = SurfaceOf(dc);
  if (SkipUnseen(dc)) {
    s->x = x;
    s->y = y;
    return 1;
  }
  QImage* img = PixelsOf(dc);
  if (!img) {
    if (s) s->x = x, s->y = y;
    return 0;
  }
  const GdiObject* pen = PenOf(dc);
  int x0 = s->x, y0 = s->y;
  s->x = x;
  s->y = y;
  if (pen->null) return 1;
  const int w = std::max(1, pen->width);
  DrawOn(dc, QRect(QPoint(x0, y0), QPoint(x, y)).normalized().adjusted(-w, -w, w, w));
  QColor c = ResolveColor(dc, pen->color);
  if (pen->width > 1) {
    QPainter p(img);
    Begin(p);
    p.setPen(QPen(c, pen->width, Qt::SolidLine, Qt::RoundCap));
    AlignPen(p);
    p.drawLine(x0, y0, x, y);
    return 1;
  }
  ThinLine(*img, x0, y0, x, y, c.rgb());
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (SkipUnseen(dc)) return 1;
  QRect box = Box(left, top, right, bottom);
  QImage* img = DrawOn(dc, box);
  if (!img) return 0;
  if (box.isEmpty()) return 1;
  const GdiObject* brush = BrushOf(dc);
  const GdiObject* pen = PenOf(dc);
  const qreal ratio = img->devicePixelRatio();
  if (!pen->null && pen->width == 1 && ratio != std::round(ratio)) {
    if (!brush->null) FillBox(img, box, ResolveColor(dc, brush->color));
    EvenOutline(*img, box, ResolveColor(dc, pen->color).rgb());
    return 1;
  }
  QPainter p(img);
  Begin(p);
  if (!brush->null) p.fillRect(box, ResolveColor(dc, brush->color));
  if (!pen->null) {
    // The outline as filled edges, one ring of logical pixels per unit of pen width: at
    // whole ratios they cover the same device pixels as the fill's own edge pixels.
    const QColor c = ResolveColor(dc, pen->color);
    for (int k = 0; k < pen->width && 2 * k < box.width() && 2 * k < box.height(); ++k) {
      const QRect ring = box.adjusted(k, k, -k, -k);
      p.fillRect(ring.left(), ring.top(), ring.width(), 1, c);
      p.fillRect(ring.left(), ring.bottom(), ring.width(), 1, c);
      p.fillRect(ring.left(), ring.top(), 1, ring.height(), c);
      p.fillRect(ring.right(), ring.top(), 1, ring.height(), c);
    }
  }
  return 1;
}

namespace {

// An ellipse within the image drawn from the kept picture of one of its size, pen and
// brush; false where none can be kept.
bool PutKeptEllipse(HDC dc, QImage& img, const QRect& box) {
  const GdiObject* pen = PenOf(dc);
  const GdiObject* brush = BrushOf(dc);
  const int margin = std::max(1, pen->width);
  const QRect area = box.adjusted(-margin, -margin, margin, margin);
  if (!KeptDrawing::CanPutOn(img, area)) return false;
  using Look = std::tuple<int, int, qreal, std::optional<std::pair<QRgb, int>>, std::optional<QRgb>>;
  const Look look{box.width(), box.height(), img.devicePixelRatio(),
                  pen->null ? std::nullopt : std::optional(std::pair(ResolveColor(dc, pen->color).rgb(), pen->width)),
                  brush->null ? std::nullopt : std::optional(ResolveColor(dc, brush->color).rgb())};
  static auto& kept = *new std::map<Look, KeptDrawing>;  // let go never, like the fonts
  auto found = kept.find(look);
  if (found == kept.end()) {
    std::optional<KeptDrawing> drawn = KeptDrawing::Of(area.size(), img.devicePixelRatio(), [&](QPainter& p) {
      Begin(p);
      Prepare(p, dc);
      p.drawEllipse(QRect(margin, margin, box.width() - 1, box.height() - 1));
    });
    if (!drawn) return false;
    if (kept.size() >= 64) kept.clear();  // ellipses that keep changing: start again
    found = kept.emplace(look, std::move(*drawn)).first;
  }
  found->second.PutOn(img, area.topLeft());
  return true;
}

}  // namespace

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  if (SkipUnseen(dc)) return 1;
  QRect box = Box(left, top, right, bottom);
  QImage* img = DrawOn(dc, PenBox(dc, box));
  if (!img) return 0;
  if (box.width() < 1 || box.height() < 1) return 1;
  if (PutKeptEllipse(dc, *img, box)) return 1;
  QPainter p(img);
  Begin(p);
  Prepare(p, dc);
  p.drawEllipse(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1));
  return 1;
}

// The chord is the ellipse itself, drawn as Ellipse draws it, kept to the side of the
// chord line where the arc lies, then closed by that line: so a chord over an ellipse of
// the same box follows its outline pixel for pixel.
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  if (SkipUnseen(dc)) return 1;
  QRect box = Box(left, top, right, bottom);
  QImage* img = DrawOn(dc, PenBox(dc, box));
  if (!img) return 0;
  if (box.width() < 2 || box.height() < 2) return 1;
  QRect outline(box.left(), box.top(), box.width() - 1, box.height() - 1);
  QRectF e(outline);
  double cx = e.center().x(), cy = e.center().y();
  double rx = e.width() / 2, ry = e.height() / 2;
  // The radials to the two points meet the outline at these angles of its own circle.
  auto angle = [&](int x, int y) { return std::atan2(-(y - cy) / ry, (x - cx) / rx); };
  auto onOutline = [&](double a) { return QPointF(cx + rx * std::cos(a), cy - ry * std::sin(a)); };
  double a1 = angle(x1, y1), span = angle(x2, y2) - a1;
  while (span <= 0) span += 2 * M_PI;
  QPainter p(img);
  Begin(p);
  Prepare(p, dc);
  if (span >= 2 * M_PI - 1e-9) {  // both points on one radial: the whole ellipse
    p.drawEllipse(outline);
    return 1;
  }
  QPointF from = onOutline(a1), to = onOutline(a1 + span), mid = onOutline(a1 + span / 2);
  QPointF unit = to - from;  // along the chord; for a chord of no length, the tangent
  if (std::hypot(unit.x(), unit.y()) < 1e-9) unit = QPointF(cy - mid.y(), mid.x() - cx);
  unit /= std::hypot(unit.x(), unit.y());
  QPointF toArc(-unit.y(), unit.x());
  if (QPointF::dotProduct(mid - from, toArc) < 0) toArc = -toArc;
  double far = 4.0 * (box.width() + box.height()) + 16;
  QPainterPath side;
  side.addPolygon(QPolygonF{from - unit * far, from + unit * far, from + (unit + toArc) * far,
                            from + (toArc - unit) * far});
  p.setClipPath(side);
  p.drawEllipse(outline);
  if (PenOf(dc)->null) return 1;
  // The chord line, a little longer than the chord and kept to the ellipse's own pixels,
  // so that its ends meet the outline without rounding past it.
  QPen pen = p.pen();
  int w = std::max(1, static_cast<int>(pen.width()));
  QRect area = outline.adjusted(-w, -w, w + 1, w + 1) & QRect(QPoint(0, 0), LogicalSize(*img));
  if (area.isEmpty()) return 1;
  // The masks are at the image's resolution, so the line keeps the device's detail, and
  // their pixels lie on the image's own: mask pixel (0, 0) is the image's pixel origin.
  const qreal ratio = img->devicePixelRatio();
  const QPoint origin = DevicePixels(*img, area.x(), area.y()).topLeft();
  const QPoint end = DevicePixels(*img, area.right(), area.bottom()).bottomRight();
  QImage shape(QRect(origin, end).size(), QImage::Format_ARGB32_Premultiplied);
  shape.setDevicePixelRatio(ratio);
  shape.fill(Qt::transparent);
  QImage line = shape;
  for (QImage* mask : {&shape, &line}) {
    QPainter q(mask);
    Begin(q);
    q.translate(-QPointF(origin) / ratio);
    q.setPen(pen);
    AlignPen(q);
    q.setBrush(pen.color());
    if (mask == &shape) q.drawEllipse(outline);
    else q.drawLine((from - unit).toPoint(), (to + unit).toPoint());
  }
  QRgb rgb = pen.color().rgb();
  for (int y = 0; y < shape.height(); ++y)
    for (int x = 0; x < shape.width(); ++x)
      if (qAlpha(line.pixel(x, y)) && qAlpha(shape.pixel(x, y)) && img->valid(origin.x() + x, origin.y() + y))
        img->setPixel(origin.x() + x, origin.y() + y, rgb);
  return 1;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return 0;
  if (SkipUnseen(dc)) return 1;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  QImage* img = DrawOn(dc, PenBox(dc, poly.boundingRect()));
  if (!img) return 0;
  QPainter p(img);
  Begin(p);
  Prepare(p, dc);
  p.drawPolygon(poly, Qt::OddEvenFill);
  return 1;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brushHandle) {
  const GdiObject* brush = GdiOf(brushHandle);
  if (!rect || !brush || brush->kind != GdiKind::Brush) return 0;
  const QRect box = Box(rect->left, rect->top, rect->right, rect->bottom);
  if (!brush->null && SkipUnseen(dc)) return 1;
  QImage* img = DrawOn(dc, box);
  if (!img) return 0;
  if (!brush->null) FillBox(img, box, ResolveColor(dc, brush->color));
  return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  QRect r = Box(x, y, x + width, y + height);
  if (rop != PATCOPY && rop != WHITENESS && rop != BLACKNESS) return 0;
  if (SkipUnseen(dc)) return 1;
  QImage* img = DrawOn(dc, r);
  if (!img) return 0;
  switch (rop) {
    case PATCOPY: {
      const GdiObject* brush = BrushOf(dc);
      if (!brush->null) FillBox(img, r, ResolveColor(dc, brush->color));
      return 1;
    }
    case WHITENESS: FillBox(img, r, Qt::white); return 1;
    case BLACKNESS: FillBox(img, r, Qt::black); return 1;
    default: return 0;
  }
}

COLORREF GetPixel(HDC dc, int x, int y) {
  QImage* img = PixelsOf(dc);
  if (!img || !HasPixel(*img, x, y)) return CLR_INVALID;
  QRgb c = ReadPixel(*img, x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

namespace {

COLORREF ColorSet(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// SetPixel but for its most frequent case, a pixel on a window known to be unseen.
[[gnu::noinline]] COLORREF SetPixelOn(HDC dc, SurfaceObject* s, int x, int y, COLORREF color) {
  if (s->unseen) {
    if (x < 0 || y < 0 || x >= s->client.width() || y >= s->client.height()) return CLR_INVALID;
    if (SkipUnseen(*s)) return ColorSet(PixelColor(dc, *s, color));
  }
  QImage* img = DrawOn(dc, QRect(x, y, 1, 1));
  if (!img || !HasPixel(*img, x, y)) return CLR_INVALID;
  const QRgb c = PixelColor(dc, *s, color);
  const bool rows = img->format() == QImage::Format_RGB32 || img->format() == QImage::Format_ARGB32;
  if (rows && img->devicePixelRatio() == 1)
    reinterpret_cast<QRgb*>(img->scanLine(y))[x] = c;  // one device pixel: written in its row
  else
    WritePixel(*img, x, y, c);
  return ColorSet(c);
}

}  // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  SurfaceObject* s = surfaces.Find(dc);
  if (!s) return CLR_INVALID;
  // A covered view sets thousands of pixels on every key: they cost a check each.
  if (s->unseen && s->markedStale && x >= 0 && y >= 0 && x < s->client.width() && y < s->client.height())
    return ColorSet(PixelColor(dc, *s, color));
  return SetPixelOn(dc, s, x, y, color);
}
