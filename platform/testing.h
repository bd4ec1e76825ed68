#pragma once
// The testing seam: lets a test stand in for the person at the machine. A test answers
// message boxes, sends the input a person makes, runs the queue and reads back what was
// drawn and what was played. A modal call that no test has answered fails the running
// test at once with the call's text, and returns its default answer; it never waits.
#include <functional>
#include <string>
#include <vector>
#include "platform/resources.h"

namespace testing_seam {

// Sets the layer up for in-process tests (offscreen Qt, no real sound, modal calls
// answered by the test). onUnanswered is called with a description of any modal call
// that no answer was queued for; tests pass a function that records a test failure.
void Start(std::function<void(const std::string&)> onUnanswered);
// Ends every window, timer and queued message and forgets all recorded calls, so the
// next test starts from nothing. Resources and registered classes stay.
void Reset();

// Creates the instance handle and the previous-instance indication as RunProgram would,
// without running anything: previous is nonzero when another copy holds the lock of
// settingsFile. The lock is released by Reset.
HINSTANCE StartInstance(const ResourceTable* resources, const char* settingsFile,
                        HINSTANCE* previous);

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};
// Answers for the coming message boxes, in order (IDOK, IDYES, ...).
void AnswerMessageBoxes(std::vector<int> answers);
const std::vector<MessageBoxCall>& MessageBoxes();

// Sounds played through mciSendCommand: the element names, in order.
const std::vector<std::string>& SoundsPlayed();

// Input as a person makes it, posted to the queue as the layer posts real input:
// key down and up with a virtual-key code (with Ctrl, Shift or Alt held), mouse buttons
// at client coordinates of hwnd. RunQueue then dispatches.
void KeyDown(HWND hwnd, UINT virtualKey);
void KeyUp(HWND hwnd, UINT virtualKey);
void HoldModifier(UINT virtualKey, bool down);  // VK_CONTROL, VK_SHIFT, VK_MENU
void MouseDown(HWND hwnd, int x, int y, bool right = false);
void MouseUp(HWND hwnd, int x, int y, bool right = false);
// A menu choice: posts WM_COMMAND with the item's number to the frame.
void ChooseMenu(HWND frame, UINT command);

// Dispatches queued messages, then the paint messages of invalidated windows, until the
// queue is empty; returns false when WM_QUIT was reached.
bool RunQueue();

// What a window shows: its backing image.
COLORREF PixelAt(HWND hwnd, int x, int y);
bool SaveImage(HWND hwnd, const std::string& pngPath);
// A window's text (title, or the content of a text control).
std::string TextOf(HWND hwnd);

}  // namespace testing_seam
