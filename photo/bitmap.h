#pragma once
// The photograph's file: a device-independent bitmap file read into the picture memory
// (the 40-byte header, the colour table, the pixel data), safe against any file.
#include <cstdint>
#include <vector>

#include "platform/dib.h"

namespace photo_file {

// Where the bytes come from: the file's size and a read of n bytes at an offset, which
// returns how many bytes came (fewer at the end of the file, -1 on an error).
struct Source {
  std::int64_t size;
  long (*readAt)(void* context, std::int64_t offset, void* buffer, long n);
  void* context;
};

inline constexpr long kMaxSide = 16384;  // widest and highest picture taken
// The most pixels a picture may have: the decoded picture and the window it fills cost
// four bytes a pixel each, so a larger one is refused however small its file.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
inline constexpr long kChunk = 32768;    // pixel data are read in pieces of at most this

// Reads the file into memory: the header with the colour count and the image size
// completed, then 4 × colours bytes of colour table, then the image size in pixel bytes.
// False, with memory unchanged, for a file that is not such a bitmap, is cut short, has
// more than kMaxPixels pixels, or that the drawing cannot honour (see StretchDIBits).
bool ReadBitmap(const Source& file, std::vector<std::uint8_t>& memory);

// The header at the start of the picture memory.
const BITMAPINFOHEADER& HeaderOf(const std::vector<std::uint8_t>& memory);

}  // namespace photo_file
