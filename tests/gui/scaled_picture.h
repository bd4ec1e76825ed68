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
  // Of those, the ones no rounding explains: the colour is nowhere within a logical
  // pixel in the other picture, either way round (drawn where nothing is, or missing).
  long misplaced = 0;
};

inline bool Near(const Picture& p, int u, int v, COLORREF c, int reach) {
  for (int y = std::max(0, v - reach); y <= std::min(p.height - 1, v + reach); ++y)
    for (int x = std::max(0, u - reach); x <= std::min(p.width - 1, u + reach); ++x)
      if (p.At(x, y) == c) return true;
  return false;
}

inline Difference Compare(const Picture& logical, const Picture& device, double ratio) {
  const Picture expected = Scaled(logical, ratio, device.width, device.height);
  const int reach = static_cast<int>(std::ceil(ratio));  // a logical pixel, in device pixels
  Difference d;
  // The device pixels of the last logical column and row: the image may hold a part
  // of one more, which no logical pixel covers.
  const int width = static_cast<int>(std::floor(logical.width * ratio + 0.5));
  const int height = static_cast<int>(std::floor(logical.height * ratio + 0.5));
  for (int v = 0; v < std::min(height, device.height); ++v)
    for (int u = 0; u < std::min(width, device.width); ++u) {
      ++d.compared;
      if (device.At(u, v) == expected.At(u, v)) continue;
      ++d.differing;
      if (!Near(expected, u, v, device.At(u, v), reach) || !Near(device, u, v, expected.At(u, v), reach))
        ++d.misplaced;
    }
  return d;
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
