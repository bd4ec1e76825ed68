#pragma once
// What a drawn window shows, as parts: the layer hands them to assistive technology
// (names, values, states, presses) and draws the keyboard's focus mark around the part
// that has the keys. The program tells the layer how to list the parts; the layer asks
// again whenever it needs them, so the list always follows the window's present drawing.
#include "platform/types.h"

enum class PartRole : BYTE {
  Button,   // pressed by the accessible press action
  Toggle,   // a button that is on or off (a cover open or closed)
  Lamp,     // lit or dark; cannot be pressed
  Dial,     // shows a value; turned forward and back
  Graphic,  // a drawn part that does nothing
};

// A point no action clicks at.
constexpr POINT kNoClick{-32768, -32768};

struct DrawnPart {
  PartRole role = PartRole::Graphic;
  char name[24] = {};
  char value[8] = {};  // the text shown in it, "" for none
  RECT box{};          // in the window's client coordinates
  bool on = false;     // a lamp lit, a cover open
  bool focused = false;  // the part the window's keys act on
  // Each action is a click of the left button at a point of the window, as a person
  // clicks: press for a button, forward and back for a dial.
  POINT press = kNoClick, forward = kNoClick, back = kNoClick;
};

// Lists the parts of window into parts (at most capacity) and returns how many; -1 when
// the window is not one whose parts are listed.
using ListParts = int (*)(HWND window, DrawnPart* parts, int capacity);

// The program's one lister for all its drawn windows; nullptr for none.
void DescribeDrawnWindows(ListParts list);

// Tells assistive technology what a drawn window whose parts are not listed shows ("" for
// nothing): from the first call on, the window is read-only text of those lines, named
// by its window's title, which a reader speaks on focus and reads line by line, and the
// text is its description too; a change is told.
void DescribeWindow(HWND window, const char* text);

// Shows or hides the keyboard's focus mark of window: a dotted frame around its focused
// part, drawn over the window's picture (never into it). A mouse press in the window
// hides it, as a focus mark goes when the mouse is used.
void ShowFocusMark(HWND window, bool shown);
