// The pause of the slow batch run.
#include "machine/batch.h"

#include <chrono>

namespace ZIFFRA_NS {

// A busy wait on the steady clock: it needs no calibration, and like the pause of the
// slow run it processes no input and draws nothing.
short wheeldelay() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < end) {
  }
  return 0;
}

}  // namespace ZIFFRA_NS
