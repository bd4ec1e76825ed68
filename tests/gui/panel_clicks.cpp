// The key clicks: the files the build synthesises, and their playback.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/gui/panel_fixture.h"

namespace panel_test {
namespace {

// Checks the two click sounds first as data, measuring length, loudness and decay in the built
// wave files, then as playback recorded by the testing seam. ReadWave assembles header fields and
// samples through Le; on a mismatch the Wave keeps format 0, so the first assertion ends the test
// before anything divides by the rate. The playback test calls testwave directly, on a fixture
// that does not start the program.
struct Wave {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// Goes from the highest byte down, so 44 AC (hex) gives 0xAC44, or 44100. The caller keeps at +
// bytes inside b.
unsigned Le(const std::vector<unsigned char>& b, size_t at, size_t bytes) {
  unsigned v = 0;
  for (size_t k = bytes; k-- > 0;) v = (v << 8) | b[at + k];
  return v;
}

// Reads a canonical RIFF wave file; an empty result when it is not one.
Wave ReadWave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
  Wave w;
  // The size check must come first: the comparisons after it read up to byte 43 unchecked.
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " ||
      std::string(b.begin() + 36, b.begin() + 40) != "data" || Le(b, 4, 4) != b.size() - 8 ||
      Le(b, 40, 4) != b.size() - 44)
    return w;
  w.format = static_cast<int>(Le(b, 20, 2));
  w.channels = static_cast<int>(Le(b, 22, 2));
  w.rate = static_cast<int>(Le(b, 24, 4));
  w.bits = static_cast<int>(Le(b, 34, 2));
  for (size_t at = 44; at + 1 < b.size(); at += 2)
    w.samples.push_back(static_cast<std::int16_t>(Le(b, at, 2)));
  return w;
}

// The range is half open and must not be empty, or 0 / 0 yields NaN.
double Rms(const std::vector<std::int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(PanelClickFiles, AreShortDecayingMonoPcmClicksThatDiffer) {
  std::vector<std::int16_t> previous;
  for (const char* name : {"keydown.wav", "keyup.wav"}) {
    SCOPED_TRACE(name);
    const Wave w = ReadWave(std::string(ZIFFRA_BIN_DIR) + "/" + name);
    ASSERT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    ASSERT_GT(w.rate, 8000);
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 0.15);  // a click, short enough not to hold up typing
    int peak = 0;
    for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000);
    const size_t tenth = w.samples.size() / 10;
    // The last tenth must have under a tenth of the first tenth's RMS, a drop of over 20 dB.
    EXPECT_LT(Rms(w.samples, w.samples.size() - tenth, w.samples.size()),
              Rms(w.samples, 0, tenth) / 10);
    EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 500);  // no pop at the start
    // On the first pass previous is empty; the second compares the two files.
    EXPECT_NE(w.samples, previous);
    previous = w.samples;
  }
}

class PanelTestwave : public PanelTest {
  bool StartsProgram() override { return false; }
};

TEST_F(PanelTestwave, PlaysAnExistingFileAndSkipsAMissingOneSilently) {
  const std::string down = std::string(ZIFFRA_BIN_DIR) + "/keydown.wav";
  testwave(0, down.c_str());
  testwave(0, (dir + "/nothing.wav").c_str());
  testwave(0, "");
  ASSERT_EQ(testing_seam::SoundsPlayed().size(), 1u);
  EXPECT_EQ(testing_seam::SoundsPlayed()[0], down);
}

}  // namespace
}  // namespace panel_test
