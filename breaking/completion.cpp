// Completion of a candidate: rings and ground setting by stepping the machine exactly,
// the plugs the crib did not reach by the score of the whole message.
#include "breaking/completion.h"

#include <algorithm>

#include "breaking/menu.h"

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
// message's score (below kCribLetter).
constexpr long kCribLetter = 100'000'000;

long Aim(const CribText& text, int place, const std::uint8_t* plain) {
  long crib = 0;
  for (std::size_t i = 0; i < text.crib.size(); ++i) crib += plain[static_cast<std::size_t>(place) + i] == text.crib[i];
  return crib * kCribLetter + MessageScore(plain, text.cipher.size());
}

long Score(const CribText& text, int place, const std::vector<std::uint8_t>& tables, const std::int8_t* plugs,
           std::vector<std::uint8_t>& plain) {
  plain.resize(text.cipher.size());
  for (std::size_t j = 0; j < text.cipher.size(); ++j)
    plain[j] = static_cast<std::uint8_t>(plugs[tables[j * 26 + plugs[text.cipher[j]]]]);
  return Aim(text, place, plain.data());
}

// The ring options that move the wheels over the crib as the hypothesis says; the left
// wheel's ring changes nothing that its window does not, so it stays at A.
std::vector<Option> RingOptions(const Hypothesis& h, int menuLetters) {
  const int rt = TurnoverOf(h.order.right), mt = TurnoverOf(h.order.mid);
  std::vector<Option> options;
  int firstLeft, firstMid, firstRight;
  OffsetsAt(h, 0, firstLeft, firstMid, firstRight);
  for (int midRing = 0; midRing < 26; ++midRing) {
    for (int rightRing = 0; rightRing < 26; ++rightRing) {
      // The windows at the crib's first key; the key that led there may have carried the
      // middle wheel or not, which the crib cannot tell, so the ground settings of both count.
      const Windows first{firstLeft, (firstMid + midRing) % 26, (firstRight + rightRing) % 26};
      Windows w = first;
      bool same = true;
      for (int i = 1; i < menuLetters && same; ++i) {
        StepWindows(w, rt, mt);
        int left, mid, right;
        OffsetsAt(h, i, left, mid, right);
        same = w.left == left && (w.mid - midRing + 26) % 26 == mid && (w.right - rightRing + 26) % 26 == right;
      }
      if (!same) continue;
      for (Windows ground : WindowsBefore(first, h.place + 1, rt, mt, 4))
        options.push_back({midRing, rightRing, ground});
    }
  }
  return options;
}

// How well one option does with these plugs, enciphering only the letters of the message.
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
  return Aim(text, h.place, plain.data());
}

// The options ranked by how well they do with these plugs: best first, of equal ones the
// first.
std::vector<std::pair<long, std::size_t>> RankOptions(const Hypothesis& h, const std::vector<Option>& options,
                                                      const Scrambler& scrambler, const CribText& text,
                                                      const std::int8_t* plugs) {
  std::vector<std::pair<long, std::size_t>> ranked;
  for (std::size_t k = 0; k < options.size(); ++k)
    ranked.push_back({-ScoreOption(h, options[k], scrambler, text, plugs), k});
  std::sort(ranked.begin(), ranked.end());
  return ranked;
}

// What the crib says of the plugs: those the menu test fixed (-1: unknown), and one letter of
// each part of the menu that the test left open (a part without a loop, or one with more than
// one guess that stands). The letters of an open part are plugged together or not at all: one
// guess of one plug fixes the rest, as in the test.
struct CribPlugs {
  Menu menu;
  const std::int8_t* fixed;
  std::vector<int> open;
};

CribPlugs OpenParts(const CribText& text, int place, const std::int8_t* fixed) {
  CribPlugs crib{BuildMenu(text.crib, text.cipher, place), fixed, {}};
  const Menu& m = crib.menu;
  bool seen[26] = {};
  for (int x = 0; x < 26; ++x) {
    if (seen[x] || fixed[x] >= 0 || m.first[x] == m.first[x + 1]) continue;
    crib.open.push_back(x);
    std::vector<int> part{x};  // the part's letters, along the menu's links
    seen[x] = true;
    while (!part.empty()) {
      const int y = part.back();
      part.pop_back();
      for (int l = m.first[y]; l < m.first[y + 1]; ++l)
        if (!seen[m.other[l]]) {
          seen[m.other[l]] = true;
          part.push_back(m.other[l]);
        }
    }
  }
  return crib;
}

// Changes the plugs of the letters the crib left free, one change at a time, taking the
// one that raises the score most: plug two of them together, their old partners freed or
// plugged to each other (which moves two pairs at once, as a wrong pairing of four letters
// needs), or free a plugged pair.
long Climb(const CribText& text, int place, const std::vector<std::uint8_t>& tables, const std::int8_t* fixed,
           std::int8_t* plugs) {
  std::int8_t trial[26], best[26];
  std::vector<std::uint8_t> plain;
  long score = Score(text, place, tables, plugs, plain);
  auto pair = [](std::int8_t* p, int a, int b) {
    p[a] = static_cast<std::int8_t>(b);
    p[b] = static_cast<std::int8_t>(a);
  };
  auto consider = [&](const std::int8_t* p, long& bestScore) {
    const long s = Score(text, place, tables, p, plain);
    if (s > bestScore) {
      bestScore = s;
      std::copy(p, p + 26, best);
    }
  };
  for (int round = 0; round < 64; ++round) {
    long bestScore = score;
    for (int a = 0; a < 26; ++a) {
      if (fixed[a] >= 0) continue;
      const int pa = plugs[a];
      if (pa > a) {  // free the pair of a
        std::copy(plugs, plugs + 26, trial);
        pair(trial, a, a);
        pair(trial, pa, pa);
        consider(trial, bestScore);
      }
      for (int b = a + 1; b < 26; ++b) {
        const int pb = plugs[b];
        if (fixed[b] >= 0 || pa == b) continue;
        std::copy(plugs, plugs + 26, trial);
        pair(trial, pa, pa);
        pair(trial, pb, pb);
        pair(trial, a, b);
        consider(trial, bestScore);
        if (pa != a && pb != b) {
          pair(trial, pa, pb);
          consider(trial, bestScore);
        }
      }
    }
    if (bestScore == score) break;
    std::copy(best, best + 26, plugs);
    score = bestScore;
  }
  return score;
}

// The climb from the plugs given and, since a single change cannot move a part of the menu
// the test left open, from every guess of each such part in turn (the plugs it takes the place
// of freed); the best end is kept.
void ClimbPlugs(const CribText& text, int place, const std::vector<std::uint8_t>& tables, const CribPlugs& crib,
                std::int8_t* plugs) {
  const std::uint8_t* keys[kMenuLetters];
  for (int i = 0; i < crib.menu.letters; ++i) keys[i] = tables.data() + static_cast<std::size_t>(place + i) * 26;
  long score = Climb(text, place, tables, crib.fixed, plugs);
  for (int letter : crib.open) {
    for (int g = 0; g < 26; ++g) {
      std::int8_t guess[26], trial[26];
      std::copy(crib.fixed, crib.fixed + 26, guess);
      if (!Implications(crib.menu, keys, guess, letter, g)) continue;
      for (int x = 0; x < 26; ++x)
        trial[x] = guess[x] >= 0 ? guess[x] : guess[plugs[x]] < 0 ? plugs[x] : static_cast<std::int8_t>(x);
      const long s = Climb(text, place, tables, guess, trial);
      if (s > score) {
        score = s;
        std::copy(trial, trial + 26, plugs);
      }
    }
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
  const CribPlugs crib = OpenParts(text, h.place, menuPlugs);
  // The plugs and the ring option depend on each other: the plugs are climbed on the best
  // option, and the option chosen again with them, until the choice stands. The open parts
  // of the menu, alike under every option, are settled on the first.
  std::vector<std::pair<long, std::size_t>> ranked = RankOptions(h, options, scrambler, text, plugs);
  if (kModel.hasPlugboard) {  // not constexpr: every model compiles the climb, used or not
    for (int turn = 0; turn < 4; ++turn) {
      const std::size_t best = ranked[0].second;
      Tables(h, options[best], scrambler, text.cipher.size(), tables);
      if (turn == 0) ClimbPlugs(text, h.place, tables, crib, plugs);
      else Climb(text, h.place, tables, menuPlugs, plugs);
      ranked = RankOptions(h, options, scrambler, text, plugs);
      if (ranked[0].second == best) break;
    }
  }
  // The right wheel's ring shows only where the middle wheel steps outside the crib, a
  // letter in 26, and the middle wheel's only where the left one steps: the best setting
  // of each of the best few right rings is offered.
  std::vector<int> rightRings;
  for (std::size_t r = 0; r < ranked.size() && rightRings.size() < kRingChoices; ++r) {
    const Option& o = options[ranked[r].second];
    if (std::find(rightRings.begin(), rightRings.end(), o.rightRing) != rightRings.end()) continue;
    rightRings.push_back(o.rightRing);
    Tables(h, o, scrambler, text.cipher.size(), tables);
    // Each ring gets the plugs that suit it best.
    std::int8_t ringPlugs[26];
    std::copy(plugs, plugs + 26, ringPlugs);
    if (kModel.hasPlugboard) Climb(text, h.place, tables, menuPlugs, ringPlugs);
    const long score = Score(text, h.place, tables, ringPlugs, plain);
    // A setting that does not give back the whole crib is no candidate.
    if (score / kCribLetter < static_cast<long>(text.crib.size())) continue;
    CribCandidate c;
    c.reflector = h.order.reflector;
    c.wheels = {h.order.left, h.order.mid, h.order.right};
    c.rings = {0, 0, o.midRing, o.rightRing};
    c.ground = {h.reflector, o.ground.left, o.ground.mid, o.ground.right};
    std::copy(ringPlugs, ringPlugs + 26, c.plugs.begin());
    c.score = score % kCribLetter;
    for (std::size_t j = 0; j < text.cipher.size() && j < kTextLetters; ++j)
      c.text += static_cast<char>('A' + plain[j]);
    found.push_back(std::move(c));
  }
  return found;
}

}  // namespace ZIFFRA_NS
