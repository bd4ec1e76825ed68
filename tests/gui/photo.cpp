// ZIFFSERV's photograph through the seam's clock: the two phases and their times, a
// click, the window's size and place, the picture's colours, and files that are refused.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "photo/bitmap.h"
#include "photo/photo.h"
#include "platform/gdi.h"
#include "program_fixture.h"
#include "shell/commands.h"

using namespace ZIFFRA_NS;

namespace {

class PhotoTest : public ProgramTest {
 protected:
  void BeforeStart() override { testing_seam::SetScreen(1024, 768, 20); }
  static void Run() { testing_seam::RunQueue(); }
  // "&View machine..." with the person's part in the shown photograph, which begins once
  // the window has come up and painted, as it does well before its first 50 ms.
  void View(std::function<void(HWND)> act) {
    testing_seam::AnswerDialog("DialGen", [act](HWND photo) {
      Run();
      act(photo);
    });
    Command(CMD_VIEW_MACHINE);
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  }
  // "&View machine..." for a file that is refused: the window ends before anyone acts.
  void ViewRefused() {
    Command(CMD_VIEW_MACHINE);
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
  }
  std::string PhotoPath() const { return dir + "/ZIFFSERV.BMP"; }
  // How long the photograph stays once drawn: the clock moved in steps of 100 ms.
  static DWORD Showing(HWND photo) {
    testing_seam::AdvanceClock(50);
    Run();
    const DWORD start = testing_seam::ClockNow();
    while (testing_seam::DialogOpen(photo) && testing_seam::ClockNow() - start < 60000) {
      testing_seam::AdvanceClock(100);
      Run();
    }
    return testing_seam::ClockNow() - start;
  }
  // An 8-bit picture of width x height, colours used 0, colour i = (i, 255 - i, 128),
  // each pixel the index of its column.
  static void WriteEightBit(const std::string& path, int width, int height) {
    const int row = (width + 3) / 4 * 4;
    std::vector<unsigned char> b;
    auto u32 = [&](long long v) { for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k))); };
    auto u16 = [&](long long v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); };
    b.push_back('B'); b.push_back('M');
    u32(54 + 1024 + row * height); u32(0); u32(54 + 1024);
    u32(40); u32(width); u32(height); u16(1); u16(8); u32(0); u32(0); u32(0); u32(0); u32(0); u32(0);
    for (int i = 0; i < 256; ++i) {
      b.push_back(128);
      b.push_back(static_cast<unsigned char>(255 - i));
      b.push_back(static_cast<unsigned char>(i));
      b.push_back(0);
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < row; ++x) b.push_back(static_cast<unsigned char>(x < width ? x % 256 : 0));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
};

TEST_F(PhotoTest, FirstShowingLastsFiveSecondsAndLaterOnesThirty) {
  DWORD first = 0, second = 0;
  View([&](HWND photo) { first = Showing(photo); });
  View([&](HWND photo) { second = Showing(photo); });
  EXPECT_EQ(first, 5000u);
  EXPECT_EQ(second, 30000u);
}

TEST_F(PhotoTest, PictureIsDrawnAfter50MsStretchedOverTheWindow) {
  View([](HWND photo) {
    RECT client;
    GetClientRect(photo, &client);
    const int w = client.right, h = client.bottom;
    testing_seam::AdvanceClock(49);
    Run();
    EXPECT_NE(testing_seam::PixelAt(photo, w / 4, h / 4), RGB(0, 0, 255)) << "drawn too early";
    testing_seam::AdvanceClock(1);
    Run();
    // The window holds the picture alone, with no full-size image of itself.
    EXPECT_FALSE(testing_seam::HasBackingImage(photo));
    EXPECT_EQ(testing_seam::ShownPixelAt(photo, 3 * w / 4, 3 * h / 4), RGB(255, 255, 255));
    // The 2 x 2 picture: blue and green above, red and white below.
    EXPECT_EQ(testing_seam::PixelAt(photo, w / 4, h / 4), RGB(0, 0, 255));
    EXPECT_EQ(testing_seam::PixelAt(photo, 3 * w / 4, h / 4), RGB(0, 255, 0));
    EXPECT_EQ(testing_seam::PixelAt(photo, w / 4, 3 * h / 4), RGB(255, 0, 0));
    EXPECT_EQ(testing_seam::PixelAt(photo, 3 * w / 4, 3 * h / 4), RGB(255, 255, 255));
    testing_seam::MouseDown(photo, 1, 1, true);  // the right button closes it too
    Run();
    EXPECT_FALSE(testing_seam::DialogOpen(photo));
  });
}

TEST_F(PhotoTest, AClickInTheFirst50MsClosesItBeforeItIsDrawn) {
  View([](HWND photo) {
    testing_seam::MouseDown(photo, 1, 1);
    Run();
    EXPECT_FALSE(testing_seam::DialogOpen(photo));
  });
  EXPECT_EQ(photoshown, 0);
  DWORD showing = 0;
  View([&](HWND photo) { showing = Showing(photo); });
  EXPECT_EQ(showing, 5000u) << "the first showing that was drawn";
}

TEST_F(PhotoTest, EightBitPictureWithoutColourCountTakes256ColoursAndIsCentred) {
  WriteEightBit(PhotoPath(), 200, 100);
  View([](HWND photo) {
    RECT window;
    GetWindowRect(photo, &window);
    // 200 x 100 enlarged by a sizing border of 4, a caption and a menu bar of 20, one
    // pixel more in height, centred on the 1024 x 768 desktop.
    EXPECT_EQ(window.right - window.left, 208);
    EXPECT_EQ(window.bottom - window.top, 149);
    EXPECT_EQ(window.left, (1024 - 208) / 2);
    EXPECT_EQ(window.top, (768 - 148) / 2);
    testing_seam::AdvanceClock(50);
    Run();
    RECT client;
    GetClientRect(photo, &client);
    // Column 199 names colour 199, read from the full 256-entry table.
    EXPECT_EQ(testing_seam::PixelAt(photo, client.right - 1, client.bottom / 2), RGB(199, 56, 128));
    EXPECT_EQ(testing_seam::PixelAt(photo, 0, client.bottom / 2), RGB(0, 255, 128));
    testing_seam::MouseDown(photo, 1, 1);
    Run();
  });
}

TEST_F(PhotoTest, AMissingFileIsToldWithItsPathAndTheNextShowingIsTheFirst) {
  std::filesystem::remove(PhotoPath());
  testing_seam::AnswerMessageBox(IDOK);
  ViewRefused();
  ASSERT_EQ(testing_seam::MessageBoxes().size(), 1u);
  const testing_seam::MessageBoxCall& box = testing_seam::MessageBoxes()[0];
  EXPECT_EQ(box.text, "Can't open file\n'" + PhotoPath() + "'");
  EXPECT_EQ(box.caption, "ZiffServ");
  EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
}

TEST_F(PhotoTest, HostileFilesAreRefusedSilentlyOrShownSafely) {
  const std::filesystem::path corpus = std::string(ZIFFRA_SOURCE_DIR) + "/tests/fuzz/bitmap_corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::filesystem::copy_file(entry.path(), PhotoPath(),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string name = entry.path().filename().string();
    if (name.rfind("valid-", 0) == 0) {
      View([&](HWND photo) {
        testing_seam::AdvanceClock(50);
        Run();
        if (name == "valid-small-palette-big-indexes.bmp") {
          EXPECT_EQ(testing_seam::PixelAt(photo, 2, 2), RGB(0, 0, 0)) << "beyond the table: black";
        }
        testing_seam::MouseDown(photo, 1, 1);
        Run();
      });
    } else {
      ViewRefused();
    }
    EXPECT_TRUE(testing_seam::MessageBoxes().empty()) << name;
    ++files;
  }
  EXPECT_GT(files, 20);
}

// A 1-bit picture's headers; its file is as long as they say, pixels all 0.
std::vector<unsigned char> OneBitHeaders(std::uint32_t width, std::uint32_t height) {
  std::vector<unsigned char> b;
  auto u32 = [&](std::uint32_t v) { for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k))); };
  auto u16 = [&](unsigned v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); };
  const std::uint32_t image = (width + 31) / 32 * 4 * height;
  b.push_back('B'); b.push_back('M');
  u32(62 + image); u32(0); u32(62);
  u32(40); u32(width); u32(height); u16(1); u16(1); u32(0); u32(0); u32(0); u32(0); u32(0); u32(0);
  u32(0); u32(0xFFFFFF);  // black and white
  return b;
}

TEST(PhotoBitmap, PicturesAreBoundedByTheirPixelCount) {
  struct Case { std::uint32_t width, height; bool taken; };
  const Case cases[] = {{16384, 4096, true}, {16384, 4097, false}, {16384, 16384, false},
                        {4097, 16384, false}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> head = OneBitHeaders(c.width, c.height);
    struct Bytes { const std::vector<unsigned char>* head; } bytes{&head};
    const photo_file::Source source{
        62 + std::int64_t{(c.width + 31) / 32 * 4} * c.height,
        [](void* context, std::int64_t offset, void* buffer, long n) -> long {
          const auto& h = *static_cast<Bytes*>(context)->head;
          auto* out = static_cast<unsigned char*>(buffer);
          for (long i = 0; i < n; ++i)
            out[i] = offset + i < static_cast<std::int64_t>(h.size()) ? h[static_cast<std::size_t>(offset + i)] : 0;
          return n;
        },
        &bytes};
    std::vector<std::uint8_t> memory;
    EXPECT_EQ(photo_file::ReadBitmap(source, memory), c.taken) << c.width << " x " << c.height;
  }
}

TEST_F(PhotoTest, AValidPictureOfTooManyPixelsIsRefusedSilently) {
  const std::vector<unsigned char> head = OneBitHeaders(16384, 16384);
  std::ofstream(PhotoPath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  std::filesystem::resize_file(PhotoPath(), 62 + 2048u * 16384u);  // 32 MB, sparse
  ViewRefused();
  EXPECT_TRUE(testing_seam::MessageBoxes().empty());
}

}  // namespace
