#pragma once
// The command numbers: the one source for the menus and the accelerator table of the
// model's resources, and for the dispatch (COMMANDHANDLER).
#include "machine/model.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

enum Command : UINT {
  CMD_OPEN_PT = 1001, CMD_SAVE_PT = 1002, CMD_OPEN_CT = 1003, CMD_SAVE_CT = 1004,
  CMD_EXIT = 1006, CMD_ABOUT = 1007, CMD_HELP = 1008, CMD_VIEW_MACHINE = 1009,
  CMD_RESET = 2001, CMD_STECKER = 2003, CMD_INNER_SETTINGS = 2004,
  CMD_VIEW_STECKER = 2005, CMD_VIEW_SCRAMBLER = 2006, CMD_VIEW_RIGHT = 2007,
  CMD_VIEW_MIDDLE = 2008, CMD_VIEW_LEFT = 2009, CMD_VIEW_RAIL_REFLECTOR = 2010,
  CMD_VIEW_SERV_REFLECTOR = 2011, CMD_NEUTRAL = 2012, CMD_SLOW_NEUTRAL = 2013,
  CMD_SOUND = 2014, CMD_INFO = 2018, CMD_MESSAGE = 2019, CMD_LAMP_FILTER = 2020,
  CMD_PRINT_MAP = 2021, CMD_GROUP4 = 2022, CMD_GROUP5 = 2023, CMD_OPEN_COVER = 2024,
  CMD_SCHEME1 = 2025, CMD_SCHEME2 = 2026, CMD_SCHEME3 = 2027, CMD_ROTOR_PERIOD = 2028,
  CMD_ENCIPHER = 3001, CMD_CLEAR_CT = 3002, CMD_CLEAR_PT = 3003, CMD_PRINT = 3004,
  CMD_PRINT_SETUP = 3005, CMD_PRINT_PTCT = 3006, CMD_ARRANGE = 4001,
  CMD_FIRST_CHILD = 4100,
  // Beside the machine's own commands: the setting as a key-sheet line, a paste into
  // Message In, and bringing back the record a clear command emptied.
  CMD_KEY_SHEET = 2029, CMD_PASTE = 3007, CMD_UNDO_CLEAR = 3008,
};

}  // namespace ZIFFRA_NS
