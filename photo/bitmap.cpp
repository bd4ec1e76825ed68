/*
 * Turns a bitmap file, read through the caller's Source, into one block that can be drawn from
 * directly. ReadBitmap checks the header, fills in the sizes the file may leave at zero and
 * compares them with the file's size before it allocates. The block is built aside and swapped in
 * last, so a failure at any step leaves the caller's memory as it was.
 */
#include "photo/bitmap.h"

#include <cstring>

namespace photo_file {

namespace {

constexpr std::int64_t kFileHeader = 14;
constexpr std::int64_t kInfoHeader = 40;

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// The bytes 66 and 77 give 66 + 77 × 256 = 19778, the mark tested in ReadBitmap.
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Exactly n bytes at offset, within the file.
bool ReadExactly(const Source& file, std::int64_t offset, void* buffer, std::int64_t n) {
  // Comparing n with the rest of the file avoids the sum offset + n, which could overflow.
  if (offset < 0 || n < 0 || offset > file.size || n > file.size - offset) return false;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (n > 0) {
    const long piece = static_cast<long>(n < kChunk ? n : kChunk);
    const long got = file.readAt(file.context, offset, out, piece);
    // A short read counts as failure, as does -1.
    if (got != piece) return false;
    out += piece;
    offset += piece;
    n -= piece;
  }
  return true;
}

}  // namespace

const BITMAPINFOHEADER& HeaderOf(const std::vector<std::uint8_t>& memory) {
  // Needs memory filled by a successful ReadBitmap; an empty vector has no header to refer to.
  return *reinterpret_cast<const BITMAPINFOHEADER*>(memory.data());
}

bool ReadBitmap(const Source& file, std::vector<std::uint8_t>& memory) {
  std::uint8_t head[kFileHeader + kInfoHeader];
  if (!ReadExactly(file, 0, head, sizeof head)) return false;
  if (U16(head) != 19778) return false;  // "BM"
  const std::uint32_t offBits = U32(head + 10);
  const std::uint8_t* info = head + kFileHeader;
  if (U32(info) != kInfoHeader) return false;  // the 12-byte form and any other

  BITMAPINFOHEADER h;
  std::memcpy(&h, info, sizeof h);  // the file's little-endian layout is the machine's
  // The lower bound on the height also refuses top-down bitmaps, which store it as a negative
  // number.
  if (h.biWidth < 1 || h.biWidth > kMaxSide || h.biHeight < 1 || h.biHeight > kMaxSide) return false;
  // 8192 by 8192 is just allowed; two sides of kMaxSide are not.
  if (std::int64_t{h.biWidth} * h.biHeight > kMaxPixels) return false;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return false;
  if (h.biCompression != BI_RGB) return false;

  // The colour count and the image size, completed as the drawing expects them.
  std::int64_t colours = h.biClrUsed;
  // Zero stands for the full table: 2, 16 or 256 colours. A 24-bit picture may have none.
  if (colours == 0 && h.biBitCount != 24) colours = std::int64_t{1} << h.biBitCount;
  if (colours > 256) return false;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 15 bytes and take 16.
  const std::int64_t rowBytes = (std::int64_t{h.biWidth} * h.biBitCount + 31) / 32 * 4;
  const std::int64_t rows = rowBytes * h.biHeight;
  std::int64_t imageSize = h.biSizeImage == 0 ? rows : std::int64_t{h.biSizeImage};
  if (imageSize < rows) return false;
  h.biClrUsed = static_cast<DWORD>(colours);
  h.biSizeImage = static_cast<DWORD>(imageSize);

  // Colour table right behind the header; the pixels at their offset, or straight on.
  const std::int64_t tableAt = kFileHeader + kInfoHeader;
  const std::int64_t pixelsAt = offBits != 0 ? std::int64_t{offBits} : tableAt + 4 * colours;
  // Done before the allocation, so a size claimed by the header cannot ask for more than the file
  // holds.
  if (tableAt + 4 * colours > file.size || pixelsAt > file.size || imageSize > file.size - pixelsAt)
    return false;

  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kInfoHeader + 4 * colours + imageSize));
  std::memcpy(picture.data(), &h, sizeof h);
  if (!ReadExactly(file, tableAt, picture.data() + kInfoHeader, 4 * colours)) return false;
  if (!ReadExactly(file, pixelsAt, picture.data() + kInfoHeader + 4 * colours, imageSize))
    return false;
  memory.swap(picture);
  return true;
}

}  // namespace photo_file
