// The candidates' lines written and read back, and the merge of the shards' outputs.
#include "breaking/shards.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "breaking/language.h"
#include "machine/keysheet.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

constexpr const char* kModelName = kModel.cliName;

// Longest line a shard writes (a candidate's options, score and text are far shorter), and
// candidates a merge holds at a time beyond the ones it keeps.
constexpr std::size_t kLongestShardLine = 1024;
constexpr std::size_t kMergeSlack = 256;

// The format of the candidates' lines a shard's header names. Format 1, whose headers name
// none, had no reading: its lines end in the score and the text.
constexpr long kLineFormat = 2;

[[gnu::format(printf, 1, 0)]] std::string Formatted(const char* format, std::va_list args) {
  std::va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

[[gnu::format(printf, 1, 2)]] std::string Said(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Formatted(format, args);
  va_end(args);
  return text;
}

// The options that paste back into ziffra: --key "reflector wheels rings plugs" --ground.
std::string OptionsOf(const CribCandidate& c) {
  KeySheet sheet;
  sheet.reflector = kModel.reflectorNames[c.reflector];
  for (std::size_t i = 0; i < sheet.wheels.size(); ++i) sheet.wheels[i] = wheellist[c.wheels[i]];
  Positions ground{};
  for (std::size_t i = 0; i < ground.size(); ++i) {
    sheet.rings[i] = static_cast<short>(c.rings[kFirstPosition + i]);
    ground[i] = static_cast<short>(c.ground[kFirstPosition + i]);
  }
  if constexpr (kModel.hasPlugboard)
    for (std::size_t x = 0; x < c.plugs.size(); ++x)
      if (c.plugs[x] > static_cast<int>(x))
        sheet.plugs.push_back({static_cast<char>('A' + x), static_cast<char>('A' + c.plugs[x])});
  return KeySheetOptions(sheet, ground);
}

// A line of a shard file as an error quotes it: its first few dozen characters, bytes that
// are not printable ASCII as \xNN.
std::string QuotedLine(std::string_view line) {
  constexpr std::size_t kQuoted = 40;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < line.size() && i < kQuoted; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02x", c);
    quoted += escaped;
  }
  return quoted + (line.size() > kQuoted ? "\"..." : "\"");
}

}  // namespace

long WholeNumber(std::string_view text, long min, long max) {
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

int ReflectorIndex(std::string_view name) {
  for (int r = 0; r < kReflectorCount; ++r)
    if (name == kModel.reflectorNames[r]) return r;
  return -1;
}

std::string ScoreText(long score) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld.%06ld", score / 1000000, score % 1000000);
  return text;
}

std::string ReadingText(long reading) {
  char text[48];
  const long size = reading < 0 ? -reading : reading;
  std::snprintf(text, sizeof text, "%s%ld.%06ld", reading < 0 ? "-" : "", size / 1000000, size % 1000000);
  return text;
}

std::string CandidateLine(const CribCandidate& c) {
  return OptionsOf(c) + "  " + ScoreText(c.score) + "  " + ReadingText(c.reading) + "  " + c.text;
}

namespace {

// A number with six decimals, as ScoreText and ReadingText write it, in millionths; false when
// the text is none or its whole part is above most.
bool Millionths(std::string_view text, long most, long& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || text.size() != dot + 7) return false;
  const long whole = WholeNumber(text.substr(0, dot), 0, most), part = WholeNumber(text.substr(dot + 1), 0, 999999);
  if (whole < 0 || part < 0) return false;
  value = (negative ? -1 : 1) * (whole * 1000000 + part);
  return true;
}

}  // namespace

// The key-sheet parser checks names against the lists the settings loader fills; a merge
// loads none, so the names are looked up in the model's own.
bool ParseCandidateLine(const std::string& line, CribCandidate& c, bool withReading) {
  const std::size_t open = line.find("--key \""), close = line.find('"', open + 7);
  if (open != 0 || close == std::string::npos) return false;
  const std::vector<std::string> key = Words(std::string_view(line).substr(7, close - 7), " ");
  const std::vector<std::string> rest = Words(std::string_view(line).substr(close + 1), " ");
  const std::size_t numbers = withReading ? 2 : 1;  // the score, and the reading
  if (key.size() < 4 + kPositions || rest.size() < 2 + numbers || rest.size() > 3 + numbers || rest[0] != "--ground" ||
      rest[1].size() != kPositions)
    return false;
  c = CribCandidate{};
  if ((c.reflector = ReflectorIndex(key[0])) < 0) return false;
  for (std::size_t i = 0; i < c.wheels.size(); ++i)
    if ((c.wheels[i] = WheelIndex(key[1 + i])) < 0) return false;
  for (std::size_t i = 0; i < kPositions; ++i) {
    const long ring = WholeNumber(key[4 + i], 1, 26);
    const int ground = Letter(rest[1][i]);
    if (ring < 0 || ground < 0) return false;
    c.rings[kFirstPosition + i] = static_cast<int>(ring - 1);
    c.ground[kFirstPosition + i] = ground;
  }
  // The plugs as a key sheet takes them: no letter plugged to itself or twice.
  std::string plugList, error;
  for (std::size_t i = 4 + kPositions; i < key.size(); ++i) plugList += key[i] + " ";
  std::vector<std::string> pairs;
  if (!ParsePlugs(plugList, pairs, error)) return false;
  for (std::size_t x = 0; x < c.plugs.size(); ++x) c.plugs[x] = static_cast<std::int8_t>(x);
  for (const std::string& pair : pairs) {  // capitals: the parser took no other
    c.plugs[static_cast<std::size_t>(pair[0] - 'A')] = static_cast<std::int8_t>(pair[1] - 'A');
    c.plugs[static_cast<std::size_t>(pair[1] - 'A')] = static_cast<std::int8_t>(pair[0] - 'A');
  }
  // A score lies from 0 to 1 + kPairWeight; a reading, a mean log10 probability, below 0.
  if (!Millionths(rest[2], 1 + kPairWeight, c.score) || c.score < 0) return false;
  if (withReading && (!Millionths(rest[3], 99, c.reading) || c.reading > 0)) return false;
  c.text = rest.size() == 3 + numbers ? rest[2 + numbers] : "";
  return true;
}

std::string ShardHeader(const CribQuery& q, std::string_view crib, const char* wheels, const char* reflector) {
  std::uint32_t sum = 2166136261u;
  for (std::uint8_t c : q.cipher) sum = (sum ^ c) * 16777619u;
  // Bare steps tell messages of the same letters apart; a message without any sums as before.
  for (std::size_t j = 0; j < q.presses.size(); ++j)
    if (q.presses[j] > 1) sum = (sum ^ static_cast<std::uint32_t>(j * 131 + static_cast<std::size_t>(q.presses[j]))) * 16777619u;
  char message[64];
  std::snprintf(message, sizeof message, " message of %zu letters %08x", q.cipher.size(), sum);
  std::string head = std::string("# ziffra ") + kModelName + (crib.empty() ? std::string(" --no-crib") : " --crib " + Upper(crib));
  if (wheels) head += std::string(" --wheels ") + Upper(wheels);
  if (reflector) head += std::string(" --reflector ") + Upper(reflector);
  return head + " --top " + std::to_string(q.top) + message + " format " + std::to_string(kLineFormat);
}

bool ShardMerge::Refuse(int status, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  error_ = Formatted(format, args);
  va_end(args);
  status_ = status;
  return false;
}

// One line of a shard's output, its line end taken off; false when it is refused.
bool ShardMerge::Take(std::string& line, const std::string& shown, int number, bool& headed) {
  const std::string ours = std::string("# ziffra ") + kModelName + " ";
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return true;
  if (line[0] == '#') {
    if (line.rfind("# ziffra ", 0) == 0 && line.rfind(ours, 0) != 0) {
      const std::vector<std::string> words = Words(line, " ");
      return Refuse(2, "%s:%d: the output of a ziffra %s search, not of ziffra %s", shown.c_str(), number,
                    words.size() > 2 ? QuotedLine(words[2]).c_str() : "\"\"", kModelName);
    }
    const std::size_t at = line.find(" shard ");
    const std::vector<std::string> parts = at == std::string::npos ? std::vector<std::string>{} : Words(line.substr(at + 7), "/ ");
    const long i = parts.size() == 2 ? WholeNumber(parts[0], 1, 1 << 20) : -1,
               n = parts.size() == 2 ? WholeNumber(parts[1], 1, 1 << 20) : -1;
    if (line.rfind(ours, 0) != 0 || i < 0 || n < 0 || i > n)
      return Refuse(2, "%s:%d: not the output of a shard: %s", shown.c_str(), number, QuotedLine(line).c_str());
    // The lines' format: earlier shards' headers name none.
    const std::size_t named = line.rfind(" format ", at);
    const long format = named == std::string::npos ? 1 : WholeNumber(line.substr(named + 8, at - named - 8), 1, 1 << 20);
    if (format < 1 || format > kLineFormat)
      return Refuse(2, "%s:%d: candidate lines of format %s, which this ziffra does not read (it reads formats 1 to %ld)",
                    shown.c_str(), number, QuotedLine(line.substr(named + 8, at - named - 8)).c_str(), kLineFormat);
    if (!search_.empty() && format != format_)
      return Refuse(2,
                    "%s:%d: a shard whose lines are of format %ld among shards of format %ld: lines of format 1 carry "
                    "no reading of the whole message, so the two cannot be ranked together; search the shards of "
                    "format 1 again",
                    shown.c_str(), number, format, format_);
    const std::string head = line.substr(0, at) + " of " + parts[1];
    if (search_.empty()) {
      format_ = format;
      if (format == 1)
        warnings_.push_back(
            "warning: the shards' lines are of format 1, with no reading of the whole message: their candidates are "
            "ordered by the language of the letters the lines show");
      search_ = head;
      seen_.assign(static_cast<std::size_t>(n), false);
      // Each shard kept only its best; more than that cannot be told from them.
      const std::size_t kept = line.find(" --top ");
      const long shardTop = kept == std::string::npos ? -1 : std::atol(line.c_str() + kept + 7);
      if (shardTop > 0 && top_ > static_cast<std::size_t>(shardTop))
        warnings_.push_back(
            Said("warning: the shards kept their best %ld each; the list may miss candidates beyond that", shardTop));
      const std::size_t length = line.find(" message of ");
      if (length != std::string::npos) letters_ = static_cast<std::size_t>(std::atol(line.c_str() + length + 12));
    } else if (head != search_) {
      return Refuse(2, "%s:%d: the output of another search: %s", shown.c_str(), number, QuotedLine(line).c_str());
    }
    if (seen_[static_cast<std::size_t>(i - 1)]) return Refuse(2, "shard %ld/%ld given twice (%s)", i, n, shown.c_str());
    seen_[static_cast<std::size_t>(i - 1)] = true;
    headed = true;
    return true;
  }
  CribCandidate candidate;
  if (!headed)
    return Refuse(2, "%s:%d: not the output of a shard (no shard's header before it): %s", shown.c_str(), number,
                  QuotedLine(line).c_str());
  if (!ParseCandidateLine(line, candidate, format_ > 1))
    return Refuse(2, "%s:%d: not a candidate line: %s", shown.c_str(), number, QuotedLine(line).c_str());
  if (format_ == 1) candidate.reading = LanguageReading(candidate.text);
  all_.push_back(std::move(candidate));
  if (all_.size() >= LanguagePool(top_) + kMergeSlack) RankCandidates(all_, LanguagePool(top_));
  return true;
}

bool ShardMerge::Read(std::FILE* stream, const std::string& shown) {
  bool headed = false, any = false;
  int number = 0;
  std::string line;
  for (int c; (c = std::fgetc(stream)) != EOF;) {
    any = true;
    if (c != '\n') {
      // A longer line is no shard's; it is refused without reading on to its end.
      if (line.size() == kLongestShardLine)
        return Refuse(2, "%s:%d: a line longer than %zu characters, not the output of a shard: %s", shown.c_str(),
                      number + 1, kLongestShardLine, QuotedLine(line).c_str());
      line += static_cast<char>(c);
      continue;
    }
    if (!Take(line, shown, ++number, headed)) return false;
    line.clear();
  }
  if (std::ferror(stream)) return Refuse(1, "cannot read %s: %s", shown.c_str(), std::strerror(errno));
  if (!Take(line, shown, ++number, headed)) return false;
  if (!any) return Refuse(2, "%s is empty: no shard output in it", shown.c_str());
  if (!headed) return Refuse(2, "%s holds no shard output", shown.c_str());
  return true;
}

std::vector<std::string> ShardMerge::TakeWarnings() {
  std::vector<std::string> said;
  said.swap(warnings_);
  return said;
}

bool ShardMerge::Finish(std::vector<CribCandidate>& chosen) {
  std::string missing;
  for (std::size_t i = 0; i < seen_.size(); ++i)
    if (!seen_[i]) missing += " " + std::to_string(i + 1);
  if (!missing.empty())
    warnings_.push_back(Said("warning: shards missing:%s of %zu; their candidates are not in the list", missing.c_str(),
                             seen_.size()));
  if (all_.empty()) return Refuse(1, "no setting stands the crib in the shards given");
  ChooseCandidates(all_, top_);
  chosen = std::move(all_);
  all_.clear();
  return true;
}

}  // namespace ZIFFRA_NS
