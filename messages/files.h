#pragma once
// Text files: a message record written in lines of letter groups, and any text file read
// into a record through the filtered load.
#include "machine/model.h"
#include "platform/commdlg.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

// The file-dialog records, for reading (ofq) and for writing (ofn), reused for every
// dialog; the batch encipher's file commands use them too.
extern OPENFILENAME ofq, ofn;
void ResetFiles();  // both records empty, as at program start
// "Plain text (*.pln)", "Cipher text (*.cyp)", "Any file (*.*)", with their patterns.
extern const char szFilterSpec[];

// Reads a file into the record of window (Message Out or Message In; any other window
// means no record); command 1001 or 1003 chooses only the dialog's title, extension and
// filter. Letters are taken until the record is full; more letters than fit are told
// once. Returns 1 when the dialog was cancelled, else 0.
short FileRead(HWND window, WPARAM command);
// The most of a message file (or a pasted text) that is looked at: far more than the file
// a full record writes (its 4,096 characters and their line ends), and a bound against
// huge files.
inline constexpr long kMessageFileLimit = 1L << 20;
// Puts a text into a record as reading a file does: through the filtered load, with a
// box over owner when more letters came than the record holds. plain chooses Message In,
// else Message Out.
void LoadMessage(HWND owner, bool plain, const char* bytes, long length);
// Writes the record of window to a file; command 1002 or 1004 as above.
short FileSave(HWND window, WPARAM command);

}  // namespace ZIFFRA_NS
