// The open and save boxes of the display: a window of our own over the
// toolkit's file browser. A filter shows its description alone and keeps its
// patterns apart, so a long list of patterns never widens the box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/dialogs.h"

class Fl_Window;

// Runs the box modally; true when the user chose a file (or, with
// ofAllowMultiSelect, several).
bool RunFileBox(const TFileDialogRequest& req, TFileDialogResult& out, bool save);

namespace vclview {
// The box now shown, for tests: its window's place on the screen, the
// entries of its type list, the folder it lists and its name box.
struct FileBoxState {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::string> types;
  int type = 0;  // 0-based
  std::string folder, name;
  std::vector<std::string> listed;  // the list's entries, folders ending in '/'
  int typesX = 0, typesY = 0, typesW = 0, typesH = 0;  // where the type list opens
};
bool ShownFileBox(FileBoxState& out);
// Puts text into the shown box's name field as if typed.
bool TypeIntoFileBox(const std::string& text);
// Picks entry `index` (0-based) of the shown box's type list, as a click does.
bool ChooseFileBoxType(int index);
// A key pressed in the shown box, through the display server.
bool FileBoxKey(unsigned keysym);
// The window manager asked to close the shown box, as its close box does.
bool FileBoxClose();
// The window manager asked to close a shown toolkit window, as its close box does.
bool SendWindowClose(Fl_Window* win);
// A key pressed in a shown toolkit window, through the display server.
bool SendWindowKey(Fl_Window* win, unsigned keysym);
// Runs `f` once the loop has waited `seconds`, also inside a box's own loop.
void AfterSeconds(double seconds, std::function<void()> f);
}  // namespace vclview
