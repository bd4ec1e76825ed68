#pragma once
// A window's picture at the screen's device pixel ratio set against the same picture
// drawn at ratio 1 and scaled up, as a ratio-1 program would be shown on that screen.
// The ratio comes from QT_SCALE_FACTOR, which the test runs set for the whole process.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace scaled_picture {

inline double ScreenRatio() {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  return factor ? std::atof(factor) : 1.0;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The window's image in logical pixels, as drawn at ratio 1.
inline Picture Logical(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  Picture p{client.right, client.bottom, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(testing_seam::PixelAt(hwnd, x, y));
  return p;
}

// The window's image in device pixels.
inline Picture Device(HWND hwnd) {
  Picture p;
  while (testing_seam::DevicePixelAt(hwnd, p.width, 0) != CLR_INVALID) ++p.width;
  while (testing_seam::DevicePixelAt(hwnd, 0, p.height) != CLR_INVALID) ++p.height;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(testing_seam::DevicePixelAt(hwnd, x, y));
  return p;
}

// The logical pixel a device pixel shows when a ratio-1 picture is scaled: the one whose
// span holds the device pixel's centre, a centre on the border going to the earlier one.
inline int LogicalOf(int device, double ratio, int size) {
  return std::clamp(static_cast<int>(std::ceil((device + 0.5) / ratio)) - 1, 0, size - 1);
}

inline Picture Scaled(const Picture& logical, double ratio, int width, int height) {
  Picture p{width, height, {}};
  for (int v = 0; v < height; ++v)
    for (int u = 0; u < width; ++u)
      p.pixels.push_back(logical.At(LogicalOf(u, ratio, logical.width), LogicalOf(v, ratio, logical.height)));
  return p;
}

struct Difference {
  long compared = 0;   // device pixels that show a logical pixel
  long differing = 0;  // of those, the ones of another colour than the scaled picture's
  // Of those, the ones no rounding explains: the colour (an antialiased pixel's taken
  // for what it mostly covers) is nowhere within a logical pixel in the other picture,
  // either way round (drawn where nothing is, or missing).
  long misplaced = 0;
};

inline bool Near(const Picture& p, int u, int v, COLORREF c, int reach) {
  for (int y = std::max(0, v - reach); y <= std::min(p.height - 1, v + reach); ++y)
    for (int x = std::max(0, u - reach); x <= std::min(p.width - 1, u + reach); ++x)
      if (p.At(x, y) == c) return true;
  return false;
}

// The share of a in c, when c is a blend of colours a and b (within the rounding of
// the blend); -1 when it is none.
inline double ShareOf(COLORREF a, COLORREF b, COLORREF c) {
  const int ca[] = {GetRValue(a), GetGValue(a), GetBValue(a)};
  const int cb[] = {GetRValue(b), GetGValue(b), GetBValue(b)};
  const int cc[] = {GetRValue(c), GetGValue(c), GetBValue(c)};
  int widest = 0;
  for (int k = 1; k < 3; ++k)
    if (std::abs(ca[k] - cb[k]) > std::abs(ca[widest] - cb[widest])) widest = k;
  if (ca[widest] == cb[widest]) return -1;
  const double share = double(cc[widest] - cb[widest]) / (ca[widest] - cb[widest]);
  if (share < 0 || share > 1) return -1;
  for (int k = 0; k < 3; ++k)
    if (std::abs(cc[k] - (share * ca[k] + (1 - share) * cb[k])) > 2.5) return -1;
  return share;
}

// The device picture with its antialiased pixels taken for what they mostly cover: a
// pixel of a colour found nowhere within reach in the expected picture, but a blend of
// two colours there, becomes the one it holds more of. Crisp drawing, of a pen's or a
// brush's own colour, is left as it is.
inline Picture Resolved(const Picture& device, const Picture& expected, int reach) {
  Picture resolved = device;
  for (int v = 0; v < device.height && v < expected.height; ++v)
    for (int u = 0; u < device.width && u < expected.width; ++u) {
      const COLORREF c = device.At(u, v);
      if (c == expected.At(u, v) || Near(expected, u, v, c, reach)) continue;
      std::vector<COLORREF> around;
      for (int y = std::max(0, v - reach); y <= std::min(expected.height - 1, v + reach); ++y)
        for (int x = std::max(0, u - reach); x <= std::min(expected.width - 1, u + reach); ++x)
          if (std::find(around.begin(), around.end(), expected.At(x, y)) == around.end())
            around.push_back(expected.At(x, y));
      for (std::size_t i = 0; i < around.size(); ++i)
        for (std::size_t j = i + 1; j < around.size(); ++j)
          if (const double share = ShareOf(around[i], around[j], c); share >= 0) {
            resolved.pixels[static_cast<std::size_t>(v * device.width + u)] = share >= 0.5 ? around[i] : around[j];
            i = j = around.size();
          }
    }
  return resolved;
}

inline Difference Compare(const Picture& logical, const Picture& drawn, double ratio) {
  const Picture expected = Scaled(logical, ratio, drawn.width, drawn.height);
  const int reach = static_cast<int>(std::ceil(ratio));  // a logical pixel, in device pixels
  const Picture device = Resolved(drawn, expected, reach);
  Difference d;
  // The device pixels of the last logical column and row: the image may hold a part
  // of one more, which no logical pixel covers.
  const int width = static_cast<int>(std::floor(logical.width * ratio + 0.5));
  const int height = static_cast<int>(std::floor(logical.height * ratio + 0.5));
  for (int v = 0; v < std::min(height, device.height); ++v)
    for (int u = 0; u < std::min(width, device.width); ++u) {
      ++d.compared;
      if (drawn.At(u, v) == expected.At(u, v)) continue;
      ++d.differing;
      if (!Near(expected, u, v, device.At(u, v), reach) || !Near(device, u, v, expected.At(u, v), reach))
        ++d.misplaced;
    }
  return d;
}

// The lines of text in a picture: the bands of rows that hold something other than the
// ground, each as a picture of its own.
inline std::vector<Picture> TextLines(const Picture& p, COLORREF ground) {
  std::vector<Picture> lines;
  bool inLine = false;
  for (int y = 0; y < p.height; ++y) {
    bool ink = false;
    for (int x = 0; x < p.width && !ink; ++x) ink = p.At(x, y) != ground;
    if (ink && !inLine) lines.push_back(Picture{p.width, 0, {}});
    if (ink) {
      lines.back().pixels.insert(lines.back().pixels.end(), p.pixels.begin() + y * p.width,
                                 p.pixels.begin() + (y + 1) * p.width);
      ++lines.back().height;
    }
    inLine = ink;
  }
  return lines;
}

// The ink of each column of a line of text: the sum of its pixels' shares of the way
// from the ground's colour to the ink's, so an antialiased pixel counts for what it covers.
inline std::vector<double> ColumnInk(const Picture& p, COLORREF ground, COLORREF ink) {
  auto level = [](COLORREF c) { return 0.3 * GetRValue(c) + 0.59 * GetGValue(c) + 0.11 * GetBValue(c); };
  std::vector<double> column(static_cast<std::size_t>(p.width), 0.0);
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y)
      column[static_cast<std::size_t>(x)] +=
          std::clamp((level(ground) - level(p.At(x, y))) / (level(ground) - level(ink)), 0.0, 1.0);
  return column;
}

// The centre of the ink of columns from to to (pixel edges), each column counted by the
// share of it within.
inline double InkCentre(const std::vector<double>& column, double from, double to) {
  double mass = 0, moment = 0;
  for (std::size_t x = 0; x < column.size(); ++x) {
    const double left = static_cast<double>(x);
    const double share = std::clamp(std::min(to, left + 1.0) - std::max(from, left), 0.0, 1.0);
    mass += share * column[x];
    moment += share * column[x] * (left + 0.5);
  }
  return mass > 0 ? moment / mass : HUGE_VAL;
}

// How unevenly the glyphs of a line stand against the same line drawn before (at another
// ratio) and scaled by scale: the spread, in device pixels, of the distance of each
// glyph's ink centre from its place in the line before scaled. Glyphs are the runs of
// inked columns of the line before that a gap of at least gap columns parts; each is
// looked for in the drawn line from halfway to the glyph before to halfway to the next.
// Letters a device pixel off their neighbours show as a spread of a pixel.
inline double GlyphSpread(const Picture& before, const Picture& drawn, double scale, int gap,
                          COLORREF ground, COLORREF ink) {
  const std::vector<double> was = ColumnInk(before, ground, ink), is = ColumnInk(drawn, ground, ink);
  std::vector<std::pair<int, int>> glyphs;  // columns [first, last) of the line before
  for (int x = 0, blank = gap; x < static_cast<int>(was.size()); ++x) {
    if (was[static_cast<std::size_t>(x)] <= 0) {
      ++blank;
      continue;
    }
    if (blank >= gap) glyphs.push_back({x, x + 1});
    glyphs.back().second = x + 1;
    blank = 0;
  }
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const double from = k ? scale * (glyphs[k - 1].second + glyphs[k].first) / 2 : 0;
    const double to = k + 1 < glyphs.size() ? scale * (glyphs[k].second + glyphs[k + 1].first) / 2 : HUGE_VAL;
    const double off = InkCentre(is, from, to) - scale * InkCentre(was, glyphs[k].first, glyphs[k].second);
    low = std::min(low, off);
    high = std::max(high, off);
  }
  return glyphs.empty() ? HUGE_VAL : high - low;
}

// Draws a window both ways through draw (which must draw all of it) and compares.
template <typename Draw>
Difference DrawnBothWays(HWND hwnd, Draw draw, const std::string& savedAs = "") {
  testing_seam::SetBackingRatio(1);
  draw();
  const Picture logical = Logical(hwnd);
  testing_seam::SetBackingRatio(0);
  draw();
  if (!savedAs.empty()) testing_seam::SaveImage(hwnd, savedAs);
  return Compare(logical, Device(hwnd), ScreenRatio());
}

}  // namespace scaled_picture
