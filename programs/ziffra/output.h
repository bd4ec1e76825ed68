#pragma once
// The tool's standard output: a buffer of its own, written out when full, at the end and,
// when someone may be watching (the output or the input is a terminal), at every line
// end. Every write is checked; after the first that fails nothing more is written, and
// the caller stops.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "machine/model.h"

namespace ZIFFRA_NS {

class Output {
 public:
  Output(std::FILE* out, std::FILE* in)
      : out_(out), interactive_(isatty(fileno(out)) || (in && isatty(fileno(in)))) {}

  bool ok() const { return error_ == 0; }
  int error() const { return error_; }
  bool interactive() const { return interactive_; }

  void Put(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  void Write(std::string_view text) {
    for (char c : text) Put(c);
  }
  // Room for n bytes (at most a few hundred) to be written at the pointer returned, then
  // taken by Commit, which may take fewer.
  char* Claim(std::size_t n) {
    if (sizeof buffer_ - used_ < n) Flush();
    return buffer_ + used_;
  }
  void Commit(std::size_t n) { used_ += n; }
  // A line of the output or of the input has ended: shown at once when interactive.
  void LineEnd() {
    if (interactive_) Flush();
  }
  // Everything written so far handed to the system; false once a write has failed.
  bool Flush() {
    const std::size_t used = used_;
    used_ = 0;  // after a failed write the rest is dropped
    if (error_) return false;
    errno = 0;
    if ((used && std::fwrite(buffer_, 1, used, out_) != used) || std::fflush(out_) != 0)
      error_ = errno ? errno : EIO;
    return error_ == 0;
  }

 private:
  std::FILE* out_;
  bool interactive_;
  int error_ = 0;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

}  // namespace ZIFFRA_NS
