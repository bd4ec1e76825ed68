#pragma once
// The testing seam's state: the answers queued for modal calls and what the layer
// recorded for the test. Only the layer's own sources include this header.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace platform_internal {

// Seam state. One queue holds the answers for every kind of modal call.
enum class ModalKind { MessageBox, Dialog, FileDialog, PrintDialog };
struct ModalAnswer {
  ModalKind kind = ModalKind::MessageBox;
  int button = 0;                     // MessageBox: IDOK, IDYES, ...
  std::string name;                   // Dialog: the template it is for ("" any)
  std::function<void(HWND)> act;      // Dialog: what the person does in it
  std::function<void()> whileShown;   // MessageBox: what the person does before answering
  std::string path;                   // FileDialog, PrintDialog: "" for Cancel
  int dpi = 0;                        // PrintDialog: the PDF's resolution
};
struct Seam {
  bool active = false;
  std::function<void(const std::string&)> onUnanswered;
  std::deque<ModalAnswer> answers;
  std::vector<testing_seam::MessageBoxCall> boxes;
  std::vector<std::string> sounds;
  std::vector<testing_seam::HelpCall> helpCalls;
  std::vector<testing_seam::FileDialogCall> fileDialogs;
  std::vector<testing_seam::PrintDialogCall> printDialogs;
  std::vector<std::vector<std::string>> contextMenus;
  std::vector<testing_seam::AccessibleEvent> accessibleEvents;
  int screenWidth = 0, screenHeight = 0, captionHeight = 0;  // 0: the real screen
};
Seam& seam();
void ReportUnanswered(const std::string& what);
// The answer at the front of the queue when it is for a call of this kind, taken off
// the queue. With none, or one for another kind, the failure is reported with `what`
// (the call's description) and nothing is taken: the caller takes its default.
std::optional<ModalAnswer> TakeAnswer(ModalKind kind, const std::string& what);

}  // namespace platform_internal
