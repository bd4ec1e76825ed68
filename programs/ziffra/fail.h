#pragma once
// The tool's messages: "ziffra: TEXT" on its error stream, which each mode sets to the
// stream it was given before it says anything.
#include <cstdio>

#include "machine/model.h"

namespace ZIFFRA_NS {

extern std::FILE* errors;

// Writes the message and returns status, so that a caller can `return Fail(2, ...)`.
[[gnu::format(printf, 2, 3)]] int Fail(int status, const char* format, ...);

}  // namespace ZIFFRA_NS
