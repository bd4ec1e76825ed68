#pragma once
// The candidates as the tool prints them, one line each: the options that paste back into
// ziffra (--key "..." --ground ...), the score, the reading and the message's start. A shard of a search
// writes the same lines after a header naming the search; the merge reads the outputs of
// shards searched apart back into the list of one search.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "breaking/candidate.h"
#include "breaking/search.h"

namespace ZIFFRA_NS {

// A whole number from min to max, or -1.
long WholeNumber(std::string_view text, long min, long max);
// The words of text between any of the separators.
std::vector<std::string> Words(std::string_view text, const char* separators);
// The place of a reflector's name (in capitals) among the model's reflectors, or -1.
int ReflectorIndex(std::string_view name);

// A score in millionths as the lines show it: "0.118224".
std::string ScoreText(long score);
// A language reading in millionths as the lines show it: "-4.012345".
std::string ReadingText(long reading);
// The candidate's line, without a line end.
std::string CandidateLine(const CribCandidate& c);
// A line that CandidateLine wrote, back into a candidate; false when it is none. Without
// withReading, a line of the earlier format, with no reading (left 0).
bool ParseCandidateLine(const std::string& line, CribCandidate& c, bool withReading = true);

// What the shards of one search share, so that a merge refuses a mix: the model, the crib
// (empty for a search without one), the restrictions (wheels and reflector as given, or
// null), the number of candidates each keeps, the message (its length and a checksum of its
// letters and bare steps) and the format of the candidates' lines. A shard's output begins
// with it and " shard I/N".
std::string ShardHeader(const CribQuery& q, std::string_view crib, const char* wheels, const char* reflector);

// The outputs of the shards of one search, read one stream at a time, chosen from as one
// search would choose. A refusal stops the merge: status() (1 a stream that could not be
// read, 2 input that is no shard's output) and error() say why.
class ShardMerge {
 public:
  explicit ShardMerge(std::size_t top) : top_(top) {}

  // Reads a shard's output to the end of the stream, which `shown` names in messages.
  bool Read(std::FILE* stream, const std::string& shown);
  // The warnings said since the last call, in order.
  std::vector<std::string> TakeWarnings();
  // After the last stream: the best `top` candidates into chosen; false with status 1 when
  // the shards hold none.
  bool Finish(std::vector<CribCandidate>& chosen);

  int status() const { return status_; }
  const std::string& error() const { return error_; }
  // The message's letters, as the headers say; 0 when they do not.
  std::size_t letters() const { return letters_; }
  // Whether the shards searched without a crib.
  bool noCrib() const { return search_.find(" --no-crib ") != std::string::npos; }

 private:
  bool Take(std::string& line, const std::string& shown, int number, bool& headed);
  [[gnu::format(printf, 3, 4)]] bool Refuse(int status, const char* format, ...);

  std::size_t top_;
  std::vector<CribCandidate> all_;  // the best so far, never many more than the language chooses from
  std::string search_;              // the header of the shards, without the shard's number
  std::vector<bool> seen_;
  std::size_t letters_ = 0;
  long format_ = 0;  // of the shards' lines, as their first header says
  std::vector<std::string> warnings_;
  int status_ = 0;
  std::string error_;
};

}  // namespace ZIFFRA_NS
