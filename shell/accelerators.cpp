#include "shell/accelerators.h"

#include "platform/menu.h"
#include "platform/window.h"

namespace ZIFFRA_NS {

namespace {

// Letter keys are matched on the control character they type.
constexpr WORD Ctrl(char letter) { return static_cast<WORD>(letter - 'A' + 1); }

const AcceleratorEntry kAccelerators[] = {
    {FVIRTKEY | FSHIFT, VK_F12, 1002},
    {FVIRTKEY | FCONTROL, VK_F12, 1001},
    {FVIRTKEY | FALT | FSHIFT, VK_F12, 1004},
    {FVIRTKEY | FCONTROL | FALT, VK_F12, 1003},
    {FVIRTKEY | FALT, VK_F4, 1006},
    {0, Ctrl('P'), 3003},
    {0, Ctrl('C'), 3002},
    {0, Ctrl('R'), 2001},
    {0, Ctrl('E'), 3001},
    {0, Ctrl('N'), 2012},
    {0, Ctrl('S'), 2013},
};

}  // namespace

const AcceleratorResource acceleratortable = {
    "Ziffraaccelerators", kAccelerators, sizeof kAccelerators / sizeof kAccelerators[0]};

}  // namespace ZIFFRA_NS
