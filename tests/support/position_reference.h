#pragma once
// An independent model of both machines for checking the programs from outside: each
// wheel is a wiring and a window position, a letter passes it by shifting in and out by
// the position less the ring setting, and the key step is the classic one (the right
// wheel always, the middle one when the right reaches its turnover or when it stands at
// its own, the left with it then). It shares no code with the programs.
#include <string>

namespace reference {

struct Wheel {
  const char* wiring;  // letter at the left of contact i, at window A and ring A
  int turnover;        // window position reached by the step that carries (0 = A)
};

// ZIFFSERV's wheels I to V and reflectors B and C; ZIFFRAIL's wheels I to III, its
// reflector and its entry wheel in key order.
inline constexpr Wheel kServWheels[5] = {{"EKMFLGDQVZNTOWYHXUSPAIBRCJ", 17},
                                         {"AJDKSIRUXBLHWTMCQGZNPYFVOE", 5},
                                         {"BDFHJLCPRTXVZNYEIWGAKMUSQO", 22},
                                         {"ESOVPZJAYQUIRHXLNFTGKDCMWB", 10},
                                         {"VZBRGITYUPSDNHLXAWMJQOFECK", 0}};
inline constexpr const char* kServReflectors[2] = {"YRUHQSLDPXNGOKMIEBFZCWVJAT",
                                                   "FVPJIAOYEDRZXWGCTKUQSBNMHL"};
inline constexpr Wheel kRailWheels[3] = {{"JGDQOXUSCAMIFRVTPNEWKBLZYH", 14},
                                         {"NTZPSFBOKMWRCJDIVLAEYUXHGQ", 5},
                                         {"JVIUBHTCDYAKEQZPOSGXNRMWFL", 25}};
inline constexpr const char* kRailReflector = "QYHOGNECVPUZTFDJAXWMKISRBL";
inline constexpr const char* kRailEntry = "QWERTZUIOASDFGHJKPYXCVBNML";

struct Machine {
  Wheel wheels[3];  // left, middle, right
  int position[3] = {0, 0, 0};
  int ring[3] = {0, 0, 0};
  const char* reflector;
  int reflectorPosition = 0, reflectorRing = 0;  // ZIFFRAIL's settable reflector
  const char* entry = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string plugs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  static int Mod(int v) { return ((v % 26) + 26) % 26; }
  static int Forward(const char* wiring, int shift, int c) { return Mod(wiring[Mod(c + shift)] - 'A' - shift); }
  static int Backward(const char* wiring, int shift, int c) {
    for (int k = 0; k < 26; ++k)
      if (wiring[k] - 'A' == Mod(c + shift)) return Mod(k - shift);
    return -1;
  }

  void Plug(char a, char b) {
    plugs[a - 'A'] = b;
    plugs[b - 'A'] = a;
  }

  void Step() {
    const bool midTurns = position[1] == Mod(wheels[1].turnover - 1);
    const bool rightTurns = position[2] == Mod(wheels[2].turnover - 1);
    if (midTurns) position[0] = Mod(position[0] + 1);
    if (midTurns || rightTurns) position[1] = Mod(position[1] + 1);
    position[2] = Mod(position[2] + 1);
  }

  // One key: the step, then the letter through the machine and back.
  char Press(char letter) {
    Step();
    int c = plugs[letter - 'A'] - 'A';
    for (int k = 0; k < 26; ++k)
      if (entry[k] == 'A' + c) {
        c = k;
        break;
      }
    for (int w = 2; w >= 0; --w) c = Forward(wheels[w].wiring, position[w] - ring[w], c);
    c = Forward(reflector, reflectorPosition - reflectorRing, c);
    for (int w = 0; w < 3; ++w) c = Backward(wheels[w].wiring, position[w] - ring[w], c);
    return plugs[entry[c] - 'A'];
  }

  // A text as the batch run or the keyboard takes it: letters enciphered, "-" a step
  // alone, anything else kept.
  std::string Run(const std::string& text) {
    std::string out;
    for (char ch : text) {
      if (ch >= 'A' && ch <= 'Z') {
        out += Press(ch);
      } else if (ch == '-') {
        Step();
        out += ch;
      } else {
        out += ch;
      }
    }
    return out;
  }
};

// Each program's start-up machine: wheels I, II, III from left to right, reflector B (or
// the railway reflector), rings and windows at A, no plugs.
inline Machine ServAtDefaults() {
  return Machine{{kServWheels[0], kServWheels[1], kServWheels[2]}, {0, 0, 0}, {0, 0, 0}, kServReflectors[0]};
}
inline Machine RailAtDefaults() {
  Machine m{{kRailWheels[0], kRailWheels[1], kRailWheels[2]}, {0, 0, 0}, {0, 0, 0}, kRailReflector};
  m.entry = kRailEntry;
  return m;
}

}  // namespace reference
