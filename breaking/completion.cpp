// Completion of a candidate: rings and ground setting by stepping the machine exactly,
// the plugs the crib did not reach by the score of the whole message.
#include "breaking/completion.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "breaking/language.h"
#include "breaking/menu.h"

namespace ZIFFRA_NS {

namespace {

constexpr int kTextLetters = 60;  // letters of the deciphered message a candidate shows
constexpr std::size_t kRingChoices = 3;  // right rings whose plugs are climbed per position
constexpr std::size_t kVariants = 4;     // near settings of each offered beside it, of each kind
constexpr std::size_t kCloseVariants = 16;  // best scoring near settings of each kind they are chosen from
constexpr int kReadingRounds = 8;  // changes of the plugs climbed by the language, at most
constexpr int kQuickRounds = 3;    // changes of the plugs a stop's first climb takes, at most

// Scrambler::Letter from whole tables of a left and middle offset (FillBlock), made once each:
// a completion deciphers its message under hundreds of ring options, and they meet only a
// few such offsets.
class OffsetTables {
 public:
  explicit OffsetTables(const Scrambler& scrambler) : scrambler_(scrambler) {}
  int Letter(int reflector, int left, int mid, int right, int x) {
    const int key = (reflector * 26 + left) * 26 + mid;
    if (key != last_) Select(key, reflector, left, mid);
    return table_[right * 26 + x];
  }

 private:
  void Select(int key, int reflector, int left, int mid) {
    last_ = key;
    for (int k = 0; k < filled_; ++k)
      if (keys_[k] == key) {
        table_ = tables_[k];
        return;
      }
    const int k = filled_ < kKept ? filled_++ : next_++ % kKept;  // the oldest makes room
    keys_[k] = key;
    scrambler_.FillBlock(reflector, left, mid, tables_[k]);
    table_ = tables_[k];
  }

  static constexpr int kKept = 16;
  const Scrambler& scrambler_;
  int last_ = -1, filled_ = 0, next_ = 0;
  int keys_[kKept];
  const std::uint8_t* table_ = nullptr;
  std::uint8_t tables_[kKept][kBlockSize];
};

struct Option {
  int midRing, rightRing;
  Windows ground;
};

// The scrambler's table at every letter of the message for one ring and ground setting.
void Tables(const Hypothesis& h, const Option& o, OffsetTables& scrambler, const CribText& text,
            std::vector<std::uint8_t>& tables) {
  const int rt = TurnoverOf(h.order.right), mt = TurnoverOf(h.order.mid);
  const std::size_t letters = text.cipher.size();
  tables.resize(letters * 26);
  Windows w = o.ground;
  for (std::size_t j = 0; j < letters; ++j) {
    for (int k = 0; k < text.presses[j]; ++k) StepWindows(w, rt, mt);
    const int mid = (w.mid - o.midRing + 26) % 26, right = (w.right - o.rightRing + 26) % 26;
    std::uint8_t* row = tables.data() + j * 26;
    for (int x = 0; x < 26; ++x) row[x] = static_cast<std::uint8_t>(scrambler.Letter(h.reflector, w.left, mid, right, x));
  }
}

// A deciphered message as capitals, and its language score (LanguageScore).
std::string Capitals(const std::vector<std::uint8_t>& plain) {
  std::string letters;
  for (std::uint8_t x : plain) letters += static_cast<char>('A' + x);
  return letters;
}
double Reading(const std::vector<std::uint8_t>& plain) { return LanguageScore(Capitals(plain)); }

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
    plain[j] = static_cast<std::uint8_t>(plugs[(tables.data() + j * 26)[plugs[text.cipher[j]]]]);
  return Aim(text, place, plain.data());
}

// The ring options that move the wheels over the crib as the hypothesis says; the left
// wheel's ring changes nothing that its window does not, so it stays at A.
std::vector<Option> RingOptions(const Hypothesis& h, const CribText& text) {
  const int rt = TurnoverOf(h.order.right), mt = TurnoverOf(h.order.mid);
  const int menuLetters = text.menuLetters;
  int keys = 0;  // key presses from the message start to the crib's first letter
  for (int j = 0; j <= h.place; ++j) keys += text.presses[static_cast<std::size_t>(j)];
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
      for (Windows ground : WindowsBefore(first, keys, rt, mt, 4))
        options.push_back({midRing, rightRing, ground});
    }
  }
  return options;
}

// Deciphers the message with one option and these plugs, enciphering only its letters, and
// says how well it does.
long Decipher(const Hypothesis& h, const Option& o, OffsetTables& scrambler, const CribText& text,
              const std::int8_t* plugs, std::vector<std::uint8_t>& plain) {
  const int rt = TurnoverOf(h.order.right), mt = TurnoverOf(h.order.mid);
  plain.resize(text.cipher.size());
  Windows w = o.ground;
  for (std::size_t j = 0; j < text.cipher.size(); ++j) {
    for (int k = 0; k < text.presses[j]; ++k) StepWindows(w, rt, mt);
    const int mid = (w.mid - o.midRing + 26) % 26, right = (w.right - o.rightRing + 26) % 26;
    plain[j] = static_cast<std::uint8_t>(plugs[scrambler.Letter(h.reflector, w.left, mid, right, plugs[text.cipher[j]])]);
  }
  return Aim(text, h.place, plain.data());
}

// The options ranked by how well they do with these plugs: best first, of equal ones the
// first.
std::vector<std::pair<long, std::size_t>> RankOptions(const Hypothesis& h, const std::vector<Option>& options,
                                                      OffsetTables& scrambler, const CribText& text,
                                                      const std::int8_t* plugs) {
  std::vector<std::pair<long, std::size_t>> ranked;
  std::vector<std::uint8_t> plain;
  for (std::size_t k = 0; k < options.size(); ++k)
    ranked.push_back({-Decipher(h, options[k], scrambler, text, plugs, plain), k});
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

// Every change of the plugs of the letters the crib left free, one at a time: plug two of
// them together, their old partners freed or plugged to each other (which moves two pairs at
// once, as a wrong pairing of four letters needs), or free a plugged pair. Calls
// changed(trial) with the plugs after each.
template <typename Changed>
void ForEachChange(const std::int8_t* fixed, const std::int8_t* plugs, Changed&& changed) {
  std::int8_t trial[26];
  auto pair = [](std::int8_t* p, int a, int b) {
    p[a] = static_cast<std::int8_t>(b);
    p[b] = static_cast<std::int8_t>(a);
  };
  for (int a = 0; a < 26; ++a) {
    if (fixed[a] >= 0) continue;
    const int pa = plugs[a];
    if (pa > a) {  // free the pair of a
      std::copy(plugs, plugs + 26, trial);
      pair(trial, a, a);
      pair(trial, pa, pa);
      changed(static_cast<const std::int8_t*>(trial));
    }
    for (int b = a + 1; b < 26; ++b) {
      const int pb = plugs[b];
      if (fixed[b] >= 0 || pa == b) continue;
      std::copy(plugs, plugs + 26, trial);
      pair(trial, pa, pa);
      pair(trial, pb, pb);
      pair(trial, a, b);
      changed(static_cast<const std::int8_t*>(trial));
      if (pa != a && pb != b) {
        pair(trial, pa, pb);
        changed(static_cast<const std::int8_t*>(trial));
      }
    }
  }
}

// Takes the change of the plugs that raises rate most, round after round, as long as one
// does and at most rounds times; rate gives nothing for a change that may not be taken.
// Returns the rating reached.
template <typename Rating, typename Rate>
Rating ClimbBy(const std::int8_t* fixed, std::int8_t* plugs, int rounds, Rating rating, Rate&& rate) {
  for (int round = 0; round < rounds; ++round) {
    std::int8_t next[26];
    Rating best = rating;
    ForEachChange(fixed, plugs, [&](const std::int8_t* trial) {
      const std::optional<Rating> r = rate(trial);
      if (r && *r > best) {
        best = *r;
        std::copy(trial, trial + 26, next);
      }
    });
    if (best == rating) break;
    std::copy(next, next + 26, plugs);
    rating = best;
  }
  return rating;
}

// Takes the change that raises the score most, as long as one does.
long Climb(const CribText& text, int place, const std::vector<std::uint8_t>& tables, const std::int8_t* fixed,
           std::int8_t* plugs, int rounds = 64) {
  std::vector<std::uint8_t> plain;
  return ClimbBy(fixed, plugs, rounds, Score(text, place, tables, plugs, plain),
                 [&](const std::int8_t* trial) -> std::optional<long> { return Score(text, place, tables, trial, plain); });
}

// The scrambler's table at each crib letter of the stop at `place`, as the menu test reads them.
std::array<const std::uint8_t*, kMenuLetters> MenuKeys(const std::vector<std::uint8_t>& tables, int place,
                                                      const CribPlugs& crib) {
  std::array<const std::uint8_t*, kMenuLetters> keys{};
  for (int i = 0; i < crib.menu.letters; ++i)
    keys[static_cast<std::size_t>(i)] = tables.data() + static_cast<std::size_t>(place + i) * 26;
  return keys;
}

// The plugs of guess g for an open part of the menu at `letter`: the crib's fixed plugs and
// what g implies, then the present plugs wherever they are still free. False when g fails.
bool GuessedPlugs(const CribPlugs& crib, const std::uint8_t* const* keys, int letter, int g, const std::int8_t* plugs,
                  std::int8_t* guess, std::int8_t* trial) {
  std::copy(crib.fixed, crib.fixed + 26, guess);
  if (!Implications(crib.menu, keys, guess, letter, g)) return false;
  for (int x = 0; x < 26; ++x)
    trial[x] = guess[x] >= 0 ? guess[x] : guess[plugs[x]] < 0 ? plugs[x] : static_cast<std::int8_t>(x);
  return true;
}

// The climb from the plugs given and, since a single change cannot move a part of the menu
// the test left open, from every guess of each such part in turn (the plugs it takes the place
// of freed); the best end is kept.
void ClimbPlugs(const CribText& text, int place, const std::vector<std::uint8_t>& tables, const CribPlugs& crib,
                std::int8_t* plugs) {
  const std::array<const std::uint8_t*, kMenuLetters> keys = MenuKeys(tables, place, crib);
  long score = Climb(text, place, tables, crib.fixed, plugs);
  for (int letter : crib.open) {
    for (int g = 0; g < 26; ++g) {
      std::int8_t guess[26], trial[26];
      if (!GuessedPlugs(crib, keys.data(), letter, g, plugs, guess, trial)) continue;
      const long s = Climb(text, place, tables, guess, trial);
      if (s > score) {
        score = s;
        std::copy(trial, trial + 26, plugs);
      }
    }
  }
}

// A quick form of ClimbPlugs for telling stops apart: each open part of the menu set to the
// guess that scores best as it stands, then one climb of at most kQuickRounds changes, where
// ClimbPlugs climbs in full from every guess. Returns the message's score it reaches.
long QuickClimb(const CribText& text, int place, const std::vector<std::uint8_t>& tables, const CribPlugs& crib,
                std::int8_t* plugs) {
  const std::array<const std::uint8_t*, kMenuLetters> keys = MenuKeys(tables, place, crib);
  std::vector<std::uint8_t> plain;
  long score = Score(text, place, tables, plugs, plain);
  for (int letter : crib.open) {
    std::int8_t chosen[26];
    long best = -1;
    for (int g = 0; g < 26; ++g) {
      std::int8_t guess[26], trial[26];
      if (!GuessedPlugs(crib, keys.data(), letter, g, plugs, guess, trial)) continue;
      const long s = Score(text, place, tables, trial, plain);
      if (s > best) {
        best = s;
        std::copy(trial, trial + 26, chosen);
      }
    }
    if (best > score) {
      score = best;
      std::copy(chosen, chosen + 26, plugs);
    }
  }
  return Climb(text, place, tables, crib.fixed, plugs, kQuickRounds) % kCribLetter;
}

// A setting offered, with the whole message deciphered by it.
struct Offered {
  CribCandidate candidate;
  std::vector<std::uint8_t> plain;
};

// Offers the setting of option o with these plugs if it gives back the whole crib and scores
// at least floor; says whether it did.
bool Offer(const Hypothesis& h, const Option& o, const std::int8_t* plugs, OffsetTables& scrambler,
           const CribText& text, long floor, std::vector<Offered>& offered) {
  Offered x;
  const long aim = Decipher(h, o, scrambler, text, plugs, x.plain);
  if (aim / kCribLetter < static_cast<long>(text.crib.size()) || aim % kCribLetter < floor) return false;
  CribCandidate& c = x.candidate;
  c.reflector = h.order.reflector;
  c.wheels = {h.order.left, h.order.mid, h.order.right};
  c.rings = {0, 0, o.midRing, o.rightRing};
  c.ground = {h.reflector, o.ground.left, o.ground.mid, o.ground.right};
  std::copy(plugs, plugs + 26, c.plugs.begin());
  c.score = aim % kCribLetter;
  const std::string letters = Capitals(x.plain);
  c.reading = LanguageReading(letters);
  c.text = letters.substr(0, kTextLetters);
  offered.push_back(std::move(x));
  return true;
}

}  // namespace

bool StandsOut(const Hypothesis& h, const std::int8_t* menuPlugs, const Scrambler& wheels, const CribText& text,
               long gate) {
  if (!kModel.hasPlugboard) return true;
  OffsetTables scrambler(wheels);
  const std::vector<Option> options = RingOptions(h, text);
  if (options.empty()) return false;
  std::int8_t plugs[26];
  for (int x = 0; x < 26; ++x) plugs[x] = menuPlugs[x] >= 0 ? menuPlugs[x] : static_cast<std::int8_t>(x);
  std::vector<std::uint8_t> tables;
  std::vector<std::pair<long, std::size_t>> ranked = RankOptions(h, options, scrambler, text, plugs);
  // With the crib's plugs alone the exact setting already reads above random letters, most
  // wrong ones not: only those at least a quarter of the way to the gate are worth a climb,
  // which costs a thousand scorings.
  if (-ranked[0].first % kCribLetter < RandomScore() + (gate - RandomScore()) / 4) return false;
  // On a menu with few loops a sixth of all stops get this far, and the climb from every
  // guess of each open part of the menu costs a hundred climbs. A quick climb first, and
  // what stays short of halfway to the gate after it is dropped.
  const CribPlugs crib = OpenParts(text, h.place, menuPlugs);
  {
    Tables(h, options[ranked[0].second], scrambler, text, tables);
    std::int8_t quick[26];
    std::copy(plugs, plugs + 26, quick);
    if (QuickClimb(text, h.place, tables, crib, quick) < RandomScore() + (gate - RandomScore()) / 2) return false;
  }
  // The plugs climbed on the best option, and the option chosen again with them, as a
  // completion does.
  for (int turn = 0; turn < 3; ++turn) {
    const std::size_t best = ranked[0].second;
    Tables(h, options[best], scrambler, text, tables);
    if (turn == 0) ClimbPlugs(text, h.place, tables, crib, plugs);
    else Climb(text, h.place, tables, menuPlugs, plugs);
    ranked = RankOptions(h, options, scrambler, text, plugs);
    if (ranked[0].second == best) break;
  }
  const long aim = -ranked[0].first;
  return aim / kCribLetter == static_cast<long>(text.crib.size()) && aim % kCribLetter >= gate;
}

std::vector<CribCandidate> CompleteCandidate(const Hypothesis& h, const std::int8_t* menuPlugs,
                                             const Scrambler& wheels, const CribText& text, long floor) {
  std::vector<CribCandidate> found;
  OffsetTables scrambler(wheels);
  const std::vector<Option> options = RingOptions(h, text);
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
      Tables(h, options[best], scrambler, text, tables);
      if (turn == 0) ClimbPlugs(text, h.place, tables, crib, plugs);
      else Climb(text, h.place, tables, menuPlugs, plugs);
      ranked = RankOptions(h, options, scrambler, text, plugs);
      if (ranked[0].second == best) break;
    }
  }
  // The right wheel's ring shows only where the middle wheel steps outside the crib, a
  // letter in 26, and the middle wheel's only where the left one steps: the best setting
  // of each of the best few right rings is offered, each with the plugs that suit it best.
  std::vector<Offered> offered;
  std::vector<int> rightRings;
  for (std::size_t r = 0; r < ranked.size() && rightRings.size() < kRingChoices; ++r) {
    const Option& o = options[ranked[r].second];
    if (std::find(rightRings.begin(), rightRings.end(), o.rightRing) != rightRings.end()) continue;
    rightRings.push_back(o.rightRing);
    Tables(h, o, scrambler, text, tables);
    std::int8_t ringPlugs[26];
    std::copy(plugs, plugs + 26, ringPlugs);
    if (kModel.hasPlugboard) Climb(text, h.place, tables, menuPlugs, ringPlugs);
    if (!Offer(h, o, ringPlugs, scrambler, text, floor, offered)) continue;
    // On a short message the score may not tell this setting from its near ones: the other
    // ring and ground settings that do best with its plugs (ground settings that meet after
    // the first key, a middle ring that steps the left wheel near the end, the right ring one
    // off) and the plugs one change away. Of the few of each kind that score best, those
    // that read best as German are offered too: the exact setting often scores a little
    // below one that reads worse.
    const std::vector<std::pair<long, std::size_t>> others = RankOptions(h, options, scrambler, text, ringPlugs);
    std::vector<std::pair<double, std::size_t>> readings;
    for (std::size_t k = 0; k < others.size() && k <= kCloseVariants; ++k)
      if (others[k].second != ranked[r].second) {
        Decipher(h, options[others[k].second], scrambler, text, ringPlugs, plain);
        readings.push_back({-Reading(plain), others[k].second});
      }
    std::stable_sort(readings.begin(), readings.end());
    for (std::size_t k = 0; k < readings.size() && k < kVariants; ++k)
      Offer(h, options[readings[k].second], ringPlugs, scrambler, text, floor, offered);
    if (!kModel.hasPlugboard) continue;
    std::vector<std::pair<long, std::array<std::int8_t, 26>>> changes;
    ForEachChange(menuPlugs, ringPlugs, [&](const std::int8_t* trial) {
      changes.push_back({-Score(text, h.place, tables, trial, plain), {}});
      std::copy(trial, trial + 26, changes.back().second.begin());
    });
    const std::size_t close = std::min(kCloseVariants, changes.size());
    std::partial_sort(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(close), changes.end());
    std::vector<std::pair<double, std::size_t>> changeReadings;
    for (std::size_t k = 0; k < close; ++k) {
      Score(text, h.place, tables, changes[k].second.data(), plain);
      changeReadings.push_back({-Reading(plain), k});
    }
    std::stable_sort(changeReadings.begin(), changeReadings.end());
    for (std::size_t k = 0; k < changeReadings.size() && k < kVariants; ++k)
      Offer(h, o, changes[changeReadings[k].second].second.data(), scrambler, text, floor, offered);
    // And the setting climbed from its own by the language over the whole message, a change
    // at a time, the crib kept whole: a single plug changed, or another ring option (the
    // middle or right ring with windows that keep the wheels' motion over the crib). The exact
    // setting is often a ring or a plug or two away from the best by the score.
    std::int8_t read[26];
    std::copy(ringPlugs, ringPlugs + 26, read);
    std::size_t readOption = ranked[r].second;
    Decipher(h, options[readOption], scrambler, text, read, plain);
    double reading = Reading(plain);
    std::vector<std::uint8_t> readTables = tables;
    for (int round = 0; round < kReadingRounds; ++round) {
      double best = reading;
      std::int8_t nextPlugs[26];
      std::size_t nextOption = readOption;
      bool plugChange = false;
      ForEachChange(menuPlugs, read, [&](const std::int8_t* trial) {
        if (Score(text, h.place, readTables, trial, plain) / kCribLetter < static_cast<long>(text.crib.size())) return;
        const double x = Reading(plain);
        if (x > best) {
          best = x;
          plugChange = true;
          std::copy(trial, trial + 26, nextPlugs);
        }
      });
      for (std::size_t k = 0; k < options.size(); ++k) {
        if (k == readOption ||
            Decipher(h, options[k], scrambler, text, read, plain) / kCribLetter < static_cast<long>(text.crib.size()))
          continue;
        const double x = Reading(plain);
        if (x > best) {
          best = x;
          plugChange = false;
          nextOption = k;
        }
      }
      if (best == reading) break;
      reading = best;
      if (plugChange) {
        std::copy(nextPlugs, nextPlugs + 26, read);
      } else {
        readOption = nextOption;
        Tables(h, options[readOption], scrambler, text, readTables);
      }
    }
    Offer(h, options[readOption], read, scrambler, text, floor, offered);
  }
  // Settings that decipher the message alike are one candidate, the first offered: of ground
  // settings that meet after the first key, the one the best ring option names.
  for (std::size_t k = 0; k < offered.size(); ++k) {
    bool seen = false;
    for (std::size_t e = 0; e < k && !seen; ++e) seen = offered[e].plain == offered[k].plain;
    if (!seen) found.push_back(std::move(offered[k].candidate));
  }
  return found;
}

}  // namespace ZIFFRA_NS
