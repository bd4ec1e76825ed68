#include "panel/parts.h"

#include <cstdio>

#include "machine/stepping.h"
#include "machine/tables.h"
#include "panel/decorations.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "panel/wheelkeys.h"
#include "panel/wheels.h"
#include "desktop/windows.h"

namespace ZIFFRA_NS {

namespace {

RECT Around(int x, int y, int halfWidth, int halfHeight) {
  return RECT{x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

void Name(DrawnPart& part, const char* text) { std::snprintf(part.name, sizeof part.name, "%s", text); }

// The wheel window counted from the left, with what it shows and how it turns.
DrawnPart WheelWindow(int fromLeft) {
  static constexpr const char* kNames[] = {"Middle wheel", "Right wheel", "Left wheel", "Reflector"};
  const short* const kPositions[] = {&midindex, &rightindex, &leftindex, &fourindex};
  const int n = PaintedWheel(fromLeft);
  DrawnPart part;
  part.role = PartRole::Dial;
  Name(part, kNames[n]);
  const short position = *kPositions[n];
  if constexpr (kModel.hasFourthWindow)  // letters in four windows, numbers in three
    std::snprintf(part.value, sizeof part.value, "%c", 'A' + position);
  else
    std::snprintf(part.value, sizeof part.value, "%02d", position + 1);
  // The window and its bezel, short of the thumbwheels on either side.
  const int halfWidth = wheelpitch / 2 - butr / 4 - 3;
  part.box = Around(WheelWindowX(n), wheely, halfWidth > 3 ? halfWidth : 3, 2 * keyboardfont);
  part.focused = fromLeft == chosenwheel;
  part.forward = ThumbWheelClick(fromLeft, true);
  part.back = ThumbWheelClick(fromLeft, false);
  return part;
}

// The cover over the wheel windows. A click high above the windows closes the open
// cover and opens the closed one, turning no wheel. Only a machine with a cover has it.
[[maybe_unused]] DrawnPart Cover() {
  DrawnPart part;
  part.role = PartRole::Toggle;
  Name(part, "Cover");
  const int wp = wheelpitch;
  part.box = RECT{wheelx - wp - wp / 2, wheely - 3 * keyboardfont, wheelx + wp + wp / 2 + wp / 4,
                  wheely + 2 * keyboardfont};
  part.on = opencover != 0;
  part.press = POINT{wheelx, wheely - 2 * keyboardfont - 1};
  return part;
}

DrawnPart LampSwitch() {
  DrawnPart part;
  Name(part, "Lamp switch");
  const int r = 3 * butr + butr / 2;
  part.box = Around(wheelx + 3 * wheelpitch, wheely + 2 * butr, r, r);
  return part;
}

DrawnPart Lamp(int i) {
  DrawnPart part;
  part.role = PartRole::Lamp;
  std::snprintf(part.name, sizeof part.name, "Lamp %c", keyboard[i]);
  part.box = Around(lampx[i], lampy[i], butr, butr);
  part.on = lamplit && litletter == keyboard[i];
  return part;
}

DrawnPart Key(int i) {
  DrawnPart part;
  part.role = PartRole::Button;
  std::snprintf(part.name, sizeof part.name, "%c", keyboard[i]);
  part.box = Around(keyx[i], keyy[i], butr, butr);
  part.press = POINT{keyx[i], keyy[i]};
  return part;
}

}  // namespace

int ListPanelParts(HWND window, DrawnPart* parts, int capacity) {
  if (!window || window != hwndKeyboard) return -1;
  int n = 0;
  auto add = [&](const DrawnPart& part) {
    if (n < capacity) parts[n] = part;
    ++n;
  };
  for (int k = 0; k < kWheelWindows; ++k) add(WheelWindow(k));
  if constexpr (kModel.hasCover) add(Cover());
  add(LampSwitch());
  for (int i = 0; i < 26; ++i) add(Lamp(i));
  for (int i = 0; i < 26; ++i) add(Key(i));
  return n < capacity ? n : capacity;
}

}  // namespace ZIFFRA_NS
