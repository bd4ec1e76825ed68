// The search from the cipher text alone. Only where a setting is right do the letters it
// deciphers coincide as often as German letters do, so every offset of the wheels and every
// ring of the right wheel (which decides where the middle wheel steps) is scored by how
// often its letters coincide, with the plugs climbed for it. The middle ring only decides
// where the left wheel steps: set so that it steps nowhere, the true setting still deciphers
// at least half of the message right. The best of each slice get their rings and plugs
// chosen by the language.
#include "breaking/ciphertext_only.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "breaking/language.h"
#include "breaking/scrambler.h"
#include "breaking/slices.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

// Offsets a settable reflector takes; a fixed one has one.
constexpr int kReflectorOffsets = kModel.hasSettableReflector ? 26 : 1;
constexpr int kTextLetters = 60;  // letters of the deciphered message a candidate shows
constexpr int kClimbRounds = 20;  // plug changes the index of coincidence takes, at most
// The first pass climbs every setting for a few changes: that many lift the true setting
// among the best of its slice, where it goes on climbing with the best share of the others.
constexpr int kFirstRounds = 3;
constexpr std::size_t kClimbedShare = 16;
constexpr int kReadingRounds = 30;  // plug changes the language takes, at most
constexpr int kRingTurns = 3;       // rounds of rings and plugs chosen in turn, at most

// Middle windows each slice tries (Worker::Slice) for a message of `presses` key presses:
// the middle wheel steps once in 26 of them.
int MidWindowsFor(long presses) { return kModel.hasPlugboard ? 1 : static_cast<int>(std::min(26L, presses / 26 + 3)); }

int Mod(int x) { return (x % 26 + 26) % 26; }

// A setting of one wheel order: the reflector's offset, the rings of the middle and right
// wheels (the left wheel's ring changes nothing its window does not), the windows at the
// message start and the plugs.
struct Setting {
  int reflector = 0;
  int midRing = 0, rightRing = 0;
  Windows ground;
  std::int8_t plugs[26];
};

// The scrambler's tables of one wheel order and reflector offset, for every offset of the
// left and middle wheels, made when first asked for.
class Blocks {
 public:
  Blocks() : data_(new std::uint8_t[26 * 26 * kBlockSize]) {}
  void Use(const WheelOrder& order, int reflector) {
    if (scrambler_ && order.reflector == order_.reflector && order.left == order_.left && order.mid == order_.mid &&
        order.right == order_.right && reflector == reflector_)
      return;
    order_ = order;
    reflector_ = reflector;
    scrambler_ = std::make_unique<Scrambler>(order);
    std::memset(filled_, 0, sizeof filled_);
  }
  const WheelOrder& Order() const { return order_; }
  // Entry (right * 26 + x): the letter x becomes at these offsets.
  const std::uint8_t* At(int left, int mid) {
    std::uint8_t* block = data_.get() + (left * 26 + mid) * kBlockSize;
    if (!filled_[left][mid]) {
      scrambler_->FillBlock(reflector_, left, mid, block);
      filled_[left][mid] = true;
    }
    return block;
  }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  bool filled_[26][26] = {};
  WheelOrder order_;
  int reflector_ = 0;
  std::unique_ptr<Scrambler> scrambler_;
};

// The message and the tables of the scrambler at each of its letters under one setting.
class Message {
 public:
  explicit Message(const CribQuery& q) : cipher_(q.cipher), presses_(q.presses) {
    presses_.resize(cipher_.size(), 1);
  }
  std::size_t Size() const { return cipher_.size(); }
  long Presses() const {
    long presses = 0;
    for (int p : presses_) presses += p;
    return presses;
  }
  std::uint8_t Cipher(std::size_t j) const { return cipher_[j]; }

  // Row j of rows: the scrambler's letter for each letter at message letter j.
  void Rows(Blocks& blocks, const Setting& s, std::vector<const std::uint8_t*>& rows) const {
    const int rt = TurnoverOf(blocks.Order().right), mt = TurnoverOf(blocks.Order().mid);
    rows.resize(cipher_.size());
    Windows w = s.ground;
    for (std::size_t j = 0; j < cipher_.size(); ++j) {
      for (int k = 0; k < presses_[j]; ++k) StepWindows(w, rt, mt);
      rows[j] = blocks.At(w.left, Mod(w.mid - s.midRing)) + Mod(w.right - s.rightRing) * 26;
    }
  }

  // The message deciphered through rows with these plugs, as capital letters.
  void Decipher(const std::vector<const std::uint8_t*>& rows, const std::int8_t* plugs, std::string& plain) const {
    plain.resize(cipher_.size());
    for (std::size_t j = 0; j < cipher_.size(); ++j)
      plain[j] = static_cast<char>('A' + plugs[rows[j][plugs[cipher_[j]]]]);
  }

 private:
  std::vector<std::uint8_t> cipher_;
  std::vector<int> presses_;
};

// How often the letters of the message deciphered through rows coincide under every plug on
// the way in. count[a][b][y]: the cipher letters a that become y when a is plugged to b. The
// plugs on the way out only rename the letters, which keeps their coincidences, so the index
// of coincidence of a plugboard is a sum of rows of this table, one for each letter, and a
// change of a few plugs changes a few rows.
struct PlugCounts {
  alignas(64) std::int16_t count[26][26][32];

  void Fill(const Message& m, const std::vector<const std::uint8_t*>& rows) {
    std::memset(count, 0, sizeof count);
    for (std::size_t j = 0; j < m.Size(); ++j) {
      std::int16_t(*of)[32] = count[m.Cipher(j)];
      const std::uint8_t* row = rows[j];
      for (int b = 0; b < 26; ++b) ++of[b][row[b]];
    }
  }
};

// The sum of the squares of the letters' counts, which ranks plugboards as their index of
// coincidence does, for a message of a given length.
long Squares(const int* n) {
  long sum = 0;
  for (int y = 0; y < 32; ++y) sum += n[y] * n[y];
  return sum;
}

void CountsOf(const PlugCounts& c, const std::int8_t* plugs, int* n) {
  std::fill(n, n + 32, 0);
  for (int a = 0; a < 26; ++a)
    for (int y = 0; y < 32; ++y) n[y] += c.count[a][plugs[a]][y];
}

// One letter's new plug in a change of the plugboard.
struct Replug {
  int letter, to;
};

// Calls change(replugs, k) for every change of the plugs one at a time: plug two letters
// together, their old partners freed or plugged to each other (which moves two pairs at once,
// as a wrong pairing of four letters needs), or free a plugged pair.
template <typename Change>
void ForEachReplug(const std::int8_t* plugs, Change&& change) {
  Replug r[4];
  for (int a = 0; a < 26; ++a) {
    const int pa = plugs[a];
    if (pa > a) {
      r[0] = {a, a};
      r[1] = {pa, pa};
      change(r, 2);
    }
    for (int b = a + 1; b < 26; ++b) {
      const int pb = plugs[b];
      if (pa == b) continue;
      int k = 0;
      r[k++] = {a, b};
      r[k++] = {b, a};
      if (pa != a) r[k++] = {pa, pa};
      if (pb != b) r[k++] = {pb, pb};
      change(r, k);
      if (pa != a && pb != b) {
        r[2] = {pa, pb};
        r[3] = {pb, pa};
        change(r, 4);
      }
    }
  }
}

void Apply(std::int8_t* plugs, const Replug* r, int k) {
  for (int i = 0; i < k; ++i) plugs[r[i].letter] = static_cast<std::int8_t>(r[i].to);
}

// Climbs the plugs by the index of coincidence: takes the change that raises it most, round
// after round, while one does. Returns the sum of squares reached.
long ClimbCoincidence(const PlugCounts& c, std::int8_t* plugs, int rounds) {
  alignas(64) int n[32];
  CountsOf(c, plugs, n);
  long squares = Squares(n);
  for (int round = 0; round < rounds; ++round) {
    long bestGain = 0;
    Replug best[4];
    int bestCount = 0;
    ForEachReplug(plugs, [&](const Replug* r, int k) {
      alignas(64) int d[32] = {};
      for (int i = 0; i < k; ++i) {
        const std::int16_t* to = c.count[r[i].letter][r[i].to];
        const std::int16_t* from = c.count[r[i].letter][plugs[r[i].letter]];
        for (int y = 0; y < 32; ++y) d[y] += to[y] - from[y];
      }
      long gain = 0;
      for (int y = 0; y < 32; ++y) gain += d[y] * (2 * n[y] + d[y]);
      if (gain > bestGain) {
        bestGain = gain;
        std::copy(r, r + k, best);
        bestCount = k;
      }
    });
    if (bestGain == 0) break;
    Apply(plugs, best, bestCount);
    CountsOf(c, plugs, n);
    squares += bestGain;
  }
  return squares;
}

// A setting of a slice and how its letters coincide.
struct Scored {
  long squares;
  Setting setting;
};

// The best few of the settings offered, best first; of equal ones the first offered, so
// that every run and shard keeps the same.
class Best {
 public:
  explicit Best(std::size_t count) : count_(count) { kept_.reserve(count + 1); }
  void Offer(const Scored& x) {
    if (kept_.size() == count_ && x.squares <= kept_.back().squares) return;
    kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), x,
                                  [](const Scored& a, const Scored& b) { return a.squares > b.squares; }),
                 x);
    if (kept_.size() > count_) kept_.pop_back();
  }
  const std::vector<Scored>& Kept() const { return kept_; }

 private:
  std::size_t count_;
  std::vector<Scored> kept_;
};

// One thread's share of the search.
class Worker {
 public:
  Worker(const CribQuery& q, const Message& message, const std::vector<WheelOrder>& orders)
      : message_(message),
        orders_(orders),
        pool_(LanguagePool(q.top)),
        midWindows_(MidWindowsFor(message.Presses())),
        counts_(new PlugCounts) {}

  int MidWindows() const { return midWindows_; }

  // Takes up the slice's wheel order and reflector offset; returns its left window.
  int Begin(long slice, int& reflector) {
    reflector = static_cast<int>(slice / 26 % kReflectorOffsets);
    blocks_.Use(orders_[static_cast<std::size_t>(slice / 26 / kReflectorOffsets)], reflector);
    return static_cast<int>(slice % 26);
  }

  // Slice: (wheel order, reflector offset, left window). Every offset of the middle and
  // right wheels and every right ring (where the middle wheel steps) is scored with the
  // plugs of a short climb; the best of them are climbed on, and the best few completed.
  void Slice(long slice, std::atomic<long>& completed) {
    int reflector;
    const int left = Begin(slice, reflector);
    // The middle ring (where the left wheel steps). With a plugboard it is set so that the
    // middle window starts at its turnover letter: the left wheel then steps in none but the
    // longest messages; where it does step in the message, one side of the step stays right
    // here and the other in the next slice. Without one, where a setting costs little to
    // score, every middle window is tried that makes the left wheel step at another of the
    // middle wheel's steps in the message, or at none.
    const int midTurnover = TurnoverOf(blocks_.Order().mid);
    // With a plugboard the first pass keeps a share of the settings to climb on.
    const std::size_t settings = 26 * 26 * 26 * static_cast<std::size_t>(midWindows_);
    Best first(kModel.hasPlugboard ? settings / kClimbedShare : kCompletedPerSlice);
    for (int mid = 0; mid < 26; ++mid)
      for (int early = 0; early < midWindows_; ++early)
        for (int right = 0; right < 26; ++right)
          for (int ring = 0; ring < 26; ++ring) {
            Scored x;
            x.setting.reflector = reflector;
            x.setting.midRing = Mod(midTurnover - early - mid);
            x.setting.rightRing = ring;
            x.setting.ground = {left, Mod(midTurnover - early), Mod(right + ring)};
            for (int y = 0; y < 26; ++y) x.setting.plugs[y] = static_cast<std::int8_t>(y);
            x.squares = Score(x.setting, kFirstRounds);
            first.Offer(x);
          }
    Best best(kCompletedPerSlice);
    for (Scored x : first.Kept()) {
      if (kModel.hasPlugboard) x.squares = Score(x.setting, kClimbRounds);
      best.Offer(x);
    }
    for (const Scored& x : best.Kept()) {
      Offer(Complete(x.setting));
      completed.fetch_add(1, std::memory_order_relaxed);
    }
  }

  // The sum of squares of the letters' counts that the setting reaches with its plugs
  // climbed for at most `rounds` changes by the index of coincidence.
  long Score(Setting& s, int rounds) {
    message_.Rows(blocks_, s, rows_);
    if (kModel.hasPlugboard) {  // not constexpr: the climb is compiled, unused, without plugs
      counts_->Fill(message_, rows_);
      return ClimbCoincidence(*counts_, s.plugs, rounds);
    } else {
      int n[32] = {};
      for (std::size_t j = 0; j < message_.Size(); ++j) ++n[rows_[j][message_.Cipher(j)]];
      return Squares(n);
    }
  }

  // The setting with its rings and plugs climbed by the language.
  CribCandidate Complete(Setting s) {
    double reading = Read(s);
    for (int turn = 0; turn < kRingTurns; ++turn) {
      const Windows before = s.ground;
      const int rightRing = s.rightRing, midRing = s.midRing;
      reading = ChooseRings(s, reading);
      if (kModel.hasPlugboard) reading = ClimbReading(s, reading);  // not constexpr: compiled, unused, without plugs
      if (turn > 0 && s.ground == before && s.rightRing == rightRing && s.midRing == midRing) break;
    }
    CribCandidate c;
    const WheelOrder& order = blocks_.Order();
    c.reflector = order.reflector;
    c.wheels = {order.left, order.mid, order.right};
    c.rings = {0, 0, s.midRing, s.rightRing};
    c.ground = {s.reflector, s.ground.left, s.ground.mid, s.ground.right};
    std::copy(s.plugs, s.plugs + 26, c.plugs.begin());
    message_.Rows(blocks_, s, rows_);
    message_.Decipher(rows_, s.plugs, plain_);
    std::vector<std::uint8_t> letters(plain_.begin(), plain_.end());
    for (std::uint8_t& x : letters) x = static_cast<std::uint8_t>(x - 'A');
    c.score = MessageScore(letters.data(), letters.size());
    c.reading = LanguageReading(plain_);
    c.text = plain_.substr(0, kTextLetters);
    return c;
  }

  std::vector<CribCandidate>& Found() {
    RankCandidates(found_, pool_);
    return found_;
  }

 private:
  double Read(const Setting& s) {
    message_.Rows(blocks_, s, rows_);
    message_.Decipher(rows_, s.plugs, plain_);
    return LanguageScore(plain_);
  }

  // Keeps the setting that reads best of those with another right ring (which moves where the
  // middle wheel steps; the right wheel's offset stays, the middle one's may be one off
  // before the first step), then of those with another middle ring (where the left wheel
  // steps). Returns its reading.
  double ChooseRings(Setting& s, double reading) {
    const Setting start = s;
    const int rightOffset = start.ground.right - start.rightRing;
    for (int ring = 0; ring < 26; ++ring)
      for (int shift : {0, -1, 1}) {
        Setting t = start;
        t.rightRing = ring;
        t.ground.right = Mod(rightOffset + ring);
        t.ground.mid = Mod(start.ground.mid + shift);
        const double r = Read(t);
        if (r > reading) {
          reading = r;
          s = t;
        }
      }
    // A left wheel that steps in the message steps the middle one again on the next key: where
    // the step comes early, the middle wheel's offset before it may be one off too.
    const Setting chosen = s;
    const int chosenMid = Mod(chosen.ground.mid - chosen.midRing);
    for (int ring = 0; ring < 26; ++ring)
      for (int shift : {0, -1, 1})
        for (int midShift : {0, -1, 1}) {
          Setting t = chosen;
          t.midRing = ring;
          t.ground.mid = Mod(chosenMid + midShift + ring);
          t.ground.left = Mod(chosen.ground.left + shift);
          const double r = Read(t);
          if (r > reading) {
            reading = r;
            s = t;
          }
        }
    return reading;
  }

  // Climbs the plugs by the language: the change that reads best, while one reads better.
  double ClimbReading(Setting& s, double reading) {
    message_.Rows(blocks_, s, rows_);
    for (int round = 0; round < kReadingRounds; ++round) {
      std::int8_t best[26], trial[26];
      double bestReading = reading;
      ForEachReplug(s.plugs, [&](const Replug* r, int k) {
        std::copy(s.plugs, s.plugs + 26, trial);
        Apply(trial, r, k);
        message_.Decipher(rows_, trial, plain_);
        const double x = LanguageScore(plain_);
        if (x > bestReading) {
          bestReading = x;
          std::copy(trial, trial + 26, best);
        }
      });
      if (bestReading == reading) break;
      std::copy(best, best + 26, s.plugs);
      reading = bestReading;
    }
    return reading;
  }

  void Offer(CribCandidate c) {
    found_.push_back(std::move(c));
    if (found_.size() > 4 * pool_ + 64) RankCandidates(found_, pool_);
  }

  const Message& message_;
  const std::vector<WheelOrder>& orders_;
  const std::size_t pool_;
  const int midWindows_;
  Blocks blocks_;
  std::unique_ptr<PlugCounts> counts_;
  std::vector<const std::uint8_t*> rows_;
  std::string plain_;
  std::vector<CribCandidate> found_;
};

long SliceCount(const std::vector<WheelOrder>& orders) {
  return static_cast<long>(orders.size()) * kReflectorOffsets * 26;
}

}  // namespace

std::vector<CribCandidate> SearchCipherText(const CribQuery& query,
                                            const std::function<void(const CribProgress&)>& progress) {
  std::vector<CribCandidate> found = SearchCipherTextPool(query, progress);
  ChooseCandidates(found, query.top);
  return found;
}

std::vector<CribCandidate> SearchCipherTextPool(const CribQuery& query,
                                                const std::function<void(const CribProgress&)>& progress) {
  const Message message(query);
  const std::vector<WheelOrder> orders = Orders(query);
  const long total = SliceCount(orders);
  const int shards = query.shards < 1 ? 1 : query.shards;
  const long first = total * query.shard / shards, last = total * (query.shard + 1) / shards;
  std::atomic<long> completed{0};
  const int threads = query.threads < 1 ? 1 : query.threads;
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(query, message, orders));
  if (!message.Size()) return {};
  RunSlices(first, last, threads, [&](int t, long slice) { workers[static_cast<std::size_t>(t)]->Slice(slice, completed); },
            completed, progress);
  std::vector<CribCandidate> all;
  for (const std::unique_ptr<Worker>& w : workers) {
    std::vector<CribCandidate>& found = w->Found();
    all.insert(all.end(), found.begin(), found.end());
  }
  RankCandidates(all, LanguagePool(query.top));
  return all;
}

double CipherTextSeconds(const CribQuery& query) {
  const Message message(query);
  const std::vector<WheelOrder> orders = Orders(query);
  if (orders.empty() || message.Size() == 0) return 0;
  std::mt19937 random(1);  // the same estimate for the same query
  Worker worker(query, message, orders);
  using Clock = std::chrono::steady_clock;
  constexpr int kPositions = 100, kCompletions = 2;
  // The first slice's scrambler stands for all: their costs are alike.
  int reflector;
  worker.Begin(0, reflector);
  auto sample = [&] {
    Setting s;
    s.reflector = reflector;
    s.rightRing = static_cast<int>(random() % 26);
    s.ground = {static_cast<int>(random() % 26), static_cast<int>(random() % 26), static_cast<int>(random() % 26)};
    for (int y = 0; y < 26; ++y) s.plugs[y] = static_cast<std::int8_t>(y);
    return s;
  };
  const Clock::time_point start = Clock::now();
  for (int k = 0; k < kPositions; ++k) {
    Setting s = sample();
    worker.Score(s, kFirstRounds);
  }
  const Clock::time_point first = Clock::now();
  for (int k = 0; k < kPositions; ++k) {
    Setting s = sample();
    if (kModel.hasPlugboard) worker.Score(s, kClimbRounds);
  }
  const Clock::time_point scored = Clock::now();
  for (int k = 0; k < kCompletions; ++k) {
    Setting s = sample();
    worker.Score(s, kClimbRounds);
    worker.Complete(s);
  }
  const double perPosition = std::chrono::duration<double>(first - start).count() / kPositions +
                             std::chrono::duration<double>(scored - first).count() / kPositions / kClimbedShare;
  const double perCompletion = std::chrono::duration<double>(Clock::now() - scored).count() / kCompletions;
  const double slices = static_cast<double>(SliceCount(orders));
  return slices * (26 * 26 * 26 * worker.MidWindows() * perPosition + kCompletedPerSlice * perCompletion);
}

}  // namespace ZIFFRA_NS
