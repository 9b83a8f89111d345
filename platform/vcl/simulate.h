// Input as a user gives it, for tests and scripts: each call queues the
// messages a real click or key press produces and lets the application
// deliver them, so the OnMessage hook, the modal rules and the controls'
// own responses all run exactly as for input from the display.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/menus.h"

namespace Simulate {

void MouseDown(TControl* c, TMouseButton b, int x, int y, TShiftState s = {});
void MouseUp(TControl* c, TMouseButton b, int x, int y, TShiftState s = {});
void MouseMove(TControl* c, int x, int y, TShiftState s = {});
// Left press and release in the middle of the control.
void Click(TControl* c);
void DblClick(TControl* c);
// Moves the mouse onto the control (hints follow).
void Hover(TControl* c);
// Focuses the control if needed, then types the characters (WM_CHAR each).
void TypeText(TWinControl* c, const String& text);
// Key down, the character it makes (Enter, Esc, Backspace, Tab, Space,
// letters and digits), key up.
void PressKey(TWinControl* c, WORD vk, TShiftState s = {});
// A click on a page's tab.
void SelectTab(TPageControl* pc, int pageIndex);
// The user picks an item of a combo box, list box or radio group.
void SelectItem(TWinControl* c, int index);
// The user drags a track bar's or scroll bar's thumb to pos.
void SetPosition(TPositionControl* c, int pos);
// The window's close button.
void CloseBox(TForm* f);
// The user picks a menu item (WM_COMMAND to the form showing its menu).
void MenuClick(TForm* f, TMenuItem* item);
// Files dropped on the form's window, given as the text/uri-list the
// display delivers.
void DropFiles(TForm* f, const std::string& uriList);
// Press at (x, y), drag to each point, release at the last (client
// coordinates of c; the control keeps the mouse while the button is held).
void Drag(TControl* c, int x, int y, const std::vector<POINT>& path, TShiftState s = {});
// Renames in place as a user does: start editing, type the text, Enter.
// False when the edit was refused before it began.
bool EditNode(TTreeView* tree, TTreeNode* node, const String& text);
bool EditItem(TListView* list, TListItem* item, const String& text);

}  // namespace Simulate
