// The rotor period: steps the machine until its window positions repeat one of the
// first ten, then puts the machine back as it was.
#include "machine/period.h"

#include <cstdio>
#include <cstring>

#include "machine/effects.h"
#include "machine/stepping.h"

namespace ZIFFRA_NS {

namespace {

constexpr long kStepLimit = 457000;

struct Position {
  short four, left, mid, right;
  bool operator==(const Position&) const = default;
};

Position Present() { return {fourindex, leftindex, midindex, rightindex}; }

// The wheel tables turn together with their counters, so both are saved; putting back only one
// would leave them out of step.
struct SavedState {
  signed char right[26], mid[26], left[26], four[26];
  short rightindex, midindex, leftindex, fourindex;
};

SavedState Save() {
  SavedState s;
  std::memcpy(s.right, right, 26);
  std::memcpy(s.mid, mid, 26);
  std::memcpy(s.left, left, 26);
  std::memcpy(s.four, four, 26);
  s.rightindex = rightindex;
  s.midindex = midindex;
  s.leftindex = leftindex;
  s.fourindex = fourindex;
  return s;
}

void Restore(const SavedState& s) {
  std::memcpy(right, s.right, 26);
  std::memcpy(mid, s.mid, 26);
  std::memcpy(left, s.left, 26);
  std::memcpy(four, s.four, 26);
  rightindex = s.rightindex;
  midindex = s.midindex;
  leftindex = s.leftindex;
  fourindex = s.fourindex;
}

// Offsets 0..25 become letters: step 7 at 0, 0, 3, 25 gives "7 AADZ", with the number padded to
// four places.
void AppendLine(std::string& text, long step, const Position& p, bool lineEnd) {
  char line[32];
  std::snprintf(line, sizeof line, "%4ld %c%c%c%c%s", step, 'A' + p.four, 'A' + p.left,
                'A' + p.mid, 'A' + p.right, lineEnd ? "\n" : "");
  text += line;
}

}  // namespace

std::string PeriodReport() {
  const SavedState saved = Save();
  Position history[10]{};
  Position last[3]{};
  // Entry 0 is the position before any step, so history[n] is the position after n steps.
  history[0] = Present();
  short mask = 0;
  RotateRight(mask);
  long n = 1;
  bool found = false;
  for (;;) {
    const Position now = Present();
    if (n < 10) history[n] = now;
    last[0] = last[1];
    last[1] = last[2];
    last[2] = now;
    // From step 11 on, all ten entries are filled and the current position is not one just stored.
    // Comparing with ten positions instead of the start alone also ends the run when the start is
    // not itself part of the cycle.
    if (n > 10) {
      for (const Position& h : history)
        if (h == now) found = true;
      // Leaves before the next step, so n and last[2] still describe the repeat.
      if (found) break;
    }
    RotateRight(mask);
    if (n > kStepLimit) break;
    ++n;
  }
  Restore(saved);
  if (!found) return {};
  std::string text;
  for (long j = 0; j < 10; ++j) AppendLine(text, j, history[j], true);
  text += ".\n.\n.\n";
  AppendLine(text, n - 2, last[0], true);
  AppendLine(text, n - 1, last[1], true);
  AppendLine(text, n, last[2], false);
  return text;
}

short Period() {
  const std::string text = PeriodReport();
  if (!effects.periodReport) return 0;
  // Empty text means that no repeat came before n passed kStepLimit.
  if (text.empty())
    effects.periodReport(kPeriodFailure, "");
  else
    effects.periodReport(text.c_str(), "Rotor Period");
  return 0;
}

}  // namespace ZIFFRA_NS
