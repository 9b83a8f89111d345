// The drop-down list of a combo box (private to platform/vcl): a list that
// opens below its box, or above it, always inside the work area; when its
// items do not all fit it shows as many as do and scrolls (wheel, arrow and
// page keys, a scroll bar). A click, Return or Space picks the highlighted
// item; Escape, Tab or a click outside closes it without a choice.
#pragma once

#include <FL/Fl_Choice.H>
#include <FL/Fl_Input_Choice.H>

#include <string>
#include <vector>

class Fl_Widget;
struct Fl_Menu_Item;

// The texts of a menu array, up to its end.
std::vector<std::string> Menu_Texts(const Fl_Menu_Item* m);

// A drop-down list whose items open in the list below (the toolkit's own
// menu runs off the screen's edges and takes no wheel).
class ListChoice : public Fl_Choice {
public:
  ListChoice(int x = 0, int y = 0, int w = 1, int h = 1, const char* label = nullptr) : Fl_Choice(x, y, w, h, label) {}
  int handle(int e) override;
};

// The same for a box that takes typing: its button opens the list.
class ListInputChoice : public Fl_Input_Choice {
public:
  ListInputChoice() : Fl_Input_Choice(0, 0, 1, 1) {}
  int handle(int e) override;
};

// Where a list of `count` rows of `rowHeight` opens for a box at (bx, by,
// bw, bh) on a work area at (ax, ay, aw, ah): at least the box's width,
// `textWidth` when wider (and the scroll bar's when it scrolls), never wider
// or taller than the area.
struct TListPlace {
  int x = 0, y = 0, w = 0, h = 0;
  int rows = 0;  // rows shown at once
};
TListPlace Place_List(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh, int count, int rowHeight,
                      int textWidth);
constexpr int kListScrollBarWidth = 16;

// Opens the list under `box` (a widget of a shown window) with `current`
// highlighted (-1: none) and runs it until it closes; the index picked, or
// -1 when none was.
int Run_List_Popup(Fl_Widget* box, const std::vector<std::string>& items, int current, int font, int size);

// Where the list of `box` would open now, as Run_List_Popup places it.
TListPlace List_Popup_Place(Fl_Widget* box, const std::vector<std::string>& items, int font, int size);
