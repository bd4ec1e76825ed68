#include "shell/keysheet.h"

#include <string>

#include "machine/keysheet.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "shell/commands.h"

namespace ZIFFRA_NS {

namespace {

enum : int { ID_LINE = 102, ID_GROUND = 104, ID_OK = 105, ID_CANCEL = 106, ID_COPY = 107, ID_HELP = 9999 };
constexpr int kLineLimit = 120;  // a full ZIFFSERV line is 59 characters

short helpopened;  // Help was used while the dialog is open

std::string LineTyped(HWND dialog) {
  char line[kLineLimit + 1] = "";
  GetDlgItemText(dialog, ID_LINE, line, sizeof line);
  return line;
}

// The boxes of the inner-settings and plugboard dialogs, for the field that is wrong;
// ZIFFRAIL's line ends with its rings, so anything behind them is a ring fault.
const char* ErrorFor(KeySheetField field) {
  switch (field) {
    case KeySheetField::kReflector: return "Error in Reflector.";
    case KeySheetField::kWheels: return "Error in Walzenlage.";
    case KeySheetField::kPlugs: return "Error in Steckerverbindungen.";
    case KeySheetField::kRings:
    case KeySheetField::kEnd: break;
  }
  return "Error in Ringstellung.";
}

void Leave(HWND dialog, int result) {
  CloseHelpIfOpened(dialog, helpopened);
  EndDialog(dialog, result);
}

}  // namespace

BOOL GETKEYSHEET(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, ID_LINE, EM_LIMITTEXT, kLineLimit, 0);
      SetDlgItemText(dialog, ID_LINE, FormatKeySheet(MachineKeySheet()).c_str());
      SetDlgItemText(dialog, ID_GROUND, FormatPositions(MachineGround()).c_str());
      helpopened = 0;
      return 1;
    case WM_COMMAND:
      break;
    default:
      return 0;
  }
  switch (LOWORD(wParam)) {
    case ID_OK: {
      KeySheet sheet;
      std::string error;
      KeySheetField wrong = KeySheetField::kReflector;
      if (!ParseKeySheet(LineTyped(dialog), sheet, error, &wrong)) {
        MessageBox(dialog, ErrorFor(wrong), "", MB_OK | MB_ICONSTOP);
        return 1;
      }
      SetMachineKeySheet(sheet);
      Leave(dialog, kKeySheetTaken);
      return 1;
    }
    case ID_COPY:
      SetClipboardText(LineTyped(dialog));
      return 1;
    case IDCANCEL:  // Escape or the close box
    case ID_CANCEL:
      Leave(dialog, 0);
      return 1;
    case ID_HELP:
      helpopened = 1;
      ShowHelp(dialog, HELP_CONTEXT, 1004);
      return 1;
    default:
      return 0;
  }
}

}  // namespace ZIFFRA_NS
