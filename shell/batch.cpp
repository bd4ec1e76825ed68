// The batch run takes the text of Message In, empties both records and feeds the text
// back in. The fast run enciphers each letter directly and keeps the source's spacing;
// the slow run presses each key of the panel in turn, with its lamp, wheel windows and
// the Wiring Diagram following, and a pause on every key.
#include "shell/batch.h"

#include <cstring>

#include "machine/batch.h"
#include "machine/path.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "panel/keyboard.h"
#include "panel/keys.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/frame.h"
#include "views/wiring.h"

namespace ZIFFRA_NS {

namespace {

short KeyOf(char ch) {
  for (short j = 0; j < 26; ++j)
    if (keyboard[j] == ch) return j;
  return -1;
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

}  // namespace

short TextEncode(HWND owner) {
  if (plainindex == 0) return 0;
  const int answer = MessageBox(owner, "Fast Encipher\n", "",
                                MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
  if (answer != IDYES && answer != IDNO) return 0;
  const bool fast = answer == IDYES;
  std::memcpy(buf, plaintext, sizeof buf);
  const short soundWas = sound;
  sound = 0;
  // Emptying the records empties their text controls too.
  ClearCipherText();
  ClearPlainText();
  // Each character of the source adds at most one to either record in the fast run, so
  // both stay within their room; the slow run stores through the records' own limit.
  for (int i = 0; i < kRecordLimit && buf[i] != 0; ++i) {
    if (fast)
      FastStep(buf[i]);
    else
      SlowStep(buf[i]);
  }
  plaintext[plainindex] = 0;
  ciphertext[cipherindex] = 0;
  sound = soundWas;
  return 0;
}

}  // namespace ZIFFRA_NS
