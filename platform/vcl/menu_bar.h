// The main menu's bar on the toolkit (private to platform/vcl): the
// highlighted item told as it is drawn, the hotkeys drawn under their
// letters, and the keyboard's way into the menus as a desktop gives it:
// Alt+letter opens the title of that hotkey; F10, or Alt pressed and let go
// alone, puts the bar in keyboard mode (a title highlighted, Left and Right
// move it, Down, Up or Return open it, a letter opens its title, Escape,
// Alt or F10 leave); a menu opened from the keyboard shows its first row
// highlighted, and Escape there goes back to the bar. Inside an open menu a
// row's letter picks it.
#pragma once

#include <FL/Fl_Menu_Bar.H>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/ustring.h"
#include "platform/vcl/menus.h"

class Fl_Window;

namespace vclview {

// The box and label types of the main menu's items; installed once the
// display opens.
void InstallMenuLook();
constexpr Fl_Labeltype kMenuItemLabel = FL_FREE_LABELTYPE;

// The text a menu item gives the toolkit for a caption as drawn ("&File"):
// the toolkit matches typed letters against this text in lower case, so its
// hotkey letter is lower case there; what is drawn follows it.
std::string MenuItemText(const String& shownCaption);

// The toolkit's items for the menu's rows, written over `items` (rows + 1
// of them, the last ending the bar), `texts` and `order` (the row of each
// item) in place. Each level lists its shown items first: the toolkit's
// menus count the hidden ones when they find the row of a hotkey.
void FillMenuItems(const std::vector<TMenuRow>& rows, Fl_Font face, int px, std::vector<Fl_Menu_Item>& items,
                   std::vector<std::string>& texts, std::vector<size_t>& order);

class MenuBarWidget : public Fl_Menu_Bar {
public:
  MenuBarWidget();
  ~MenuBarWidget() override;
  // Told the text of the item drawn highlighted while the bar's menus are
  // open; null once they close.
  std::function<void(const char* text)> onHighlight;
  // The bar whose menus are open (they run inside its handle).
  static inline MenuBarWidget* pulling = nullptr;
  // The bar in keyboard mode, if any, and its highlighted title (among the
  // shown ones; -1 when none).
  static MenuBarWidget* keyboard() { return keyboard_; }
  int keyboardTitle() const { return keyboard_ == this ? title_ : -1; }
  int handle(int e) override;
  void draw() override;
  // Called by draw_menu_label for each label drawn highlighted.
  void drawnHighlighted(const char* text);

  // A key of the bar's window after the program's message for it: true when
  // the bar took it. `toDefault`: the program left the key to the window's
  // default handling; `altTap`: the key is the release of an Alt pressed
  // alone.
  bool windowKey(int e, int vk, int state, bool altTap, bool toDefault);
  // In keyboard mode every key is the bar's, but the release of Shift or
  // Ctrl goes on to the program.
  bool keyboardKey(int e, int vk, bool altTap);
  static void leaveKeyboard();
  void noteEscape() { escaped_ = true; }

private:
  void enterKeyboard(int title);
  void openTitle(int title, bool byKeyboard);
  int titleOfHotkey(char letter) const;
  int titleCount() const;
  const Fl_Menu_Item* titleItem(int title) const;
  static inline MenuBarWidget* keyboard_ = nullptr;
  int title_ = -1;
  int openTitle_ = -1;  // the title last drawn open
  bool escaped_ = false;
};

// The top-level window's menu bar when it shows one.
MenuBarWidget* MenuBarOf(Fl_Window* win);

// Every event first: tracks Alt pressed alone, and ends keyboard mode on a
// press, the wheel, focus going or a close. True on the release of an Alt
// pressed with no other key or button between.
bool NoteInputForMenus(int e);
// A key while the bar's menus hold the input: Escape noted; F10 or an Alt
// tap closes the menus (true: the key is used up).
bool MenuGrabKey(int e, int vk, bool altTap);

}  // namespace vclview
