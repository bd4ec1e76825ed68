#include "shell/about.h"

#include <string>

#include "machine/tables.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

namespace {

constexpr int kVersionLine = 102;
constexpr int kNoticeLine = kRail ? 109 : 110;
constexpr int kOkButton = kRail ? 103 : 109;
constexpr const char* kNotice = "For study and teaching, not for secrets.";
constexpr const char* kBoxCaption = kRail ? "Railway Ziffra" : "Service Ziffra";
constexpr const char* kDedicationCaption = kRail ? "Railway Ziffra" : "Service Ziffra 'A'";
constexpr UINT kDedicationString = 104;

// One line of the information box: a wheel with its notch and window letters.
std::string WheelLine(const char* name, const char* notchAndWindow, const char* wiring) {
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
  if constexpr (kRail) {
    text += WheelLine("I", "V\tN\t", fixed[0]);
    text += WheelLine("II", "M\tE\t", fixed[1]);
    text += WheelLine("III", "G\tY\t", fixed[2]) + "\n";
    text += std::string("UKW\t\t\t") + fixedukw[0] + "\n";
  } else {
    text += WheelLine("I", "Y\tQ\t", fixed[0]);
    text += WheelLine("II", "M\tE\t", fixed[1]);
    text += WheelLine("III", "D\tV\t", fixed[2]);
    text += WheelLine("IV", "R\tJ\t", fixed[3]);
    text += WheelLine("V", "H\tZ\t", fixed[4]) + "\n";
    text += std::string("UKW B\t\t\t") + fixedukw[0] + "\n";
    text += std::string("UKW C\t\t\t") + fixedukw[1] + "\n";
  }
  text += std::string("ETW\t\t\t") + fixedetw + "\n";
  MessageBox(owner, text.c_str(), kBoxCaption, MB_OK);
  return 0;
}

}  // namespace ZIFFRA_NS
