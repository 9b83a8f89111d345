// The command frame every command passes first (TCommandsPart::Cm_Gate). It
// stays out of commands/: the mesh operations' own commands pass through it,
// and their library calls nothing there.
#include <cstdint>
#include <iterator>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "mainwindow/toolbars.h"
#include "ui/ui_part.h"

namespace {
// What the frame reads of a row.
struct TCmdFrame {
  int16_t topic;
  int8_t slot;
  uint8_t flags;
};
constexpr TCmdFrame kCmdFrames[] = {
#define CM(name, params, args, item, menu, topic, slot, flags, ...) {topic, slot, flags},
#define AS(id, name, args, item, menu, topic, slot, flags, ...) {topic, slot, flags},
#define FN(id, run, item, menu, topic, slot, flags, ...) {topic, slot, flags},
#define GATE(id, topic, slot, flags) {topic, slot, flags},
#include "commands/command_rows.inc"
};
static_assert(std::size(kCmdFrames) == kCmdCount);
}  // namespace

bool TCommandsPart::Cm_Gate(TCmd row) {
  const TCmdFrame& frame = kCmdFrames[row];
  if (core.helpMode) {
    if (frame.topic > 0) core.Ui().MainForm_DoContextSensitiveHelp(frame.topic);
    return false;
  }
  if (core.customiseMode) {
    if (frame.slot >= 0 && core.movingButtonSlot < 0) Start_tbButtonMove(core, frame.slot);
    return false;
  }
  if (frame.slot >= 0 || (frame.flags & kPopup)) Hide_tbPopup(core);
  return true;
}
