// ziffra MODEL --crib: reads a cipher text, lays the crib where it can stand, runs the
// breaking search and prints the best candidates as options to paste back into ziffra.
#include "programs/ziffra/crib.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "breaking/language.h"
#include "breaking/search.h"
#include "machine/tables.h"
#include "programs/ziffra/fail.h"
#include "programs/ziffra/keysheet.h"

namespace ZIFFRA_NS {

namespace {

constexpr const char* kModelName = kModel.cliName;

std::string ReflectorName(int r) { return kModel.reflectorNames[r]; }

std::string ReflectorList() {
  std::string list;
  for (int r = 0; r < kReflectorCount; ++r) list += (r ? " " : "") + ReflectorName(r);
  return list;
}

int Letter(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return -1;
}

// A whole number from min to max, or -1.
long Number(std::string_view text, long min, long max) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  const long n = std::stol(std::string(text));
  return n < min || n > max ? -1 : n;
}

std::vector<std::string> Words(std::string_view text, const char* separators) {
  std::vector<std::string> words;
  for (;;) {
    const std::size_t start = text.find_first_not_of(separators);
    if (start == std::string_view::npos) return words;
    text.remove_prefix(start);
    const std::size_t end = text.find_first_of(separators);
    words.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return words;
    text.remove_prefix(end);
  }
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

int WheelIndex(const std::string& name) {
  for (int w = 0; w < kWheelCount; ++w)
    if (name == wheellist[w]) return w;
  return -1;
}

int ReflectorIndex(const std::string& name) {
  for (int r = 0; r < kReflectorCount; ++r)
    if (name == ReflectorName(r)) return r;
  return -1;
}

// The options that paste back into ziffra: --key "reflector wheels rings plugs" --ground.
std::string KeyOf(const CribCandidate& c) {
  KeySheet sheet;
  sheet.reflector = ReflectorName(c.reflector);
  for (int i = 0; i < 3; ++i) sheet.wheels[i] = wheellist[c.wheels[i]];
  Positions ground{};
  for (int i = 0; i < kPositions; ++i) {
    sheet.rings[i] = static_cast<short>(c.rings[4 - kPositions + i]);
    ground[i] = static_cast<short>(c.ground[4 - kPositions + i]);
  }
  if constexpr (kModel.hasPlugboard)
    for (int x = 0; x < 26; ++x)
      if (c.plugs[x] > x) sheet.plugs.push_back({static_cast<char>('A' + x), static_cast<char>('A' + c.plugs[x])});
  return KeySheetOptions(sheet, ground);
}

std::string LineOf(const CribCandidate& c) {
  char score[48];
  std::snprintf(score, sizeof score, "%ld.%06ld", c.score / 1000000, c.score % 1000000);
  return KeyOf(c) + "  " + score + "  " + c.text;
}

// A line that LineOf wrote, back into a candidate; false when it is none. (The key-sheet
// parser checks names against the lists the settings loader fills; a merge loads none.)
bool ParseLine(const std::string& line, CribCandidate& c) {
  const std::size_t open = line.find("--key \""), close = line.find('"', open + 7);
  if (open != 0 || close == std::string::npos) return false;
  const std::vector<std::string> key = Words(std::string_view(line).substr(7, close - 7), " ");
  const std::vector<std::string> rest = Words(std::string_view(line).substr(close + 1), " ");
  if (key.size() < 4 + kPositions || rest.size() < 3 || rest.size() > 4 || rest[0] != "--ground" ||
      rest[1].size() != kPositions)
    return false;
  c = CribCandidate{};
  if ((c.reflector = ReflectorIndex(key[0])) < 0) return false;
  for (int i = 0; i < 3; ++i)
    if ((c.wheels[i] = WheelIndex(key[1 + i])) < 0) return false;
  for (int i = 0; i < kPositions; ++i) {
    const long ring = Number(key[4 + i], 1, 26);
    const int ground = Letter(rest[1][i]);
    if (ring < 0 || ground < 0) return false;
    c.rings[4 - kPositions + i] = static_cast<int>(ring - 1);
    c.ground[4 - kPositions + i] = ground;
  }
  for (int x = 0; x < 26; ++x) c.plugs[x] = static_cast<std::int8_t>(x);
  for (std::size_t i = 4 + kPositions; i < key.size(); ++i) {
    const int a = key[i].size() == 2 ? Letter(key[i][0]) : -1, b = key[i].size() == 2 ? Letter(key[i][1]) : -1;
    if (a < 0 || b < 0) return false;
    c.plugs[a] = static_cast<std::int8_t>(b);
    c.plugs[b] = static_cast<std::int8_t>(a);
  }
  const std::size_t dot = rest[2].find('.');
  const long whole = Number(rest[2].substr(0, dot), 0, 1 + kPairWeight),
             part = dot == std::string::npos ? -1 : Number(rest[2].substr(dot + 1), 0, 999999);
  if (whole < 0 || part < 0 || rest[2].size() != dot + 7) return false;
  c.score = whole * 1000000 + part;
  c.text = rest.size() == 4 ? rest[3] : "";
  return true;
}

// The letters of the files in order, or of standard input; all else is dropped.
bool ReadLetters(const std::vector<const char*>& files, std::FILE* in, std::vector<std::uint8_t>& letters,
                 int& status) {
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
      for (std::size_t i = 0; i < n; ++i)
        if (Letter(chunk[i]) >= 0) letters.push_back(static_cast<std::uint8_t>(Letter(chunk[i])));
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

// The progress line on a terminal: slices done, candidates, the time left.
class ProgressLine {
 public:
  ProgressLine(std::FILE* err, bool show) : err_(err), show_(show), start_(std::chrono::steady_clock::now()) {}
  void operator()(const CribProgress& p) {
    if (!show_ || p.total == 0) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char left[32] = "--:--";
    if (p.done > 0) {
      const long seconds = static_cast<long>(elapsed * static_cast<double>(p.total - p.done) / static_cast<double>(p.done));
      std::snprintf(left, sizeof left, "%02ld:%02ld", seconds / 60, seconds % 60);
    }
    std::fprintf(err_, "\r\033[Ksearching: %ld/%ld, %ld candidates, %s left", p.done, p.total, p.stops, left);
    std::fflush(err_);
  }
  void End() {
    if (show_) std::fputs("\r\033[K", err_);
  }

 private:
  std::FILE* err_;
  bool show_;
  std::chrono::steady_clock::time_point start_;
};

// What the shards of one search share: the model, the crib, the restrictions, the number
// of candidates each keeps and the message (its length and a checksum of its letters), so
// that --merge refuses a mix.
std::string ShardHeader(const CribOptions& o, const CribQuery& q) {
  std::uint32_t sum = 2166136261u;
  for (std::uint8_t c : q.cipher) sum = (sum ^ c) * 16777619u;
  char message[64];
  std::snprintf(message, sizeof message, " message of %zu letters %08x", q.cipher.size(), sum);
  std::string head = std::string("# ziffra ") + kModelName + " --crib " + Upper(o.crib);
  if (o.wheels) head += std::string(" --wheels ") + Upper(o.wheels);
  if (o.reflector) head += std::string(" --reflector ") + Upper(o.reflector);
  return head + " --top " + std::to_string(q.top) + message;
}

int Merge(const CribOptions& o, std::size_t top, std::FILE* out) {
  if (o.files.empty()) return Fail(2, "--merge needs the files the shards wrote");
  std::vector<CribCandidate> all;
  std::string search;  // the header of the shards, without the shard's number
  std::vector<bool> seen;
  for (const char* name : o.files) {
    std::FILE* f = std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb");
    if (!f) return Fail(1, "cannot read %s: %s", name, std::strerror(errno));
    std::string line;
    int c;
    int number = 1;
    auto take = [&]() -> int {
      if (line.empty()) return 0;
      if (line[0] == '#') {
        const std::size_t at = line.find(" shard ");
        const std::vector<std::string> parts = at == std::string::npos ? std::vector<std::string>{} : Words(line.substr(at + 7), "/ ");
        const long i = parts.size() >= 2 ? Number(parts[0], 1, 1 << 20) : -1, n = parts.size() >= 2 ? Number(parts[1], 1, 1 << 20) : -1;
        if (i < 0 || n < 0 || i > n) return Fail(2, "%s:%d: not the output of a shard: %s", name, number, line.c_str());
        const std::string head = line.substr(0, at) + " of " + parts[1];
        if (search.empty()) {
          search = head;
          seen.assign(static_cast<std::size_t>(n), false);
          // Each shard kept only its best; more than that cannot be told from them.
          const std::size_t kept = line.find(" --top ");
          const long shardTop = kept == std::string::npos ? -1 : std::atol(line.c_str() + kept + 7);
          if (shardTop > 0 && top > static_cast<std::size_t>(shardTop))
            Fail(0, "warning: the shards kept their best %ld each; the list may miss candidates beyond that", shardTop);
        } else if (head != search) {
          return Fail(2, "%s is the output of another search (\"%s\")", name, line.c_str());
        }
        if (seen[static_cast<std::size_t>(i - 1)]) return Fail(2, "shard %ld/%ld given twice (%s)", i, n, name);
        seen[static_cast<std::size_t>(i - 1)] = true;
        return 0;
      }
      CribCandidate candidate;
      if (!ParseLine(line, candidate)) return Fail(2, "%s:%d: not a candidate line: %s", name, number, line.c_str());
      all.push_back(candidate);
      return 0;
    };
    while ((c = std::fgetc(f)) != EOF) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      if (int status = take()) return status;
      line.clear();
      ++number;
    }
    if (int status = take()) return status;
    if (f != stdin) std::fclose(f);
  }
  if (search.empty()) return Fail(2, "no shard output in the files given");
  std::string missing;
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) missing += " " + std::to_string(i + 1);
  if (!missing.empty()) Fail(0, "warning: shards missing:%s of %zu; their candidates are not in the list", missing.c_str(), seen.size());
  RankCandidates(all, top);
  RankByLanguage(all);
  for (const CribCandidate& candidate : all) std::fprintf(out, "%s\n", LineOf(candidate).c_str());
  return all.empty() ? 1 : 0;
}

}  // namespace

int RunCrib(const CribOptions& o, std::FILE* in, std::FILE* out, std::FILE* err) {
  errors = err;
  std::size_t top = 5;
  if (o.top) {
    const long n = Number(o.top, 1, 100000);
    if (n < 0) return Fail(2, "--top \"%s\" must be a number 1 to 100000", o.top);
    top = static_cast<std::size_t>(n);
  }
  if (o.merge) return Merge(o, top, out);

  CribQuery q;
  q.top = top;
  const unsigned cores = std::thread::hardware_concurrency();
  q.threads = cores ? static_cast<int>(cores) : 1;
  if (o.threads) {
    const long n = Number(o.threads, 1, 1024);
    if (n < 0) return Fail(2, "--threads \"%s\" must be a number 1 to 1024", o.threads);
    q.threads = static_cast<int>(n);
  }
  if (o.shard) {
    const std::vector<std::string> parts = Words(o.shard, "/");
    const long i = parts.size() == 2 ? Number(parts[0], 1, 1 << 20) : -1;
    const long n = parts.size() == 2 ? Number(parts[1], 1, 1 << 20) : -1;
    if (i < 0 || n < 0 || i > n || std::count(o.shard, o.shard + std::strlen(o.shard), '/') != 1)
      return Fail(2, "--shard \"%s\" must be I/N, the I-th of N shards (1 <= I <= N), e.g. 2/4", o.shard);
    q.shard = static_cast<int>(i - 1);
    q.shards = static_cast<int>(n);
  }
  if (o.wheels) {
    const std::vector<std::string> names = Words(o.wheels, ", ");
    if (names.size() != 3)
      return Fail(2, "--wheels needs 3 wheels (left, middle, right), e.g. II,IV,V; got \"%s\"", o.wheels);
    for (int i = 0; i < 3; ++i) {
      q.wheels[i] = WheelIndex(Upper(names[i]));
      if (q.wheels[i] < 0) return Fail(2, "unknown wheel \"%s\" in --wheels \"%s\"", names[i].c_str(), o.wheels);
      for (int j = 0; j < i; ++j)
        if (q.wheels[j] == q.wheels[i]) return Fail(2, "wheel \"%s\" used twice", names[i].c_str());
    }
  }
  if (o.reflector) {
    const std::vector<std::string> name = Words(o.reflector, " ");
    q.reflector = name.size() == 1 ? ReflectorIndex(Upper(name[0])) : -1;
    if (q.reflector < 0)
      return Fail(2, "unknown reflector \"%s\" (%s reflectors: %s)", o.reflector, kModelName, ReflectorList().c_str());
  }

  // The crib: letters A to Z only, and where it stands when "@N" says so.
  std::string_view crib = o.crib;
  int position = -1;
  if (const std::size_t at = crib.rfind('@'); at != std::string_view::npos) {
    const long n = Number(crib.substr(at + 1), 0, 1 << 30);
    if (n < 0) return Fail(2, "the crib's place \"%s\" must be a letter number, 0 for the first letter", o.crib + at + 1);
    position = static_cast<int>(n);
    crib = crib.substr(0, at);
  }
  for (char c : crib) {
    if (Letter(c) < 0)
      return Fail(2, "the crib \"%.*s\" holds \"%c\": a crib is letters A to Z only", static_cast<int>(crib.size()), crib.data(), c);
    q.crib.push_back(static_cast<std::uint8_t>(Letter(c)));
  }
  if (q.crib.empty()) return Fail(2, "the crib is empty: give the plain text guessed, e.g. --crib WETTERBERICHT");

  int status = 0;
  if (!ReadLetters(o.files, in, q.cipher, status)) return status;
  if (q.crib.size() > q.cipher.size())
    return Fail(2, "the crib has %zu letters, the message only %zu", q.crib.size(), q.cipher.size());
  const std::vector<int> places = CribPlaces(q.cipher, q.crib);
  if (position >= 0) {
    if (static_cast<std::size_t>(position) + q.crib.size() > q.cipher.size())
      return Fail(2, "a crib of %zu letters at letter %d runs past the end of the message (%zu letters)",
                  q.crib.size(), position, q.cipher.size());
    for (std::size_t i = 0; i < q.crib.size(); ++i)
      if (q.crib[i] == q.cipher[position + i])
        return Fail(2, "the crib cannot stand at letter %d: its %c would meet %c at letter %zu, and no letter enciphers to itself",
                    position, 'A' + q.crib[i], 'A' + q.cipher[position + i], position + i);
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

  ProgressLine line(err, !o.quiet && isatty(fileno(err)));
  const std::vector<CribCandidate> found = SearchCrib(q, [&](const CribProgress& p) { line(p); });
  line.End();
  if (q.shards > 1) std::fprintf(out, "%s shard %d/%d\n", ShardHeader(o, q).c_str(), q.shard + 1, q.shards);
  for (const CribCandidate& c : found) std::fprintf(out, "%s\n", LineOf(c).c_str());
  if (std::fflush(out) != 0 || std::ferror(out)) return Fail(1, "cannot write the output: %s", std::strerror(errno));
  if (found.empty() && q.shards == 1) return Fail(1, "no setting stands the crib");
  return 0;
}

}  // namespace ZIFFRA_NS
