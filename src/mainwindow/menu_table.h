// The main window's menus as one table: name, caption, help topic, parent
// and the core command each item runs.
#pragma once

class TForm;
class TMainMenu;
class TVexaBase;

struct TMenuDef {
  const char* name;
  const char* caption;  // "-" a separator
  int helpContext;
  const char* parent;   // "" a menu of the bar
  void (*command)(TVexaBase& core);  // null for a menu header or separator
};

const TMenuDef* Main_Menu_Table(int* count);
// Makes the items, owned by `owner` and named after their rows, under the menu.
void Build_Main_Menu(TMainMenu* menu, TForm* owner);
