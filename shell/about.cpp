/*
 * Answers the About dialog's messages and builds two plain message boxes, one with a dedication
 * and one with a table of the machine's wheels. The dialog procedure returns 1 for a message it
 * has handled and 0 for the rest, and a right click in it leads to the dedication. The table is
 * one string in which tabs separate the columns and line breaks the rows.
 */
#include "shell/about.h"

#include <string>

#include "machine/tables.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

namespace {

constexpr int kVersionLine = 102;
constexpr int kNoticeLine = kModel.aboutNoticeLine;
constexpr int kOkButton = kModel.aboutOkButton;
// One line, narrow enough for the railway machine's About box.
constexpr const char* kNotice = "For study, not for secrets.";
constexpr const char* kBoxCaption = kModel.aboutCaption;
constexpr const char* kDedicationCaption = kModel.dedicationCaption;
constexpr UINT kDedicationString = 104;

// One line of the information box: a wheel with its notch and window letters.
std::string WheelLine(const char* name, const char* notchAndWindow, const char* wiring) {
  // No tab is put between notchAndWindow and wiring, so any gap there must come with
  // notchAndWindow.
  return std::string(name) + "\t" + notchAndWindow + wiring + "\n";
}

}  // namespace

BOOL ABOUT(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, kVersionLine, version);
      SetDlgItemText(dialog, kNoticeLine, kNotice);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) != kOkButton) return 0;
      EndDialog(dialog, 0);
      return 1;
    case WM_RBUTTONDOWN:
      Dedication(dialog);
      return 1;
    default:
      return 0;
  }
}

short Dedication(HWND owner) {
  char text[128];
  LoadString(hInst, kDedicationString, text, sizeof text);
  MessageBox(owner, text, kDedicationCaption, MB_OK);
  return 0;
}

short ShowInfo(HWND owner) {
  std::string text = "Wheel\tNotch\tWindow\tWiring\n\n";
  for (int k = 0; k < kWheelCount; ++k)
    text += WheelLine(kModel.wheelNotes[k].name, kModel.wheelNotes[k].notchAndWindow, fixed[k]);
  text += "\n";
  // Reflectors have no notch or window letters, so three tabs bring the wiring to the fourth
  // column.
  for (int k = 0; k < kReflectorCount; ++k)
    text += std::string(kModel.reflectorInfo[k]) + "\t\t\t" + fixedukw[k] + "\n";
  text += std::string("ETW\t\t\t") + fixedetw + "\n";
  MessageBox(owner, text.c_str(), kBoxCaption, MB_OK);
  return 0;
}

}  // namespace ZIFFRA_NS
