// ZIFFSERV's stored wirings: five wheels, reflectors B and C, a straight entry wheel.
#include "machine/tables.h"

namespace ZIFFRA_NS {

const char fixed[kWheelCount][30] = {
    "EKMFLGDQVZNTOWYHXUSPAIBRCJ",  // I
    "AJDKSIRUXBLHWTMCQGZNPYFVOE",  // II
    "BDFHJLCPRTXVZNYEIWGAKMUSQO",  // III
    "ESOVPZJAYQUIRHXLNFTGKDCMWB",  // IV
    "VZBRGITYUPSDNHLXAWMJQOFECK",  // V
};
const char fixedukw[kReflectorCount][30] = {
    "YRUHQSLDPXNGOKMIEBFZCWVJAT",  // B
    "FVPJIAOYEDRZXWGCTKUQSBNMHL",  // C
};
const char fixedetw[30] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const short turnoverconst[kWheelCount] = {17, 5, 22, 10, 26};

char wheellist[32][8] = {"I", "II", "III", "IV", "V"};

}  // namespace ZIFFRA_NS
