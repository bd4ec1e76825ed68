// Recall of the search from the cipher text alone: how often its best candidate deciphers
// the whole message exactly, and how long a search takes.
//   bench_ciphertext_MODEL LETTERS [SETTINGS [THREADS [all]]]
// SETTINGS random settings (ZIFFSERV: 10 plugs) with random rings and ground enciphering
// German military messages of LETTERS letters; THREADS threads (8 unless told). The wheel
// order is given and every reflector and window setting searched, unless "all" asks for
// the whole search over every wheel order.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/recall_texts.h"
#include "breaking/ciphertext_only.h"

namespace ZIFFRA_NS {
namespace {
using namespace recall;

void Run(int letters, int settings, int threads, bool allOrders) {
  std::mt19937 random(static_cast<unsigned>(letters) * 7919u);
  int exact = 0, among = 0;
  double seconds = 0;
  for (int n = 0; n < settings; ++n) {
    int wheels[3];
    const reference::Setting truth = RandomSetting(random, wheels);
    const std::string plain = MessageText(random, static_cast<std::size_t>(letters));
    const std::string cipher = Encipher(truth, plain);
    CribQuery q;
    for (char c : cipher) q.cipher.push_back(static_cast<std::uint8_t>(c - 'A'));
    if (!allOrders) std::copy(wheels, wheels + 3, q.wheels);
    q.threads = threads;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<CribCandidate> found = SearchCipherText(q);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += took;
    const bool best = !found.empty() && Exact(found[0], cipher, plain);
    exact += best;
    among += std::any_of(found.begin(), found.end(), [&](const CribCandidate& c) { return Exact(c, cipher, plain); });
    std::printf("  %d: %s in %.1f s, best %s\n", n + 1, best ? "exact" : "missed", took,
                found.empty() ? "-" : found[0].text.c_str());
    std::fflush(stdout);
  }
  auto percent = [&](int k) { return 100.0 * k / settings; };
  std::printf("%3d letters, %d settings, %s: best exact %5.1f%%, exact among the top %zu %5.1f%%; %.1f s a search "
              "on %d threads\n",
              letters, settings, allOrders ? "every wheel order" : "wheel order given", percent(exact), CribQuery{}.top,
              percent(among), seconds / settings, threads);
  std::fflush(stdout);
}

}  // namespace
}  // namespace ZIFFRA_NS

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LETTERS [SETTINGS [THREADS [all]]]\n", argv[0]);
    return 2;
  }
  const int letters = std::max(30, std::atoi(argv[1]));
  const int settings = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 8;
  const bool all = argc > 4 && std::strcmp(argv[4], "all") == 0;
  ZIFFRA_NS::Run(letters, settings, threads, all);
  return 0;
}
