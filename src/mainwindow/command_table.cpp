/*
 * Expands the command list of command_table.h into one constant array at compile time and answers
 * questions about it, as a whole or by name.
 */
#include "mainwindow/command_table.h"

#include <cstring>
#include <iterator>

namespace {
#define VEXA_CM_ROW_DONE(name, params, topic, slot, caption) {#name, topic, slot, caption, false},
#define VEXA_CM_ROW_PENDING(name, params, topic, slot, caption) {#name, topic, slot, caption, true},
// Each row macro ends in a comma, so the expanded rows form a valid initialiser list without
// separators in the list itself.
constexpr TCmCommand kCommands[] = {VEXA_CM_COMMANDS(VEXA_CM_ROW_DONE, VEXA_CM_ROW_PENDING)};
#undef VEXA_CM_ROW_DONE
#undef VEXA_CM_ROW_PENDING
}  // namespace

const TCmCommand* Cm_Command_Table(int* count) {
  if (count) *count = int(std::size(kCommands));
  return kCommands;
}

// The name must not be null, as strcmp reads it at once; an empty one matches no row and gives
// null.
const TCmCommand* Find_Cm_Command(const char* name) {
  for (const TCmCommand& row : kCommands)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}
