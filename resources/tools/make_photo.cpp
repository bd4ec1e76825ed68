// Draws a model's photograph (the file its traits name): the machine's panel, with its
// cover open when it has one, painted by the program's own code in-process on the offscreen platform,
// written as an 8-bit picture with a colour table and a 40-byte header. The colours are
// the panel's own; should there be more than 256, the 256 most frequent are kept and
// every other pixel takes the nearest of them.
//   ziffra_make_photo_<model> OUTPUT.BMP
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "panel/decorations.h"
#include "panel_start.h"
#include "platform/gdi.h"

namespace {

std::vector<COLORREF> ChoosePalette(const std::vector<COLORREF>& pixels) {
  std::map<COLORREF, long> counts;
  for (COLORREF c : pixels) ++counts[c];
  std::multimap<long, COLORREF, std::greater<long>> byCount;
  for (auto [c, n] : counts) byCount.emplace(n, c);
  std::vector<COLORREF> palette;
  for (auto it = byCount.begin(); it != byCount.end() && palette.size() < 256; ++it)
    palette.push_back(it->second);
  return palette;
}

int Nearest(const std::vector<COLORREF>& palette, COLORREF c) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = GetRValue(c) - GetRValue(palette[i]), dg = GetGValue(c) - GetGValue(palette[i]),
               db = GetBValue(c) - GetBValue(palette[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = static_cast<int>(i);
  }
  return best;
}

void Put16(std::string& out, unsigned v) { out += char(v & 255); out += char(v >> 8 & 255); }
void Put32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out += char(v >> (8 * k) & 255);
}

bool WriteBitmap(const char* path, int width, int height, const std::vector<COLORREF>& pixels) {
  const std::vector<COLORREF> palette = ChoosePalette(pixels);
  std::map<COLORREF, int> index;
  const int row = (width + 3) / 4 * 4;
  const std::uint32_t tableBytes = 4 * 256, imageBytes = static_cast<std::uint32_t>(row * height);
  std::string out;
  out += "BM";
  Put32(out, 14 + 40 + tableBytes + imageBytes);
  Put32(out, 0);
  Put32(out, 14 + 40 + tableBytes);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);           // no compression
  Put32(out, imageBytes);
  Put32(out, 3780);        // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, 256);
  Put32(out, 0);
  for (int i = 0; i < 256; ++i) {
    const COLORREF c = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
    out += char(GetBValue(c));
    out += char(GetGValue(c));
    out += char(GetRValue(c));
    out += char(0);
  }
  for (int y = height - 1; y >= 0; --y) {  // bottom-up
    for (int x = 0; x < row; ++x) {
      if (x >= width) {
        out += char(0);
        continue;
      }
      const COLORREF c = pixels[static_cast<std::size_t>(y * width + x)];
      auto it = index.find(c);
      if (it == index.end()) it = index.emplace(c, Nearest(palette, c)).first;
      out += char(it->second);
    }
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ZIFFRA_NS;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.BMP\n", argv[0]);
    return 2;
  }
  // The start-up's notices (the photograph is not there yet) take their defaults.
  const std::string scratch = panel_start::StartInScratch();
  if (scratch.empty()) return 1;
  if constexpr (kModel.hasCover) {
    SwingCover(0);  // open the cover: the wheels inside are shown
    testing_seam::RunQueue();
  }
  RECT client;
  GetClientRect(hwndKeyboard, &client);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) pixels.push_back(testing_seam::PixelAt(hwndKeyboard, x, y));
  const bool written = client.right > 0 && client.bottom > 0 &&
                       WriteBitmap(argv[1], client.right, client.bottom, pixels);
  panel_start::EndInScratch(scratch);
  if (!written) std::fprintf(stderr, "%s: the photograph could not be written\n", argv[0]);
  return written ? 0 : 1;
}
