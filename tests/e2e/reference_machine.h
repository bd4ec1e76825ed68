#pragma once
// An independent reference of both machines for checking what the programs show: written
// from the published wirings, knowing nothing of the program's own machine. Each wheel
// maps a contact through its wiring shifted by its window position less its ring setting;
// the right wheel steps before every letter, the middle wheel steps with it at the right
// wheel's notch and again by itself at its own (the double step), taking the left along.
// ZIFFSERV's plugboard swaps a plugged letter on its way in and again on its way out.
#include <cstring>
#include <string>

#include "machine/model.h"
#include "tests/model.h"

namespace e2e {

struct ReferenceWheel {
  const char* wiring;
  char notch;  // the window letter from which the next wheel is carried on
};

inline constexpr ReferenceWheel kServWheels[] = {
    {"EKMFLGDQVZNTOWYHXUSPAIBRCJ", 'Q'}, {"AJDKSIRUXBLHWTMCQGZNPYFVOE", 'E'},
    {"BDFHJLCPRTXVZNYEIWGAKMUSQO", 'V'}, {"ESOVPZJAYQUIRHXLNFTGKDCMWB", 'J'},
    {"VZBRGITYUPSDNHLXAWMJQOFECK", 'Z'}};
inline constexpr ReferenceWheel kRailWheels[] = {
    {"JGDQOXUSCAMIFRVTPNEWKBLZYH", 'N'},
    {"NTZPSFBOKMWRCJDIVLAEYUXHGQ", 'E'},
    {"JVIUBHTCDYAKEQZPOSGXNRMWFL", 'Y'}};
inline constexpr const char* kWheelNames[] = {"I", "II", "III", "IV", "V"};
inline constexpr const char* kServReflectorB = "YRUHQSLDPXNGOKMIEBFZCWVJAT";
inline constexpr const char* kServReflectorC = "FVPJIAOYEDRZXWGCTKUQSBNMHL";
inline constexpr const char* kRailReflector = "QYHOGNECVPUZTFDJAXWMKISRBL";
inline constexpr const char* kRailEntry = "QWERTZUIOASDFGHJKPYXCVBNML";  // key order

class ReferenceMachine {
 public:
  // The start-up setting of both programs: wheels I, II, III from left to right, the first
  // reflector, every ring and window at A, no plugs.
  ReferenceMachine() {
    const ReferenceWheel* wheels = ZIFFRA_NS::kServ ? kServWheels : kRailWheels;
    for (int s = 0; s < 3; ++s) wheel_[s] = wheels[s];
    for (int c = 0; c < 26; ++c) plug_[c] = c;
  }

  // A new inner setting, as the dialogs set it; the windows stay where they stand.
  // Wheels by name from left to right, rings 0 (A) to 25 (Z), ZIFFRAIL's reflector ring last.
  void SetWheels(const std::string& left, const std::string& mid, const std::string& right) {
    const ReferenceWheel* wheels = ZIFFRA_NS::kServ ? kServWheels : kRailWheels;
    const std::string names[] = {left, mid, right};
    for (int s = 0; s < 3; ++s)
      for (int w = 0; w < (ZIFFRA_NS::kServ ? 5 : 3); ++w)
        if (names[s] == kWheelNames[w]) wheel_[s] = wheels[w];
  }
  void SetRings(int left, int mid, int right, int reflector = 0) {
    ring_[0] = left;
    ring_[1] = mid;
    ring_[2] = right;
    ring_[3] = reflector;
  }
  void SetReflector(const char* wiring) { reflector_ = wiring; }  // ZIFFSERV's B or C
  void Plug(char a, char b) {  // a cable between two letters of ZIFFSERV's plugboard
    plug_[a - 'A'] = b - 'A';
    plug_[b - 'A'] = a - 'A';
  }

  // Presses a letter key: steps, then gives the lit letter.
  char Press(char letter) {
    Step();
    int c = plug_[letter - 'A'];
    if constexpr (ZIFFRA_NS::kRail)
      c = static_cast<int>(std::strchr(kRailEntry, letter) - kRailEntry);
    for (int s = 2; s >= 0; --s) c = Through(wheel_[s].wiring, s, c);
    c = ZIFFRA_NS::kServ ? reflector_[c] - 'A' : Through(kRailReflector, 3, c);
    for (int s = 0; s < 3; ++s) c = Back(wheel_[s].wiring, s, c);
    if constexpr (ZIFFRA_NS::kRail) c = kRailEntry[c] - 'A';
    else c = plug_[c];
    return static_cast<char>('A' + c);
  }
  // A text as the keyboard or the batch run takes it: letters are pressed, a "-" steps
  // the wheels and stays, anything else stays as it is.
  std::string Type(const std::string& text) {
    std::string lit;
    for (char c : text) {
      if (c >= 'A' && c <= 'Z') {
        lit += Press(c);
      } else {
        if (c == '-') Step();
        lit += c;
      }
    }
    return lit;
  }
  // The window of slot 0 (left), 1 (middle), 2 (right), as 1 to 26.
  int Window(int slot) const { return pos_[slot] + 1; }

 private:
  static int Mod(int v) { return ((v % 26) + 26) % 26; }
  int Through(const char* wiring, int s, int c) const {
    const int shift = pos_[s] - ring_[s];
    return Mod(wiring[Mod(c + shift)] - 'A' - shift);
  }
  int Back(const char* wiring, int s, int c) const {
    const int shift = pos_[s] - ring_[s];
    const int contact = static_cast<int>(std::strchr(wiring, 'A' + Mod(c + shift)) - wiring);
    return Mod(contact - shift);
  }
  void Step() {
    const bool middleAtNotch = pos_[1] == wheel_[1].notch - 'A';
    const bool rightAtNotch = pos_[2] == wheel_[2].notch - 'A';
    if (middleAtNotch) pos_[0] = Mod(pos_[0] + 1);
    if (middleAtNotch || rightAtNotch) pos_[1] = Mod(pos_[1] + 1);
    pos_[2] = Mod(pos_[2] + 1);
  }

  ReferenceWheel wheel_[3];
  const char* reflector_ = kServReflectorB;
  int plug_[26];
  int ring_[4] = {};
  int pos_[4] = {};
};

// Letters in groups of five, a space behind each full group, as the message windows show.
inline std::string Grouped(const std::string& letters) {
  std::string out;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    out += letters[i];
    if (i % 5 == 4) out += ' ';
  }
  return out;
}

}  // namespace e2e
