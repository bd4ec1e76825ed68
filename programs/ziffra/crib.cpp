// ziffra MODEL --crib: reads a cipher text, lays the crib where it can stand, runs the
// breaking search and prints the best candidates as options to paste back into ziffra.
#include "programs/ziffra/crib.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "breaking/ciphertext_only.h"
#include "breaking/language.h"
#include "breaking/search.h"
#include "breaking/shards.h"
#include "machine/keysheet.h"
#include "machine/tables.h"
#include "programs/ziffra/fail.h"

namespace ZIFFRA_NS {

namespace {

// Turns the text options of a crib search into a CribQuery and prints what SearchCrib finds, one
// candidate a line: pasteable options, score, text. LineOf writes that line and ParseLine reads it
// back, so both must change together. RunCrib sets the error stream first, then either hands over
// to Merge, which works on earlier outputs alone, or checks the options, reads the message and
// places the crib before it searches. A sharded search also prints a header, by which Merge tells
// whether the files belong together and which shards are absent.
constexpr const char* kModelName = kModel.cliName;

// Bare steps in a row the message may hold before a letter, and one for the letter.
constexpr int kMostPresses = 100000;

std::string ReflectorList() {
  std::string list;
  for (int r = 0; r < kReflectorCount; ++r) list += std::string(r ? " " : "") + kModel.reflectorNames[r];
  return list;
}

// The character that begins at byte `at`: a whole UTF-8 sequence, or where there is none
// a byte that is no printable ASCII as \xNN.
std::string CharacterAt(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
  bool whole = length > 0 && at + length <= text.size();
  for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[at + k]) & 0xC0) == 0x80;
  if (whole && (length > 1 || (lead >= 0x20 && lead < 0x7F))) return std::string(text.substr(at, length));
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", lead);
  return escaped;
}

// The letters of the files in order, or of standard input, and the key presses of each: a
// "-" is a bare step of the wheels, as the tool's enciphering writes it; all else is dropped.
bool ReadLetters(const std::vector<const char*>& files, std::FILE* in, std::vector<std::uint8_t>& letters,
                 std::vector<int>& presses, int& status) {
  int steps = 1;  // the presses of the next letter
  std::vector<const char*> names = files;
  if (names.empty()) names.push_back("-");
  for (const char* name : names) {
    const bool standard = std::strcmp(name, "-") == 0;
    std::FILE* f = standard ? in : std::fopen(name, "rb");
    if (!f) {
      status = Fail(1, "cannot read %s: %s", name, std::strerror(errno));
      return false;
    }
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
      for (std::size_t i = 0; i < n; ++i) {
        if (chunk[i] == '-') ++steps;
        if (Letter(chunk[i]) < 0) continue;
        letters.push_back(static_cast<std::uint8_t>(Letter(chunk[i])));
        presses.push_back(steps);
        steps = 1;
      }
    }
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    if (!standard) std::fclose(f);
    if (failed) {
      status = Fail(1, "cannot read %s: %s", standard ? "standard input" : name, std::strerror(error));
      return false;
    }
  }
  return true;
}

// Minutes to seconds and "MM:SS", or "H:MM:SS" beyond an hour.
std::string Duration(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(text, sizeof text, "%02ld:%02ld", s / 60, s % 60);
  return text;
}

// The progress of the search: on a terminal a line kept up to date; elsewhere, as in a log,
// a line at least every minute. Both say once, when the first slices have shown the speed,
// how long the whole search will take: once each thread has finished one, as a slice may
// take seconds and the others are then as far along.
class ProgressLine {
 public:
  ProgressLine(std::FILE* err, bool quiet, bool terminal, int threads)
      : err_(err), quiet_(quiet), terminal_(terminal), threads_(threads), start_(std::chrono::steady_clock::now()) {}
  void operator()(const CribProgress& p) {
    if (quiet_ || p.total == 0) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string left = "--:--";
    if (p.done > 0) left = Duration(elapsed * static_cast<double>(p.total - p.done) / static_cast<double>(p.done));
    if (!estimated_ && p.done >= threads_ && p.done < p.total && (elapsed >= kEstimateAfter || p.done * 50 >= p.total)) {
      estimated_ = true;
      if (terminal_) std::fputs("\r\033[K", err_);
      std::fprintf(err_, "ziffra: the search will take about %s in all (judged by its first %ld of %ld slices)\n",
                   Duration(elapsed * static_cast<double>(p.total) / static_cast<double>(p.done)).c_str(), p.done,
                   p.total);
    }
    if (terminal_) {
      std::fprintf(err_, "\r\033[Ksearching: %ld/%ld, %ld candidates, %s left", p.done, p.total, p.stops, left.c_str());
    } else if (elapsed >= nextLine_) {
      nextLine_ += kLogInterval;
      std::fprintf(err_, "ziffra: searching: %ld/%ld, %ld candidates, %s left\n", p.done, p.total, p.stops, left.c_str());
    }
    std::fflush(err_);
  }
  void End() {
    if (!quiet_ && terminal_) std::fputs("\r\033[K", err_);
  }

 private:
  static constexpr double kLogInterval = 60;  // seconds between lines in a log
  static constexpr double kEstimateAfter = 5;  // seconds of search the estimate waits for at most
  std::FILE* err_;
  bool quiet_, terminal_, estimated_ = false;
  int threads_;
  double nextLine_ = kLogInterval;
  std::chrono::steady_clock::time_point start_;
};

// Warns, before the search, when many positions will stand the crib's test: each costs a
// completion, far more than a test, so the search may take long (a weak menu: the crib's
// letters close few loops). The figure is also written when not quiet.
void SayOutlook(const CribQuery& q, bool quiet) {
  constexpr double kManyStanding = 200000;  // about half a minute of completions on one core
  const CribOutlook outlook = LookAhead(q);
  if (outlook.standing > kManyStanding)
    Fail(0, "warning: a weak crib: about %.0f settings of the wheels and plugs will stand its test, in %.0f positions "
            "tested; each must be completed, so the search may take long; a longer crib, or one whose letters close "
            "more loops, would help", outlook.standing, outlook.tests);
  else if (!quiet && outlook.stood == 0)
    Fail(0, "few settings will stand the crib's test: none in %d of the %.0f positions", outlook.samples, outlook.tests);
  else if (!quiet)
    Fail(0, "about %.0f settings will stand the crib's test, in %.0f positions", outlook.standing, outlook.tests);
  if (!quiet)
    Fail(0, "the search will take about %s on %d thread%s (judged from a sample of its tests)",
         Duration(outlook.seconds / q.threads / q.shards).c_str(), q.threads, q.threads == 1 ? "" : "s");
}

// Says on the error stream what random letters would score beside the best candidate, and
// warns when the best does not stand clearly above it: then the candidates are chance, and
// `cause` says what is likely wrong.
void JudgeCandidates(const std::vector<CribCandidate>& found, std::size_t letters, bool quiet, const char* cause) {
  if (found.empty() || letters == 0) return;  // nothing to judge, or shards that did not say their length
  const std::string random = ScoreText(RandomScore()), clear = ScoreText(ClearScore(letters));
  // The language may have put a near setting of a lower score first.
  const long best = std::max_element(found.begin(), found.end(), [](const CribCandidate& a, const CribCandidate& b) {
                        return a.score < b.score;
                      })->score;
  if (best < ClearScore(letters))
    Fail(0, "warning: no candidate stands clearly above random letters (they would score about %s, clearly above "
            "is %s or more for %zu letters): %s",
         random.c_str(), clear.c_str(), letters, cause);
  else if (!quiet)
    Fail(0, "random letters would score about %s; clearly above is %s or more for %zu letters", random.c_str(),
         clear.c_str(), letters);
}

// What is likely wrong when no candidate stands clearly above random letters.
constexpr const char* kCribCause = "the crib may be wrong, or stand elsewhere";
constexpr const char* kNoCribCause =
    "the message may be too short for a search without a crib, or not enciphered on this machine";

// The shards' outputs, read one after the other, and the best of them together.
int Merge(const CribOptions& o, std::size_t top, std::FILE* in, std::FILE* out) {
  if (o.files.empty()) return Fail(2, "--merge needs the files the shards wrote");
  ShardMerge merge(top);
  auto sayWarnings = [&] {
    for (const std::string& warning : merge.TakeWarnings()) Fail(0, "%s", warning.c_str());
  };
  for (const char* name : o.files) {
    const bool standard = std::strcmp(name, "-") == 0;
    std::FILE* file = standard ? in : std::fopen(name, "rb");
    if (!file) return Fail(1, "cannot read %s: %s", name, std::strerror(errno));
    const bool read = merge.Read(file, standard ? "standard input" : name);
    if (!standard) std::fclose(file);
    sayWarnings();
    if (!read) return Fail(merge.status(), "%s", merge.error().c_str());
  }
  std::vector<CribCandidate> chosen;
  const bool found = merge.Finish(chosen);
  sayWarnings();
  if (!found) return Fail(merge.status(), "%s", merge.error().c_str());
  for (const CribCandidate& candidate : chosen) std::fprintf(out, "%s\n", CandidateLine(candidate).c_str());
  if (std::fflush(out) != 0 || std::ferror(out)) return Fail(1, "cannot write the output: %s", std::strerror(errno));
  JudgeCandidates(chosen, merge.letters(), o.quiet, merge.noCrib() ? kNoCribCause : kCribCause);
  return 0;
}

// --no-crib: the search from the cipher text alone, its candidates written as the crib
// search writes them.
int SearchWithoutCrib(const CribOptions& o, CribQuery& q, std::FILE* out, std::FILE* err) {
  // The shortest messages the search breaks most of, by the recall harness.
  constexpr std::size_t kShortest = kModel.hasPlugboard ? 250 : 100;
  if (q.cipher.empty()) return Fail(2, "the message holds no letters to search");
  if (q.cipher.size() < kShortest)
    Fail(0, "warning: a message of %zu letters is short for a search without a crib; from the cipher text alone "
            "most messages of %zu letters or more break, shorter ones seldom; a crib would help",
         q.cipher.size(), kShortest);
  if (!o.quiet)
    Fail(0, "the search will take about %s on %d thread%s (judged from a sample of its work)",
         Duration(CipherTextSeconds(q) / q.threads / q.shards).c_str(), q.threads, q.threads == 1 ? "" : "s");
  ProgressLine line(err, o.quiet, isatty(fileno(err)) != 0, q.threads);
  const auto progress = [&](const CribProgress& p) { line(p); };
  const std::vector<CribCandidate> found = o.shard ? SearchCipherTextPool(q, progress) : SearchCipherText(q, progress);
  line.End();
  if (o.shard) std::fprintf(out, "%s shard %d/%d\n", ShardHeader(q, "", o.wheels, o.reflector).c_str(), q.shard + 1, q.shards);
  for (const CribCandidate& c : found) std::fprintf(out, "%s\n", CandidateLine(c).c_str());
  if (std::fflush(out) != 0 || std::ferror(out)) return Fail(1, "cannot write the output: %s", std::strerror(errno));
  if (!o.shard) JudgeCandidates(found, q.cipher.size(), o.quiet, kNoCribCause);
  return 0;
}

}  // namespace

int RunCrib(const CribOptions& o, std::FILE* in, std::FILE* out, std::FILE* err) {
  errors = err;
  std::size_t top = 5;
  if (o.top) {
    const long n = WholeNumber(o.top, 1, 100000);
    if (n < 0) return Fail(2, "--top \"%s\" must be a number 1 to 100000", o.top);
    top = static_cast<std::size_t>(n);
  }
  if (o.merge) return Merge(o, top, in, out);

  CribQuery q;
  q.top = top;
  const unsigned cores = std::thread::hardware_concurrency();
  q.threads = cores ? static_cast<int>(cores) : 1;
  if (o.threads) {
    const long n = WholeNumber(o.threads, 1, 1024);
    if (n < 0) return Fail(2, "--threads \"%s\" must be a number 1 to 1024", o.threads);
    q.threads = static_cast<int>(n);
  }
  if (o.shard) {
    const std::vector<std::string> parts = Words(o.shard, "/");
    const long i = parts.size() == 2 ? WholeNumber(parts[0], 1, 1 << 20) : -1;
    const long n = parts.size() == 2 ? WholeNumber(parts[1], 1, 1 << 20) : -1;
    if (i < 0 || n < 0 || i > n || std::count(o.shard, o.shard + std::strlen(o.shard), '/') != 1)
      return Fail(2, "--shard \"%s\" must be I/N, the I-th of N shards (1 <= I <= N), e.g. 2/4", o.shard);
    q.shard = static_cast<int>(i - 1);
    q.shards = static_cast<int>(n);
  }
  if (o.wheels) {
    std::array<std::string, 3> names;
    std::string error;
    if (!ParseWheels(o.wheels, names, error)) return Fail(2, "--wheels: %s", error.c_str());
    for (std::size_t i = 0; i < names.size(); ++i) q.wheels[i] = WheelIndex(names[i]);
  }
  if (o.reflector) {
    const std::vector<std::string> name = Words(o.reflector, " ");
    q.reflector = name.size() == 1 ? ReflectorIndex(Upper(name[0])) : -1;
    if (q.reflector < 0)
      return Fail(2, "unknown reflector \"%s\" (%s reflectors: %s)", o.reflector, kModelName, ReflectorList().c_str());
  }

  // The crib: letters A to Z only, and where it stands when "@N" says so.
  std::string_view crib = o.crib ? o.crib : "";
  int position = -1;
  if (const std::size_t at = crib.rfind('@'); at != std::string_view::npos) {
    const long n = WholeNumber(crib.substr(at + 1), 0, 1 << 30);
    if (n < 0) return Fail(2, "the crib's place \"%s\" must be a letter number, 0 for the first letter", o.crib + at + 1);
    position = static_cast<int>(n);
    crib = crib.substr(0, at);
  }
  for (std::size_t i = 0; i < crib.size(); ++i) {
    if (Letter(crib[i]) < 0)
      return Fail(2, "the crib \"%.*s\" holds \"%s\": a crib is letters A to Z only", static_cast<int>(crib.size()),
                  crib.data(), CharacterAt(crib, i).c_str());
    q.crib.push_back(static_cast<std::uint8_t>(Letter(crib[i])));
  }
  if (q.crib.empty() && !o.noCrib)
    return Fail(2, "the crib is empty: give the plain text guessed, e.g. --crib WETTERBERICHT");

  int status = 0;
  if (!ReadLetters(o.files, in, q.cipher, q.presses, status)) return status;
  if (std::any_of(q.presses.begin(), q.presses.end(), [](int p) { return p > kMostPresses; }))
    return Fail(2, "more than %d bare steps (\"-\") in a row in the message", kMostPresses - 1);
  if (o.noCrib) return SearchWithoutCrib(o, q, out, err);
  if (q.crib.size() > q.cipher.size())
    return Fail(2, "the crib has %zu letters, the message only %zu", q.crib.size(), q.cipher.size());
  const std::vector<int> places = CribPlaces(q.cipher, q.crib, q.presses);
  if (position >= 0) {
    if (static_cast<std::size_t>(position) + q.crib.size() > q.cipher.size())
      return Fail(2, "a crib of %zu letters at letter %d runs past the end of the message (%zu letters)",
                  q.crib.size(), position, q.cipher.size());
    const std::size_t at = static_cast<std::size_t>(position);
    for (std::size_t i = 0; i < q.crib.size(); ++i) {
      if (q.crib[i] == q.cipher[at + i])
        return Fail(2, "the crib cannot stand at letter %d: its %c would meet %c at letter %zu, and no letter enciphers to itself",
                    position, 'A' + q.crib[i], 'A' + q.cipher[at + i], at + i);
      if (i > 0 && q.presses[at + i] > 1)
        return Fail(2, "the crib cannot stand at letter %d: a bare step (\"-\") before letter %zu falls inside it",
                    position, at + i);
    }
    q.places = {position};
  } else {
    if (places.empty())
      return Fail(2, "the crib can stand nowhere in the message: at every place one of its letters meets the same letter, and no letter enciphers to itself");
    q.places = places;
    if (!o.quiet) {
      std::string list;
      for (int p : places) list += " " + std::to_string(p);
      Fail(0, "the crib can stand at %zu places:%s", places.size(), list.c_str());
    }
  }

  SayOutlook(q, o.quiet);
  ProgressLine line(err, o.quiet, isatty(fileno(err)) != 0, q.threads);
  // A shard writes all the candidates the best are chosen from; the merge chooses.
  const auto progress = [&](const CribProgress& p) { line(p); };
  const std::vector<CribCandidate> found = o.shard ? SearchCribPool(q, progress) : SearchCrib(q, progress);
  line.End();
  if (o.shard) std::fprintf(out, "%s shard %d/%d\n", ShardHeader(q, o.crib, o.wheels, o.reflector).c_str(), q.shard + 1, q.shards);
  for (const CribCandidate& c : found) std::fprintf(out, "%s\n", CandidateLine(c).c_str());
  if (std::fflush(out) != 0 || std::ferror(out)) return Fail(1, "cannot write the output: %s", std::strerror(errno));
  if (o.shard) return 0;  // the merge judges the shards' candidates together
  if (found.empty()) return Fail(1, "no setting stands the crib");
  JudgeCandidates(found, q.cipher.size(), o.quiet, kCribCause);
  return 0;
}

}  // namespace ZIFFRA_NS
