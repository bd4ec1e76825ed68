// The pause of the slow batch run.
#include "machine/batch.h"

#include "platform/clock.h"

namespace ZIFFRA_NS {

// A pause on the steady clock: it needs no calibration, and like the pause of the slow
// run it processes no input and draws nothing.
short wheeldelay() {
  Pause(100);
  return 0;
}

}  // namespace ZIFFRA_NS
