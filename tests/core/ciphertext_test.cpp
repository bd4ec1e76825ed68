// The search from the cipher text alone against messages the independent reference
// enciphered with random settings: the setting found deciphers the whole message, and
// shards of a search merged give the candidates of the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "breaking/ciphertext_only.h"
#include "breaking/language.h"
#include "tests/crib_setting.h"
#include "tests/long_report.h"
#include "tests/model.h"
#include "tests/reference/machine.h"
#include "tests/reference/random_setting.h"

namespace ZIFFRA_NS {
namespace {

// Reflector offsets of the model: a settable reflector has 26.
constexpr int kReflectorOffsets = kModel.hasSettableReflector ? 26 : 1;

// A random setting of the model (10 plugs where it has a plugboard); its wheel order and
// reflector are given to the query.
reference::Setting RandomSetting(unsigned seed, CribQuery& q) {
  std::mt19937 random(seed);
  const reference::RandomSetting r = reference::MakeRandomSetting(random, kReference, {10, 10});
  std::copy(r.wheels.begin(), r.wheels.end(), q.wheels);
  q.reflector = r.setting.reflectorC;
  return r.setting;
}

struct Message {
  std::string plain, cipher;
  CribQuery query;
};

// The report's first letters enciphered with a random setting, and the query of the one
// shard that holds it: with the wheel order and reflector given, a slice of the search is a
// reflector offset and a left offset (window less ring). leftStep, unless -1, sets the middle
// window so that the left wheel steps after as many steps of the middle wheel.
Message MessageOf(unsigned seed, std::size_t letters, int leftStep = -1) {
  Message m;
  m.plain = std::string(kLongReport).substr(0, letters);
  reference::Setting truth = RandomSetting(seed, m.query);
  if (leftStep >= 0) {
    const int turnover = kReference.wheels[m.query.wheels[1]].turnover;  // reached from the notch
    truth.ground[2] = ((turnover - 1 - leftStep) % 26 + 52) % 26;
  }
  m.cipher = Encipher(truth, m.plain);
  for (char c : m.cipher) m.query.cipher.push_back(static_cast<std::uint8_t>(c - 'A'));
  m.query.threads = 4;
  const int reflector = (truth.ground[0] - truth.rings[0] + 26) % 26;
  const int left = (truth.ground[1] - truth.rings[1] + 26) % 26;
  m.query.shards = kReflectorOffsets * 26;
  m.query.shard = reflector * 26 + left;
  return m;
}

// The length from which the search breaks most messages: far fewer letters serve a machine
// without a plugboard.
constexpr std::size_t kLetters = static_cast<std::size_t>(expects::kNoCribLetters);

// The search breaks most messages of this length, not all (the recall harness measures how
// many): seeds 1 and 3 draw two that it breaks on both machines. Where the left wheel steps
// halfway through the message, no setting that leaves it where it is deciphers more than
// half of the message.
TEST(CipherTextSearch, FindsTheSettingThatDeciphersTheMessage) {
  struct Case {
    unsigned seed;
    int leftStep;  // the middle wheel's steps before the left wheel's; -1 as drawn
  };
  for (const Case& c : {Case{1, -1}, Case{3, -1}, Case{2, 7}}) {
    const unsigned seed = c.seed;
    const Message m = MessageOf(seed, kLetters, c.leftStep);
    const std::vector<CribCandidate> found = SearchCipherText(m.query);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(Encipher(SettingOf(found[0]), m.cipher), m.plain) << "seed " << seed << ", best: " << found[0].text;
    EXPECT_EQ(found[0].text, m.plain.substr(0, 60));
    EXPECT_GE(found[0].score, ClearScore(kLetters));
  }
}

// Two slices searched as one shard and as two: merged, the two give the candidates of the one.
TEST(CipherTextSearch, ShardsMergedGiveTheCandidatesOfOneSearch) {
  Message m = MessageOf(3, 120);
  m.query.top = 4;
  m.query.shards = kReflectorOffsets * 13;
  m.query.shard = 5;
  const std::vector<CribCandidate> one = SearchCipherText(m.query);
  ASSERT_FALSE(one.empty());
  std::vector<CribCandidate> merged;
  m.query.shards *= 2;
  for (int shard : {10, 11}) {
    m.query.shard = shard;
    m.query.threads = shard == 10 ? 1 : 3;  // the threads change nothing
    const std::vector<CribCandidate> part = SearchCipherTextPool(m.query);
    ASSERT_FALSE(part.empty());
    merged.insert(merged.end(), part.begin(), part.end());
  }
  ChooseCandidates(merged, m.query.top);
  ASSERT_EQ(merged.size(), one.size());
  for (std::size_t k = 0; k < one.size(); ++k) {
    EXPECT_EQ(merged[k].text, one[k].text) << k;
    EXPECT_EQ(merged[k].score, one[k].score) << k;
    EXPECT_EQ(Encipher(SettingOf(merged[k]), m.cipher), Encipher(SettingOf(one[k]), m.cipher)) << k;
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
