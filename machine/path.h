#pragma once
// The letter path: entry wheel, wheels, reflector and back (with ZIFFSERV's plugboard).
#include "machine/model.h"

namespace ZIFFRA_NS {

extern short path[32];  // contacts of the last key press, -1 for none

short WhichEntry(short value, const signed char* table);  // first index holding value, else 0
short Translate(short key, short& mask);  // key number 0..25 -> lamp letter 'A'..'Z'
short EncodeDecode(short ch);             // letters enciphered, anything else unchanged
void ZapPath();
void ResetPath();  // the path cleared and the way back forgotten, as at program start

}  // namespace ZIFFRA_NS
