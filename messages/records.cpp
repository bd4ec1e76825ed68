#include "messages/records.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "desktop/command_ids.h"
#include "desktop/windows.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace ZIFFRA_NS {

char plaintext[kRecordSize];
char ciphertext[kRecordSize];
char buf[kRecordSize];
short plainindex, cipherindex;
short plaintab, ciphertab;
short tblock;

namespace {

// The record the last clear command emptied, as it was: kept until that record changes.
struct Cleared {
  char* record = nullptr;  // plaintext or ciphertext; none when nullptr
  short index = 0, count = 0;
  char text[kRecordSize] = {};
};
Cleared cleared;

// "Undo Clear" can be chosen while a kept record waits.
void ShowUndoState() {
  EnableMenuItem(GetMenu(hwndFrame), CMD_UNDO_CLEAR, cleared.record ? MF_ENABLED : MF_GRAYED);
}

void Changed(const char* record) {
  if (record != cleared.record) return;
  cleared.record = nullptr;
  ShowUndoState();
}

// Stores one character while the record has room; returns whether it was stored.
bool Store(char* record, short& index, char c) {
  if (index >= kRecordLimit) return false;
  Changed(record);
  record[index] = c;
  ++index;
  return true;
}

// A group space follows every tgroup-th letter or mark since the last clear or load.
void GroupSpace(char* record, short& index, short count) {
  if (tgroup > 0 && count % tgroup == 0) Store(record, index, ' ');
}

// What a message window's text control shows, so that a refresh need only add what is
// new: the control it was shown in, and a copy of the text.
struct Shown {
  HWND edit = 0;
  short length = 0;
  char text[kRecordSize] = {};
};
Shown shownPlain, shownCipher;

}  // namespace

void ResetRecords() {
  for (char* record : {plaintext, ciphertext, buf}) std::memset(record, 0, kRecordSize);
  plainindex = cipherindex = plaintab = ciphertab = 0;
  tblock = 8;
  shownPlain = shownCipher = Shown{};
  cleared.record = nullptr;
}

namespace {

const bool atStart = (ResetRecords(), true);

// Makes the control show the record. The record mostly grows at its end, so when the
// control still holds what was last shown, and that begins the record, only the rest is
// added; anything else (a cleared, loaded or re-created window, a record rewritten in
// place) is replaced whole. The caret ends behind the last character either way.
void ShowText(Shown& shown, HWND edit, const char* record, short index) {
  const bool prefix = shown.edit == edit && shown.length <= index &&
                      SendMessage(edit, WM_GETTEXTLENGTH, 0, 0) == shown.length &&
                      std::memcmp(shown.text, record, static_cast<std::size_t>(shown.length)) == 0;
  if (prefix && shown.length == index) return;
  const short from = prefix ? shown.length : 0;
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(from, -1));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(record + from));
  shown.edit = edit;
  shown.length = index;
  std::memcpy(shown.text + from, record + from, static_cast<std::size_t>(index - from));
}

void ShowRecord(Shown& shown, HWND window, HWND edit, const char* record, short index,
                short count, const char* name) {
  if (window == 0 || IsIconic(window)) return;
  ShowText(shown, edit, record, index);
  char title[40];
  std::snprintf(title, sizeof title, "%s [ %d ]", name, count);
  SetWindowText(window, title);
}

void ClearRecord(Shown& shown, char* record, short& index, short& count, HWND window,
                 HWND edit, const char* name) {
  Changed(record);
  count = 0;
  index = 0;
  std::memset(record, 0, kRecordSize);
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
  shown.edit = edit;
  shown.length = 0;
  SetWindowText(window, name);
}

}  // namespace

short ClearPlainText() {
  ClearRecord(shownPlain, plaintext, plainindex, plaintab, hwndPlain, hwndEditPlain, "Message In");
  return 0;
}

short ClearCipherText() {
  ClearRecord(shownCipher, ciphertext, cipherindex, ciphertab, hwndCipher, hwndEditCipher,
              "Message Out");
  return 0;
}

namespace {

void KeepAndClear(char* record, short index, short count, short (*clear)()) {
  Cleared kept;
  kept.record = record;
  kept.index = index;
  kept.count = count;
  std::memcpy(kept.text, record, kRecordSize);
  clear();
  cleared = kept;
  ShowUndoState();
}

}  // namespace

void ClearPlainTextForUndo() { KeepAndClear(plaintext, plainindex, plaintab, ClearPlainText); }

void ClearCipherTextForUndo() { KeepAndClear(ciphertext, cipherindex, ciphertab, ClearCipherText); }

bool UndoClear() {
  if (!cleared.record) return false;
  const bool plain = cleared.record == plaintext;
  std::memcpy(cleared.record, cleared.text, kRecordSize);
  (plain ? plainindex : cipherindex) = cleared.index;
  (plain ? plaintab : ciphertab) = cleared.count;
  cleared.record = nullptr;
  ShowUndoState();
  if (plain) PaintPlainText(hwndPlain, 1);
  else PaintCipherText(hwndCipher, 1);
  return true;
}

short PaintPlainText(HWND, short) {
  ShowRecord(shownPlain, hwndPlain, hwndEditPlain, plaintext, plainindex, plaintab, "Message In");
  return 0;
}

short PaintCipherText(HWND, short) {
  ShowRecord(shownCipher, hwndCipher, hwndEditCipher, ciphertext, cipherindex, ciphertab,
             "Message Out");
  return 0;
}

void AppendKeyed(char plain, char cipher) {
  if (Store(ciphertext, cipherindex, cipher)) ++ciphertab;
  if (Store(plaintext, plainindex, plain)) ++plaintab;
  GroupSpace(ciphertext, cipherindex, ciphertab);
  GroupSpace(plaintext, plainindex, plaintab);
  PaintCipherText(hwndCipher, 1);
  PaintPlainText(hwndPlain, 1);
}

void AppendMark(short grouping) {
  if (Store(ciphertext, cipherindex, '-')) ++ciphertab;
  if (Store(plaintext, plainindex, '-')) ++plaintab;
  if (grouping) {
    GroupSpace(ciphertext, cipherindex, ciphertab);
    GroupSpace(plaintext, plainindex, plaintab);
  }
  PaintCipherText(hwndCipher, 1);
  PaintPlainText(hwndPlain, 1);
}

int LoadRecord(char* record, short& index, short& count, const char* source, int length) {
  Changed(record);
  std::memset(record, 0, kRecordSize);
  index = 0;
  count = 0;
  int left = 0;
  for (int i = 0; i < length; ++i) {
    char c = source[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != '-' && (c < 'A' || c > 'Z')) continue;
    if (!Store(record, index, c)) {
      ++left;
      continue;
    }
    ++count;
    GroupSpace(record, index, count);
  }
  return left;
}

}  // namespace ZIFFRA_NS
