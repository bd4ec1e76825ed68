#include "messages/print.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "desktop/command_ids.h"
#include "desktop/windows.h"
#include "machine/effects.h"
#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

PRINTDLG pd;
HDC hdcPrinter;
DOCINFO DocInfo;

void ResetPrint() {
  FreePrinterSetup(pd.hDevMode);
  pd = PRINTDLG{};
  hdcPrinter = 0;
  DocInfo = {"Printing", nullptr};
}

namespace {
const bool atStart = (ResetPrint(), true);
}  // namespace

namespace {

// Hide the print-to-file box, no page range, no selection, return a surface.
constexpr DWORD kPrintFlags = PD_HIDEPRINTTOFILE | PD_NOPAGENUMS | PD_NOSELECTION | PD_RETURNDC;
constexpr int kMapRows = 40;

// A print in progress: its surface, fonts and measures, where the next line goes, and
// the top of a page, which every new page draws again.
struct Sheet {
  HDC dc;
  HFONT body, heading, previous;
  int h, S, c, G, M;  // line height, line step, average width, groups per line, margin
  int bottom;         // the printable height
  int y;
  int (*drawTop)(Sheet& sheet);  // draws the page's top lines; returns where the body starts
  int linesOnPage;
};

// "Courier New" at `points` on the printer: the character height in device pixels.
HFONT PrinterFont(HDC dc, int points) {
  const int height = static_cast<int>(GetDeviceCaps(dc, LOGPIXELSY) / 72.0 * points);
  return CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
}

Sheet Open(HDC dc, int (*drawTop)(Sheet&)) {
  Sheet s{};
  s.dc = dc;
  s.drawTop = drawTop;
  s.body = PrinterFont(dc, printerfontsize);
  s.heading = PrinterFont(dc, 9);
  s.previous = static_cast<HFONT>(SelectObject(dc, s.body));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  s.h = tm.tmHeight + tm.tmExternalLeading;
  s.S = s.h + s.h / 3;
  // A page too narrow for the font still takes one group a line, so the text is used up.
  s.c = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
  const int width = GetDeviceCaps(dc, HORZRES);
  s.G = width / s.c / (tgroup + 1) - 2;
  if (s.G < 1) s.G = 1;
  s.M = (width - s.c * s.G * (tgroup + 1)) / 2;
  s.bottom = GetDeviceCaps(dc, VERTRES);
  s.y = drawTop(s);
  return s;
}

void Close(Sheet& s) {
  SelectObject(s.dc, s.previous);
  DeleteObject(s.body);
  DeleteObject(s.heading);
}

void Write(HDC dc, int x, int y, const std::string& text) {
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// Text that would run past the bottom goes on a new page under the page's top lines;
// a page always takes its first block, however tall.
void MakeRoom(Sheet& s, int height) {
  if (s.linesOnPage > 0 && s.y + height > s.bottom) {
    EndPage(s.dc);
    StartPage(s.dc);
    s.y = s.drawTop(s);
    s.linesOnPage = 0;
  }
  ++s.linesOnPage;
}

// The C library's ctime form without its line end: "Wed Jun 30 21:49:08 1993".
std::string DateText() {
  std::time_t now = TimeOfDay();
  char text[32];
  if (!ctime_r(&now, text)) return std::string();
  return std::string(text, strnlen(text, 24));
}

char Letter(short value) { return static_cast<char>('A' + value); }

bool KeepLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool KeepAllButSpace(char c) { return c != ' '; }

void SkipDropped(const char* text, int& pos, bool (*keep)(char)) {
  while (pos < kRecordSize && text[pos] && !keep(text[pos])) ++pos;
}

// The next line of text from pos, regrouped: up to G groups of tgroup kept characters,
// a space after each group unless the text ends there. With other, the character of other
// at the same index goes into otherLine, so two records print in step.
void FillLine(const Sheet& s, const char* text, int& pos, bool (*keep)(char), std::string& line,
              const char* other = nullptr, std::string* otherLine = nullptr) {
  line.clear();
  if (otherLine) otherLine->clear();
  for (int group = 0; group < s.G; ++group) {
    int taken = 0;
    for (; taken < tgroup; ++taken) {
      SkipDropped(text, pos, keep);
      if (pos >= kRecordSize || !text[pos]) break;
      line += text[pos];
      if (otherLine) *otherLine += other[pos] ? other[pos] : ' ';
      ++pos;
    }
    SkipDropped(text, pos, keep);
    if (taken < tgroup || pos >= kRecordSize || !text[pos]) return;
    line += ' ';
    if (otherLine) *otherLine += ' ';
  }
}

bool UsedUp(const char* text, int pos) { return pos >= kRecordSize || !text[pos]; }

std::string Heading() {
  return std::string(kModel.printHeading) + version;
}

// The message page's top: the heading and the date, in one line or two.
int DrawMessageTop(Sheet& s) {
  SelectObject(s.dc, s.heading);
  int top;
  if constexpr (kModel.printDateOnOwnLine) {
    Write(s.dc, s.M, 5 * s.h, Heading());
    Write(s.dc, s.M, 5 * s.h + s.S, DateText());
    top = 5 * s.h + 2 * s.S + s.S / 2;
  } else {
    Write(s.dc, s.M, 5 * s.h, Heading() + "   " + DateText());
    top = 5 * s.h + s.S + s.S / 2;
  }
  SelectObject(s.dc, s.body);
  return top;
}

// One printed line from a printf format, which the compiler checks against its arguments.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  char text[160];
  va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  return text;
}

// The setting lines of the pair print and the map: wheel order and rings, ZIFFSERV's
// plugboard, and the message key.
std::string SettingLine() {
  if constexpr (kModel.hasSettableReflector)
    return Format("Rotor order:  %s %s %s %s     Ringstellung:   %c %c %c %c", reflstr, leftstr,
                  midstr, rightstr, Letter(fourring), Letter(leftring), Letter(midring),
                  Letter(rightring));
  return Format("Rotor Order: %s %s %s %s Ringstellung: %c %c %c [%02d %02d %02d]", reflstr,
                leftstr, midstr, rightstr, Letter(leftring), Letter(midring), Letter(rightring),
                leftring + 1, midring + 1, rightring + 1);
}

// Only a machine with a plugboard prints this line.
[[maybe_unused]] std::string SteckerLine() {
  std::string line = "Steckers:     ";
  for (const char* pair : steckerpair)
    if (pair[0]) line += std::string(pair, strnlen(pair, 8)) + " ";
  return line;
}

std::string KeyLine() {
  if constexpr (kModel.hasSettableReflector)
    return Format("Message Key: %c %c %c %c", Letter(fourzero), Letter(leftzero), Letter(midzero),
                  Letter(rightzero));
  return Format("Message Key: %c %c %c [%02d %02d %02d]", Letter(leftzero), Letter(midzero),
                Letter(rightzero), leftzero + 1, midzero + 1, rightzero + 1);
}

// The pair print's top: heading, date, the setting; the pairs start 2S below the key line.
int DrawPairTop(Sheet& s) {
  SelectObject(s.dc, s.heading);
  Write(s.dc, s.M, 5 * s.h, Heading());
  Write(s.dc, s.M, 5 * s.h + s.S, DateText());
  SelectObject(s.dc, s.body);
  int y = 5 * s.h + 2 * s.S + s.S / 2;
  Write(s.dc, s.M, y, SettingLine());
  if constexpr (kModel.hasPlugboard) {
    y += s.S;
    Write(s.dc, s.M, y, SteckerLine());
  }
  y += s.S;
  Write(s.dc, s.M, y, KeyLine());
  return y + 2 * s.S;
}

// The map's window letters: reflector (ZIFFRAIL), left, middle, right.
std::string WindowLetters() {
  std::string letters;
  if constexpr (kModel.hasFourthWindow) letters += Letter(fourindex);
  letters += Letter(leftindex);
  letters += Letter(midindex);
  letters += Letter(rightindex);
  return letters;
}

// The map's top, in the body font only: lines h apart from a left margin of 8 widths.
int DrawMapTop(Sheet& s) {
  const int x = 8 * s.c;
  int y = 5 * s.h;
  Write(s.dc, x, y, std::string(kModel.printMapName) + version);
  Write(s.dc, x, y += s.h, DateText());
  Write(s.dc, x, y += s.h, SettingLine());
  if constexpr (kModel.hasPlugboard) Write(s.dc, x, y += s.h, SteckerLine());
  std::string alphabet(WindowLetters().size() + 3, ' ');
  for (char c = 'A'; c <= 'Z'; ++c) alphabet += std::string(1, c) + " ";
  Write(s.dc, x, y += s.h, alphabet);
  return y + s.h + s.h / 4;
}

// Ends the document begun by PrintStartup and gives the surface back.
void FinishPrint() {
  EndPage(hdcPrinter);
  EndDoc(hdcPrinter);
  DeleteDC(hdcPrinter);
  hdcPrinter = 0;
}

}  // namespace

HDC GetPrinterDC() {
  pd.hwndOwner = hwndFrame;
  pd.nCopies = 1;
  pd.Flags = kPrintFlags | PD_PRINTSETUP;
  if (!PrintDlg(&pd)) return 0;
  HDC dc = pd.hDC;
  pd.hDC = 0;
  if (!dc && pd.hDevMode) dc = CreatePrinterDC(pd.hDevMode);
  // The next print starts again from the system's default printer.
  FreePrinterSetup(pd.hDevMode);
  pd.hDevMode = 0;
  return dc;
}

short PrintStartup(HWND window) {
  hdcPrinter = GetPrinterDC();
  if (!hdcPrinter) return 0;
  SetMapMode(hdcPrinter, MM_TEXT);
  if (StartDoc(hdcPrinter, &DocInfo) > 0) {
    StartPage(hdcPrinter);
    return 1;
  }
  MessageBox(window, "Unable to start print job", "", MB_OK | MB_ICONHAND);
  DeleteDC(hdcPrinter);
  hdcPrinter = 0;
  SetFocus(window);
  return 0;
}

short DoPrint(HDC dc, const char* text) {
  Sheet s = Open(dc, DrawMessageTop);
  bool (*keep)(char) = kModel.printKeepsLettersOnly ? KeepLetter : KeepAllButSpace;
  int pos = 0;
  SkipDropped(text, pos, keep);
  std::string line;
  do {
    FillLine(s, text, pos, keep, line);
    MakeRoom(s, s.h);
    Write(dc, s.M, s.y, line);
    s.y += s.S;
  } while (!UsedUp(text, pos));
  Close(s);
  return 0;
}

short PrintCipher(HWND window) {
  const char* text = window == 0 ? nullptr : window == hwndCipher ? ciphertext
                                            : window == hwndPlain ? plaintext : nullptr;
  if (!text || !PrintStartup(window)) return 0;
  DoPrint(hdcPrinter, text);
  FinishPrint();
  return 0;
}

short PrintPtCtPair(HDC dc) {
  Sheet s = Open(dc, DrawPairTop);
  int pos = 0;
  SkipDropped(plaintext, pos, KeepAllButSpace);
  std::string plain, cipher;
  while (!UsedUp(plaintext, pos)) {
    FillLine(s, plaintext, pos, KeepAllButSpace, plain, ciphertext, &cipher);
    MakeRoom(s, s.S + s.h);  // a pair is never split over two pages
    Write(dc, s.M, s.y, plain);
    Write(dc, s.M, s.y + s.S, cipher);
    s.y += 2 * s.S + s.S / 2;
  }
  Close(s);
  return 0;
}

short PrintPtCt(HWND window) {
  if (!PrintStartup(window)) return 0;
  PrintPtCtPair(hdcPrinter);
  FinishPrint();
  return 0;
}

short PrintSetup() {
  const DWORD flags = pd.Flags;
  pd.hwndOwner = hwndFrame;
  pd.Flags = (kPrintFlags | PD_PRINTSETUP) & ~PD_RETURNDC;
  PrintDlg(&pd);
  pd.Flags = flags;
  return 0;
}

short PrintMap(HWND window) {
  if (!PrintStartup(window)) return 0;
  // The machine as it stands, put back afterwards: the map does not move it.
  signed char saved[4][26];
  std::memcpy(saved[0], right, 26);
  std::memcpy(saved[1], mid, 26);
  std::memcpy(saved[2], left, 26);
  std::memcpy(saved[3], four, 26);
  const short indexes[4] = {rightindex, midindex, leftindex, fourindex};
  const bool pairGreyed = GetMenuState(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_BYCOMMAND) & MF_GRAYED;
  const short wasNeutral = neutral;

  Sheet s = Open(hdcPrinter, DrawMapTop);
  for (int row = 0; row < kMapRows; ++row) {
    std::string line = WindowLetters() + "   ";
    neutral = 1;  // the alphabet of this position: no step between the letters
    for (short c = 'A'; c <= 'Z'; ++c) line += std::string(1, static_cast<char>(EncodeDecode(c))) + " ";
    neutral = wasNeutral;
    MakeRoom(s, s.h);
    Write(hdcPrinter, 8 * s.c, s.y, line);
    s.y += s.h + s.h / 4;
    short mask = 0;
    RotateRight(mask);
  }
  Close(s);
  FinishPrint();

  std::memcpy(right, saved[0], 26);
  std::memcpy(mid, saved[1], 26);
  std::memcpy(left, saved[2], 26);
  std::memcpy(four, saved[3], 26);
  rightindex = indexes[0];
  midindex = indexes[1];
  leftindex = indexes[2];
  fourindex = indexes[3];
  if (pairGreyed) EnablePrintPair(false);
  return 0;
}

}  // namespace ZIFFRA_NS
