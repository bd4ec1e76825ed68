// Recall of the breaking search on ZIFFSERV: how often its best candidate deciphers the
// whole message exactly, with the candidates ordered by the language score and by the index
// of coincidence alone, and how often the exact setting is among the candidates shown and
// among those they are chosen from.
//   bench_recall_serv [--misses] [SETTINGS [THREADS [LETTERS...]]]
// For each message length (60 and 100 unless told), SETTINGS random settings (10 plugs, random rings and ground),
// plain texts combined from the sentences below, a 12- to 16-letter crib from the text at
// a known place, the wheel order given (every reflector and position searched), THREADS
// threads (4 unless told). With --misses, each search whose best candidate is not exact is
// shown on standard error: the true setting, the best candidate's, the letters it gets wrong,
// and its reading beside the exact candidate's when that is in the pool.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/recall_texts.h"
#include "breaking/language.h"
#include "breaking/search.h"
#include "tests/crib_setting.h"

namespace ZIFFRA_NS {
namespace {
using namespace recall;

// The rings and the plugs of a setting, as a key sheet writes them.
std::string Sheet(const reference::Setting& s) {
  std::string sheet;
  for (std::size_t i = 1; i < 4; ++i) sheet += static_cast<char>('A' + s.rings[i]);
  sheet += ' ';
  for (std::size_t i = 1; i < 4; ++i) sheet += static_cast<char>('A' + s.ground[i]);
  std::vector<std::string> pairs = reference::PlugPairs(s);
  for (std::string& p : pairs) std::sort(p.begin(), p.end());
  std::sort(pairs.begin(), pairs.end());
  for (const std::string& p : pairs) sheet += ' ' + p;
  return sheet;
}

// The true setting and the best candidate's, the letters it reads wrong (the first few:
// place, true letter, letter read) and its reading beside the exact candidate's, if any.
void ShowMiss(const reference::Setting& truth, const CribCandidate& best, const CribCandidate* exact,
              const std::string& cipher, const std::string& plain) {
  const std::string read = Encipher(SettingOf(best), cipher);
  int wrong = 0;
  std::string where;
  for (std::size_t j = 0; j < plain.size(); ++j)
    if (read[j] != plain[j] && ++wrong <= 4) where += " " + std::to_string(j) + plain[j] + ">" + read[j];
  std::fprintf(stderr, "miss: true %s\n      best %s  (%d letters wrong:%s; exact %s the pool", Sheet(truth).c_str(),
               Sheet(SettingOf(best)).c_str(), wrong, where.c_str(), exact ? "in" : "not in");
  if (exact) std::fprintf(stderr, ", reading %ld against its %ld", best.reading, exact->reading);
  std::fprintf(stderr, ")\n");
}

void Run(int letters, int settings, int threads, bool misses) {
  std::mt19937 random(static_cast<unsigned>(letters));
  int exactLanguage = 0, exactCoincidence = 0, among = 0, inPool = 0;
  double seconds = 0;
  for (int n = 0; n < settings; ++n) {
    const reference::RandomSetting truth = reference::MakeRandomSetting(random, kReference, {10, 10});
    const std::string plain = PlainText(random, static_cast<std::size_t>(letters));
    const std::string cipher = Encipher(truth.setting, plain);
    const int cribLetters = 12 + static_cast<int>(random() % 5);
    const int place = static_cast<int>(random() % static_cast<unsigned>(letters - cribLetters + 1));
    CribQuery q;
    for (char c : cipher) q.cipher.push_back(static_cast<std::uint8_t>(c - 'A'));
    for (int i = 0; i < cribLetters; ++i) q.crib.push_back(static_cast<std::uint8_t>(plain[static_cast<std::size_t>(place + i)] - 'A'));
    q.places = {place};
    std::copy(truth.wheels.begin(), truth.wheels.end(), q.wheels);
    q.threads = threads;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<CribCandidate> pool = SearchCribPool(q);
    std::vector<CribCandidate> found = pool;
    ChooseCandidates(found, q.top);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (found.empty()) {
      if (misses) std::fprintf(stderr, "miss: true %s  (no candidate, crib at %d)\n", Sheet(truth.setting).c_str(), place);
      continue;
    }
    exactLanguage += Exact(found[0], cipher, plain);
    among += std::any_of(found.begin(), found.end(), [&](const CribCandidate& c) { return Exact(c, cipher, plain); });
    exactCoincidence += Exact(pool[0], cipher, plain);
    const auto exact = std::find_if(pool.begin(), pool.end(), [&](const CribCandidate& c) { return Exact(c, cipher, plain); });
    inPool += exact != pool.end();
    if (misses && !Exact(found[0], cipher, plain))
      ShowMiss(truth.setting, found[0], exact != pool.end() ? &*exact : nullptr, cipher, plain);
  }
  auto percent = [&](int k) { return 100.0 * k / settings; };
  std::printf("%3d letters, %d settings: best exact %5.1f%% with the language, %5.1f%% without; "
              "exact among the top %zu %5.1f%%, among the %zu chosen from %5.1f%%; %.2f s a search\n",
              letters, settings, percent(exactLanguage), percent(exactCoincidence), CribQuery{}.top, percent(among),
              LanguagePool(CribQuery{}.top), percent(inPool), seconds / settings);
  std::fflush(stdout);
}

}  // namespace
}  // namespace ZIFFRA_NS

int main(int argc, char** argv) {
  const bool misses = argc > 1 && std::string(argv[1]) == "--misses";
  if (misses) {
    --argc;
    ++argv;
  }
  const int settings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  std::vector<int> lengths;
  for (int k = 3; k < argc; ++k) lengths.push_back(std::max(20, std::atoi(argv[k])));
  if (lengths.empty()) lengths = {60, 100};
  for (int letters : lengths) ZIFFRA_NS::Run(letters, settings, threads, misses);
  return 0;
}
