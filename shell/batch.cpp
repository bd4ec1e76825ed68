// The batch run takes the text of Message In, empties both records and feeds the text
// back in. The fast run enciphers each letter directly and keeps the source's spacing;
// the slow run presses each key of the panel in turn, with its lamp, wheel windows and
// the Wiring Diagram following, and a pause on every key.
#include "shell/batch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "machine/batch.h"
#include "machine/path.h"
#include "machine/tables.h"
#include "messages/files.h"
#include "messages/records.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/frame.h"
#include "views/wiring.h"

namespace ZIFFRA_NS {

namespace {

// Whether the run records ch as a letter or mark (the slow run skips what is not on the
// keyboard; spaces are group spaces).
bool IsLetter(char ch, bool fast) {
  return ch != ' ' && (fast || ch == '-' || KeyOf(ch) >= 0);
}

void SlowStep(char ch) {
  if (ch == '-') {
    DoUnknownKey(hwndKeyboard, 1);
    return;
  }
  const short j = ch == ' ' ? -1 : KeyOf(ch);
  if (j < 0) return;  // the keyboard makes its own group spaces
  DoKey(hwndKeyboard, 1, keyx[j], keyy[j]);
  PaintWiring(hwndWiring, ring, wheelname, wheelid);
  wheeldelay();
  DoKey(hwndKeyboard, 0, keyx[j], keyy[j]);
}

void FastStep(char ch) {
  if (ch == '-') {
    DoUnknownKey(hwndKeyboard, 0);
  } else if (ch == ' ') {
    ciphertext[cipherindex++] = ' ';
    plaintext[plainindex++] = ' ';
  } else {
    plaintext[plainindex++] = ch;
    ciphertext[cipherindex++] = static_cast<char>(EncodeDecode(ch));
    ++plaintab;
    ++ciphertab;
  }
}

// How many of the source's letters and marks a run can record, of letters in all. The
// fast run keeps the source's spacing, so all of them fit; the slow run regroups them
// with the present group length, which may take more room than the source did.
int RecordableLetters(const char* source, bool fast, int& letters) {
  letters = 0;
  int fit = 0, index = 0;
  for (int i = 0; i < kRecordLimit && source[i] != 0; ++i) {
    if (!IsLetter(source[i], fast)) {
      index += fast && source[i] == ' ';
      continue;
    }
    ++letters;
    if (index >= kRecordLimit) continue;
    ++index;
    ++fit;
    if (!fast && tgroup > 0 && fit % tgroup == 0 && index < kRecordLimit) ++index;
  }
  return fit;
}

// Asks whether to run the letters that fit when not all of them do. Returns how many
// letters to run, -1 for none.
int LettersToRun(HWND owner, const char* source, bool fast) {
  int letters = 0;
  const int fit = RecordableLetters(source, fast, letters);
  if (fit == letters) return letters;
  char text[240];
  std::snprintf(text, sizeof text,
                "In groups of %d the message is longer than the records hold:\n"
                "only %d of its %d letters fit; the last %d would be left out.\n\n"
                "Encipher these %d letters?",
                tgroup, fit, letters, letters - fit, fit);
  return MessageBox(owner, text, "", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES ? fit : -1;
}

// Whether the slow run is to stop after Escape, with left letters not yet run. No, the
// default, lets it go on.
bool StopAsked(HWND owner, int left) {
  if (left <= 0) return true;  // the run has nothing left to do
  char text[160];
  std::snprintf(text, sizeof text,
                "Stop the run? The %d letter%s not yet enciphered will be removed from Message In.",
                left, left == 1 ? "" : "s");
  return MessageBox(owner, text, "", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// What came in while a run was in progress.
struct RunInput {
  bool escape = false;  // since it was last looked at
  bool close = false;   // Alt+F4 or "Exit": the program is to end after the run
};

// Input that comes while a run is in progress is dropped, as the pause refuses to
// process it: keys, mouse buttons and menu choices. Escape is told; a request to end the
// program is kept for after the run, so that it is not lost.
void DropInput(RunInput& input) {
  MSG m;
  while (PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    input.escape = input.escape || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE);
    input.close = input.close || (m.message == WM_SYSKEYDOWN && m.wParam == VK_F4);
  }
  while (PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
  while (PeekMessage(&m, 0, WM_COMMAND, WM_SYSCOMMAND, PM_REMOVE))
    input.close = input.close || (m.message == WM_COMMAND && LOWORD(m.wParam) == CMD_EXIT);
}

// The run itself; false when none was made (Message In empty, Cancel, No to the length
// question).
bool RunMessageIn(HWND owner) {
  if (plainindex == 0) return false;
  const int answer = MessageBox(owner, "Fast Encipher\n", "",
                                MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
  if (answer != IDYES && answer != IDNO) return false;
  const bool fast = answer == IDYES;
  const int run = LettersToRun(owner, plaintext, fast);
  if (run < 0) return false;
  std::memcpy(buf, plaintext, sizeof buf);
  const short soundWas = sound;
  sound = 0;
  // Emptying the records empties their text controls too.
  ClearCipherText();
  ClearPlainText();
  // The run ends before the first letter the records cannot hold, so the wheels stand
  // where the records end; the spaces behind the last letter are still copied by the
  // fast run. Escape can end the slow run behind the present letter.
  int done = 0;
  RunInput input;
  for (int i = 0; i < kRecordLimit && buf[i] != 0; ++i) {
    const bool letter = IsLetter(buf[i], fast);
    if (letter && done == run) break;
    if (fast) FastStep(buf[i]);
    else if (letter) SlowStep(buf[i]);
    done += letter;
    if (fast || !letter) continue;
    DropInput(input);
    if (std::exchange(input.escape, false) && StopAsked(owner, run - done)) break;
  }
  DropInput(input);
  plaintext[plainindex] = 0;
  ciphertext[cipherindex] = 0;
  sound = soundWas;
  // The end that was asked for during the run, as its key or menu item asks for it.
  if (input.close) PostMessage(hwndFrame, WM_COMMAND, CMD_EXIT, 0);
  return true;
}

}  // namespace

short TextEncode(HWND owner) {
  RunMessageIn(owner);
  return 0;
}

void PasteMessage(HWND window) {
  if (window != 0 && window == hwndCipher) {
    MessageBox(window,
               "Message Out holds what the lamps showed, so nothing can be pasted into it.\n\n"
               "Paste the text into Message In: it is enciphered into Message Out.",
               "", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const HWND owner = window ? window : hwndFrame;
  const std::string text = GetClipboardText(kMessageFileLimit);
  // Message In as it was, for a run that is not made.
  char saved[kRecordSize];
  std::memcpy(saved, plaintext, sizeof saved);
  const short index = plainindex, count = plaintab;
  LoadMessage(owner, true, text.data(), static_cast<long>(text.size()));
  const bool empty = plainindex == 0;
  if (empty)
    MessageBox(owner, "The clipboard holds no letters to encipher.", "", MB_OK | MB_ICONEXCLAMATION);
  if (empty || !RunMessageIn(hwndFrame)) {
    std::memcpy(plaintext, saved, sizeof saved);
    plainindex = index;
    plaintab = count;
    PaintPlainText(hwndPlain, 1);
  }
}

}  // namespace ZIFFRA_NS
