// The model's names and chosen parts; the stored wirings are in the model's resources.
#include "machine/tables.h"

#include <cstring>
#include <initializer_list>

namespace ZIFFRA_NS {

const char keyboard[27] = "QWERTZUIOASDFGHJKPYXCVBNML";

short KeyOf(char capital) {
  for (short k = 0; k < 26; ++k)
    if (keyboard[k] == capital) return k;
  return -1;
}

char refllist[32][8];
char leftstr[8], midstr[8], rightstr[8], reflstr[8];
char steckerpair[13][8];
short m4;

void ResetTables() {
  std::memset(refllist, 0, sizeof refllist);
  for (char* name : {leftstr, midstr, rightstr, reflstr}) std::memset(name, 0, 8);
  std::memset(steckerpair, 0, sizeof steckerpair);
  m4 = 0;
}

}  // namespace ZIFFRA_NS
