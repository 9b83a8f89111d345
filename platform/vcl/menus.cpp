/*
 * Keeps a tree of menu items and derives from it the flat rows that the toolkit mirrors. A setter
 * or a move changes the tree, then climbs to the root to find its menu: state changes end in
 * patch, which rewrites flags over the same rows, and structure changes in rebuild, which makes
 * the rows anew. Both finish by calling OnChange, after hotkeys and flags are up to date. Items
 * outside a menu just hold their state. Clicks come back as command numbers and are looked up in
 * the tree.
 */
#include "platform/vcl/menus.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/rtl/errors.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menu_highlight.h"

namespace {
// Numbering starts above 0 because the highlight table uses 0 for "no item".
std::atomic<UINT> g_nextCommand{100};
std::unordered_set<const TMainMenu*>& live_menus() {
  // Allocated once and not freed, so a menu destroyed during program exit can still take itself
  // out of the set.
  static auto* s = new std::unordered_set<const TMainMenu*>;
  return *s;
}
// Each menu's highlighted item by command number (an item freed meanwhile
// is not found).
std::unordered_map<const TMainMenu*, UINT>& highlights() {
  static auto* m = new std::unordered_map<const TMainMenu*, UINT>;
  return *m;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
// Letters, digits and the bytes of other characters make words.
bool InWord(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80; }

// Where the caption's hotkey goes: its first free letter that starts a
// word, else its first free letter, else its first free digit; npos when
// all are taken.
size_t Free_Key(const std::string& s, const bool (&taken)[256]) {
  // Three passes over the caption, from the best kind of place to the worst. With F taken, "File"
  // finds no free word start and yields index 1, the "i".
  enum { kWordStart, kLetter, kDigit };
  for (int pass : {kWordStart, kLetter, kDigit})
    for (size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
      if (taken[static_cast<unsigned char>(Upper(c))]) continue;
      if (pass == kDigit ? (c < '0' || c > '9') : !IsLetter(c)) continue;
      if (pass == kWordStart && i > 0 && InWord(s[i - 1])) continue;
      return i;
    }
  return std::string::npos;
}
}  // namespace

char CaptionHotkey(const String& caption) {
  const std::string& s = caption.str();
  // Testing i + 1 keeps an empty caption from underflowing and leaves a lone '&' at the end
  // without meaning. "Save && &Exit" skips the pair and gives 'E'.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] != '&') return Upper(s[i + 1]);
    ++i;  // "&&" is the character itself
  }
  return 0;
}

std::vector<String> AutoHotkeyCaptions(const std::vector<String>& captions) {
  bool taken[256] = {};
  // Marked keys are collected before any key is handed out, so a later caption's own mark beats an
  // earlier automatic one: "Open", "&Options" become "O&pen", "&Options".
  for (const String& c : captions)
    if (const char k = CaptionHotkey(c)) taken[static_cast<unsigned char>(k)] = true;
  std::vector<String> shown = captions;
  for (String& c : shown) {
    if (CaptionHotkey(c)) continue;
    const std::string& s = c.str();
    const size_t at = Free_Key(s, taken);
    if (at == std::string::npos) continue;
    // The key is recorded before the caption is replaced, since `s` and `at` describe the unmarked
    // text.
    taken[static_cast<unsigned char>(Upper(s[at]))] = true;
    c = String(s.substr(0, at) + "&" + s.substr(at));
  }
  return shown;
}

void SetMenuHighlight(TMainMenu* menu, TMenuItem* item) {
  // Must come first: without it the lookup below would create an entry for a menu that is gone.
  if (!TMainMenu::IsLive(menu)) return;
  const UINT command = item ? item->Command() : 0;
  UINT& shown = highlights()[menu];
  if (command == shown) return;
  // Stored before OnHint runs, so a handler that reports the same highlight again returns at the
  // comparison above.
  shown = command;
  const String hint = item ? GetLongHint(item->Hint()) : String();
  if (!Application || hint == Application->Hint) return;
  Application->Hint = hint;
  if (Application->OnHint) Application->OnHint(Application);
}

TMenuItem* MenuHighlight(const TMainMenu* menu) {
  auto it = highlights().find(menu);
  // A destroyed menu has no entry here, so its pointer is not followed.
  return it == highlights().end() || !it->second ? nullptr : menu->FindItem(it->second);
}

// Looks the address up without reading through it, so it can be asked about a menu already
// destroyed.
bool TMainMenu::IsLive(const TMainMenu* m) { return m && live_menus().count(m) != 0; }

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(g_nextCommand++) {}

TMenuItem::~TMenuItem() {
  // The children outlive this item, so their links up are cut first. Leaving the parent then
  // rebuilds the menu, which drops the rows that point to this item.
  for (TMenuItem* c : items_) c->parent_ = nullptr;
  items_.clear();
  if (parent_) parent_->Remove(this);
}

TMainMenu* TMenuItem::Menu() const {
  const TMenuItem* i = this;
  while (i->parent_) i = i->parent_;
  return i->menu_;
}

void TMenuItem::stateChanged() {
  if (TMainMenu* m = Menu()) m->patch();
}

void TMenuItem::structureChanged() {
  if (TMainMenu* m = Menu()) m->rebuild();
}

void TMenuItem::SetCaption(const String& v) {
  if (v == caption_) return;
  bool wasLine = IsLine();
  caption_ = v;
  // The unmarked text stands until hotkeys are assigned; an item outside a menu keeps it.
  shown_ = v;
  // Becoming or ceasing to be a separator changes the rows.
  if (wasLine != IsLine()) structureChanged();
  else hotkeysChanged();
}

void TMenuItem::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  stateChanged();
}

// The item's caption or visibility changed: the hotkeys of its menu level
// are chosen again (a hidden item takes no letter).
void TMenuItem::hotkeysChanged() {
  TMainMenu* m = Menu();
  if (!m) return;
  // Siblings compete for letters, so the whole level is assigned again; levels below have their
  // own letters and stay as they are.
  if (parent_) m->assignHotkeys(parent_);
  m->patch();
}

void TMenuItem::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  hotkeysChanged();
}

void TMenuItem::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  // All radio items under one parent form a single group, even across separators. Their fields are
  // written directly so that one patch covers the whole change.
  if (v && radio_ && parent_)
    for (TMenuItem* s : parent_->items_)
      if (s != this && s->radio_) s->checked_ = false;
  stateChanged();
}

void TMenuItem::SetRadioItem(bool v) {
  if (v == radio_) return;
  radio_ = v;
  stateChanged();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  // The walk includes this item itself. A cycle would make the climbs to the root endless; the
  // throw comes before anything has changed.
  for (const TMenuItem* a = this; a; a = a->parent_)
    if (a == item) throw Exception("A menu item cannot hold itself");
  if (item->parent_) item->parent_->Remove(item);
  // Clamped after the removal, because a move within one parent shortens the list: in A, B, C,
  // Insert(2, A) gives B, C, A.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  structureChanged();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  structureChanged();
}

void TMenuItem::Clear() {
  if (items_.empty()) return;
  for (TMenuItem* c : items_) c->parent_ = nullptr;
  items_.clear();
  structureChanged();
}

void TMenuItem::Click() {
  // Checked here as well as in the drawn flags, because a command number can arrive for an item
  // below a disabled or hidden one.
  for (const TMenuItem* a = this; a; a = a->parent_)
    if (!a->enabled_ || !a->visible_) return;
  if (IsLine()) return;
  if (OnClick) OnClick(this);
}

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner), root_(new TMenuItem(nullptr)) {
  root_->menu_ = this;
  live_menus().insert(this);
}

TMainMenu::~TMainMenu() {
  live_menus().erase(this);
  highlights().erase(this);
  // Cut before the delete, so nothing reached through the root during its destruction finds this
  // menu.
  root_->menu_ = nullptr;
  delete root_;
}

TMenuItem* TMainMenu::FindItem(UINT command) const {
  std::vector<TMenuItem*> stack{root_};
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    // The root has a command number too but is no item of the menu, so it is skipped.
    if (i != root_ && i->command_ == command) return i;
    for (TMenuItem* c : i->items_) stack.push_back(c);
  }
  return nullptr;
}

bool TMainMenu::DispatchCommand(UINT command) {
  TMenuItem* i = FindItem(command);
  if (!i) return false;
  // True means the number belongs to an item, even when Click declines to run it.
  i->Click();
  return true;
}

void TMainMenu::rebuild() {
  // File (Open, "-", Exit) followed by a childless Help gives the rows File, Open, Exit, closing
  // row, Help.
  rows_.clear();
  // Depth-first with an explicit stack: (item, next child index).
  std::vector<std::pair<TMenuItem*, size_t>> stack{{root_, 0}};
  while (!stack.empty()) {
    auto& [item, next] = stack.back();
    if (next >= item->items_.size()) {
      if (item != root_) rows_.push_back(TMenuRow{nullptr, 0});
      stack.pop_back();
      continue;
    }
    // The index advances before the push below, which may move the stack's storage and leave
    // `item` and `next` dangling; neither is used after it.
    TMenuItem* c = item->items_[next++];
    if (c->IsLine()) continue;
    rows_.push_back(TMenuRow{c, 0});
    // The same test sets mrfSubmenu in computeFlags, so a row flagged as a submenu has its closing
    // row, even if it holds nothing but separators.
    if (!c->items_.empty()) stack.push_back({c, 0});
  }
  ++rebuilds_;
  for (std::vector<TMenuItem*> levels{root_}; !levels.empty();) {
    TMenuItem* level = levels.back();
    levels.pop_back();
    assignHotkeys(level);
    for (TMenuItem* c : level->items_)
      if (!c->items_.empty()) levels.push_back(c);
  }
  computeFlags();
  if (OnChange) OnChange(true);
}

void TMainMenu::assignHotkeys(TMenuItem* level) {
  std::vector<TMenuItem*> shown;
  std::vector<String> captions;
  for (TMenuItem* c : level->items_) {
    if (c->visible_ && !c->IsLine()) {
      shown.push_back(c);
      captions.push_back(c->caption_);
    } else {
      // Hidden items and separators drop any automatic mark, which frees the letter for their
      // siblings.
      c->shown_ = c->caption_;
    }
  }
  const std::vector<String> marked = AutoHotkeyCaptions(captions);
  for (size_t i = 0; i < shown.size(); ++i) shown[i]->shown_ = marked[i];
}

void TMainMenu::patch() {
  computeFlags();
  ++patches_;
  if (OnChange) OnChange(false);
}

void TMainMenu::computeFlags() {
  // Flags are worked out from nothing each time, so no old bit survives. A checked plain item gets
  // mrfToggle and mrfValue (6), a checked radio item mrfRadio and mrfValue (12).
  for (TMenuRow& r : rows_) {
    if (!r.item) continue;
    TMenuItem* i = r.item;
    unsigned f = 0;
    if (!i->enabled_) f |= mrfInactive;
    if (!i->visible_) f |= mrfInvisible;
    if (i->radio_) f |= mrfRadio;
    else if (i->checked_) f |= mrfToggle;
    if (i->checked_) f |= mrfValue;
    if (!i->items_.empty()) f |= mrfSubmenu;
    // A visible separator after the item (before the next shown item)
    // draws a line under it.
    if (TMenuItem* p = i->parent_) {
      // Hidden entries are stepped over: for Open, a hidden item, "-", Exit, the line goes under
      // Open. With the separator hidden, the scan stops at Exit and draws none.
      for (size_t k = size_t(p->IndexOf(i)) + 1; k < p->items_.size(); ++k) {
        TMenuItem* s = p->items_[k];
        if (!s->visible_) continue;
        if (s->IsLine()) f |= mrfDivider;
        else break;
      }
    }
    r.flags = f;
  }
}
