// The breaking search: every wheel order, every offset of the wheels and every place of
// the middle wheel's step inside the crib, tested against the crib; what stands is
// completed into a setting and scored.
#include "breaking/search.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <utility>

#include "breaking/completion.h"
#include "breaking/language.h"
#include "breaking/menu.h"
#include "breaking/scrambler.h"
#include "breaking/slices.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

// Reflector offsets a hypothesis takes: only a settable reflector has more than one.
constexpr int kReflectorOffsets = kModel.hasSettableReflector ? 26 : 1;

// Where the middle wheel may step in a crib of n letters (n at most kMenuLetters): not at
// all; on key 1 to n-1 (a step on key 0 is the same as none, from the next offset); or
// with the double step on the key after, carry on key 0 to n-2.
struct Motion {
  int carry;
  bool doubleStep;
};
std::vector<Motion> Motions(int n) {
  std::vector<Motion> motions{{-1, false}};
  for (int k = 1; k < n; ++k) motions.push_back({k, false});
  for (int k = 0; k + 1 < n; ++k) motions.push_back({k, true});
  return motions;
}

}  // namespace

std::vector<WheelOrder> Orders(const CribQuery& q) {
  std::vector<WheelOrder> orders;
  for (int r = 0; r < kReflectorCount; ++r) {
    if (q.reflector >= 0 && r != q.reflector) continue;
    for (int l = 0; l < kWheelCount; ++l)
      for (int m = 0; m < kWheelCount; ++m)
        for (int w = 0; w < kWheelCount; ++w) {
          if (l == m || l == w || m == w) continue;
          if ((q.wheels[0] >= 0 && l != q.wheels[0]) || (q.wheels[1] >= 0 && m != q.wheels[1]) ||
              (q.wheels[2] >= 0 && w != q.wheels[2]))
            continue;
          orders.push_back({r, l, m, w});
        }
  }
  return orders;
}

namespace {

// The message and the crib as the completion takes them.
CribText TextOf(const CribQuery& query) {
  CribText text;
  text.cipher = query.cipher;
  text.crib = query.crib;
  text.presses = query.presses;
  text.presses.resize(text.cipher.size(), 1);
  text.menuLetters = static_cast<int>(query.crib.size() < kMenuLetters ? query.crib.size() : kMenuLetters);
  return text;
}

// Letters on each side of the crib that a stop is first completed on: the completion's cost
// grows with the letters it deciphers, and most stops are wrong.
constexpr int kAroundCrib = 50;

// The letters around the crib at `place`, as a message of their own that the machine reaches
// from the same ground setting: the first letter takes all key presses up to it.
struct NearCrib {
  CribText text;
  int first = 0;   // the message letter the stretch begins at
  long gate = 0;   // the score a stop must reach on it to be completed on the whole message
};
NearCrib Around(const CribText& text, int place) {
  NearCrib near;
  const int size = static_cast<int>(text.cipher.size());
  near.first = std::max(0, place - kAroundCrib);
  const int last = std::min(size, place + static_cast<int>(text.crib.size()) + kAroundCrib);
  near.text.cipher.assign(text.cipher.begin() + near.first, text.cipher.begin() + last);
  near.text.presses.assign(text.presses.begin() + near.first, text.presses.begin() + last);
  for (int j = 0; j < near.first; ++j) near.text.presses[0] += text.presses[static_cast<std::size_t>(j)];
  near.text.crib = text.crib;
  near.text.menuLetters = text.menuLetters;
  near.gate = ClearScore(near.text.cipher.size());
  return near;
}

// Completes a position that stood the crib test (CompleteCandidate). On a message longer
// than the letters around the crib by more than kAroundCrib it is completed on those letters
// first; only one that stands clearly above random letters there is completed on the whole
// message. Where the saving would be smaller the screen is not worth what it costs: on a
// 100-letter message it dropped the exact setting in one search of ten.
std::vector<CribCandidate> CompleteStop(const Hypothesis& h, const std::int8_t* plugs, const Scrambler& scrambler,
                                        const CribText& text, const NearCrib& near, long floor) {
  if (near.text.cipher.size() + kAroundCrib < text.cipher.size()) {
    Hypothesis around = h;
    around.place = h.place - near.first;
    if (!StandsOut(around, plugs, scrambler, near.text, near.gate)) return {};
  }
  return CompleteCandidate(h, plugs, scrambler, text, floor);
}

// One thread's share: slices (wheel order, reflector offset, left offset, crib place) taken
// in turn.
class Worker {
 public:
  Worker(const CribQuery& q, const CribText& text, const std::vector<WheelOrder>& orders,
         const std::vector<Menu>& menus, const std::vector<NearCrib>& near)
      : q_(q), text_(text), orders_(orders), menus_(menus), near_(near), motions_(Motions(text.menuLetters)) {}

  void Slice(long slice, std::atomic<long>& stops) {
    const long places = static_cast<long>(q_.places.size());
    const std::size_t p = static_cast<std::size_t>(slice % places);
    const int left = static_cast<int>(slice / places % 26);
    const int reflector = static_cast<int>(slice / places / 26 % kReflectorOffsets);
    const WheelOrder& order = orders_[static_cast<std::size_t>(slice / places / 26 / kReflectorOffsets)];
    if (!scrambler_ || !(order.reflector == order_.reflector && order.left == order_.left &&
                         order.mid == order_.mid && order.right == order_.right)) {
      order_ = order;
      scrambler_.emplace(order);
    }
    Hypothesis h;
    h.order = order;
    h.reflector = reflector;
    h.left = left;
    h.place = q_.places[p];
    const int n = text_.menuLetters;
    const std::uint8_t* tables[kMenuLetters];
    // The tables of the middle wheel not yet stepped, stepped once, and stepped twice with
    // the left wheel (it moves at most once in the crib). They are made as the middle
    // offset goes round, so that the few in use stay in the core's nearest cache.
    std::uint8_t* stillBlock = blocks_[0];
    std::uint8_t* steppedBlock = blocks_[1];
    std::uint8_t* doubledBlock = blocks_[2];
    scrambler_->FillBlock(reflector, left, 0, stillBlock);
    for (h.mid = 0; h.mid < 26; ++h.mid) {
      scrambler_->FillBlock(reflector, left, (h.mid + 1) % 26, steppedBlock);
      scrambler_->FillBlock(reflector, (left + 1) % 26, (h.mid + 2) % 26, doubledBlock);
      for (h.right = 0; h.right < 26; ++h.right) {
        // Those tables at each key.
        const std::uint8_t* still[kMenuLetters];
        const std::uint8_t* stepped[kMenuLetters];
        const std::uint8_t* doubled[kMenuLetters];
        for (int i = 0; i < n; ++i) {
          const int r = (h.right + i + 1) % 26 * 26;
          still[i] = stillBlock + r;
          stepped[i] = steppedBlock + r;
          doubled[i] = doubledBlock + r;
        }
        for (const Motion& motion : motions_) {
          h.carry = motion.carry;
          h.doubleStep = motion.doubleStep;
          for (int i = 0; i < n; ++i)
            tables[i] = h.carry < 0 || i < h.carry ? still[i] : h.doubleStep && i > h.carry ? doubled[i] : stepped[i];
          if constexpr (kModel.hasPlugboard) {
            TestMenu(menus_[p], tables, [&](const std::int8_t* plugs) {
              stops.fetch_add(1, std::memory_order_relaxed);
              Offer(h, p, plugs);
            });
          } else {
            bool stands = true;
            const std::uint8_t* cipher = text_.cipher.data() + h.place;
            for (int i = 0; i < n && stands; ++i) stands = tables[i][text_.crib.data()[i]] == cipher[i];
            if (stands) {
              stops.fetch_add(1, std::memory_order_relaxed);
              std::int8_t none[26];
              for (std::int8_t& x : none) x = -1;
              Offer(h, p, none);
            }
          }
        }
      }
      std::swap(stillBlock, steppedBlock);  // the next offset's still tables
    }
  }

  std::vector<CribCandidate>& Found() {
    RankCandidates(found_, pool_);
    return found_;
  }

 private:
  void Offer(const Hypothesis& h, std::size_t p, const std::int8_t* plugs) {
    for (CribCandidate& c : CompleteStop(h, plugs, *scrambler_, text_, near_[p], floor_)) found_.push_back(std::move(c));
    if (found_.size() > 4 * pool_ + 64) {
      RankCandidates(found_, pool_);
      // What scores below the last kept one can no longer be among them.
      if (found_.size() == pool_) floor_ = found_.back().score;
    }
  }

  const CribQuery& q_;
  const CribText& text_;
  const std::vector<WheelOrder>& orders_;
  const std::vector<Menu>& menus_;
  const std::vector<NearCrib>& near_;  // of each place
  const std::vector<Motion> motions_;
  const std::size_t pool_ = LanguagePool(q_.top);  // the candidates kept
  std::uint8_t blocks_[3][kBlockSize];
  WheelOrder order_;
  std::optional<Scrambler> scrambler_;
  std::vector<CribCandidate> found_;
  long floor_ = 0;  // the score below which this thread keeps no candidate
};

}  // namespace

std::vector<int> CribPlaces(const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& crib,
                            const std::vector<int>& presses) {
  std::vector<int> places;
  for (std::size_t p = 0; p + crib.size() <= cipher.size(); ++p) {
    bool stands = true;
    for (std::size_t i = 0; i < crib.size() && stands; ++i)
      stands = crib[i] != cipher[p + i] && (i == 0 || presses.empty() || presses[p + i] == 1);
    if (stands) places.push_back(static_cast<int>(p));
  }
  return places;
}

CribOutlook LookAhead(const CribQuery& query) {
  constexpr int kSamples = 4000;
  const std::vector<WheelOrder> orders = Orders(query);
  const int n = static_cast<int>(query.crib.size() < kMenuLetters ? query.crib.size() : kMenuLetters);
  const std::vector<Motion> motions = Motions(n);
  CribOutlook outlook;
  if (orders.empty() || query.places.empty()) return outlook;
  outlook.tests = static_cast<double>(orders.size()) * kReflectorOffsets * 26 * 26 * 26 *
                  static_cast<double>(motions.size()) * static_cast<double>(query.places.size());
  std::mt19937 random(1);  // the same outlook for the same query
  auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  // The completions timed, at most: they cost far more than a test.
  constexpr int kCompletions = 12;
  const CribText text = TextOf(query);
  std::vector<int> places;  // a few at most: the sample is spread over them
  std::vector<Menu> menus;
  std::vector<NearCrib> near;
  for (std::size_t k = 0; k < query.places.size() && k < 16; ++k) {
    places.push_back(query.places[pick(query.places.size())]);
    menus.push_back(BuildMenu(query.crib, query.cipher, places.back()));
    near.push_back(Around(text, places.back()));
  }
  std::uint8_t tables[kMenuLetters][26];
  const std::uint8_t* keys[kMenuLetters];
  long standing = 0;
  int completed = 0;
  double testSeconds = 0, completionSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (int sample = 0; sample < kSamples; ++sample) {
    Hypothesis h;
    h.order = orders[pick(orders.size())];
    const Scrambler scrambler(h.order);
    const std::size_t m = pick(menus.size());
    const Menu& menu = menus[m];
    h.place = places[m];
    h.reflector = static_cast<int>(pick(kReflectorOffsets));
    h.left = static_cast<int>(pick(26));
    h.mid = static_cast<int>(pick(26));
    h.right = static_cast<int>(pick(26));
    const Motion motion = motions[pick(motions.size())];
    h.carry = motion.carry;
    h.doubleStep = motion.doubleStep;
    for (int i = 0; i < n; ++i) {
      int left, mid, right;
      OffsetsAt(h, i, left, mid, right);
      for (int x = 0; x < 26; ++x) tables[i][x] = static_cast<std::uint8_t>(scrambler.Letter(h.reflector, left, mid, right, x));
      keys[i] = tables[i];
    }
    std::vector<std::vector<std::int8_t>> stood;
    const Clock::time_point start = Clock::now();
    if constexpr (kModel.hasPlugboard) {
      TestMenu(menu, keys, [&](const std::int8_t* plugs) { stood.emplace_back(plugs, plugs + 26); });
    } else {
      bool stands = true;
      for (int i = 0; i < n && stands; ++i) stands = keys[i][menu.plain[i]] == menu.cipher[i];
      if (stands) stood.emplace_back(26, -1);
    }
    const Clock::time_point tested = Clock::now();
    testSeconds += std::chrono::duration<double>(tested - start).count();
    standing += static_cast<long>(stood.size());
    for (const std::vector<std::int8_t>& plugs : stood) {
      if (completed == kCompletions) break;
      const Clock::time_point begun = Clock::now();
      CompleteStop(h, plugs.data(), scrambler, text, near[m], 0);
      completionSeconds += std::chrono::duration<double>(Clock::now() - begun).count();
      ++completed;
    }
  }
  outlook.seconds = outlook.tests * testSeconds / kSamples;
  if (completed > 0) outlook.seconds += outlook.tests * static_cast<double>(standing) / kSamples * completionSeconds / completed;
  outlook.samples = kSamples;
  outlook.stood = static_cast<int>(standing);
  outlook.standing = outlook.tests * static_cast<double>(standing) / kSamples;
  return outlook;
}

std::vector<CribCandidate> SearchCrib(const CribQuery& query,
                                      const std::function<void(const CribProgress&)>& progress) {
  std::vector<CribCandidate> found = SearchCribPool(query, progress);
  ChooseCandidates(found, query.top);
  return found;
}

std::vector<CribCandidate> SearchCribPool(const CribQuery& query,
                                          const std::function<void(const CribProgress&)>& progress) {
  const CribText text = TextOf(query);
  std::vector<Menu> menus;
  std::vector<NearCrib> near;
  for (int place : query.places) {
    menus.push_back(BuildMenu(query.crib, query.cipher, place));
    near.push_back(Around(text, place));
  }
  const std::vector<WheelOrder> orders = Orders(query);

  const long total = static_cast<long>(orders.size()) * kReflectorOffsets * 26 * static_cast<long>(query.places.size());
  const int shards = query.shards < 1 ? 1 : query.shards;
  const long first = total * query.shard / shards, last = total * (query.shard + 1) / shards;
  std::atomic<long> stops{0};
  const int threads = query.threads < 1 ? 1 : query.threads;
  std::vector<Worker> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) workers.emplace_back(query, text, orders, menus, near);
  RunSlices(first, last, threads, [&](int t, long slice) { workers[static_cast<std::size_t>(t)].Slice(slice, stops); }, stops, progress);

  std::vector<CribCandidate> all;
  for (Worker& w : workers) {
    std::vector<CribCandidate>& found = w.Found();
    all.insert(all.end(), found.begin(), found.end());
  }
  RankCandidates(all, LanguagePool(query.top));
  return all;
}

}  // namespace ZIFFRA_NS
