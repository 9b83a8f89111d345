// The rows of the command table (commands/command_rows.inc) by name: each
// command's row is kCmd_<name>, what its body hands the command frame
// (TCommandsPart::Cm_Gate). Kept to the names, so that every file that runs
// a command can include it.
#pragma once

enum TCmd : int {
#define CM(name, ...) kCmd_##name,
#define AS(id, ...) kCmd_##id,
#define FN(id, ...) kCmd_##id,
#define GATE(id, ...) kCmd_##id,
#include "commands/command_rows.inc"
  kCmdCount
};

// The flags column of a row.
enum : int {
  kPopup = 1,         // the frame hides the popup toolbar, slot or not
  kNoButton = 2,      // the slot's control runs another row
  kNotReset = 4,      // the ghosting reset leaves the item as it is
  kNeverOffered = 8,  // the item is hidden and disabled for good
};
