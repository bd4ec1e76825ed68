#include "panel/wheelkeys.h"

#include <algorithm>

#include "panel/decorations.h"
#include "panel/keyboard.h"
#include "panel/wheels.h"
#include "platform/accessible.h"
#include "platform/window.h"

namespace ZIFFRA_NS {

short chosenwheel;

void ResetWheelKeys() { chosenwheel = 0; }

int PaintedWheel(int fromLeft) {
  static constexpr int kFourWindows[] = {3, 2, 0, 1};
  static constexpr int kThreeWindows[] = {2, 0, 1};
  const int k = std::clamp(fromLeft, 0, kWheelWindows - 1);
  return kModel.hasFourthWindow ? kFourWindows[k] : kThreeWindows[k];
}

// A click this far above or below the centre line turns a wheel: past the five pixels
// around the line that do nothing, within the wheel band.
POINT ThumbWheelClick(int fromLeft, bool forward) {
  const short off = std::max<short>(5, keyboardfont);
  return POINT{ThumbWheelX(PaintedWheel(fromLeft)), forward ? wheely + off : wheely - off};
}

bool WheelKey(HWND panel, UINT key) {
  if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) return false;
  if (GetKeyState(VK_CONTROL) < 0) return true;  // Ctrl combinations are commands
  ShowFocusMark(panel, true);
  if (key == VK_LEFT) {
    chosenwheel = static_cast<short>(std::max(0, chosenwheel - 1));
  } else if (key == VK_RIGHT) {
    chosenwheel = static_cast<short>(std::min(kWheelWindows - 1, chosenwheel + 1));
  } else {
    // The road of a click there: the thumbwheel turns its wheel, or a closed cover
    // opens. Up goes to the next letter, as the window's numbers go up.
    const POINT at = ThumbWheelClick(chosenwheel, key == VK_UP);
    if (SetWheels(panel, 0, static_cast<short>(at.x), static_cast<short>(at.y)))
      SwingCover(static_cast<short>(at.y));
  }
  return true;
}

}  // namespace ZIFFRA_NS
