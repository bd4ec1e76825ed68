#include "shell/stecker.h"

#include <cstring>

#include "machine/stepping.h"
#include "machine/tables.h"
#include "platform/dialog.h"
#include "shell/commands.h"

namespace ZIFFRA_NS {

namespace {

enum : int { ID_OK = 101, ID_CANCEL = 102, ID_FIRST_PAIR = 103, ID_CLEAR = 116, ID_HELP = 9999 };
constexpr int kPairs = 13;

char savedpairs[kPairs][8];  // the pairs at opening, to undo the changes
short helpopened;            // Help was used while the dialog is open

bool Unused(const char* pair) {
  return pair[0] == 0 || (pair[0] == ' ' && (pair[1] == 0 || (pair[1] == ' ' && pair[2] == 0)));
}

bool Capital(char c) { return c >= 'A' && c <= 'Z'; }

void RestorePairs() { std::memcpy(steckerpair, savedpairs, sizeof steckerpair); }

// Reads the fields into steckerpair and checks them; on success the plugboard table is
// in t. A character that is not a capital, a single letter, or a letter used twice (a
// letter paired with itself among them) is a fault.
bool ReadPairs(HWND dialog, signed char (&t)[26]) {
  for (int k = 0; k < kPairs; ++k) GetDlgItemText(dialog, ID_FIRST_PAIR + k, steckerpair[k], 3);
  for (int x = 0; x < 26; ++x) t[x] = static_cast<signed char>(x);
  bool fault = false;
  char joined[kPairs * 2 + 1] = "";
  for (int k = 0; k < kPairs; ++k) {
    const char* p = steckerpair[k];
    std::strcat(joined, p);
    if (Unused(p)) continue;
    if (!Capital(p[0]) || !Capital(p[1])) {
      fault = true;
      continue;
    }
    t[p[0] - 'A'] = static_cast<signed char>(p[1] - 'A');
    t[p[1] - 'A'] = static_cast<signed char>(p[0] - 'A');
  }
  for (const char* c = joined; *c; ++c)
    if (*c != ' ' && std::strchr(c + 1, *c)) fault = true;
  return !fault;
}

}  // namespace

BOOL GETSTECKER(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      for (int k = 0; k < kPairs; ++k) {
        SendDlgItemMessage(dialog, ID_FIRST_PAIR + k, EM_LIMITTEXT, 2, 0);
        SetDlgItemText(dialog, ID_FIRST_PAIR + k, steckerpair[k]);
      }
      std::memcpy(savedpairs, steckerpair, sizeof savedpairs);
      helpopened = 0;
      return 1;
    case WM_COMMAND:
      break;
    default:
      return 0;
  }
  switch (LOWORD(wParam)) {
    case ID_CLEAR:
      for (int k = 0; k < kPairs; ++k) SetDlgItemText(dialog, ID_FIRST_PAIR + k, "");
      SetFocus(GetDlgItem(dialog, ID_FIRST_PAIR));
      return 1;
    case ID_HELP:
      helpopened = 1;
      ShowHelp(dialog, HELP_CONTEXT, 1002);
      return 1;
    case IDCANCEL:  // Escape or the close box: as "Cancel"
    case ID_CANCEL:
      RestorePairs();
      CloseHelpIfOpened(dialog, helpopened);
      EndDialog(dialog, 0);
      return 1;
    case ID_OK: {
      signed char t[26];
      if (!ReadPairs(dialog, t)) {
        MessageBox(dialog, "Error in Steckerverbindungen.", "", MB_OK | MB_ICONSTOP);
        RestorePairs();
        return 1;
      }
      std::memcpy(stecker, t, sizeof stecker);
      CloseHelpIfOpened(dialog, helpopened);
      EndDialog(dialog, 0);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace ZIFFRA_NS
