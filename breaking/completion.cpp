// Completion of a candidate: rings and ground setting by stepping the machine exactly,
// the plugs the crib did not reach by the index of coincidence of the whole message.
#include "breaking/completion.h"

#include <algorithm>

namespace ZIFFRA_NS {

namespace {

constexpr int kTextLetters = 60;  // letters of the deciphered message a candidate shows
constexpr std::size_t kRingChoices = 3;  // ring and ground settings offered per position

struct Option {
  int midRing, rightRing;
  Windows ground;
};

// The scrambler's table at every letter of the message for one ring and ground setting.
void Tables(const Hypothesis& h, const Option& o, const Scrambler& scrambler, std::size_t letters,
            std::vector<std::uint8_t>& tables) {
  const int rt = TurnoverOf(h.order.right), mt = TurnoverOf(h.order.mid);
  tables.resize(letters * 26);
  Windows w = o.ground;
  for (std::size_t j = 0; j < letters; ++j) {
    StepWindows(w, rt, mt);
    const int mid = (w.mid - o.midRing + 26) % 26, right = (w.right - o.rightRing + 26) % 26;
    for (int x = 0; x < 26; ++x)
      tables[j * 26 + x] = static_cast<std::uint8_t>(scrambler.Letter(h.reflector, w.left, mid, right, x));
  }
}

// What a completion aims at: first every crib letter deciphered as the crib says, then the
// index of coincidence (in millionths, below kCribLetter) of the whole message.
constexpr long kCribLetter = 10'000'000;

long Aim(const CribText& text, int place, const std::uint8_t* plain) {
  int counts[26] = {};
  long crib = 0;
  for (std::size_t j = 0; j < text.cipher.size(); ++j) {
    ++counts[plain[j]];
    const std::size_t i = j - static_cast<std::size_t>(place);
    if (j >= static_cast<std::size_t>(place) && i < text.crib.size()) crib += plain[j] == text.crib[i];
  }
  return crib * kCribLetter + CoincidenceScore(counts, static_cast<long>(text.cipher.size()));
}

// For the climb: also the coincidences of letter pairs, which tell a text from a
// shuffle of its letters and keep the climb from plugging letters only to heap them up.
constexpr long kPairWeight = 1000;

long ClimbAim(const CribText& text, int place, const std::uint8_t* plain) {
  static thread_local std::vector<int> pairs(26 * 26);
  std::fill(pairs.begin(), pairs.end(), 0);
  long same = 0;
  for (std::size_t j = 1; j < text.cipher.size(); ++j) same += pairs[plain[j - 1] * 26 + plain[j]]++;
  return Aim(text, place, plain) + kPairWeight * same;
}

long Score(const CribText& text, int place, const std::vector<std::uint8_t>& tables, const std::int8_t* plugs,
           std::vector<std::uint8_t>& plain, bool climbing = false) {
  plain.resize(text.cipher.size());
  for (std::size_t j = 0; j < text.cipher.size(); ++j)
    plain[j] = static_cast<std::uint8_t>(plugs[tables[j * 26 + plugs[text.cipher[j]]]]);
  return climbing ? ClimbAim(text, place, plain.data()) : Aim(text, place, plain.data());
}

// The ring options that move the wheels over the crib as the hypothesis says; the left
// wheel's ring changes nothing that its window does not, so it stays at A.
std::vector<Option> RingOptions(const Hypothesis& h, int menuLetters) {
  const int rt = TurnoverOf(h.order.right), mt = TurnoverOf(h.order.mid);
  std::vector<Option> options;
  for (int midRing = 0; midRing < 26; ++midRing) {
    for (int rightRing = 0; rightRing < 26; ++rightRing) {
      const Windows start{h.left, (h.mid + midRing) % 26, (h.right + rightRing) % 26};
      Windows w = start;
      bool same = true;
      for (int i = 0; i < menuLetters && same; ++i) {
        StepWindows(w, rt, mt);
        int left, mid, right;
        OffsetsAt(h, i, left, mid, right);
        same = w.left == left && (w.mid - midRing + 26) % 26 == mid && (w.right - rightRing + 26) % 26 == right;
      }
      if (!same) continue;
      for (Windows ground : WindowsBefore(start, h.place, rt, mt, 4))
        options.push_back({midRing, rightRing, ground});
    }
  }
  return options;
}

// How well one option does with these plugs (the climb's aim), enciphering only the
// letters of the message.
long ScoreOption(const Hypothesis& h, const Option& o, const Scrambler& scrambler, const CribText& text,
                 const std::int8_t* plugs) {
  const int rt = TurnoverOf(h.order.right), mt = TurnoverOf(h.order.mid);
  std::vector<std::uint8_t> plain(text.cipher.size());
  Windows w = o.ground;
  for (std::size_t j = 0; j < text.cipher.size(); ++j) {
    StepWindows(w, rt, mt);
    const int mid = (w.mid - o.midRing + 26) % 26, right = (w.right - o.rightRing + 26) % 26;
    plain[j] = static_cast<std::uint8_t>(plugs[scrambler.Letter(h.reflector, w.left, mid, right, plugs[text.cipher[j]])]);
  }
  return ClimbAim(text, h.place, plain.data());
}

// The best option for these plugs (the first of equal ones).
std::size_t BestOption(const Hypothesis& h, const std::vector<Option>& options, const Scrambler& scrambler,
                       const CribText& text, const std::int8_t* plugs) {
  long bestScore = -1;
  std::size_t best = 0;
  for (std::size_t k = 0; k < options.size(); ++k) {
    const long score = ScoreOption(h, options[k], scrambler, text, plugs);
    if (score > bestScore) {
      bestScore = score;
      best = k;
    }
  }
  return best;
}

// Changes the plugs of the letters the crib left free, one change at a time, taking the
// one that raises the score most: plug two of them together (their old partners freed),
// or free a plugged pair.
void ClimbPlugs(const CribText& text, int place, const std::vector<std::uint8_t>& tables,
                const std::int8_t* menuPlugs, std::int8_t* plugs) {
  std::int8_t trial[26];
  std::vector<std::uint8_t> plain;
  long score = Score(text, place, tables, plugs, plain, true);
  auto plug = [](std::int8_t* p, int a, int b) {
    p[p[a]] = p[a];
    p[p[b]] = p[b];
    p[a] = static_cast<std::int8_t>(b);
    p[b] = static_cast<std::int8_t>(a);
  };
  for (int round = 0; round < 64; ++round) {
    int bestA = -1, bestB = -1;
    long bestScore = score;
    for (int a = 0; a < 26; ++a) {
      if (menuPlugs[a] >= 0) continue;
      for (int b = a; b < 26; ++b) {
        if (menuPlugs[b] >= 0 || (a == b && plugs[a] == a) || (a != b && plugs[a] == b)) continue;
        std::copy(plugs, plugs + 26, trial);
        if (a == b) plug(trial, a, a);  // frees the pair of a
        else plug(trial, a, b);
        const long s = Score(text, place, tables, trial, plain, true);
        if (s > bestScore) {
          bestScore = s;
          bestA = a;
          bestB = b;
        }
      }
    }
    if (bestA < 0) break;
    if (bestA == bestB) plug(plugs, bestA, bestA);
    else plug(plugs, bestA, bestB);
    score = bestScore;
  }
}

}  // namespace

std::vector<CribCandidate> CompleteCandidate(const Hypothesis& h, const std::int8_t* menuPlugs,
                                             const Scrambler& scrambler, const CribText& text) {
  std::vector<CribCandidate> found;
  const std::vector<Option> options = RingOptions(h, text.menuLetters);
  if (options.empty()) return found;
  std::int8_t plugs[26];
  for (int x = 0; x < 26; ++x) plugs[x] = menuPlugs[x] >= 0 ? menuPlugs[x] : static_cast<std::int8_t>(x);
  std::vector<std::uint8_t> tables, plain;
  if (kModel.hasPlugboard) {  // not constexpr: every model compiles the climb, used or not
    Tables(h, options[BestOption(h, options, scrambler, text, plugs)], scrambler, text.cipher.size(), tables);
    ClimbPlugs(text, h.place, tables, menuPlugs, plugs);
  }
  // The right wheel's ring shows only where the middle wheel steps outside the crib, a
  // letter in 26, and the middle wheel's only where the left one steps: the best setting
  // of each of the best few right rings is offered.
  std::vector<std::pair<long, std::size_t>> ranked;
  for (std::size_t k = 0; k < options.size(); ++k)
    ranked.push_back({-ScoreOption(h, options[k], scrambler, text, plugs), k});
  std::sort(ranked.begin(), ranked.end());
  std::vector<int> rightRings;
  for (std::size_t r = 0; r < ranked.size() && rightRings.size() < kRingChoices; ++r) {
    const Option& o = options[ranked[r].second];
    if (std::find(rightRings.begin(), rightRings.end(), o.rightRing) != rightRings.end()) continue;
    rightRings.push_back(o.rightRing);
    Tables(h, o, scrambler, text.cipher.size(), tables);
    const long score = Score(text, h.place, tables, plugs, plain);
    // A setting that does not give back the whole crib is no candidate.
    if (score / kCribLetter < static_cast<long>(text.crib.size())) continue;
    CribCandidate c;
    c.reflector = h.order.reflector;
    c.wheels = {h.order.left, h.order.mid, h.order.right};
    c.rings = {0, 0, o.midRing, o.rightRing};
    c.ground = {h.reflector, o.ground.left, o.ground.mid, o.ground.right};
    for (int x = 0; x < 26; ++x) c.plugs[x] = plugs[x];
    c.score = score % kCribLetter;
    for (std::size_t j = 0; j < text.cipher.size() && j < kTextLetters; ++j)
      c.text += static_cast<char>('A' + plain[j]);
    found.push_back(std::move(c));
  }
  return found;
}

}  // namespace ZIFFRA_NS
