// The click handlers of the main window's menu items and toolbar buttons,
// one for each row of the command table (commands/command_rows.inc): the
// menu item and the toolbar control it serves, and the command it runs with
// its fixed arguments. A handler does nothing while there is no core;
// everything else is the command's business.
#pragma once

#include <functional>

class TVexaBase;
class TMenuItem;
class TControl;

struct TClickHandler {
  const char* item;     // "" none
  const char* button;   // the toolbar control of its row's slot, "" none
  const char* command;  // the command it runs ("Cm_..." or its row's name), "" none
  const char* caption;  // its item's caption, "" none
  int topic;            // what its command shows in help mode (0 nothing)
  int slot;             // what its command picks in customise mode (-1 nothing)
  void (*run)(TVexaBase& core);  // null: the handler runs nothing
};

const TClickHandler* Click_Handler_Table(int* count);
// The row serving a menu item or a toolbar control of that name, else the
// first that runs the command of that name.
const TClickHandler* Find_Click_Handler(const char* name);
void Run_Click_Handler(const TClickHandler& row);
// Binds a palette's button to the row serving `name`: a click runs that row,
// then `after`. False, and the button keeps no click handler, when no row
// serves the name.
bool Bind_Click_Row(TControl* button, const char* name, std::function<void()> after);

// Binds each row to its menu item and its toolbar control; lookups that
// answer null (a control not built yet) are skipped.
void Bind_Click_Handlers(const std::function<TMenuItem*(const char*)>& item,
                         const std::function<TControl*(const char*)>& control);

// A click on a toolbar panel itself (1 upper, 2 lower, 3 and 4 vertical,
// 5 popup): it drops the button picked for moving there, else nothing.
void Toolbar_Panel_Click(int bar);
