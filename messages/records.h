#pragma once
// The Message In and Message Out records and their windows.
#include "machine/model.h"
#include "platform/types.h"
#include "settings/settings.h"  // the group length tgroup

namespace ZIFFRA_NS {

inline constexpr int kRecordSize = 4106;  // bytes of a record
inline constexpr int kRecordLimit = 4096; // characters stored at most

extern char plaintext[kRecordSize];
extern char ciphertext[kRecordSize];
extern char buf[kRecordSize];
extern short plainindex, cipherindex;  // characters stored, group spaces included
extern short plaintab, ciphertab;      // letters and marks since the last clear or load
extern short tblock;  // groups per line in saved files

// Both records empty and every global above at its value at program start (set from
// here as the program loads); the windows' text is taken as not yet shown.
void ResetRecords();

short ClearPlainText();
short ClearCipherText();
// The clear commands: the record emptied as above and kept, so that UndoClear can bring
// it back until that record next changes (a key, a mark, a load, a run) or the next clear
// command keeps a record in its place. "Undo Clear" is enabled while one is kept.
void ClearPlainTextForUndo();
void ClearCipherTextForUndo();
// Brings the kept record back (once) and shows it in its window; false when none is kept.
bool UndoClear();
short PaintPlainText(HWND window, short unused);
short PaintCipherText(HWND window, short unused);

// The keyed append of one key press: the pressed letter to Message In, the lit letter to
// Message Out, group spaces, then both windows refreshed.
void AppendKeyed(char plain, char cipher);
// The mark "-" into both records; group spaces only when grouping is nonzero.
void AppendMark(short grouping);
// The filtered load of a text into one record (capitals and "-" kept, grouped). Returns
// how many letters and marks did not fit.
int LoadRecord(char* record, short& index, short& count, const char* source, int length);

}  // namespace ZIFFRA_NS
