#pragma once
// Drawing surfaces. Every drawable window keeps a backing image the size of its client
// area; a surface draws into it without antialiasing and with the classic rules: one-pixel
// pens, ellipse and rectangle boxes whose right and bottom edges are exclusive, lines that
// leave out their end point. What is drawn can be read back with GetPixel, also outside a
// paint message and without a display.
#include "platform/types.h"

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
// A colour that names an entry of the surface's selected palette.
constexpr COLORREF PALETTEINDEX(int index) {
  return 0x01000000u | static_cast<COLORREF>(index & 0xFFFF);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

// 0 for a null or dead window and for windows that draw themselves (the MDI client, edit
// controls); all drawing on a 0 surface is a no-op. ReleaseDC and EndPaint show what was
// drawn.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);  // validates the window
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// Palettes.
struct PALETTEENTRY { BYTE peRed, peGreen, peBlue, peFlags; };
struct LOGPALETTE {
  WORD palVersion;     // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[256];
};
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);

// Objects. SelectObject returns the object it replaced; DeleteObject ignores stock objects
// and refuses (0) an object still selected in a surface. A fresh surface has the black
// pen, the white brush, the system font and the default palette; a palette index past
// the end of the selected palette takes its entry 0.
enum : int {
  WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
  NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
  ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEFAULT_PALETTE = 15,
  SYSTEM_FIXED_FONT = 16,
};
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

// An object selected into a surface for the length of a scope. Leaving the scope selects
// back the object it replaced and then, for an object the scope owns, deletes it: the
// release order the drawing code keeps by hand elsewhere. Scopes end in reverse order.
class SelectScope {
 public:
  enum Release { kKeep, kDelete };
  SelectScope(HDC dc, HGDIOBJ object, Release release)
      : dc_(dc), object_(object), old_(SelectObject(dc, object)), release_(release) {}
  ~SelectScope() {
    SelectObject(dc_, old_);
    if (release_ == kDelete) DeleteObject(object_);
  }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_, old_;
  Release release_;
};

enum : int { PS_SOLID = 0, PS_NULL = 5 };
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

// The desktop's colours: COLOR_APPWORKSPACE is the background of a multiple-document
// window, the toolkit's own. The brush is owned by the layer, like a stock object.
enum : int { COLOR_APPWORKSPACE = 12 };
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Fonts by face name: "Arial", "Courier New" and "MS Sans Serif" resolve to the
// metric-compatible Liberation faces. A positive height is the cell height, a negative
// one the character height (cell less internal leading). Escapement is in tenths of a
// degree, counter-clockwise.
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };
enum : BYTE { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1 };
// Pitch and family share one enumeration, so that VARIABLE_PITCH | FF_SWISS is plain.
enum : BYTE { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2,
              FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30 };
enum : BYTE { OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0,
              PROOF_QUALITY = 2 };
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                 BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, const char* face);

struct TEXTMETRIC {
  int tmHeight;
  int tmAscent;
  int tmDescent;
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
};
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size);

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// Draws text with its top-left at (x, y), or for rotated fonts with the unrotated
// top-left corner turned about (x, y).
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);

DWORD MoveTo(HDC dc, int x, int y);  // returns the previous position as MAKELONG(x, y)
BOOL LineTo(HDC dc, int x, int y);   // from the current position; the end point is left out
// At a fractional device ratio a one-pixel outline is drawn even: every side the ratio
// rounded device pixels wide, from the box's device edge inwards.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// The ellipse of the box cut by the chord from (x1, y1) to (x2, y2); the part drawn runs
// counter-clockwise from the first point to the second.
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL Polygon(HDC dc, const POINT* points, int count);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

enum : DWORD { PATCOPY = 0x00F00021, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062 };
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the surface
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
