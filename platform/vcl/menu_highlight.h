// The item an open main menu shows highlighted. FLTK 1.3 menus report no
// highlight, so the toolkit tells it here as it draws it; the application's
// hint follows: the item's long hint, empty when none is highlighted or the
// menu closed.
#pragma once

class TMainMenu;
class TMenuItem;

void SetMenuHighlight(TMainMenu* menu, TMenuItem* item);
// Null when no item of the menu is highlighted.
TMenuItem* MenuHighlight(const TMainMenu* menu);
