// Key-sheet lines and the list options: parsing each field with an error that says what
// was expected, and printing a setting the way a key sheet does.
#include "machine/keysheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/stepping.h"
#include "machine/tables.h"

namespace ZIFFRA_NS {

namespace {

constexpr const char* kModelName = kModel.cliName;
constexpr const char* kPositionNames =
    kModel.hasSettableReflector ? "reflector, left, middle, right" : "left, middle, right";
constexpr const char* kPositionExamples = kModel.cliPositionExamples;
constexpr const char* kWheelExample = kModel.cliWheelExample;
constexpr const char* kLineExample = kModel.cliKeyLineExample;
constexpr const char* kLineFields = kModel.cliKeyLineFields;

// A line break is no separator, so one left at the end of the text stays part of the last item.
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The items of a list separated by blanks, commas or both. Two commas with nothing
// between them, or a comma at either end, give an empty item, which no field accepts.
std::vector<std::string_view> Items(std::string_view text) {
  // The items are views into text, not copies, so the text behind them has to outlive the list.
  std::vector<std::string_view> items;
  std::size_t i = 0;
  bool pendingEmpty = false;  // a comma seen with no item since the last one
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // A leading comma starts out as pending, so the loop's first step over it stores the empty item:
  // ",A" gives "" and "A", "A,,B" gives "A", "" and "B", while "A , B" gives just the two letters.
  if (i < text.size() && text[i] == ',') pendingEmpty = true;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      if (text[i] == ',') {
        if (pendingEmpty) items.push_back({});
        pendingEmpty = true;
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    items.push_back(text.substr(i, end - i));
    pendingEmpty = false;
    i = end;
  }
  // A comma that ends the text has had no item after it to clear the flag, so "A," gives "A" and
  // "".
  if (pendingEmpty && !items.empty()) items.push_back({});
  return items;
}

// Puts a field back into one text for the error messages, since a key sheet line has already been
// split when its wheels and rings are parsed.
std::string Joined(const std::vector<std::string_view>& items) {
  std::string text;
  for (std::string_view item : items) text += (text.empty() ? "" : " ") + std::string(item);
  return text;
}

std::string NameList(const char (*names)[8], int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i) list += ' ';
    list += names[i];
  }
  return list;
}

// One ring or ground value: a number 1 to 26 or a letter.
bool ParsePosition(std::string_view item, short& value, std::string& error) {
  const bool digits = !item.empty() && item.find_first_not_of("0123456789") == std::string_view::npos;
  if (digits) {
    int v = 0;
    // At most three digits are summed, so a very long number cannot overflow v; the size test
    // below then turns it down. Leading zeros within three digits are accepted: "007" is 7.
    for (char c : item.substr(0, 3)) v = v * 10 + (c - '0');
    if (item.size() > 3 || v < 1 || v > 26) {
      error = Quoted(item) + " is out of range: a number 1 to 26 or a letter A to Z was expected";
      return false;
    }
    // Values are kept from 0, so "1" and "A" both store 0, and "26" and "Z" both store 25.
    value = static_cast<short>(v - 1);
    return true;
  }
  if (item.size() == 1 && Letter(item[0]) >= 0) {
    value = static_cast<short>(Letter(item[0]));
    return true;
  }
  error = Quoted(item) + " is not a number 1 to 26 or a letter";
  return false;
}

// The text serves only the error message. Values are written one by one, so a bad third item
// leaves the first two already stored; callers pass a scratch copy and hand it on only after
// success.
bool ParsePositionItems(const std::vector<std::string_view>& items, std::string_view text, Positions& values,
                        std::string& error) {
  if (static_cast<int>(items.size()) != kPositions) {
    error = std::to_string(kPositions) + " positions (" + kPositionNames + ") were expected, e.g. " +
            kPositionExamples + "; got " + std::to_string(items.size()) + ": " + Quoted(text);
    return false;
  }
  for (int i = 0; i < kPositions; ++i)
    if (!ParsePosition(items[i], values[i], error)) return false;
  return true;
}

bool ParseWheelItems(const std::vector<std::string_view>& items, std::string_view text,
                     std::array<std::string, 3>& wheels, std::string& error) {
  if (items.size() != 3) {
    error = "3 wheels (left, middle, right) were expected, e.g. " + std::string(kWheelExample) + "; got " +
            std::to_string(items.size()) + ": " + Quoted(text);
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    // WheelIndex compares exactly, so the name is put in capitals before the lookup; the capitals
    // also let the search for repeats below catch the same wheel typed in two cases.
    std::string name = Upper(items[i]);
    if (WheelIndex(name) < 0) {
      error = "unknown wheel " + Quoted(items[i]) + " (" + kModelName +
              " wheels: " + NameList(wheellist, kWheelCount) + ")";
      return false;
    }
    // Only the entries before i have been filled by this call, so the comparison stops there.
    for (int j = 0; j < i; ++j) {
      if (wheels[j] == name) {
        error = "wheel " + Quoted(name) + " used twice; each wheel may be used once";
        return false;
      }
    }
    wheels[i] = name;
  }
  return true;
}

bool ParsePlugItems(const std::vector<std::string_view>& items, std::vector<std::string>& pairs,
                    std::string& error) {
  // Without a plugboard an empty list still succeeds and gives no pairs, so a key sheet line for
  // such a model passes through the same call.
  if constexpr (!kModel.hasPlugboard) {
    if (!items.empty()) {
      error = std::string(kModelName) + " has no plugboard";
      return false;
    }
  }
  std::vector<std::string> found;
  // For each letter, the index in found of the pair that holds it, or -1. With "AV BS CA", A holds
  // 0 when the third pair arrives, so the error can name both "AV" and "CA".
  int usedBy[26];
  for (int& u : usedBy) u = -1;
  for (std::string_view item : items) {
    const int a = item.size() == 2 ? Letter(item[0]) : -1, b = item.size() == 2 ? Letter(item[1]) : -1;
    if (a < 0 || b < 0 || a == b) {
      error = "plug " + Quoted(item) + " is not a pair of two different letters, e.g. \"AV BS CG\"";
      return false;
    }
    for (int l : {a, b}) {
      if (usedBy[l] >= 0) {
        error = std::string("letter ") + static_cast<char>('A' + l) + " plugged twice (" +
                Quoted(found[usedBy[l]]) + " and " + Quoted(Upper(item)) + ")";
        return false;
      }
    }
    // The size before the push is the index the new pair is about to get, so this has to come
    // before push_back.
    usedBy[a] = usedBy[b] = static_cast<int>(found.size());
    found.push_back(Upper(item));  // 26 letters, none twice: at most 13 pairs
  }
  // The caller's list is replaced only here, so a failed parse leaves it as it was.
  pairs = std::move(found);
  return true;
}

// The ring and ground values of the machine, in the order of kPositionNames.
std::array<short*, kPositions> Slots(std::array<short*, 4> all) {
  // The four values are listed with the reflector's first; a model with three positions skips it,
  // as slot 0 then takes all[1], the left wheel's.
  std::array<short*, kPositions> slots;
  for (int i = 0; i < kPositions; ++i) slots[i] = all[4 - kPositions + i];
  return slots;
}
// These are pointers to the machine's live values, so the same slots serve for reading a setting
// and for storing one.
std::array<short*, kPositions> RingSlots() { return Slots({&fourring, &leftring, &midring, &rightring}); }
std::array<short*, kPositions> GroundSlots() { return Slots({&fourzero, &leftzero, &midzero, &rightzero}); }

// The slot must have 8 bytes: a longer name is cut to 7 characters and the terminator is always
// written.
void CopyName(char* slot, const std::string& name) {
  std::snprintf(slot, 8, "%s", name.c_str());
}

}  // namespace

// The match is exact, capitals included, so typed names go through Upper first; -1 means there is
// no such wheel.
int WheelIndex(std::string_view name) {
  for (int w = 0; w < kWheelCount; ++w)
    if (name == wheellist[w]) return w;
  return -1;
}

bool ParseWheels(std::string_view text, std::array<std::string, 3>& wheels, std::string& error) {
  std::array<std::string, 3> parsed;
  if (!ParseWheelItems(Items(text), text, parsed, error)) return false;
  wheels = parsed;
  return true;
}

bool ParseReflector(std::string_view text, std::string& reflector, std::string& error) {
  const std::vector<std::string_view> items = Items(text);
  // Anything but exactly one item leaves the name empty, and the loop refuses an empty name even
  // if the list had an empty entry.
  const std::string name = items.size() == 1 ? Upper(items[0]) : std::string();
  for (int r = 0; r < kReflectorCount; ++r) {
    if (!name.empty() && name == refllist[r]) {
      reflector = name;
      return true;
    }
  }
  error = "unknown reflector " + Quoted(text) + " (" + kModelName +
          " reflectors: " + NameList(refllist, kReflectorCount) + ")";
  return false;
}

bool ParsePositions(std::string_view text, Positions& values, std::string& error) {
  std::vector<std::string_view> items = Items(text);
  // One item of several characters that is not a number: letters, one a position.
  if (items.size() == 1 && items[0].size() > 1 && items[0].find_first_of("0123456789") != 0) {
    // This view refers to the caller's text rather than to the list, so it stays valid when items
    // is cleared. "ABC" becomes the items "A", "B" and "C", which then parse as 0, 1 and 2.
    const std::string_view letters = items[0];
    items.clear();
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (Letter(letters[i]) < 0) {
        error = Quoted(letters.substr(i, 1)) + " in " + Quoted(letters) + " is not a letter";
        return false;
      }
      items.push_back(letters.substr(i, 1));
    }
  }
  Positions parsed;
  if (!ParsePositionItems(items, text, parsed, error)) return false;
  values = parsed;
  return true;
}

bool ParsePlugs(std::string_view text, std::vector<std::string>& pairs, std::string& error) {
  return ParsePlugItems(Items(text), pairs, error);
}

// Fields are taken strictly from left to right: item 0 is the reflector, 1 to 3 the wheels, then
// the rings, and what remains is plugs. The first bad field ends the parse; sheet is assigned only
// when all have passed, and wrong, which may be null, is written only on failure.
bool ParseKeySheet(std::string_view line, KeySheet& sheet, std::string& error, KeySheetField* wrong) {
  const std::vector<std::string_view> items = Items(line);
  KeySheet parsed;
  std::string why;
  auto fail = [&](KeySheetField which) {
    // Indexed by the value of KeySheetField, so the names must keep the enum's order.
    static constexpr const char* kNames[] = {"reflector", "wheels", "rings", "plugboard pairs", "end of the line"};
    const char* field = kNames[static_cast<int>(which)];
    if (wrong) *wrong = which;
    error = std::string("the ") + field + ": " + why + "; a key sheet line gives " + kLineFields + ", e.g. " +
            kLineExample;
    return false;
  };
  auto missing = [&](KeySheetField field) {
    why = "missing";
    return fail(field);
  };
  if (items.empty()) return missing(KeySheetField::kReflector);
  if (!ParseReflector(items[0], parsed.reflector, why)) return fail(KeySheetField::kReflector);
  // The end is held to the items present, so a line with only two wheels gives a list of two, and
  // ParseWheelItems reports the count.
  const std::vector<std::string_view> wheels(items.begin() + 1, items.begin() + std::min<std::ptrdiff_t>(4, items.size()));
  if (wheels.empty()) return missing(KeySheetField::kWheels);
  if (!ParseWheelItems(wheels, Joined(wheels), parsed.wheels, why)) return fail(KeySheetField::kWheels);
  // The rings: one item of letters, one a position, or one item a position.
  std::size_t next = 4;
  std::vector<std::string_view> rings;
  // The length tells the two forms apart: for three positions "ABC" is a whole ring setting, while
  // "A B C" or "1 2 3" is taken item by item below.
  if (next < items.size() && static_cast<int>(items[next].size()) == kPositions && Letter(items[next][0]) >= 0) {
    for (int i = 0; i < kPositions; ++i) rings.push_back(items[next].substr(i, 1));
    ++next;
  } else {
    while (next < items.size() && static_cast<int>(rings.size()) < kPositions) rings.push_back(items[next++]);
  }
  if (rings.empty()) return missing(KeySheetField::kRings);
  if (!ParsePositionItems(rings, Joined(rings), parsed.rings, why)) return fail(KeySheetField::kRings);
  // Three wheels have parsed, so there are at least four items and next is never past the end;
  // with nothing left the plug list is empty.
  const std::vector<std::string_view> plugs(items.begin() + static_cast<std::ptrdiff_t>(next), items.end());
  // On a model without a plugboard any leftover item is an error about where the line ends, not
  // about a plug.
  if (!ParsePlugItems(plugs, parsed.plugs, why)) return fail(kModel.hasPlugboard ? KeySheetField::kPlugs : KeySheetField::kEnd);
  sheet = parsed;
  return true;
}

std::string FormatKeySheet(const KeySheet& sheet) {
  std::string line = sheet.reflector;
  for (const std::string& wheel : sheet.wheels) line += " " + wheel;
  for (short ring : sheet.rings) {
    // Rings print as two digits counted from 1: 0 gives "01" and 25 gives "26". A negative ring
    // would not wrap round, since % keeps its sign.
    const int n = ring % 26 + 1;
    line += {' ', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  }
  for (const std::string& pair : sheet.plugs) line += " " + pair;
  return line;
}

std::string FormatPositions(const Positions& values) {
  std::string letters;
  for (short v : values) letters += static_cast<char>('A' + v % 26);
  return letters;
}

// The key holds blanks and needs the quotes; the ground is a single word of letters, which
// ParsePositions splits again.
std::string KeySheetOptions(const KeySheet& sheet, const Positions& ground) {
  return "--key \"" + FormatKeySheet(sheet) + "\" --ground " + FormatPositions(ground);
}

KeySheet MachineKeySheet() {
  KeySheet sheet;
  sheet.reflector = reflstr;
  sheet.wheels = {leftstr, midstr, rightstr};
  for (int i = 0; i < kPositions; ++i) sheet.rings[i] = *RingSlots()[i];
  // Rows that are empty or start with a blank hold no pair and are skipped; the length is limited
  // to 8 in case a row has no terminator.
  if constexpr (kModel.hasPlugboard)
    for (const char* pair : steckerpair)
      if (pair[0] && pair[0] != ' ') sheet.plugs.emplace_back(pair, strnlen(pair, 8));
  return sheet;
}

Positions MachineGround() {
  Positions ground;
  for (int i = 0; i < kPositions; ++i) ground[i] = *GroundSlots()[i];
  return ground;
}

// Stores the names, rings and plugs as given, without checking them, and leaves the ground to
// SetMachineGround.
void SetMachineKeySheet(const KeySheet& sheet) {
  CopyName(reflstr, sheet.reflector);
  CopyName(leftstr, sheet.wheels[0]);
  CopyName(midstr, sheet.wheels[1]);
  CopyName(rightstr, sheet.wheels[2]);
  for (int i = 0; i < kPositions; ++i) *RingSlots()[i] = sheet.rings[i];
  // All rows are cleared first, or a sheet with fewer pairs would leave old ones behind for
  // MachineKeySheet to read back.
  std::memset(steckerpair, 0, sizeof steckerpair);
  for (std::size_t i = 0; i < sheet.plugs.size() && i < 13; ++i) CopyName(steckerpair[i], sheet.plugs[i]);
}

void SetMachineGround(const Positions& ground) {
  for (int i = 0; i < kPositions; ++i) *GroundSlots()[i] = ground[i];
}

}  // namespace ZIFFRA_NS
