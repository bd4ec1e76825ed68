#pragma once
// The independent reference of the service and the railway machine, for the core, GUI and
// end-to-end tests and the benchmarks. It holds the published wirings itself, knowing nothing of the program's
// tables, and never rotates a table: each wheel is its fixed wiring and its inverse, and a
// position and ring setting are applied by arithmetic on the way through. Every lookup is
// a plain table lookup (the modulo is a table too), so it is also the plain loop the
// machine's speed is measured against.
#include <array>
#include <string>

namespace reference {

struct WheelData {
  const char* name;
  const char* wiring;
  int turnover;  // the window position reached by the carrying step
};

inline constexpr WheelData kServWheels[] = {
    {"I", "EKMFLGDQVZNTOWYHXUSPAIBRCJ", 17}, {"II", "AJDKSIRUXBLHWTMCQGZNPYFVOE", 5},
    {"III", "BDFHJLCPRTXVZNYEIWGAKMUSQO", 22}, {"IV", "ESOVPZJAYQUIRHXLNFTGKDCMWB", 10},
    {"V", "VZBRGITYUPSDNHLXAWMJQOFECK", 0}};
inline constexpr WheelData kRailWheels[] = {{"I", "JGDQOXUSCAMIFRVTPNEWKBLZYH", 14},
                                           {"II", "NTZPSFBOKMWRCJDIVLAEYUXHGQ", 5},
                                           {"III", "JVIUBHTCDYAKEQZPOSGXNRMWFL", 25}};
inline constexpr const char* kServReflectorB = "YRUHQSLDPXNGOKMIEBFZCWVJAT";
inline constexpr const char* kServReflectorC = "FVPJIAOYEDRZXWGCTKUQSBNMHL";
inline constexpr const char* kRailReflector = "QYHOGNECVPUZTFDJAXWMKISRBL";
inline constexpr const char* kKeyOrder = "QWERTZUIOASDFGHJKPYXCVBNML";

// What a machine has: its wheels and reflectors, how the keys reach the entry wheel, and
// whether the reflector is set like a wheel.
struct Build {
  const WheelData* wheels;
  int wheelCount;
  const char* reflectors[2];  // the first, and the second or null
  const char* reflectorNames[2];
  bool settableReflector;     // the reflector has a ring and a window of its own
  bool keyOrderEntry;         // the entry wheel's contacts follow the key order, not A to Z
  bool plugboard;             // plug pairs swap letters on the way in and out
};
inline constexpr Build kService = {kServWheels, 5, {kServReflectorB, kServReflectorC}, {"B", "C"},
                                   false, false, true};
inline constexpr Build kRailway = {kRailWheels, 3, {kRailReflector, nullptr}, {"UKW", nullptr},
                                   true, true, false};

// A published vector: settings file lines, a plain text and its cipher.
struct Vector {
  const char* settings;
  const char* plain;
  const char* cipher;
};

// One setting. Positions and rings are 0..25, ordered reflector (a settable one only),
// left, middle, right; plugs are letter pairs such as "AV BS" (with a plugboard only).
struct Setting {
  Build build = kService;
  std::string left = "I", mid = "II", right = "III";
  bool reflectorC = false;  // the second reflector instead of the first
  std::array<int, 4> rings{}, ground{};  // [0] is a settable reflector's
  std::string plugs;
};

class Machine {
 public:
  explicit Machine(const Setting& s) : build_(s.build) {
    for (int i = 0; i < 26 * 4; ++i) mod_[i] = static_cast<unsigned char>(i % 26);
    Load(wheel_[1], s.left, s.rings[1], s.ground[1]);
    Load(wheel_[2], s.mid, s.rings[2], s.ground[2]);
    Load(wheel_[3], s.right, s.rings[3], s.ground[3]);
    const bool settable = build_.settableReflector;
    LoadWiring(wheel_[0], Reflector(s.reflectorC), settable ? s.rings[0] : 0, settable ? s.ground[0] : 0);
    for (int i = 0; i < 26; ++i) plug_[i] = static_cast<unsigned char>(i);
    for (std::size_t i = 0; build_.plugboard && i + 1 < s.plugs.size(); ++i) {
      const int a = s.plugs[i] - 'A', b = s.plugs[i + 1] - 'A';
      if (a < 0 || a > 25 || b < 0 || b > 25) continue;
      plug_[a] = static_cast<unsigned char>(b);
      plug_[b] = static_cast<unsigned char>(a);
      ++i;
    }
    for (int i = 0; i < 26; ++i) keyIndex_[kKeyOrder[i] - 'A'] = static_cast<unsigned char>(i);
  }

  // One key step, with the carry and the double step of the middle wheel.
  void Step() {
    Wheel &r = wheel_[3], &m = wheel_[2], &l = wheel_[1];
    Advance(r);
    if (r.position == r.turnover) {
      Advance(m);
      if (m.position == m.turnover) Advance(l);
    } else if (m.position == mod_[m.turnover + 25]) {
      Advance(m);
      Advance(l);
    }
  }

  // Steps, then enciphers letter number l (0..25); returns the lamp's letter number.
  int Press(int l) {
    Step();
    int c = plug_[l];
    if (build_.keyOrderEntry) c = keyIndex_[c];
    c = Forward(wheel_[3], c);
    c = Forward(wheel_[2], c);
    c = Forward(wheel_[1], c);
    c = Forward(wheel_[0], c);
    c = Backward(wheel_[1], c);
    c = Backward(wheel_[2], c);
    c = Backward(wheel_[3], c);
    if (build_.keyOrderEntry) c = kKeyOrder[c] - 'A';
    return plug_[c];
  }

  // Presses a letter key (A to Z) and gives the lit letter.
  char PressLetter(char letter) { return static_cast<char>('A' + Press(letter - 'A')); }
  // A text as the keyboard or the batch run takes it: letters are pressed, a "-" steps
  // the wheels and stays, anything else stays as it is.
  std::string Type(const std::string& text) {
    std::string lit;
    for (char c : text) {
      if (c >= 'A' && c <= 'Z') {
        lit += PressLetter(c);
      } else {
        if (c == '-') Step();
        lit += c;
      }
    }
    return lit;
  }

  // A new inner setting as the dialogs make it; the windows stay where they stand. Wheels
  // by name from left to right; rings 0 (A) to 25 (Z), a settable reflector's last.
  void SetWheels(const std::string& left, const std::string& mid, const std::string& right) {
    Reload(wheel_[1], left);
    Reload(wheel_[2], mid);
    Reload(wheel_[3], right);
  }
  void SetRings(int left, int mid, int right, int reflector = 0) {
    wheel_[1].ring = left;
    wheel_[2].ring = mid;
    wheel_[3].ring = right;
    if (build_.settableReflector) wheel_[0].ring = reflector;
  }
  void SetReflectorC(bool c) {  // a fixed reflector, the second instead of the first
    if (!build_.settableReflector) LoadWiring(wheel_[0], Reflector(c), 0, 0);
  }
  void Plug(char a, char b) {  // a cable between two letters of the plugboard
    plug_[a - 'A'] = static_cast<unsigned char>(b - 'A');
    plug_[b - 'A'] = static_cast<unsigned char>(a - 'A');
  }
  // The window of slot 0 (left), 1 (middle), 2 (right), as 1 to 26.
  int Window(int slot) const { return wheel_[slot + 1].position + 1; }

  // The key number (place in the key order) of letter number l.
  static int KeyOf(int l) { return static_cast<int>(std::string(kKeyOrder).find(static_cast<char>('A' + l))); }

  // The window positions, reflector (a settable one only), left, middle, right, as letters.
  std::string Windows() const {
    std::string w;
    for (int i = build_.settableReflector ? 0 : 1; i < 4; ++i) w += static_cast<char>('A' + wheel_[i].position);
    return w;
  }

 private:
  struct Wheel {
    unsigned char wiring[26], inverse[26];
    int position, ring, turnover;
  };

  const char* Reflector(bool second) const {
    return second && build_.reflectors[1] ? build_.reflectors[1] : build_.reflectors[0];
  }
  void LoadWiring(Wheel& w, const char* wiring, int ring, int position) {
    for (int i = 0; i < 26; ++i) {
      w.wiring[i] = static_cast<unsigned char>(wiring[i] - 'A');
      w.inverse[wiring[i] - 'A'] = static_cast<unsigned char>(i);
    }
    w.ring = ring;
    w.position = position;
    w.turnover = -1;
  }
  void Load(Wheel& w, const std::string& name, int ring, int position) {
    for (int i = 0; i < build_.wheelCount; ++i) {
      const WheelData& wheel = build_.wheels[i];
      if (name != wheel.name) continue;
      LoadWiring(w, wheel.wiring, ring, position);
      w.turnover = wheel.turnover;
    }
  }
  void Reload(Wheel& w, const std::string& name) {
    const int ring = w.ring, position = w.position;
    Load(w, name, ring, position);
  }
  void Advance(Wheel& w) { w.position = mod_[w.position + 1]; }
  // Contact c seen at the wheel's offset, through a table, and back to the fixed contacts.
  int Forward(const Wheel& w, int c) const {
    const int shift = w.position - w.ring + 26;
    return mod_[w.wiring[mod_[c + shift]] + 52 - shift];
  }
  int Backward(const Wheel& w, int c) const {
    const int shift = w.position - w.ring + 26;
    return mod_[w.inverse[mod_[c + shift]] + 52 - shift];
  }

  Build build_;
  Wheel wheel_[4]{};  // [0] the reflector
  unsigned char plug_[26], keyIndex_[26], mod_[26 * 4];
};

}  // namespace reference
