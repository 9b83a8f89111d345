#include "mainwindow/click_handlers.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "commands/commands_part.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "mainwindow/avatar_page_area.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/toolbar_slots.h"
#include "mainwindow/toolbars.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"

namespace {
// A row of the command table as the click handlers see it.
struct TClickSource {
  int row;  // TCmd; -1 for an item that runs nothing
  const char* item;
  const char* command;
  const char* caption;
  int topic, slot, flags;
  void (*run)(TVexaBase& core);
};
constexpr TClickSource kClickSources[] = {
#define CM(name, params, args, item, menu, topic, slot, flags, caption, ...) \
  {kCmd_##name, #item, "Cm_" #name, caption, topic, slot, flags, [](TVexaBase& c) { c.Commands().Cm_##name args; }},
#define AS(id, name, args, item, menu, topic, slot, flags, caption, ...) \
  {kCmd_##id, #item, "Cm_" #name, caption, topic, slot, flags, [](TVexaBase& c) { c.Commands().Cm_##name args; }},
#define FN(id, run, item, menu, topic, slot, flags, caption, ...) \
  {kCmd_##id, #item, #id, caption, topic, slot, flags, [](TVexaBase& c) { (void)run; }},
#define ITEM(item, menu, topic, flags, caption, ...) {-1, #item, "", caption, topic, -1, flags, nullptr},
#include "commands/command_rows.inc"
};

// An input type's Open As item opens a file as that type.
template <int type>
void Open_As(TVexaBase& c) {
  c.Commands().Cm_File_Open_As(type);
}
template <size_t... types>
constexpr std::array<void (*)(TVexaBase&), kInputTypes> Open_As_Runs(std::index_sequence<types...>) {
  return {&Open_As<int(types)>...};
}
constexpr auto kOpenAsRuns = Open_As_Runs(std::make_index_sequence<kInputTypes>());

// The rows of the command table, each with the toolbar control of its slot
// as its button, and after the row of Cm_File_Open_As (whose frame they
// share) a row for each input type's Open As item.
const std::vector<TClickHandler>& Click_Rows() {
  static const std::vector<TClickHandler> rows = [] {
    std::vector<TClickHandler> all;
    for (const TClickSource& s : kClickSources) {
      const bool owns = s.slot >= 0 && !(s.flags & kNoButton);
      const TClickHandler row{s.item, owns ? kToolbarSlotDefs[s.slot].name : "", s.command, s.caption, s.topic,
                              s.slot, s.run};
      all.push_back(row);
      if (s.row != kCmd_File_Open_As) continue;
      for (int type = 0; type < kInputTypes; ++type)
        if (const char* item = Input_Row(type).openItem.name)
          all.push_back({item, "", row.command, "", row.topic, row.slot, kOpenAsRuns[size_t(type)]});
    }
    return all;
  }();
  return rows;
}
}  // namespace

const TClickHandler* Click_Handler_Table(int* count) {
  if (count) *count = int(Click_Rows().size());
  return Click_Rows().data();
}

const TClickHandler* Find_Click_Handler(const char* name) {
  if (!name || !name[0]) return nullptr;
  for (const TClickHandler& row : Click_Rows())
    if (std::strcmp(row.item, name) == 0 || std::strcmp(row.button, name) == 0) return &row;
  // A command only a palette's button runs is found by its own name.
  for (const TClickHandler& row : Click_Rows())
    if (std::strcmp(row.command, name) == 0) return &row;
  return nullptr;
}

void Run_Click_Handler(const TClickHandler& row) {
  if (!vexa || !row.run) return;
  const int missing = vexa->formsNotBuilt;
  row.run(*vexa);
  // A command whose dialog is not built yet says so, as the unbuilt ones do.
  if (!vexa || vexa->formsNotBuilt == missing) return;
  const std::string caption = row.caption[0] ? row.caption : row.command;
  vexa->SetStatusbarText((caption + ": not available yet").c_str());
}

bool Bind_Click_Row(TControl* button, const char* name, std::function<void()> after) {
  const TClickHandler* row = Find_Click_Handler(name);
  if (!button || !row) return false;
  button->OnClick = [row, after = std::move(after)](TObject*) {
    Run_Click_Handler(*row);
    if (after) after();
  };
  return true;
}

void Bind_Click_Handlers(const std::function<TMenuItem*(const char*)>& item,
                         const std::function<TControl*(const char*)>& control) {
  for (const TClickHandler& row : Click_Rows()) {
    const TClickHandler* bound = &row;
    if (TMenuItem* m = row.item[0] ? item(row.item) : nullptr) m->OnClick = [bound](TObject*) { Run_Click_Handler(*bound); };
    if (TControl* b = row.button[0] ? control(row.button) : nullptr)
      b->OnClick = [bound](TObject*) { Run_Click_Handler(*bound); };
  }
}

void Toolbar_Panel_Click(int bar) {
  if (!vexa) return;
  // Only a button picked in move mode lands on the panel clicked next.
  if (vexa->customiseTool == 1 && vexa->movingButtonSlot >= 0) End_tbButtonMove(*vexa, bar);
}
