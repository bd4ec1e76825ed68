/*
 * Ties key combinations to command ids in a constant table, private here and reached from outside
 * through one resource record.
 */
#include "shell/accelerators.h"

#include "platform/menu.h"
#include "platform/window.h"
#include "desktop/command_ids.h"

namespace ZIFFRA_NS {

namespace {

// Letter keys are matched on the control character they type.
constexpr WORD Ctrl(char letter) { return static_cast<WORD>(letter - 'A' + 1); }

// Rows without FVIRTKEY hold a character code, not a key code: Ctrl('P') is 80 - 65 + 1 = 16.
const AcceleratorEntry kAccelerators[] = {
    {FVIRTKEY | FSHIFT, VK_F12, CMD_SAVE_PT},
    {FVIRTKEY | FCONTROL, VK_F12, CMD_OPEN_PT},
    {FVIRTKEY | FALT | FSHIFT, VK_F12, CMD_SAVE_CT},
    {FVIRTKEY | FCONTROL | FALT, VK_F12, CMD_OPEN_CT},
    {FVIRTKEY | FALT, VK_F4, CMD_EXIT},
    {0, Ctrl('P'), CMD_CLEAR_PT},
    {0, Ctrl('C'), CMD_CLEAR_CT},
    {0, Ctrl('R'), CMD_RESET},
    {0, Ctrl('E'), CMD_ENCIPHER},
    {0, Ctrl('N'), CMD_NEUTRAL},
    {0, Ctrl('S'), CMD_SLOW_NEUTRAL},
    // Keys the machine's own table leaves free.
    {FVIRTKEY | FSHIFT, VK_INSERT, CMD_PASTE},
    {0, Ctrl('K'), CMD_KEY_SHEET},
    {0, Ctrl('Z'), CMD_UNDO_CLEAR},
};

}  // namespace

// The count follows the array, so a new row needs no change here. The header's extern declaration
// gives this const external linkage.
const AcceleratorResource acceleratortable = {
    "Ziffraaccelerators", kAccelerators, sizeof kAccelerators / sizeof kAccelerators[0]};

}  // namespace ZIFFRA_NS
