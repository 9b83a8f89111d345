// The main window's menus as one table, made from the rows of the command
// table (commands/command_rows.inc) in their order: name, caption, hint,
// help topic, parent and the row's flags. The items of the File menu's Open
// As and Open DEM As submenus that open an input type are made from the
// input rows (io/format_table.h). What an item runs is its click handler's
// row (click_handlers.h).
#pragma once

class TForm;
class TMainMenu;

struct TMenuDef {
  const char* name;
  const char* caption;  // "-" a separator
  const char* hint;     // "" none
  int helpContext;
  const char* parent;   // "" a menu of the bar
  int flags = 0;        // kNotReset, kNeverOffered (commands/command_table.h)
};

const TMenuDef* Main_Menu_Table(int* count);
// Makes the items, owned by `owner` and named after their rows, under the
// menu, and binds each to its click handler.
void Build_Main_Menu(TMainMenu* menu, TForm* owner);
