#pragma once
// The breaking mode of the command-line tool: --crib searches for the setting of a cipher
// text from a crib, --merge combines the candidates of shards searched apart.
#include <cstdio>
#include <vector>

#include "machine/model.h"

namespace ZIFFRA_NS {

struct CribOptions {
  const char* crib = nullptr;     // TEXT or TEXT@N
  const char* top = nullptr;      // candidates shown
  const char* threads = nullptr;
  const char* shard = nullptr;    // I/N
  const char* wheels = nullptr;   // the wheel order, when known
  const char* reflector = nullptr;
  bool merge = false, quiet = false;
  bool noCrib = false;            // search from the cipher text alone
  std::vector<const char*> files;  // the cipher text, or with --merge the shards' outputs
};

// Exit status: 0 candidates found, 1 none or a file that could not be read, 2 bad input.
int RunCrib(const CribOptions& options, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace ZIFFRA_NS
