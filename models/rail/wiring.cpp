// ZIFFRAIL's stored wirings: three wheels, the settable reflector "UKW", and the entry
// wheel wired in key order.
#include "machine/tables.h"

namespace ZIFFRA_NS {

const char fixed[kWheelCount][30] = {
    "JGDQOXUSCAMIFRVTPNEWKBLZYH",  // I
    "NTZPSFBOKMWRCJDIVLAEYUXHGQ",  // II
    "JVIUBHTCDYAKEQZPOSGXNRMWFL",  // III
};
const char fixedukw[kReflectorCount][30] = {
    "QYHOGNECVPUZTFDJAXWMKISRBL",  // UKW
};
const char fixedetw[30] = "QWERTZUIOASDFGHJKPYXCVBNML";
const short turnoverconst[kWheelCount] = {14, 5, 25};

char wheellist[32][8] = {"I", "II", "III"};

}  // namespace ZIFFRA_NS
