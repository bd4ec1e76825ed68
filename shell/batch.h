#pragma once
// "&Encipher Text...": the whole of Message In through the machine, fast or key by key.
// (The slow run's pause is the machine's own, machine/batch.h.)
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

// Asks fast or slow with a box owned by owner, then rebuilds both message records from
// Message In as it stood, from the wheels' present positions; returns 0. A run whose
// letters do not all fit the records, regrouped, asks whether to run those that fit.
// Escape during a slow run asks whether to stop it behind the present letter; other input
// during a run is dropped.
short TextEncode(HWND owner);

// A paste into a message window: into Message In, the clipboard's text is read as a
// message file is (letters kept, the rest dropped, the record's bounds and notices),
// then run as by TextEncode; when no run is made, Message In is left as it was. Message
// Out takes no paste: a box over it says why.
void PasteMessage(HWND window);

}  // namespace ZIFFRA_NS
