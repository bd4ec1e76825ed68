// Synthesises the two key clicks of the machine panel as 16-bit mono PCM wave files:
//   make_clicks KEYDOWN.wav KEYUP.wav
// A click is a short burst of noise (the key striking its stop) over two damped
// resonances (the key lever and the case), all decaying within a few tens of
// milliseconds. The press is louder and lower than the release. The noise comes from a
// fixed-seed generator, so every build writes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

struct Click {
  double seconds;     // length of the file
  double noiseLevel;  // peak of the noise burst, 0..1
  double noiseDecay;  // time constant of the burst, seconds
  double toneHz[2];   // the two resonances
  double toneLevel[2];
  double toneDecay;  // time constant of the resonances, seconds
  double secondHit;  // time of the weaker rebound, seconds (0: none)
};

std::vector<std::int16_t> Synthesise(const Click& c) {
  const std::size_t n = static_cast<std::size_t>(c.seconds * kRate);
  std::vector<std::int16_t> out(n);
  std::uint32_t seed = 0x2545F491u;
  double low = 0.0;  // one-pole low pass, takes the hiss off the noise
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    seed = seed * 1664525u + 1013904223u;
    const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    low += 0.45 * (white - low);
    double v = c.noiseLevel * low * std::exp(-t / c.noiseDecay);
    for (int k = 0; k < 2; ++k)
      v += c.toneLevel[k] * std::sin(2.0 * kPi * c.toneHz[k] * t) * std::exp(-t / c.toneDecay);
    if (c.secondHit > 0.0 && t >= c.secondHit) {
      const double u = t - c.secondHit;
      v += 0.35 * c.noiseLevel * low * std::exp(-u / c.noiseDecay);
    }
    const double attack = i < 22 ? static_cast<double>(i) / 22.0 : 1.0;  // one millisecond, no pop at the start
    v *= attack;
    if (v > 1.0) v = 1.0;
    if (v < -1.0) v = -1.0;
    out[i] = static_cast<std::int16_t>(std::lround(v * 32000.0));
  }
  return out;
}

void Put16(std::FILE* f, unsigned v) {
  std::fputc(v & 0xFF, f);
  std::fputc((v >> 8) & 0xFF, f);
}
void Put32(std::FILE* f, unsigned long v) {
  Put16(f, v & 0xFFFF);
  Put16(f, (v >> 16) & 0xFFFF);
}

bool WriteWave(const char* name, const std::vector<std::int16_t>& samples) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) return false;
  const unsigned long data = samples.size() * 2;
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, kRate);
  Put32(f, kRate * 2UL);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, data);
  for (std::int16_t s : samples) Put16(f, static_cast<std::uint16_t>(s));
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_clicks KEYDOWN.wav KEYUP.wav\n");
    return 2;
  }
  const Click down{0.060, 0.90, 0.0030, {1800.0, 420.0}, {0.30, 0.25}, 0.010, 0.012};
  const Click up{0.045, 0.60, 0.0022, {2600.0, 650.0}, {0.22, 0.15}, 0.007, 0.0};
  if (!WriteWave(argv[1], Synthesise(down)) || !WriteWave(argv[2], Synthesise(up))) {
    std::perror("make_clicks");
    return 1;
  }
  return 0;
}
