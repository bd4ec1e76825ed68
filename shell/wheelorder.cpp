/*
 * Fills a dialog's lists and edit fields from the machine's globals and, on OK, checks the entries
 * and carries them back. Wheels and reflector travel as names in 8-character slots, so a choice is
 * matched by its text and not by its row. Rings are held as 0 to 25 but shown as letters or as 01
 * to 26; alpharing picks the form and is worked out afresh from what was typed each time the rings
 * are read. A faulty entry brings a message and leaves the dialog open for another try.
 */
#include "shell/wheelorder.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "machine/stepping.h"
#include "machine/tables.h"
#include "platform/dialog.h"
#include "settings/settings.h"
#include "shell/commands.h"

namespace ZIFFRA_NS {

namespace {

short helpopened;  // Help was used while the dialog is open

enum : int {
  ID_LEFT = 101, ID_MID = 102, ID_RIGHT = 103, ID_OK = 104, ID_CANCEL = 105,
  ID_REFLECTOR = 107, ID_RING_REFLECTOR = 109, ID_RING_LEFT = 110, ID_RING_MID = 111,
  ID_RING_RIGHT = 112, ID_HELP = 9999,
};

// Ties an edit field to the global it shows, so that filling and reading the fields run over the
// same table and cannot pair them differently.
struct RingField {
  int id;
  short* ring;
};
// The ring fields in the order they are read; a settable reflector's ring comes first.
constexpr int kRingFields = kModel.hasSettableReflector ? 4 : 3;
const RingField kRings[] = {
    {ID_RING_REFLECTOR, &fourring}, {ID_RING_LEFT, &leftring}, {ID_RING_MID, &midring},
    {ID_RING_RIGHT, &rightring}};
// Used together with kRingFields: four rows from the first, or three from the second, which passes
// over the reflector's ring. Changing one without the other would run past the table or drop the
// right ring.
const RingField* FirstRing() { return kModel.hasSettableReflector ? kRings : kRings + 1; }

void AddString(HWND dialog, int id, const char* text) {
  SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The -1 starts the search at the top of the list. The Windows message matches the beginning of an
// entry, so "I" finds "I" only if that is listed before "II".
void SelectString(HWND dialog, int id, const char* text) {
  SendDlgItemMessage(dialog, id, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(text));
}

// The chosen entry's text in an 8-character slot; false when nothing is chosen.
bool Chosen(HWND dialog, int id, char (&name)[8]) {
  const LRESULT chosen = SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0);
  if (chosen == LB_ERR) return false;
  const WPARAM row = static_cast<WPARAM>(chosen);
  char text[64] = "";
  // LB_GETTEXT is given no buffer size, so the length is asked first: 63 characters and the
  // closing zero just fit, 64 are refused.
  if (SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, row, 0) >= static_cast<LRESULT>(sizeof text))
    return false;
  SendDlgItemMessage(dialog, id, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
  // A longer entry is cut to the slot.
  const std::size_t length = strnlen(text, sizeof name - 1);
  std::memcpy(name, text, length);
  name[length] = 0;
  return true;
}

// One ring field read as a person types it: a letter A to Z, or a number 1 to 26 with
// at most two digits. -1 for anything else.
short ParseRing(char (&t)[3]) {
  // A blank on either side of a single character is dropped, so " 5" and "5 " both read as "5";
  // two blanks end up empty and give -1.
  if (t[0] == ' ') {
    t[0] = t[1];
    t[1] = 0;
  }
  if (t[1] == ' ') t[1] = 0;
  const std::size_t length = std::strlen(t);
  short value = -1;
  if (t[0] >= 'A' && t[0] <= 'Z') {
    if (length > 1) return -1;
    value = static_cast<short>(t[0] - 'A');
  } else if (std::isdigit(static_cast<unsigned char>(t[0]))) {
    // One number among the fields is enough to show all rings as numbers the next time.
    alpharing = 0;
    for (std::size_t k = 0; k < length; ++k)
      if (!std::isdigit(static_cast<unsigned char>(t[k]))) return -1;
    // "07" gives 6 and "26" gives 25, while "0" gives -1 and "27" gives 26, both turned away by
    // the range check below.
    value = static_cast<short>(std::atoi(t) - 1);
  }
  return value >= 0 && value <= 25 ? value : -1;
}

}  // namespace

short InitReflectorList(HWND dialog) {
  if (kModel.hasFourthWindow || m4 != 4)
    for (int k = 0; k < 32 && refllist[k][0]; ++k) AddString(dialog, ID_REFLECTOR, refllist[k]);
  SelectString(dialog, ID_REFLECTOR, reflstr);
  return 0;
}

short InitRingList(HWND dialog) {
  const RingField* first = FirstRing();
  for (int k = 0; k < kRingFields; ++k) {
    SendDlgItemMessage(dialog, first[k].id, EM_LIMITTEXT, 2, 0);
    // A ring stored out of range in the settings file is shown as the ring it turns to.
    const int value = ((*first[k].ring % 26) + 26) % 26;
    char text[8];
    // A stored -1 becomes 25 and shows as "Z" or "26".
    if (alpharing) std::snprintf(text, sizeof text, "%c", 'A' + value);
    else std::snprintf(text, sizeof text, "%02d", value + 1);
    SetDlgItemText(dialog, first[k].id, text);
  }
  return 0;
}

short InitWheelList(HWND dialog) {
  for (int id : {ID_LEFT, ID_MID, ID_RIGHT}) {
    if constexpr (!kModel.hasFourthWindow) {
      if (m4 == 0)
        for (int k = 0; k < 5; ++k) AddString(dialog, id, wheellist[k]);
    } else {
      for (int k = 0; k < 32 && wheellist[k][0]; ++k) AddString(dialog, id, wheellist[k]);
    }
  }
  SelectString(dialog, ID_LEFT, leftstr);
  SelectString(dialog, ID_MID, midstr);
  SelectString(dialog, ID_RIGHT, rightstr);
  return 0;
}

// Works in two passes, so one bad field leaves all the ring globals as they were. alpharing must
// be set before the first ParseRing, which can only clear it.
short GetRingSettings(HWND dialog) {
  alpharing = 1;
  const RingField* first = FirstRing();
  short values[4];
  bool fault = false;
  for (int k = 0; k < kRingFields; ++k) {
    char t[3] = "";
    GetDlgItemText(dialog, first[k].id, t, sizeof t);
    values[k] = ParseRing(t);
    if (values[k] < 0) fault = true;
  }
  if (fault) return 1;
  for (int k = 0; k < kRingFields; ++k) *first[k].ring = values[k];
  return 0;
}

BOOL GETWHEELORDER(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      InitReflectorList(dialog);
      InitRingList(dialog);
      InitWheelList(dialog);
      helpopened = 0;
      return 1;
    case WM_COMMAND:
      break;
    default:
      return 0;
  }
  switch (LOWORD(wParam)) {
    case ID_OK: {
      bool orderFault = false;
      char leftName[8] = "", midName[8] = "", rightName[8] = "";
      if (!Chosen(dialog, ID_LEFT, leftName)) orderFault = true;
      if (!Chosen(dialog, ID_MID, midName)) orderFault = true;
      if (!Chosen(dialog, ID_RIGHT, rightName)) orderFault = true;
      // Names are compared across the three lists, since a wheel can sit in one place only.
      if (std::strcmp(leftName, midName) == 0 || std::strcmp(leftName, rightName) == 0 ||
          std::strcmp(rightName, midName) == 0)
        orderFault = true;
      // Read even after a wheel fault, so that one press of OK reports both kinds of error.
      const bool ringFault = GetRingSettings(dialog) != 0;
      if (orderFault) MessageBox(dialog, "Error in Walzenlage.", "", MB_OK | MB_ICONSTOP);
      if (ringFault) MessageBox(dialog, "Error in Ringstellung.", "", MB_OK | MB_ICONSTOP);
      if (orderFault || ringFault) return 1;
      std::memcpy(leftstr, leftName, sizeof leftstr);
      std::memcpy(midstr, midName, sizeof midstr);
      std::memcpy(rightstr, rightName, sizeof rightstr);
      char reflector[8] = "";
      if (!Chosen(dialog, ID_REFLECTOR, reflector)) {
        MessageBox(dialog, "Error in Reflector.", "", MB_OK | MB_ICONSTOP);
        return 1;
      }
      std::memcpy(reflstr, reflector, sizeof reflstr);
      CloseHelpIfOpened(dialog, helpopened);
      EndDialog(dialog, 0);
      return 1;
    }
    case IDCANCEL:  // Escape or the close box: as CANCEL
    case ID_CANCEL:
      CloseHelpIfOpened(dialog, helpopened);
      EndDialog(dialog, 0);
      return 1;
    case ID_HELP:
      helpopened = 1;
      ShowHelp(dialog, HELP_CONTEXT, 1000);
      return 1;
    default:
      return 0;
  }
}

}  // namespace ZIFFRA_NS
