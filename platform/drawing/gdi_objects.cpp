// Pens, brushes, fonts and palettes, and the stock objects.
#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <map>
#include <memory>
#include <tuple>

#include "platform/drawing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// Every live object, owned here: DeleteObject frees one, the rest go with the process.
HandleTable<GdiObject, HGDIOBJ> objects;

// Fields other than the kind keep their defaults until the caller fills them in. The object has no
// handle yet: it gets one from Register and is freed if dropped before that.
std::unique_ptr<GdiObject> NewObject(GdiKind kind) {
  auto o = std::make_unique<GdiObject>();
  o->kind = kind;
  return o;
}

// Ownership moves to the table here. Callers keep only the handle and look the object up through
// GdiOf.
HGDIOBJ Register(std::unique_ptr<GdiObject> o) { return objects.Add(std::move(o)); }

// Records the description only. The QFont is made when FontMeasuresOf is first asked for it, so
// creating a font that is never used costs little. A null face becomes an empty one, which leaves
// the choice of face to the pitch and family.
std::unique_ptr<GdiObject> NewFont(int height, int weight, int escapement, bool italic, bool underline,
                   bool strikeOut, BYTE pitchAndFamily, const char* face) {
  auto o = NewObject(GdiKind::Font);
  o->height = height;
  o->weight = weight;
  o->escapement = escapement;
  o->italic = italic;
  o->underline = underline;
  o->strikeOut = strikeOut;
  o->pitchAndFamily = pitchAndFamily;
  o->face = face ? face : "";
  return o;
}

// Faces of the old platform resolve to their metric-compatible Liberation faces.
QString FaceFor(const GdiObject* f) {
  static const struct { const char* from; const char* to; } faces[] = {
      {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
      {"Helv", "Liberation Sans"},          {"MS Sans Serif", "Liberation Sans"},
      {"System", "Liberation Sans"},        {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},       {"Times New Roman", "Liberation Serif"},
      {"Tms Rmn", "Liberation Serif"},      {"MS Serif", "Liberation Serif"},
  };
  // Names match without regard to case. One that is not in the table goes to Qt as given, and only
  // an empty one falls through to the pitch and family below.
  for (const auto& m : faces)
    if (strcasecmp(f->face.c_str(), m.from) == 0) return QString::fromLatin1(m.to);
  if (!f->face.empty()) return QString::fromLatin1(f->face.c_str());
  // The byte holds two values: the pitch in its low two bits and the family in its high four,
  // hence the two masks.
  int family = f->pitchAndFamily & 0xF0;
  if ((f->pitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN)
    return QStringLiteral("Liberation Mono");
  if (family == FF_ROMAN) return QStringLiteral("Liberation Serif");
  return QStringLiteral("Liberation Sans");
}

QFont MakeFont(const GdiObject* f) {
  QFont q(FaceFor(f));
  int family = f->pitchAndFamily & 0xF0;
  q.setStyleHint(family == FF_MODERN ? QFont::TypeWriter
                 : family == FF_ROMAN ? QFont::Serif : QFont::SansSerif,
                 QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  q.setFixedPitch((f->pitchAndFamily & 0x03) == FIXED_PITCH);
  // Both scales run from 100 to 900 with 400 as normal, so the number carries over as it is. Zero
  // or less means no preference and becomes normal; 1200 would become 900.
  q.setWeight(static_cast<QFont::Weight>(f->weight <= 0 ? FW_NORMAL : std::clamp(f->weight, 100, 900)));
  q.setItalic(f->italic);
  q.setUnderline(f->underline);
  q.setStrikeOut(f->strikeOut);
  // Bilevel glyphs with the font's own hinting: its instructions fit each glyph and its
  // advance to whole pixels at this size, so the letters stand evenly spaced and the
  // text is as wide as it is measured; kerning as the font asks.
  q.setHintingPreference(QFont::PreferFullHinting);
  q.setKerning(true);
  // The sign of the height says what it measures: -13 asks for an em of 13 pixels, 16 for a whole
  // cell of 16, and 0 takes the default cell of 16. Style, weight and hinting are set before this,
  // since the search below measures the font with them.
  if (f->height < 0) {
    q.setPixelSize(-f->height);  // the character height: the em size
  } else {
    // The cell height: the largest em size whose cell fits.
    int cell = f->height > 0 ? f->height : 16;
    int px = cell;
    // Steps down one pixel at a time from the cell height, so the first size that fits is the
    // largest one not above it. Each step measures a font anew, which is a good reason to reach
    // this through the cache in FontMeasuresOf.
    for (; px > 1; --px) {
      q.setPixelSize(px);
      if (QFontMetrics(q).height() <= cell) break;
    }
    // When nothing down to 2 fits, the loop ends with px at 1 but the font still at 2; this sets
    // the size that was settled on.
    q.setPixelSize(std::max(1, px));
  }
  return q;
}

// The colours of the default palette, for palette indexes on a surface without one.
const BYTE defaultColors[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

}  // namespace

namespace platform_internal {

std::size_t LiveGdiObjectCount() { return objects.Count(); }

GdiObject* GdiOf(HGDIOBJ object) { return objects.Find(object); }
bool LiveObject(HGDIOBJ object) { return GdiOf(object) != nullptr; }

// Makes each stock object on first request and returns the same handle from then on.
HGDIOBJ StockObject(int object) {
  static HGDIOBJ stock[SYSTEM_FIXED_FONT + 1] = {};
  // Numbers without a case in the switch are turned away here. Past this point o would stay empty
  // for them, and setting its stock flag would write through a null pointer.
  if (object < 0 || object > SYSTEM_FIXED_FONT || object == 9 || object == 10 || object == 14)
    return nullptr;
  if (!stock[object]) {
    std::unique_ptr<GdiObject> o;
    auto brush = [](int g, bool null) {
      auto b = NewObject(GdiKind::Brush);
      b->color = RGB(g, g, g);
      b->null = null;
      return b;
    };
    auto pen = [](int g, bool null) {
      auto p = NewObject(GdiKind::Pen);
      p->color = RGB(g, g, g);
      p->null = null;
      p->style = null ? PS_NULL : PS_SOLID;
      return p;
    };
    switch (object) {
      case WHITE_BRUSH: o = brush(255, false); break;
      case LTGRAY_BRUSH: o = brush(192, false); break;
      case GRAY_BRUSH: o = brush(128, false); break;
      case DKGRAY_BRUSH: o = brush(64, false); break;
      case BLACK_BRUSH: o = brush(0, false); break;
      case NULL_BRUSH: o = brush(0, true); break;
      case WHITE_PEN: o = pen(255, false); break;
      case BLACK_PEN: o = pen(0, false); break;
      case NULL_PEN: o = pen(0, true); break;
      case DEFAULT_PALETTE: {
        o = NewObject(GdiKind::Palette);
        for (const auto& c : defaultColors) o->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        break;
      }
      case ANSI_FIXED_FONT: o = NewFont(-13, FW_NORMAL, 0, false, false, false, FIXED_PITCH | FF_MODERN, "Courier New"); break;
      case ANSI_VAR_FONT: o = NewFont(-12, FW_NORMAL, 0, false, false, false, VARIABLE_PITCH | FF_SWISS, "Arial"); break;
      case SYSTEM_FONT: o = NewFont(16, FW_BOLD, 0, false, false, false, VARIABLE_PITCH | FF_SWISS, "System"); break;
      case SYSTEM_FIXED_FONT: o = NewFont(16, FW_NORMAL, 0, false, false, false, FIXED_PITCH | FF_MODERN, "Courier New"); break;
    }
    // The flag makes DeleteObject leave the object alone, so the handle remembered in the array
    // stays good.
    o->stock = true;
    stock[object] = Register(std::move(o));
  }
  return stock[object];
}

// Measures are found in two steps: on the font object itself, then by description among those
// shared by all fonts alike. A handle that is not a live font gets the system font's measures.
FontMeasures& FontMeasuresOf(HFONT font) {
  GdiObject* f = GdiOf(font);
  if (!f || f->kind != GdiKind::Font) f = GdiOf(StockObject(SYSTEM_FONT));
  if (!f->measures) {
    using Description = std::tuple<std::string, int, int, int, bool, bool, bool, BYTE>;
    static auto& known = *new std::map<Description, std::shared_ptr<FontMeasures>>;  // like Qt's own font cache, never let go
    const Description d{f->face, f->height, f->weight, f->escapement, f->italic, f->underline, f->strikeOut, f->pitchAndFamily};
    // Clearing must come before the reference into the map is taken, or it would dangle. Fonts
    // that already hold their measures share ownership and keep them.
    if (known.size() >= 64 && !known.contains(d)) known.clear();  // descriptions that keep changing: start again
    std::shared_ptr<FontMeasures>& kept = known[d];
    if (!kept) {
      kept = std::make_shared<FontMeasures>();
      kept->qfont = MakeFont(f);
    }
    f->measures = kept;
  }
  return *f->measures;
}

QFont QtFontOf(HFONT font) { return FontMeasuresOf(font).qfont; }

QColor ResolveColor(HDC dc, COLORREF color) {
  // A high byte of 1 marks a palette index in the low 16 bits: 0x0100000D is entry 13, which is
  // red (255, 0, 0) in the default palette. Other high bytes are ignored and the rest is read as
  // plain RGB.
  if ((color >> 24) == 0x01) {
    const SurfaceObject* s = SurfaceOf(dc);
    const GdiObject* pal = GdiOf(s ? s->palette : nullptr);
    if (!pal) pal = GdiOf(StockObject(DEFAULT_PALETTE));
    std::size_t index = color & 0xFFFF;
    // Tested before the index is corrected, because an empty palette has no entry 0 to fall back
    // on.
    if (pal->entries.empty()) return QColor(0, 0, 0);
    if (index >= pal->entries.size()) index = 0;  // an index past the palette takes entry 0
    const PALETTEENTRY& e = pal->entries[index];
    return QColor(e.peRed, e.peGreen, e.peBlue);
  }
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Remembers the last colour resolved on the surface, with the palette it was resolved under.
// SelectPalette and RealizePalette mark it invalid. The surface passed must be the one dc names,
// as ResolveColor looks up the palette through dc.
QRgb ResolvePixelColor(HDC dc, SurfaceObject& s, COLORREF color) {
  auto& kept = s.pixelColor;
  kept.rgb = ResolveColor(dc, color).rgb();
  kept.color = color;
  kept.palette = s.palette;
  kept.valid = true;
  return kept.rgb;
}

}  // namespace platform_internal

HGDIOBJ GetStockObject(int object) { return StockObject(object); }

HPEN CreatePen(int style, int width, COLORREF color) {
  auto p = NewObject(GdiKind::Pen);
  p->style = style;
  // Widths of zero or less become one pixel, so the pen width used in drawing is at least 1.
  p->width = std::max(1, width);
  p->color = color;
  p->null = style == PS_NULL;
  return Register(std::move(p));
}

COLORREF GetSysColor(int index) {
  if (index != COLOR_APPWORKSPACE) return RGB(0, 0, 0);
  // The workspace of Qt's own MDI area.
  QColor c = HaveApplication() ? QApplication::palette().color(QPalette::Dark) : QColor(128, 128, 128);
  return RGB(c.red(), c.green(), c.blue());
}

// One brush serves all calls and is recoloured on each, so a handle obtained earlier changes
// colour with it. Being marked stock, it survives DeleteObject.
HBRUSH GetSysColorBrush(int index) {
  static HBRUSH workspace = nullptr;
  if (index != COLOR_APPWORKSPACE) return nullptr;
  if (!workspace) {
    auto b = NewObject(GdiKind::Brush);
    b->stock = true;
    workspace = Register(std::move(b));
  }
  GdiOf(workspace)->color = GetSysColor(index);  // follows the palette of the running application
  return workspace;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = NewObject(GdiKind::Brush);
  b->color = color;
  return Register(std::move(b));
}

// The unnamed parameters, the character width among them, have no effect.
HFONT CreateFont(int height, int, int escapement, int, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE, BYTE, BYTE, BYTE, BYTE pitchAndFamily, const char* face) {
  return Register(NewFont(height, weight, escapement, italic, underline, strikeOut,
                          pitchAndFamily, face));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette) return nullptr;
  auto p = NewObject(GdiKind::Palette);
  // At most 256 entries are copied; the caller's array must hold as many as it declares, up to
  // that limit. A count of zero gives an empty palette, whose indexes all resolve to black.
  int n = std::min<int>(palette->palNumEntries, 256);
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + n);
  return Register(std::move(p));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  SurfaceObject* s = SurfaceOf(dc);
  const GdiObject* p = GdiOf(palette);
  if (!s || !p || p->kind != GdiKind::Palette) return nullptr;
  HPALETTE previous = s->palette ? s->palette : StockObject(DEFAULT_PALETTE);
  s->palette = palette;
  // A palette index may now mean another colour, so the remembered one cannot be used again.
  s->pixelColor.valid = false;
  return previous;
}

// Nothing is mapped to a device: the call drops the remembered colour and reports the palette's
// size.
UINT RealizePalette(HDC dc) {
  SurfaceObject* s = SurfaceOf(dc);
  if (!s) return 0;
  s->pixelColor.valid = false;
  const GdiObject* pal = GdiOf(s->palette);
  if (!pal) pal = GdiOf(StockObject(DEFAULT_PALETTE));
  return static_cast<UINT>(pal->entries.size());
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  SurfaceObject* s = SurfaceOf(dc);
  const GdiObject* o = GdiOf(object);
  if (!s || !o) return nullptr;
  HGDIOBJ previous = nullptr;
  switch (o->kind) {
    case GdiKind::Pen: previous = s->pen; s->pen = object; break;
    case GdiKind::Brush: previous = s->brush; s->brush = object; break;
    case GdiKind::Font: previous = s->font; s->font = object; break;
    // Goes through SelectPalette so that the surface's remembered pixel colour is dropped too.
    case GdiKind::Palette: return SelectPalette(dc, object, 0);
  }
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  const GdiObject* o = GdiOf(object);
  if (!o) return 0;
  // Comes before the check for use, so deleting a stock object reports success even while a
  // surface holds it.
  if (o->stock) return 1;
  if (SelectedAnywhere(object)) return 0;  // still in use by a surface: kept
  // A font's measures may outlive it in the shared map, so creating the same font again can find
  // them ready.
  objects.Remove(object);
  return 1;
}
