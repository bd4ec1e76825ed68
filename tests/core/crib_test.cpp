// The breaking search against messages the independent reference enciphered with random
// settings: the crib at a known and an unknown place, with the middle wheel stepping inside
// the crib or not; the setting found deciphers the whole message.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "breaking/language.h"
#include "breaking/menu.h"
#include "breaking/menu_lanes.h"
#include "breaking/scrambler.h"
#include "breaking/search.h"
#include "tests/crib_setting.h"
#include "tests/model.h"
#include "tests/reference/machine.h"
#include "tests/reference/random_setting.h"

namespace ZIFFRA_NS {
namespace {

// Plain text of a kind the machine carried: weather and position reports, letters only.
constexpr const char* kPlain =
    "WETTERBERICHTFUERDIENACHTVOMZWOELFTENAUFDENDREIZEHNTENNORDWESTWINDSTAERKEVIER"
    "BISFUENFSICHTWEITEZEHNKILOMETERBEDECKTLEICHTERREGENINDERDEUTSCHENBUCHTKEINE"
    "AENDERUNGERWARTETDIEKUESTENWACHEMELDETDREIFAHRZEUGEINDERNAEHEDESLEUCHTTURMS"
    "ZWEIDAVONNACHOSTENABGELAUFENDASDRITTEANKERTVORDERMUENDUNGDESFLUSSESENDE";

std::vector<std::uint8_t> Letters(const std::string& text) {
  std::vector<std::uint8_t> letters;
  for (char c : text) letters.push_back(static_cast<std::uint8_t>(c - 'A'));
  return letters;
}

// The first letters of the plain text, and a stretch of a text as letter numbers.
std::string Plain(int letters) { return std::string(kPlain).substr(0, static_cast<std::size_t>(letters)); }
std::vector<std::uint8_t> Letters(const std::string& text, int place, int letters) {
  return Letters(text.substr(static_cast<std::size_t>(place), static_cast<std::size_t>(letters)));
}

struct Case {
  unsigned seed;
  int length, cribLength, place;
  int stepInCrib;  // crib key at which the right wheel carries the middle wheel, -1: chance
  bool placeKnown;
};

// A random setting with 10 plugs whose middle wheel steps where the case asks.
reference::Setting MakeSetting(const Case& c, std::mt19937& random, int wheels[3]) {
  reference::RandomSetting r = reference::MakeRandomSetting(random, kReference, {10, 10});
  std::copy(r.wheels.begin(), r.wheels.end(), wheels);
  // The right window after the key at message letter j is ground + j + 1.
  if (c.stepInCrib >= 0)
    r.setting.ground[3] = ((Wheels()[r.wheels[2]].turnover - c.place - c.stepInCrib - 1) % 26 + 52) % 26;
  return r.setting;
}

class CribSearchTest : public testing::TestWithParam<Case> {};

TEST_P(CribSearchTest, FindsTheSettingThatDeciphersTheMessage) {
  const Case c = GetParam();
  std::mt19937 random(c.seed);
  int wheels[3];
  const reference::Setting truth = MakeSetting(c, random, wheels);
  const std::string plain = Plain(c.length);
  const std::string cipher = Encipher(truth, plain);
  CribQuery q;
  q.cipher = Letters(cipher);
  q.crib = Letters(plain, c.place, c.cribLength);
  // Where the place is unknown, the places the crib can stand in a stretch of 20 letters
  // around it compete; a search over all of them is the benchmark's.
  q.places = {c.place};
  if (!c.placeKnown) {
    q.places.clear();
    for (int p : CribPlaces(q.cipher, q.crib))
      if (p >= c.place - 10 && p <= c.place + 10) q.places.push_back(p);
    ASSERT_GT(q.places.size(), 3u);
  }
  ASSERT_NE(std::find(q.places.begin(), q.places.end(), c.place), q.places.end());
  // The fast case: the wheel order is given, and where the crib may stand anywhere, the reflector.
  std::copy(wheels, wheels + 3, q.wheels);
  if (!c.placeKnown) q.reflector = truth.reflectorC;
  q.threads = 4;
  const std::vector<CribCandidate> found = SearchCrib(q);
  ASSERT_FALSE(found.empty());
  // The true setting is among the candidates, each deciphers the message differently, and the
  // best one deciphers it exactly.
  std::vector<std::string> texts;
  for (const CribCandidate& candidate : found) texts.push_back(Encipher(SettingOf(candidate), cipher));
  EXPECT_NE(std::find(texts.begin(), texts.end(), plain), texts.end()) << "best: " << found[0].text;
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
  EXPECT_EQ(Encipher(SettingOf(found[0]), cipher), plain);
}

// The cases: seed, message and crib letters, the crib's place, where the middle wheel steps in
// it, whether the place is known. In the 90-letter case a setting whose right ring is one off
// deciphers all but 4 letters, outside the crib, alike; its letters coincide as often as the true
// ones and its neighbouring pairs once more, so it scores higher, and only the language tells the
// two apart. In the one of 100 letters at place 50 the middle ring changes only the last letter,
// beyond the 60 letters a candidate shows: the language of the whole message must tell. In the
// other two of the last three the score alone puts first a setting a plug and the right ring, or
// the ground setting and a plug, from the truth; the language must put the truth first.
INSTANTIATE_TEST_SUITE_P(Cases, CribSearchTest,
                         testing::Values(Case{1, 120, 14, 30, -1, true}, Case{2, 200, 12, 100, 5, true},
                                         Case{3, 250, 16, 7, 9, true}, Case{4, 90, 14, 0, 3, true},
                                         Case{5, 80, 16, 30, -1, false}, Case{6, 200, 15, 40, 7, false},
                                         Case{20, 175, 12, 43, 9, true}, Case{26, 91, 12, 30, -1, true},
                                         Case{33, 243, 13, 138, 0, true}, Case{80, 192, 15, 9, -1, true},
                                         Case{100006, 100, 14, 1, -1, true},
                                         Case{100007, 100, 14, 50, -1, true},
                                         Case{150047, 150, 14, 64, -1, true}),
                         [](const testing::TestParamInfo<Case>& tested) {
                           const Case& c = tested.param;
                           return "seed" + std::to_string(c.seed) + "_" + std::to_string(c.length) + "letters" +
                                  (c.placeKnown ? "" : "_placeUnknown");
                         });

// Shards of a search together give the candidates of one search over everything.
TEST(CribShards, MergedGiveTheCandidatesOfOneSearch) {
  std::mt19937 random(11);
  int wheels[3];
  const Case c{11, 100, 14, 20, 4, true};
  const std::string plain = Plain(c.length);
  CribQuery q;
  q.cipher = Letters(Encipher(MakeSetting(c, random, wheels), plain));
  q.crib = Letters(plain, c.place, c.cribLength);
  q.places = {c.place};
  q.wheels[1] = wheels[1];
  q.wheels[2] = wheels[2];
  q.threads = 4;
  q.top = 8;
  const std::vector<CribCandidate> whole = SearchCrib(q);
  std::vector<CribCandidate> merged;
  q.shards = 3;
  for (q.shard = 0; q.shard < 3; ++q.shard) {
    const std::vector<CribCandidate> part = SearchCribPool(q);
    merged.insert(merged.end(), part.begin(), part.end());
  }
  ChooseCandidates(merged, q.top);
  ASSERT_EQ(merged.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(merged[i].text, whole[i].text);
    EXPECT_EQ(merged[i].reading, whole[i].reading);
    EXPECT_FALSE(RanksBefore(merged[i], whole[i]) || RanksBefore(whole[i], merged[i]));
  }
}

// A bare step ("-") of the wheels in the cipher text is a key press with no letter: the crib
// stands on either side of some, and the setting found deciphers the letters beyond them.
TEST(CribBareSteps, CountAsKeyPresses) {
  std::mt19937 random(12);
  int wheels[3];
  // The crib far enough in that the letters around it, which a stop is first completed on,
  // begin after some of the steps.
  const Case c{12, 200, 14, 80, -1, true};
  const reference::Setting truth = MakeSetting(c, random, wheels);
  const std::string plain = Plain(c.length);
  // Steps before the crib, one of them at the message start, and beyond it.
  const std::string typed = "-" + plain.substr(0, 25) + "--" + plain.substr(25, 50) + "-" + plain.substr(75) + "-";
  reference::Machine machine(truth);
  const std::string lit = machine.Type(typed);
  CribQuery q;
  int presses = 1;
  for (char ch : lit) {
    if (ch == '-') {
      ++presses;
      continue;
    }
    q.cipher.push_back(static_cast<std::uint8_t>(ch - 'A'));
    q.presses.push_back(presses);
    presses = 1;
  }
  q.crib = Letters(plain, c.place, c.cribLength);
  const std::vector<int> places = CribPlaces(q.cipher, q.crib, q.presses);
  ASSERT_NE(std::find(places.begin(), places.end(), c.place), places.end());
  // Nowhere across the two steps after letter 24.
  for (int p : places) EXPECT_FALSE(p < 25 && p + c.cribLength > 25) << p;
  q.places = {c.place};
  std::copy(wheels, wheels + 3, q.wheels);
  q.threads = 4;
  const std::vector<CribCandidate> found = SearchCrib(q);
  bool among = false;
  for (const CribCandidate& candidate : found) among = among || reference::Machine(SettingOf(candidate)).Type(lit) == typed;
  EXPECT_TRUE(among) << (found.empty() ? "none" : found[0].text);
}

// Before a search, a sample of its tests tells a weak crib, which many positions stand, from
// a strong one.
TEST(CribOutlook, TellsAWeakCribFromAStrongOne) {
  if constexpr (!kModel.hasPlugboard) GTEST_SKIP() << "without plugs few positions stand any crib";
  std::mt19937 random(13);
  int wheels[3];
  const Case c{13, 100, 16, 0, -1, true};
  const std::string plain = Plain(c.length);
  CribQuery q;
  q.cipher = Letters(Encipher(MakeSetting(c, random, wheels), plain));
  q.places = {0};
  q.crib = Letters(plain.substr(0, 16));
  const CribOutlook strong = LookAhead(q);
  q.crib = Letters(plain.substr(0, 6));
  const CribOutlook weak = LookAhead(q);
  EXPECT_GT(weak.stood, weak.samples / 10);
  EXPECT_LT(strong.stood * 100, weak.stood);
  EXPECT_GT(strong.tests, weak.tests);  // the middle wheel may step at more keys of the longer crib
  EXPECT_GT(weak.seconds, strong.seconds);  // its completions
}

// The menu test as its definition says: every guess of the test letter's plug followed
// through every implication, the other parts with a loop settled the same way.
std::vector<std::vector<std::int8_t>> GuessesThatStand(const Menu& menu, const std::uint8_t* const* tables) {
  std::vector<std::vector<std::int8_t>> standing;
  for (int guess = 0; guess < 26; ++guess) {
    std::vector<std::int8_t> plugs(26, -1);
    if (!Implications(menu, tables, plugs.data(), menu.testLetter, guess)) continue;
    bool stands = true;
    for (int letter : menu.loopLetters) {
      if (plugs[static_cast<std::size_t>(letter)] >= 0) continue;
      std::vector<std::vector<std::int8_t>> ways;
      for (int g = 0; g < 26 && ways.size() < 2; ++g) {
        std::vector<std::int8_t> trial = plugs;
        if (Implications(menu, tables, trial.data(), letter, g)) ways.push_back(trial);
      }
      stands = !ways.empty();
      if (!stands) break;
      if (ways.size() == 1) plugs = ways[0];
    }
    if (stands) standing.push_back(plugs);
  }
  return standing;
}

// Both ways of the search's test give what that definition gives, on cribs of several lengths
// and places at random positions of the wheels, weak menus among them; the vector passes of
// every instruction set the processor has give one answer, and never leave out a guess that
// stands.
TEST(CribMenuTest, AgreesWithFollowingEveryImplication) {
  std::mt19937 random(14);
  int wheels[3];
  const Case c{14, 200, 16, 0, -1, true};
  const std::string plain = Plain(c.length);
  const std::vector<std::uint8_t> cipher = Letters(Encipher(MakeSetting(c, random, wheels), plain));
  const Scrambler scrambler(WheelOrder{0, wheels[0], wheels[1], wheels[2]});
  std::vector<std::uint32_t (*)(const MenuWalk&, const std::uint8_t* const*)> passes;
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("ssse3")) passes.push_back(LoopGuessesSsse3);
  if (__builtin_cpu_supports("avx2")) passes.push_back(LoopGuessesAvx2);
#endif
  struct Crib {
    int place, letters;
  };
  long stood = 0, menus = 0;
  for (const Crib crib : {Crib{3, 8}, Crib{40, 12}, Crib{60, 13}, Crib{100, 14}, Crib{120, 16}, Crib{150, 25},
                          Crib{170, 10}}) {
    const std::vector<std::uint8_t> letters = Letters(plain, crib.place, crib.letters);
    bool fits = true;
    for (std::size_t i = 0; i < letters.size(); ++i)
      fits = fits && letters[i] != cipher[static_cast<std::size_t>(crib.place) + i];
    if (!fits) continue;
    ++menus;
    const Menu menu = BuildMenu(letters, cipher, crib.place);
    const MenuWalk walk{menu.testLetter, menu.walkSteps, menu.walkKey, menu.walkFrom, menu.walkTo};
    std::uint8_t tables[kMenuLetters][26];
    const std::uint8_t* keys[kMenuLetters];
    for (int trial = 0; trial < 20000; ++trial) {
      const int reflector = kModel.hasSettableReflector ? static_cast<int>(random() % 26) : 0, left = static_cast<int>(random() % 26),
                mid = static_cast<int>(random() % 26), right = static_cast<int>(random() % 26);
      for (int i = 0; i < menu.letters; ++i) {
        for (int x = 0; x < 26; ++x)
          tables[i][x] = static_cast<std::uint8_t>(scrambler.Letter(reflector, left, mid, (right + i) % 26, x));
        keys[i] = tables[i];
      }
      const std::vector<std::vector<std::int8_t>> standing = GuessesThatStand(menu, keys);
      std::vector<std::vector<std::int8_t>> quick, walked;
      TestMenu(menu, keys, [&](const std::int8_t* plugs) { quick.emplace_back(plugs, plugs + 26); });
      TestMenuByWalk(menu, keys, [&](const std::int8_t* plugs) { walked.emplace_back(plugs, plugs + 26); });
      ASSERT_EQ(quick, standing) << "crib at " << crib.place << ", trial " << trial;
      ASSERT_EQ(walked, standing) << "crib at " << crib.place << ", trial " << trial;
      stood += static_cast<long>(quick.size());
      if (passes.empty()) continue;
      const std::uint32_t mask = passes[0](walk, keys);
      for (const auto& plugs : standing) ASSERT_TRUE(mask >> plugs[static_cast<std::size_t>(menu.testLetter)] & 1) << "trial " << trial;
      for (auto pass : passes) ASSERT_EQ(pass(walk, keys), mask) << "trial " << trial;
    }
  }
  EXPECT_GE(menus, 5);
  EXPECT_GT(stood, 1000);  // the weak menus let many guesses stand
}

// Candidates of one setting are one, the best of them, wherever the others rank.
TEST(CribRanking, KeepsTheBestOfEachSetting) {
  auto candidate = [](int ring, long score) {
    CribCandidate c;
    c.rings[3] = ring;
    c.score = score;
    return c;
  };
  std::vector<CribCandidate> list{candidate(1, 100), candidate(2, 300), candidate(3, 200), candidate(1, 400),
                                  candidate(2, 50)};
  RankCandidates(list, 10);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].score, 400);
  EXPECT_EQ(list[1].score, 300);
  EXPECT_EQ(list[2].score, 200);
}

// The windows a setting stands at before n key presses lead back to it, with every double step.
TEST(CribStepping, WindowsBeforeWalkBackExactly) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 2000; ++trial) {
    const int rt = static_cast<int>(random() % 26), mt = static_cast<int>(random() % 26);
    Windows start{static_cast<int>(random() % 26), static_cast<int>(random() % 26), static_cast<int>(random() % 26)};
    const int steps = static_cast<int>(random() % 80);
    Windows end = start;
    for (int i = 0; i < steps; ++i) StepWindows(end, rt, mt);
    const std::vector<Windows> before = WindowsBefore(end, steps, rt, mt, 64);
    ASSERT_NE(std::find(before.begin(), before.end(), start), before.end());
    for (Windows w : before) {
      for (int i = 0; i < steps; ++i) StepWindows(w, rt, mt);
      ASSERT_EQ(w, end);
    }
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
