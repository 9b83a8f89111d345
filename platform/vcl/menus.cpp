#include "platform/vcl/menus.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "platform/rtl/errors.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menu_highlight.h"

namespace {
std::atomic<UINT> g_nextCommand{100};
std::unordered_set<const TMainMenu*>& live_menus() {
  static auto* s = new std::unordered_set<const TMainMenu*>;
  return *s;
}
// Each menu's highlighted item by command number (an item freed meanwhile
// is not found).
std::unordered_map<const TMainMenu*, UINT>& highlights() {
  static auto* m = new std::unordered_map<const TMainMenu*, UINT>;
  return *m;
}
}  // namespace

void SetMenuHighlight(TMainMenu* menu, TMenuItem* item) {
  if (!TMainMenu::IsLive(menu)) return;
  const UINT command = item ? item->Command() : 0;
  UINT& shown = highlights()[menu];
  if (command == shown) return;
  shown = command;
  const String hint = item ? GetLongHint(item->Hint()) : String();
  if (!Application || hint == Application->Hint) return;
  Application->Hint = hint;
  if (Application->OnHint) Application->OnHint(Application);
}

TMenuItem* MenuHighlight(const TMainMenu* menu) {
  auto it = highlights().find(menu);
  return it == highlights().end() || !it->second ? nullptr : menu->FindItem(it->second);
}

bool TMainMenu::IsLive(const TMainMenu* m) { return m && live_menus().count(m) != 0; }

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(g_nextCommand++) {}

TMenuItem::~TMenuItem() {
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
  // Becoming or ceasing to be a separator changes the rows.
  if (wasLine != IsLine()) structureChanged();
  else stateChanged();
}

void TMenuItem::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  stateChanged();
}

void TMenuItem::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  stateChanged();
}

void TMenuItem::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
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
  for (const TMenuItem* a = this; a; a = a->parent_)
    if (a == item) throw Exception("A menu item cannot hold itself");
  if (item->parent_) item->parent_->Remove(item);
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
  root_->menu_ = nullptr;
  delete root_;
}

TMenuItem* TMainMenu::FindItem(UINT command) const {
  std::vector<TMenuItem*> stack{root_};
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    if (i != root_ && i->command_ == command) return i;
    for (TMenuItem* c : i->items_) stack.push_back(c);
  }
  return nullptr;
}

bool TMainMenu::DispatchCommand(UINT command) {
  TMenuItem* i = FindItem(command);
  if (!i) return false;
  i->Click();
  return true;
}

void TMainMenu::rebuild() {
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
    TMenuItem* c = item->items_[next++];
    if (c->IsLine()) continue;
    rows_.push_back(TMenuRow{c, 0});
    if (!c->items_.empty()) stack.push_back({c, 0});
  }
  ++rebuilds_;
  computeFlags();
  if (OnChange) OnChange(true);
}

void TMainMenu::patch() {
  computeFlags();
  ++patches_;
  if (OnChange) OnChange(false);
}

void TMainMenu::computeFlags() {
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
