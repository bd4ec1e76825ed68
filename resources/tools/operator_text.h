#pragma once
// German running text written as a machine's operator wrote it: upper-case letters only,
// umlauts as two letters (Ä AE, Ö OE, Ü UE, ß SS), X for a blank and for a stop (one X for a
// run of them, none at the start), each digit spelled out, everything else dropped. The
// language table is made from text converted so, and the recall benchmark's plain texts
// too.
#include <string>
#include <string_view>

namespace operator_text {

inline std::string Convert(std::string_view utf8) {
  static constexpr const char* kDigits[] = {"NULL", "EINS", "ZWEI", "DREI",   "VIER",
                                            "FUENF", "SECHS", "SIEBEN", "ACHT", "NEUN"};
  std::string out;
  bool separated = false;  // a blank or a stop since the last letter
  auto put = [&](std::string_view letters) {
    if (separated && !out.empty()) out += 'X';
    separated = false;
    out += letters;
  };
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'a' && c <= 'z') {
      put(std::string(1, static_cast<char>(c - 'a' + 'A')));
    } else if (c >= 'A' && c <= 'Z') {
      put(std::string(1, static_cast<char>(c)));
    } else if (c >= '0' && c <= '9') {
      put(kDigits[c - '0']);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '.') {
      separated = true;
    } else if (c == 0xC3 && i + 1 < utf8.size()) {
      // The umlauts and ß in UTF-8: 0xC3 and one byte; any other such letter is dropped.
      switch (static_cast<unsigned char>(utf8[++i])) {
        case 0x84: case 0xA4: put("AE"); break;
        case 0x96: case 0xB6: put("OE"); break;
        case 0x9C: case 0xBC: put("UE"); break;
        case 0x9F: put("SS"); break;
        default: break;
      }
    }
  }
  return out;
}

}  // namespace operator_text
