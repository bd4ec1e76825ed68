#pragma once
// Drawing: the objects behind the pen, brush, font, palette and surface handles, the
// windows' backing images and the drawing on windows that cannot be seen. Only the
// layer's own sources include this header.
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi.h"

enum class GdiKind { Pen, Brush, Font, Palette };

// A bilevel drawing kept as the runs of device pixels it sets along its rows, to be put
// again on a 32-bit image. Of draws it on a transparent image of the logical size
// at the ratio, from its origin; none when it blends any pixel. CanPutOn: the area lies
// within the image and begins on a whole device pixel, where the kept runs are the
// pixels the toolkit itself would set there. PutOn puts it with its origin at a logical
// place. Ink: the logical box around the pixels it sets.
class KeptDrawing {
 public:
  static std::optional<KeptDrawing> Of(QSize logical, qreal ratio, const std::function<void(QPainter&)>& draw);
  static bool CanPutOn(const QImage& image, const QRect& area);
  void PutOn(QImage& image, QPoint logical) const;
  const QRect& Ink() const { return ink_; }

 private:
  struct Run {
    int y, x, length;
    std::size_t first;  // its first pixel in pixels_
  };
  std::vector<Run> runs_;
  std::vector<QRgb> pixels_;
  QRect ink_;
};

// A font's Qt font and what was measured in it on the screen. Programs make the same font
// anew for every operation (the panel's letters on every key), so these are kept by the
// font's description, not with one font object.
struct FontMeasures {
  QFont qfont;
  QHash<QString, int> advances;             // the screen width of strings drawn in it
  std::optional<TEXTMETRIC> screenMetrics;  // its metrics on the screen, once asked for
  // Text drawn in it at ratio 1, by its text, colour and background (none: transparent).
  std::map<std::tuple<QString, QRgb, std::optional<QRgb>>, KeptDrawing> texts;
};

struct GdiObject {
  GdiKind kind = GdiKind::Pen;
  bool stock = false;
  // Pen and brush
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool null = false;
  // Font: what CreateFont was given; the Qt font and its measures are made when first
  // used, shared by every font of the same description (FontMeasuresOf).
  std::string face;
  int height = 0, weight = 0, escapement = 0;
  bool italic = false, underline = false, strikeOut = false;
  BYTE pitchAndFamily = 0;
  std::shared_ptr<FontMeasures> measures;
  // Palette
  std::vector<PALETTEENTRY> entries;
};

struct PrinterSurface;

// What a surface drew, as a few boxes. Drawings that overlap or nearly meet (a key's rings
// and its letter) share a box; drawings far apart (a key, its lamp, the wheel windows)
// keep their own, so showing them copies what was drawn and not the panel between them.
class DrawnArea {
 public:
  void Add(const QRect& box);
  bool IsEmpty() const { return boxes_.empty(); }
  QRegion Region() const;

 private:
  std::vector<QRect> boxes_;
};

struct SurfaceObject {
  HWND window = nullptr;
  PrinterSurface* printer = nullptr;  // a printer surface (services/printer.cpp)
  QImage* ownImage = nullptr;  // a surface on an image of its own (icons)
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int x = 0, y = 0;
  DrawnArea drawn;  // what was drawn since the surface was taken: shown when it goes back
  bool unseen = false;  // taken on a window nobody could see: its drawing is not done
  QSize client;         // unseen: the window's client size when the surface was taken
  bool markedStale = false;  // unseen: its window is marked stale already
  // The colour SetPixel last resolved, kept while the same colour is set under the same
  // palette; selecting or realizing a palette drops it.
  struct {
    COLORREF color = 0;
    HPALETTE palette = nullptr;
    QRgb rgb = 0;
    bool valid = false;
  } pixelColor;
};

namespace platform_internal {

// Backing images (backing.cpp): made at the device's resolution, read and written by
// logical position.
QImage NewBackingImage(QSize logical, qreal ratio, const QColor& fill);  // null when empty
QSize LogicalSize(const QImage& image);
// The device column (or row) where logical coordinate t begins at the given ratio,
// rounded as the toolkit rounds the edges of what it fills, so pixels written here meet
// its boxes and shapes exactly. Inline: lines call it for every device pixel.
inline int DeviceEdge(qreal t, qreal ratio) { return static_cast<int>(std::floor(t * ratio + 0.5)); }
QRect DevicePixels(const QImage& image, int x, int y);  // the device pixels of a logical one
bool HasPixel(const QImage& image, int x, int y);
QRgb ReadPixel(const QImage& image, int x, int y);
void WritePixel(QImage& image, int x, int y, QRgb color);
// The ratio a window's backing image is made at: its screen's (or the testing seam's).
qreal BackingRatio(HWND hwnd);
// A window whose image is of another ratio than BackingRatio (moved to a screen of
// another density) drops the image and is invalidated, so it is drawn again at the new
// resolution.
void KeepDeviceResolution(HWND hwnd);
// A pen stroke is centred on its line: at ratios above 1 the painter is moved half a
// logical pixel so the stroke's device pixels cover the logical pixels it names, as a
// one-pixel pen does at ratio 1. Call after setting a pen, before drawing with it.
void AlignPen(QPainter& p);

// Drawing.
HDC CreateImageSurface(QImage* image);
HDC CreatePrinterSurface(PrinterSurface* printer);
void FreeSurface(HDC dc);  // gives a surface back without showing anything
GdiObject* GdiOf(HGDIOBJ object);  // null for 0 and a stale handle
SurfaceObject* SurfaceOf(HDC dc);   // null for 0 and a released surface
bool LiveObject(HGDIOBJ object);
bool LiveSurface(HDC dc);
// The image a surface draws on, 0 for none. DrawOn is for drawing within area, ImageOf
// for drawing anywhere on it, PixelsOf for reading only.
QImage* DrawOn(HDC dc, const QRect& area);
QImage* ImageOf(HDC dc);
QImage* PixelsOf(HDC dc);
QColor ResolveColor(HDC dc, COLORREF color);
// ResolveColor, kept per surface for SetPixel: inline, as a covered view sets thousands of
// pixels of one colour on every key.
QRgb ResolvePixelColor(HDC dc, SurfaceObject& s, COLORREF color);
inline QRgb PixelColor(HDC dc, SurfaceObject& s, COLORREF color) {
  const auto& kept = s.pixelColor;
  if (kept.valid && kept.color == color && kept.palette == s.palette) return kept.rgb;
  return ResolvePixelColor(dc, s, color);
}
HGDIOBJ StockObject(int object);
bool SelectedAnywhere(HGDIOBJ object);
void ReleaseAllSurfaces();
QFont QtFontOf(HFONT font);
FontMeasures& FontMeasuresOf(HFONT font);  // of the stock system font for a handle of no font
// Draws text as draw paints it with p, within area (p's coordinates, asked only when
// needed): above ratio 1, bilevel glyphs evenly spaced (gdi_text.cpp). A drawing that
// `same` names (its text, font and colour: all that draw paints by; asked only when
// needed) is kept, drawn, for the next call of the same name at the same place within a
// device pixel.
// UnevenRatio: the device pixel ratio, where text in font is drawn so; 0 where it is
// drawn as it is.
void DrawTextEvenly(QPainter& p, const std::function<QRectF()>& area,
                    const std::function<void(QPainter&)>& draw,
                    const std::function<QString()>& same = nullptr);
qreal UnevenRatio(const QPainter& p, const QFont& font);

// Pictures (dib.cpp). A picture drawn stretched over the whole client area of a window is
// kept as that picture, with no backing image: the canvas paints it straight onto the
// screen, and BackingImage draws the image from it once the window's pixels are read or
// anything else is drawn on it, so a window that only shows a picture (the photograph)
// holds no full-size copy of it. The pixels are those of drawing it on the image at once.
void DrawStretched(QPainter& p, const QRect& dest, const QImage& picture, const QRect& source);
void ForgetPicture(HWND hwnd);  // the window's content is no longer the kept picture

// Drawing on a window that cannot be seen (deferred.cpp). SkipUnseen is true for a call
// on an unseen window's surface, which is then not done: the window is stale. A stale
// window is painted whole when it comes into sight (CameIntoSight asks for the paint) or
// at once when its image is handed out (BackingImage calls PaintStale first).
bool CanBeSeen(HWND hwnd);  // shown, and not wholly covered by other MDI children
bool SkipUnseen(HDC dc);
bool MarkStale(SurfaceObject& s);  // false for a window gone or without a client area
// The check of SkipUnseen on a surface at hand, cheap for the many calls after the first.
inline bool SkipUnseen(SurfaceObject& s) { return s.unseen && (s.markedStale || MarkStale(s)); }
void CameIntoSight(HWND hwnd);
void PaintStale(HWND hwnd);

// The live objects of the object and surface tables, for the seam's leak checks.
std::size_t LiveGdiObjectCount();
std::size_t LiveSurfaceCount();

}  // namespace platform_internal
