#include "platform/vcl/menu_bar.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/menus.h"
#include "platform/vcl/plain_label.h"
#include "platform/win32/messages.h"

namespace vclview {
namespace {

// FLTK 1.3 menus report no highlight. The highlighted item is drawn with its
// menu's down box and then its label, so a box type and a label type of our
// own on the menu bar see that pair; the label's text names the item.
constexpr Fl_Boxtype kMenuHighlightBox = FL_FREE_BOXTYPE;
bool g_highlightDrawn = false;

// What an item of the bar draws: the caption after the matched text.
const char* shown_of(const char* text) { return text ? text + std::strlen(text) + 1 : nullptr; }

void draw_menu_highlight(int x, int y, int w, int h, Fl_Color c) {
  fl_rectf(x, y, w, h, c);
  g_highlightDrawn = true;
}

void draw_menu_label(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  Fl_Label plain = *label;
  plain.type = kPlainLabel;
  plain.value = shown_of(label->value);
  plain.draw(x, y, w, h, align);
  if (!g_highlightDrawn) return;
  g_highlightDrawn = false;
  if (MenuBarWidget* bar = MenuBarWidget::pulling) bar->drawnHighlighted(label->value);
}

void measure_menu_label(const Fl_Label* label, int& w, int& h) {
  Fl_Label plain = *label;
  plain.type = kPlainLabel;
  plain.value = shown_of(label->value);
  plain.measure(w, h);
}

// A menu opened from the keyboard starts on its first row, as the Down key
// would put it there.
void select_first_row(void*) {
  if (!Fl::grab() || !MenuBarWidget::pulling) return;
  Fl::e_keysym = FL_Down;
  Fl::handle_(FL_KEYBOARD, Fl::grab());
}

// Keyboard mode ends when the program's windows lose the focus.
void leave_if_unfocused(void*) {
  if (!Fl::focus() && !Fl::grab()) MenuBarWidget::leaveKeyboard();
}

bool is_alt(int key) { return key == FL_Alt_L || key == FL_Alt_R; }
bool hotkey_key(int vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

bool g_altArmed = false;  // Alt is down and nothing else happened since

// An open menu runs the toolkit's loop until it closes, and the program
// carries out a session end (SIGTERM) only in its own loop: the menu is
// closed as Escape closes it once the end is asked for.
constexpr double kSessionLookSeconds = 0.1;
int g_sessionWatch = 0;

void close_menu_at_session_end(void*) {
  if (SessionEndRequested() && Fl::grab() && MenuBarWidget::pulling) {
    Fl::e_keysym = FL_Escape;
    Fl::handle_(FL_KEYBOARD, Fl::grab());
  }
  Fl::repeat_timeout(kSessionLookSeconds, close_menu_at_session_end);
}

// Watches for a session end while a menu may be open (nested uses share one poll).
struct TSessionEndWatch {
  TSessionEndWatch() {
    if (g_sessionWatch++ == 0) Fl::add_timeout(kSessionLookSeconds, close_menu_at_session_end);
  }
  ~TSessionEndWatch() {
    if (--g_sessionWatch == 0) Fl::remove_timeout(close_menu_at_session_end);
  }
  TSessionEndWatch(const TSessionEndWatch&) = delete;
  TSessionEndWatch& operator=(const TSessionEndWatch&) = delete;
};

// The level of rows from `i` to its closing row (or the end) into `out`,
// shown entries first, each submenu ordered the same way; returns where the
// level ends.
size_t order_level(const std::vector<TMenuRow>& rows, size_t i, std::vector<size_t>& out) {
  std::vector<size_t> hidden;
  while (i < rows.size() && rows[i].item) {
    std::vector<size_t>& to = (rows[i].flags & mrfInvisible) ? hidden : out;
    const bool submenu = rows[i].flags & mrfSubmenu;
    to.push_back(i++);
    if (!submenu) continue;
    i = order_level(rows, i, to);
    if (i < rows.size()) to.push_back(i++);  // the submenu's closing row
  }
  out.insert(out.end(), hidden.begin(), hidden.end());
  return i;
}

int toolkit_flags(unsigned f) {
  int t = 0;
  if (f & mrfInactive) t |= FL_MENU_INACTIVE;
  if (f & mrfInvisible) t |= FL_MENU_INVISIBLE;
  if (f & mrfToggle) t |= FL_MENU_TOGGLE;
  if (f & mrfRadio) t |= FL_MENU_RADIO;
  if (f & mrfValue) t |= FL_MENU_VALUE;
  if (f & mrfSubmenu) t |= FL_SUBMENU;
  if (f & mrfDivider) t |= FL_MENU_DIVIDER;
  return t;
}
}  // namespace

void InstallMenuLook() {
  Fl::set_boxtype(kMenuHighlightBox, draw_menu_highlight, 0, 0, 0, 0);
  Fl::set_labeltype(kMenuItemLabel, draw_menu_label, measure_menu_label);
}

std::string MenuItemText(const String& shownCaption) {
  std::string match = shownCaption.str();
  for (size_t i = 0; i + 1 < match.size(); ++i) {
    if (match[i] != '&') continue;
    if (match[i + 1] == '&') {
      ++i;
      continue;
    }
    char& c = match[i + 1];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    break;
  }
  return match + '\0' + shownCaption.str();
}

void FillMenuItems(const std::vector<TMenuRow>& rows, Fl_Font face, int px, std::vector<Fl_Menu_Item>& items,
                   std::vector<std::string>& texts, std::vector<size_t>& order) {
  order.clear();
  for (size_t i = 0; i < rows.size();) {
    i = order_level(rows, i, order);
    if (i < rows.size()) order.push_back(i++);  // a closing row without its submenu
  }
  for (size_t k = 0; k < order.size() && k + 1 < items.size() && k < texts.size(); ++k) {
    Fl_Menu_Item& it = items[k];
    const TMenuRow& r = rows[order[k]];
    if (!r.item) {
      it.text = nullptr;
      it.flags = 0;
      continue;
    }
    // An unchanged text keeps its place: an open menu may be drawing it.
    if (std::string text = MenuItemText(r.item->ShownCaption()); text != texts[k]) texts[k] = std::move(text);
    it.text = texts[k].c_str();
    it.flags = toolkit_flags(r.flags);
    it.user_data_ = reinterpret_cast<void*>(uintptr_t(r.item->Command()));
    it.labeltype_ = kMenuItemLabel;
    it.labelfont_ = face;
    it.labelsize_ = px;
  }
}

MenuBarWidget::MenuBarWidget() : Fl_Menu_Bar(0, 0, 1, 1) { down_box(kMenuHighlightBox); }

MenuBarWidget::~MenuBarWidget() {
  if (keyboard_ == this) keyboard_ = nullptr;
  if (pulling == this) pulling = nullptr;
}

int MenuBarWidget::handle(int e) {
  // The menu's keys are the bar's own (see windowKey), not the toolkit's
  // shortcut search, which takes them before the program sees them.
  if (e == FL_SHORTCUT) return 0;
  MenuBarWidget* was = pulling;
  pulling = this;
  Fl_Widget_Tracker alive(this);  // a picked command may free the window and its bar
  const bool opens = e == FL_PUSH || e == FL_KEYBOARD;
  std::optional<TSessionEndWatch> watch;
  if (opens) watch.emplace();
  const int r = Fl_Menu_Bar::handle(e);
  watch.reset();
  pulling = was;
  // Only these open menus; others come also while the window is going.
  if (opens && alive.exists() && !Fl::grab() && onHighlight) onHighlight(nullptr);
  return r;
}

const Fl_Menu_Item* MenuBarWidget::titleItem(int title) const {
  int n = 0;
  for (const Fl_Menu_Item* m = menu() ? menu()->first() : nullptr; m && m->text; m = m->next(), ++n)
    if (n == title) return m;
  return nullptr;
}

int MenuBarWidget::titleCount() const {
  int n = 0;
  for (const Fl_Menu_Item* m = menu() ? menu()->first() : nullptr; m && m->text; m = m->next()) ++n;
  return n;
}

int MenuBarWidget::titleOfHotkey(char letter) const {
  int n = 0;
  for (const Fl_Menu_Item* m = menu() ? menu()->first() : nullptr; m && m->text; m = m->next(), ++n)
    if (CaptionHotkey(String(shown_of(m->text))) == letter) return n;
  return -1;
}

void MenuBarWidget::draw() {
  Fl_Menu_Bar::draw();
  const Fl_Menu_Item* lit = keyboard_ == this ? titleItem(title_) : nullptr;
  if (!lit) return;
  // Where the bar draws its titles, and the look of one whose menu is open.
  int X = x() + 6;
  for (const Fl_Menu_Item* m = menu()->first(); m && m->text; m = m->next()) {
    const int W = m->measure(nullptr, this);
    if (m == lit) {
      const int dy = Fl::box_dy(box()) + 1;
      m->draw(X - 3, y() + dy, W + 12, h() - 2 * dy, this, 2);
      g_highlightDrawn = false;
      return;
    }
    X += W + 16;
  }
}

void MenuBarWidget::drawnHighlighted(const char* text) {
  int n = 0;
  for (const Fl_Menu_Item* m = menu() ? menu()->first() : nullptr; m && m->text; m = m->next(), ++n)
    if (m->text == text) openTitle_ = n;
  if (onHighlight) onHighlight(text);
}

void MenuBarWidget::enterKeyboard(int title) {
  const int count = titleCount();
  if (count == 0) return;
  leaveKeyboard();
  keyboard_ = this;
  title_ = std::clamp(title, 0, count - 1);
  redraw();
}

void MenuBarWidget::leaveKeyboard() {
  if (!keyboard_) return;
  keyboard_->title_ = -1;
  keyboard_->redraw();
  keyboard_ = nullptr;
}

void MenuBarWidget::openTitle(int title, bool byKeyboard) {
  const Fl_Menu_Item* item = titleItem(title);
  if (!item || !item->active()) return;  // a greyed title opens nothing
  leaveKeyboard();
  escaped_ = false;
  openTitle_ = title;
  if (byKeyboard) Fl::add_timeout(0.0, select_first_row);
  MenuBarWidget* was = pulling;
  pulling = this;
  Fl_Widget_Tracker alive(this);
  const Fl_Menu_Item* picked = nullptr;
  {
    TSessionEndWatch watch;
    picked = menu()->pulldown(x(), y(), w(), h(), item, this, nullptr, 1);
  }
  pulling = was;
  Fl::remove_timeout(select_first_row);
  if (!alive.exists()) return;
  const bool back = byKeyboard && !picked && escaped_;
  this->picked(picked);
  if (!alive.exists()) return;
  if (!Fl::grab() && onHighlight) onHighlight(nullptr);
  // Escape closes a menu opened from the keyboard back to its title.
  if (back) enterKeyboard(openTitle_);
}

bool MenuBarWidget::keyboardKey(int e, int vk, bool altTap) {
  if (e == FL_KEYUP) {
    if (vk == VK_MENU && altTap) leaveKeyboard();
    return vk != VK_SHIFT && vk != VK_CONTROL;
  }
  const int count = titleCount();
  switch (vk) {
    case VK_LEFT: case VK_RIGHT:
      if (count > 0) title_ = (title_ + (vk == VK_LEFT ? count - 1 : 1)) % count;
      redraw();
      break;
    case VK_DOWN: case VK_UP: case VK_RETURN:
      openTitle(title_, true);
      break;
    case VK_ESCAPE: case VK_F10:
      leaveKeyboard();
      break;
    default:
      if (hotkey_key(vk))
        if (const int t = titleOfHotkey(char(vk)); t >= 0) openTitle(t, true);
      break;
  }
  return true;
}

bool MenuBarWidget::windowKey(int e, int vk, int state, bool altTap, bool toDefault) {
  if (!toDefault || !visible_r()) return false;
  const bool alt = state & FL_ALT, ctrl = state & FL_CTRL, shift = state & FL_SHIFT;
  if (e == FL_KEYUP) {
    if (vk != VK_MENU || !altTap) return false;
    enterKeyboard(0);
    return true;
  }
  if (vk == VK_F10 && !alt && !ctrl && !shift) {
    enterKeyboard(0);
    return true;
  }
  if (!alt || ctrl || !hotkey_key(vk)) return false;
  // An Alt+letter of no title does nothing.
  if (const int t = titleOfHotkey(char(vk)); t >= 0) openTitle(t, true);
  return true;
}

MenuBarWidget* MenuBarOf(Fl_Window* win) {
  Fl_Window* top = win ? win->top_window() : nullptr;
  for (int i = 0; top && i < top->children(); ++i)
    if (auto* bar = dynamic_cast<MenuBarWidget*>(top->child(i)); bar && bar->visible()) return bar;
  return nullptr;
}

bool NoteInputForMenus(int e) {
  const int key = Fl::event_key();
  switch (e) {
    case FL_KEYDOWN:
      g_altArmed = is_alt(key) && !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_META));
      return false;
    case FL_KEYUP:
      if (!is_alt(key) || !g_altArmed) return false;
      g_altArmed = false;
      return !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_META));
    case FL_PUSH: case FL_MOUSEWHEEL: case FL_CLOSE:
      g_altArmed = false;
      MenuBarWidget::leaveKeyboard();
      return false;
    case FL_UNFOCUS:
      // A closing menu hands the focus back through a moment without it.
      g_altArmed = false;
      Fl::remove_timeout(leave_if_unfocused);
      Fl::add_timeout(0.1, leave_if_unfocused);
      return false;
    default:
      return false;
  }
}

bool MenuGrabKey(int e, int vk, bool altTap) {
  MenuBarWidget* bar = MenuBarWidget::pulling;
  if (!bar || !Fl::grab() || (e != FL_KEYDOWN && e != FL_KEYUP)) return false;
  if (e == FL_KEYDOWN && vk == VK_ESCAPE) bar->noteEscape();
  const bool leaves = (e == FL_KEYDOWN && vk == VK_F10) || (e == FL_KEYUP && vk == VK_MENU && altTap);
  if (!leaves) return false;
  Fl::e_keysym = FL_Escape;
  Fl::handle_(FL_KEYBOARD, Fl::grab());
  return true;
}

}  // namespace vclview
