// The photograph's bitmap reader against any bytes: a libFuzzer target (built with clang)
// and, through replay_main.cpp, a replay of the hostile files in bitmap_corpus/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "photo/bitmap.h"

namespace {

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
};

long ReadAt(void* context, std::int64_t offset, void* buffer, long n) {
  const Bytes& b = *static_cast<const Bytes*>(context);
  if (offset < 0 || static_cast<std::uint64_t>(offset) > b.size) return -1;
  const std::size_t left = b.size - static_cast<std::size_t>(offset);
  const std::size_t count = static_cast<std::size_t>(n) < left ? static_cast<std::size_t>(n) : left;
  std::memcpy(buffer, b.data + offset, count);
  return static_cast<long>(count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes{data, size};
  const photo_file::Source source{static_cast<std::int64_t>(size), ReadAt, &bytes};
  std::vector<std::uint8_t> memory;
  if (!photo_file::ReadBitmap(source, memory)) {
    if (!memory.empty()) std::abort();  // a refused file leaves the memory as it was
    return 0;
  }
  // What was taken is what the drawing relies on.
  const BITMAPINFOHEADER& h = photo_file::HeaderOf(memory);
  if (h.biWidth < 1 || h.biHeight < 1) std::abort();
  const std::uint64_t rows = (std::uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4 * std::uint64_t(h.biHeight);
  if (h.biSize != 40 || h.biClrUsed > 256 || h.biSizeImage < rows || h.biSizeImage > size ||
      memory.size() != 40 + 4 * std::uint64_t(h.biClrUsed) + h.biSizeImage)
    std::abort();
  return 0;
}
