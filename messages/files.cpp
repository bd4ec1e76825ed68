#include "messages/files.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/command_ids.h"
#include "desktop/windows.h"
#include "messages/records.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

OPENFILENAME ofq, ofn;

void ResetFiles() { ofq = ofn = OPENFILENAME{}; }
const char szFilterSpec[] =
    "Plain text (*.pln)\0*.pln\0Cipher text (*.cyp)\0*.cyp\0Any file (*.*)\0*.*\0";

namespace {

struct Record {
  char* text;
  short* index;
  short* count;
  const char* name;
  short (*paint)(HWND window, short unused);  // its window's refresh
};

Record RecordOf(bool plain) {
  return plain ? Record{plaintext, &plainindex, &plaintab, "Message In", PaintPlainText}
               : Record{ciphertext, &cipherindex, &ciphertab, "Message Out", PaintCipherText};
}

// The record is chosen by the active window alone, whatever the command says.
bool RecordOf(HWND window, Record& record) {
  if (window != 0 && (window == hwndCipher || window == hwndPlain)) {
    record = RecordOf(window == hwndPlain);
    return true;
  }
  return false;
}

void SetUp(OPENFILENAME& dialog, bool plain, const char* plainTitle, const char* cipherTitle,
           DWORD flags) {
  dialog.hwndOwner = hwndFrame;
  dialog.lpstrFilter = szFilterSpec;
  dialog.nFilterIndex = plain ? 1 : 2;
  dialog.lpstrTitle = plain ? plainTitle : cipherTitle;
  dialog.lpstrDefExt = plain ? "PLN" : "CYP";
  dialog.file.clear();
  dialog.fileTitle.clear();
  dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | flags;
}

// The reason, when there is one, is the system's, as the settings messages give it.
void Complain(HWND window, const char* what, const std::string& path, int error = 0) {
  std::string text = std::string(what) + "\n'" + path + "'";
  if (error) text += std::string("\n") + ProfileErrorText(error);
  MessageBox(window, text.c_str(), "", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

short FileRead(HWND window, WPARAM command) {
  SetUp(ofq, command == CMD_OPEN_PT, "Open Plain Text", "Open Cipher Text", OFN_FILEMUSTEXIST);
  if (!GetOpenFileName(&ofq)) return 1;
  Record record;
  if (!RecordOf(window, record)) return 0;
  // Letters are read until the record is full, whatever lies between them, so a file the
  // record wrote comes back whole. A file that cannot be read leaves the record as it
  // was: it is replaced only once the bytes are in hand.
  std::vector<char> bytes(kMessageFileLimit);
  long length = ReadFileStart(ofq.file.c_str(), bytes.data(), kMessageFileLimit);
  if (length < 0) {
    Complain(window, "Can't open file", ofq.file);
    return 0;
  }
  LoadMessage(window, window == hwndPlain, bytes.data(), length);
  return 0;
}

void LoadMessage(HWND owner, bool plain, const char* bytes, long length) {
  const Record record = RecordOf(plain);
  const int left = LoadRecord(record.text, *record.index, *record.count, bytes, static_cast<int>(length));
  if (left > 0) {
    // Told once the window shows what was read.
    record.paint(plain ? hwndPlain : hwndCipher, 1);
    char text[200];
    std::snprintf(text, sizeof text,
                  "The message is longer than %s holds:\n%d letters were read, %d were left out.",
                  record.name, *record.count, left);
    MessageBox(owner, text, "", MB_OK | MB_ICONEXCLAMATION);
  }
}

short FileSave(HWND window, WPARAM command) {
  const int lineLength = (tgroup + 1) * tblock;
  SetUp(ofn, command == CMD_SAVE_PT, "Save Plain Text", "Save Cipher Text", OFN_OVERWRITEPROMPT);
  if (!GetSaveFileName(&ofn)) return 1;
  std::string data;
  Record record;
  if (RecordOf(window, record)) {
    int count = 0;
    for (const char* p = record.text; *p; ++p) {
      data += *p;
      if (++count == lineLength) {
        data += "\r\n";
        count = 0;
      }
    }
  }
  data += "\r\n";
  if (int error = ReplaceFile(ofn.file.c_str(), data.data(), static_cast<long>(data.size())))
    Complain(window, "Can't save file", ofn.file, error);
  return 0;
}

}  // namespace ZIFFRA_NS
