/*
 * Builds the list of state rows that the menu refresh walks. The command rows are expanded by
 * macros into kRowStates, one entry per command with an item cell, a button cell and a shared
 * mark. State_Rows flattens these into separate item and button rows and appends the controls that
 * run no command. Menu_State_Table does this once and then hands out the same array.
 */
#include "mainwindow/menu_state.h"

#include <iterator>
#include <vector>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "commands/command_table.h"
#include "mainwindow/menu_conditions.h"
#include "mainwindow/toolbar_slots.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/menus.h"
#include "ui/wrappers.h"

namespace {
// The state cells of a row: whether it has one (own, or the item's for a
// button), its rule and its condition.
enum TStateOwner { kNoState, kOwnState, kItemState };
// kItemState is meant for button cells: the condition then comes from the item's cell, but the
// rule stays the button's own.
struct TStateCell {
  TStateOwner owner;
  TStateRule rule;
  bool (*available)(const TMenuConditions& c);
};
using TMarkFn = int (*)(const TMenuConditions& c);
struct TRowStates {
  const char* item;
  int slot, flags;
  TStateCell item_state, button_state;
  TMarkFn mark;
};

// Variadic so that a condition may contain commas. The lambda captures nothing, which lets it
// convert to the plain function pointer in the cell.
#define ON(rule, ...) \
  TStateCell{kOwnState, rule, []([[maybe_unused]] const TMenuConditions& c) -> bool { return __VA_ARGS__; }}
// The null condition counts as true in Apply_Rule, so RULE(kBoth) keeps a control shown and
// enabled.
#define RULE(rule) TStateCell{kOwnState, rule, nullptr}
#define NO_STATE TStateCell{kNoState, kSwitch, nullptr}
#define AS_ITEM TStateCell{kItemState, kSwitch, nullptr}
#define MARK(...) []([[maybe_unused]] const TMenuConditions& c) -> int { return int(__VA_ARGS__); }
#define NO_MARK nullptr
// Each row kind reduces to the same six fields; kinds without a toolbar slot get -1 and NO_STATE
// for the button.
constexpr TRowStates kRowStates[] = {
#define MENU(item, menu, topic, flags, caption, state) {#item, -1, flags, state, NO_STATE, NO_MARK},
#define BAR(item, menu, flags, state) {#item, -1, flags, state, NO_STATE, NO_MARK},
#define CM(name, params, args, item, menu, topic, slot, flags, caption, hint, state, button, mark) \
  {#item, slot, flags, state, button, mark},
#define AS(id, name, args, item, menu, topic, slot, flags, caption, hint, state, button, mark) \
  {#item, slot, flags, state, button, mark},
#define FN(id, run, item, menu, topic, slot, flags, caption, hint, state, button, mark) \
  {#item, slot, flags, state, button, mark},
#define ITEM(item, menu, topic, flags, caption, hint, state, mark) {#item, -1, flags, state, NO_STATE, mark},
#include "commands/command_rows.inc"
};

// The toolbar controls that run no command: the help button, the camera's
// drag buttons and its two edit boxes.
#define A(...) []([[maybe_unused]] const TMenuConditions& c) -> bool { return __VA_ARGS__; }
// The single-axis rotate buttons also need playback stopped; the other camera controls stay
// available during it.
constexpr TMenuStateRow kControlRows[] = {
    {"ContextHelp1", kButton, kMarkOnly, nullptr, MARK(c.HelpMode)},
    {"CameraRotateX", kButton, kSwitch, A(c.ViewReady && !c.Playing), nullptr},
    {"CameraRotateY", kButton, kSwitch, A(c.ViewReady && !c.Playing), nullptr},
    {"CameraRotateZ", kButton, kSwitch, A(c.ViewReady && !c.Playing), nullptr},
    {"PanCamera", kButton, kSwitch, A(c.ViewReady), nullptr},
    {"CameraRotateXYZ", kButton, kSwitch, A(c.ViewReady), nullptr},
    {"ZoomCamera", kButton, kSwitch, A(c.ViewReady), nullptr},
    {"FieldOfViewCamera", kButton, kSwitch, A(c.ViewReady), nullptr},
    {"CameraDistance", kButton, kSwitch, A(c.ViewReady), nullptr},
    {"CameraFieldOfView", kButton, kSwitch, A(c.ViewReady), nullptr},
};
#undef A
#undef ON
#undef RULE
#undef NO_STATE
#undef AS_ITEM
#undef MARK
#undef NO_MARK

// The item's state row and the button's, in the order of the command table,
// then the controls' own.
std::vector<TMenuStateRow> State_Rows() {
  std::vector<TMenuStateRow> rows;
  for (const TRowStates& r : kRowStates) {
    const TStateCell& item = r.item_state;
    // A command without an item has an empty name and gets no item row, but may still get a button
    // row below.
    if (item.owner == kOwnState && r.item[0]) rows.push_back({r.item, kItem, item.rule, item.available, r.mark});
    const TStateCell& button = r.button_state;
    // The slot test also guards the index into kToolbarSlotDefs, since rows without a button carry
    // -1.
    if (button.owner == kNoState || r.slot < 0 || (r.flags & kNoButton)) continue;
    const TStateCell& own = button.owner == kItemState ? item : button;
    // Takes button.rule, not own.rule: an item with ON(kHide, c.Model) and a button with AS_ITEM
    // gives a button row of kSwitch on c.Model.
    rows.push_back({kToolbarSlotDefs[r.slot].name, kButton, button.rule, own.available, r.mark});
  }
  rows.insert(rows.end(), std::begin(kControlRows), std::end(kControlRows));
  return rows;
}
}  // namespace

const TMenuStateRow* Menu_State_Table(int* count) {
  // Built on the first call and not changed afterwards, so the returned pointer stays valid
  // between refreshes.
  static const std::vector<TMenuStateRow> rows = State_Rows();
  if (count) *count = int(rows.size());
  return rows.data();
}
