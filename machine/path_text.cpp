// The letter path in text, as ziffra's trace prints it. Each stage is one entry of the
// path the letter path records: the key, in ZIFFSERV the plugboard, the three wheels, the
// reflector, the wheels on the way back, in ZIFFSERV the plugboard again, and the lamp. A
// stage shows the contact where the signal enters that part, numbered 01 to 26 as the
// diagrams number their rows; the key shows its letter and the lamp its contact and
// letter, as the scrambler view labels them.
#include "machine/path_text.h"

#include <string_view>

#include "machine/path.h"
#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

constexpr std::string_view kPlugboardStages[] = {"key",    "plug",  "right", "middle",
                                                 "left",   "refl",  "left",  "middle",
                                                 "right",  "plug",  "lamp"};
constexpr std::string_view kPlainStages[] = {"key",  "right",  "middle", "left", "refl",
                                             "left", "middle", "right",  "lamp"};
constexpr std::size_t kStages =
    kModel.hasPlugboard ? std::size(kPlugboardStages) : std::size(kPlainStages);
constexpr const std::string_view* kNames = kModel.hasPlugboard ? kPlugboardStages : kPlainStages;
// The window letters: the wheels, after the reflector where it has a window.
constexpr std::string_view kWindowsName = kModel.hasFourthWindow ? "win " : "win";

void Column(std::string& line, std::string_view value, std::string_view name) {
  line += value;
  if (value.size() < name.size()) line.append(name.size() - value.size(), ' ');
  line += ' ';
}

void Windows(std::string& line) {
  std::string letters;
  if constexpr (kModel.hasFourthWindow) letters += static_cast<char>('A' + fourindex);
  letters += {static_cast<char>('A' + leftindex), static_cast<char>('A' + midindex),
              static_cast<char>('A' + rightindex)};
  Column(line, letters, kWindowsName);
}

std::string Contact(short c) {
  return {static_cast<char>('0' + (c + 1) / 10), static_cast<char>('0' + (c + 1) % 10)};
}

}  // namespace

std::string TraceHeader() {
  std::string line;
  Column(line, kWindowsName, kWindowsName);
  for (std::size_t s = 0; s < kStages; ++s) Column(line, kNames[s], kNames[s]);
  line.pop_back();
  return line + '\n';
}

std::string StepLine() {
  std::string line;
  Windows(line);
  return line + "-\n";
}

std::string PathLine(char key, char lamp) {
  std::string line;
  Windows(line);
  Column(line, std::string(1, key), kNames[0]);
  for (std::size_t s = 1; s + 1 < kStages; ++s) Column(line, Contact(path[s]), kNames[s]);
  line += Contact(path[kStages - 1]);
  line += lamp;
  return line + '\n';
}

}  // namespace ZIFFRA_NS
