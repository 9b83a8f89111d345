/*
 * Holds the tree and list models and the mouse, keyboard, editing and drag behaviour of their
 * views. A change to a node or item goes to its container's changed(), which bumps the version and
 * tells the view, or waits for the outermost EndUpdate. Before a node or item is freed, the
 * container has the view forget it as selection or edit target. Hit tests ask the display's widget
 * first and fall back on the computed layout. Event handlers may free nodes, items or the view
 * itself, so the code checks ownership or IsLive after many of them before going on.
 */
#include "platform/vcl/comctrls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

int TImageList::Add(const std::vector<uint8_t>& rgba) {
  // Four bytes per pixel: at 16 by 16 only a picture of 1024 bytes is accepted.
  if (Width <= 0 || Height <= 0 || rgba.size() != size_t(Width) * size_t(Height) * 4) return -1;
  images_.push_back(rgba);
  return Count() - 1;
}

// ---- TTreeNode ---------------------------------------------------------------

void TTreeNode::SetText(const String& v) {
  text_ = v;
  owner_->changed();
}

void TTreeNode::SetStateIndex(int v) {
  stateIndex_ = v;
  owner_->changed();
}

void TTreeNode::SetImageIndex(int v) {
  imageIndex_ = v;
  owner_->changed();
}

TTreeNode* TTreeNode::GetNext() const {
  if (first_) return first_;
  // Without children, climb to the nearest node, starting with this one, that has a next sibling.
  // From the last leaf of the tree the climb runs past the root level and gives null.
  for (const TTreeNode* n = this; n; n = n->parent_)
    if (n->next_) return n->next_;
  return nullptr;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  // Only this node's own flag is tested. The walk stays on shown nodes if it starts on one, as it
  // does from the first root.
  if (expanded_ && first_) return first_;
  for (const TTreeNode* n = this; n; n = n->parent_)
    if (n->next_) return n->next_;
  return nullptr;
}

TTreeNode* TTreeNode::Item(int i) const {
  if (i < 0) return nullptr;
  TTreeNode* c = first_;
  while (c && i-- > 0) c = c->next_;
  return c;
}

int TTreeNode::Index() const {
  int i = 0;
  for (const TTreeNode* p = prev_; p; p = p->prev_) ++i;
  return i;
}

int TTreeNode::Level() const {
  int l = 0;
  for (const TTreeNode* p = parent_; p; p = p->parent_) ++l;
  return l;
}

void TTreeNode::SetExpanded(bool v) {
  if (v == expanded_) return;
  expanded_ = v;
  owner_->changed();
}

void TTreeNode::Expand(bool recurse) {
  expanded_ = true;
  int level = Level();
  // The walk goes on in tree order past the subtree, so it stops at the first node no deeper than
  // this one. Flags are written directly to report one change instead of one per node.
  if (recurse)
    for (TTreeNode* n = first_; n && n->Level() > level; n = n->GetNext()) n->expanded_ = true;
  owner_->changed();
}

void TTreeNode::Collapse(bool recurse) {
  expanded_ = false;
  int level = Level();
  if (recurse)
    for (TTreeNode* n = first_; n && n->Level() > level; n = n->GetNext()) n->expanded_ = false;
  owner_->changed();
}

bool TTreeNode::Selected() const { return owner_->Owner() && owner_->Owner()->Selected() == this; }

void TTreeNode::unlink() {
  // References to the list ends, of the parent or of the root level, let the same code repair
  // both. The children stay attached, so a whole subtree moves with its top node.
  TTreeNode*& first = parent_ ? parent_->first_ : owner_->first_;
  TTreeNode*& last = parent_ ? parent_->last_ : owner_->last_;
  if (prev_) prev_->next_ = next_;
  else first = next_;
  if (next_) next_->prev_ = prev_;
  else last = prev_;
  if (parent_) --parent_->childCount_;
  else --owner_->rootCount_;
  prev_ = next_ = nullptr;
  parent_ = nullptr;
}

// Expects an unlinked node, and before must be null or a child of the same parent. No check is
// made here; callers see to it.
void TTreeNode::link(TTreeNode* parent, TTreeNode* before) {
  parent_ = parent;
  TTreeNode*& first = parent ? parent->first_ : owner_->first_;
  TTreeNode*& last = parent ? parent->last_ : owner_->last_;
  if (!before) {
    prev_ = last;
    next_ = nullptr;
    if (last) last->next_ = this;
    else first = this;
    last = this;
  } else {
    next_ = before;
    prev_ = before->prev_;
    if (before->prev_) before->prev_->next_ = this;
    else first = this;
    before->prev_ = this;
  }
  if (parent) ++parent->childCount_;
  else ++owner_->rootCount_;
}

void TTreeNode::MoveTo(TTreeNode* dest, TNodeAttachMode mode) {
  if (dest) {
    if (dest->owner_ != owner_) return;
    // Must run before unlink: a node hung below itself would form a loop cut off from the root,
    // and the climbs through parent_ would never end.
    for (const TTreeNode* a = dest; a; a = a->parent_)
      if (a == this) return;  // into itself or its own subtree
  }
  unlink();
  switch (mode) {
    case naAdd:
      link(dest ? dest->parent_ : nullptr, nullptr);
      break;
    case naAddFirst: {
      TTreeNode* p = dest ? dest->parent_ : nullptr;
      // The first child is read after unlink on purpose. With roots A and B, moving A first
      // relative to B finds B here; read earlier it would be A itself, linked before itself.
      link(p, p ? p->first_ : owner_->first_);
      break;
    }
    case naAddChild:
      link(dest, nullptr);
      break;
    case naAddChildFirst:
      link(dest, dest ? dest->first_ : owner_->first_);
      break;
    case naInsert:
      link(dest ? dest->parent_ : nullptr, dest);
      break;
  }
  owner_->changed();
}

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren() {
  if (!first_) return;
  // The bracket turns many deletions into one notice to the view. Delete unlinks first_, so the
  // loop moves on to the next child.
  owner_->BeginUpdate();
  while (first_) owner_->Delete(first_);
  owner_->EndUpdate();
}

bool TTreeNode::EditText() { return owner_->Owner() && owner_->Owner()->BeginEdit(this); }

// ---- TTreeNodes --------------------------------------------------------------

TTreeNodes::~TTreeNodes() {
  // With the view pointer gone, freeSubtree no longer calls back into a view that is itself being
  // destroyed.
  view_ = nullptr;
  while (first_) {
    TTreeNode* n = first_;
    n->unlink();
    freeSubtree(n);
  }
}

TTreeNode* TTreeNodes::make(TTreeNode* parent, TTreeNode* before, const String& s, void* data) {
  auto* n = new TTreeNode(this);
  n->text_ = s;
  n->data_ = data;
  n->link(parent, before);
  ++count_;
  changed();
  return n;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const String& s, void* data) {
  // A node of another tree counts as null, so the new node goes to the root level instead of into
  // a foreign list.
  if (sibling && sibling->owner_ != this) sibling = nullptr;
  return make(sibling ? sibling->parent_ : nullptr, nullptr, s, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const String& s) {
  if (sibling && sibling->owner_ != this) sibling = nullptr;
  TTreeNode* p = sibling ? sibling->parent_ : nullptr;
  return make(p, p ? p->first_ : first_, s, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const String& s, void* data) {
  if (parent && parent->owner_ != this) parent = nullptr;
  return make(parent, nullptr, s, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const String& s) {
  if (parent && parent->owner_ != this) parent = nullptr;
  return make(parent, parent ? parent->first_ : first_, s, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const String& s) {
  if (sibling && sibling->owner_ != this) sibling = nullptr;
  return make(sibling ? sibling->parent_ : nullptr, sibling, s, nullptr);
}

// The caller must have unlinked root, since the neighbours' pointers are not repaired here. All
// nodes are collected before the first is freed, because the walk reads parent and sibling links.
// For R with children A and B, and A1 below A, it visits R, A, A1, B, then climbs to R and stops.
void TTreeNodes::freeSubtree(TTreeNode* root) {
  // Iteratively: hierarchies come from files and may be deep.
  std::vector<TTreeNode*> all;
  for (TTreeNode* n = root; n; ) {
    all.push_back(n);
    if (n->first_) {
      n = n->first_;
      continue;
    }
    while (n && n != root && !n->next_) n = n->parent_;
    n = (n && n != root) ? n->next_ : nullptr;
  }
  for (TTreeNode* n : all) {
    // Clears the view's pointers while the node still exists. No OnChange runs when the selected
    // node goes this way.
    if (view_) view_->nodeGone(n);
    --count_;
    delete n;
  }
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node->owner_ != this) return;
  node->unlink();
  freeSubtree(node);
  changed();
}

void TTreeNodes::Clear() {
  if (!first_) return;
  BeginUpdate();
  while (first_) Delete(first_);
  EndUpdate();
}

TTreeNode* TTreeNodes::Item(int i) const {
  if (i < 0) return nullptr;
  TTreeNode* n = first_;
  while (n && i-- > 0) n = n->GetNext();
  return n;
}

bool TTreeNodes::Owns(const TTreeNode* node) const {
  // Compares addresses only and never reads through node, so it can be asked about a node that a
  // handler may have freed.
  for (TTreeNode* n = first_; n; n = n->GetNext())
    if (n == node) return true;
  return false;
}

void TTreeNodes::EndUpdate() {
  // A surplus EndUpdate is ignored, and a bracket in which nothing changed tells the view nothing.
  if (updates_ > 0 && --updates_ == 0 && pending_) {
    pending_ = false;
    if (view_) view_->nodesChanged();
  }
}

void TTreeNodes::changed() {
  // Counted inside a bracket too; only the notice to the view is held back.
  ++version_;
  if (updates_ > 0) {
    pending_ = true;
    return;
  }
  if (view_) view_->nodesChanged();
}

// ---- TTreeView ---------------------------------------------------------------

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner), nodes_(this) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
}

TTreeView::~TTreeView() {
  selected_ = editing_ = nullptr;
}

void TTreeView::nodesChanged() {
  if (nodes_.UpdateCount() == 0) Changed();
}

void TTreeView::nodeGone(TTreeNode* n) {
  if (selected_ == n) selected_ = nullptr;
  if (editing_ == n) editing_ = nullptr;
}

void TTreeView::SetSelected(TTreeNode* n) {
  if (n && n->Owner() != &nodes_) n = nullptr;
  if (n == selected_) return;
  selected_ = n;
  Changed();
  // Runs last, as the handler may free the view. Callers that go on afterwards must check IsLive.
  if (OnChange) OnChange(this);
}

void TTreeView::FullExpand() {
  for (TTreeNode* n = nodes_.GetFirstNode(); n; n = n->GetNext()) n->expanded_ = true;
  nodes_.changed();
}

void TTreeView::FullCollapse() {
  for (TTreeNode* n = nodes_.GetFirstNode(); n; n = n->GetNext()) n->expanded_ = false;
  nodes_.changed();
}

void TTreeView::SetIndent(int v) {
  indent_ = std::max(0, v);
  nodesChanged();
}

int TTreeView::RowOf(const TTreeNode* target) const {
  int row = 0;
  // Only shown nodes are counted, so a node under a collapsed parent is never met and gives -1.
  for (TTreeNode* n = nodes_.GetFirstNode(); n; n = n->GetNextVisible(), ++row)
    if (n == target) return row;
  return -1;
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
  void* drawn;
  unsigned hit;
  if (View() && View()->HitTest(x, y, drawn, hit)) return static_cast<TTreeNode*>(drawn);
  // Needed before the division, which rounds towards zero: y -5 would give row 0. Otherwise y 40
  // gives 40 / 18 = 2, the third shown row.
  if (y < 0) return nullptr;
  int row = y / RowHeight;
  TTreeNode* n = nodes_.GetFirstNode();
  while (n && row-- > 0) n = n->GetNextVisible();
  return n;
}

int TTreeView::StateIconLeft(const TTreeNode* n) const {
  // With the root cell shown and an indent of 19, a node at level 2 starts at 3 * 19 = 57.
  return (n->Level() + (showRoot_ ? 1 : 0)) * indent_;
}

int TTreeView::LabelLeft(const TTreeNode* n) const {
  int x = StateIconLeft(n);
  // A picture takes room only if the list is set and the node has an index of 0 or more.
  if (StateImages && n->StateIndex() >= 0) x += StateImages->Width;
  if (Images && n->ImageIndex() >= 0) x += Images->Width;
  return x;
}

int TTreeView::labelWidth(const TTreeNode* n) const {
  return TextWidth(*const_cast<TTreeView*>(this)->Font(), n->Text()) + 4;
}

unsigned TTreeView::GetHitTestInfoAt(int x, int y) const {
  unsigned r = 0;
  // Outside flags combine: a point above and left of the view gives htAbove and htToLeft together.
  if (y < 0) r |= htAbove;
  if (y >= Height()) r |= htBelow;
  if (x < 0) r |= htToLeft;
  if (x >= Width()) r |= htToRight;
  if (r) return r;
  void* drawn;
  unsigned hit;
  if (View() && View()->HitTest(x, y, drawn, hit)) return hit;
  TTreeNode* n = GetNodeAt(x, y);
  if (!n) return htNowhere;
  int stateLeft = StateIconLeft(n);
  if (x < stateLeft) {
    // The button is a small box in the middle of the last indent cell.
    bool button = showButtons_ && n->HasChildren() && (showRoot_ || n->Parent());
    // For a root with an indent of 19, stateLeft is 19 and mid is 19 - 9 = 10, so x from 4 to 15
    // hits the button.
    int mid = stateLeft - indent_ / 2;
    return (button && x >= mid - 6 && x < mid + 6) ? htOnButton : htOnIndent;
  }
  int iconLeft = stateLeft + ((StateImages && n->StateIndex() >= 0) ? StateImages->Width : 0);
  if (x < iconLeft) return htOnItem | htOnStateIcon;
  int labelLeft = LabelLeft(n);
  if (x < labelLeft) return htOnItem | htOnIcon;
  if (x < labelLeft + labelWidth(n)) return htOnItem | htOnLabel;
  return htOnRight;
}

bool TTreeView::BeginEdit(TTreeNode* n) {
  if (!n || n->Owner() != &nodes_ || ReadOnly) return false;
  bool allow = true;
  if (OnEditing) OnEditing(this, n, allow);
  // The handler may have deleted the node, so ownership is checked again before its address is
  // kept.
  if (!allow || !nodes_.Owns(n)) return false;
  editing_ = n;
  Changed();
  return true;
}

void TTreeView::EndEdit(const String& text, bool cancel) {
  TTreeNode* n = editing_;
  // Cleared before the handler runs, so an EndEdit called from inside OnEdited finds nothing to
  // end.
  editing_ = nullptr;
  if (!n) return;
  if (cancel) {
    Changed();
    return;
  }
  String s = text;
  if (OnEdited) OnEdited(this, n, s);
  if (!IsLive(this)) return;
  // The handler may also have deleted the node; then the text is dropped.
  if (nodes_.Owns(n)) n->SetText(s);
  Changed();
}

void TTreeView::KeyDownDefault(WORD key, TShiftState) {
  switch (key) {
    case VK_F2:
      if (selected_) BeginEdit(selected_);
      break;
    case VK_DOWN:
      if (!selected_) SetSelected(nodes_.GetFirstNode());
      else if (TTreeNode* n = selected_->GetNextVisible()) SetSelected(n);
      break;
    case VK_UP: {
      TTreeNode* prev = nullptr;
      // Links only lead forward, so the row above is found by walking from the top. Without a
      // selection the walk runs to the end and Up picks the last shown node.
      for (TTreeNode* n = nodes_.GetFirstNode(); n && n != selected_; n = n->GetNextVisible()) prev = n;
      if (prev) SetSelected(prev);
      break;
    }
    case VK_RIGHT:
      if (selected_) selected_->SetExpanded(true);
      break;
    case VK_LEFT:
      if (selected_) selected_->SetExpanded(false);
      break;
    default:
      break;
  }
}

void TTreeView::WndProc(MSG& msg) {
  const int x = GET_X_LPARAM(msg.lParam), y = GET_Y_LPARAM(msg.lParam);
  switch (msg.message) {
    case WM_LBUTTONDOWN: {
      if (editing_) EndEdit(String(), true);  // an editor on screen commits its own text first
      unsigned hit = GetHitTestInfoAt(x, y);
      TTreeNode* n = GetNodeAt(x, y);
      if (n && (hit & htOnButton)) n->SetExpanded(!n->Expanded());
      else if (n && (hit & htOnItem)) SetSelected(n);
      // Selecting ran OnChange. If that freed the view, the fields below no longer exist.
      if (!IsLive(this)) return;
      pressed_ = n && (hit & htOnItem);  // drags start from an item
      dragging_ = false;
      pressX_ = x;
      pressY_ = y;
      break;
    }
    case WM_LBUTTONDBLCLK:
      if (TTreeNode* n = GetNodeAt(x, y); n && (GetHitTestInfoAt(x, y) & htOnLabel)) n->SetExpanded(!n->Expanded());
      break;
    case WM_MOUSEMOVE:
      // The pointer must move more than 4 pixels on one axis: pressed at x 100, 104 is still a
      // click and 105 starts the drag.
      if (pressed_ && AutoDrag && !dragging_ && selected_ && (std::abs(x - pressX_) > 4 || std::abs(y - pressY_) > 4)) {
        dragging_ = true;
        dragAccepted_ = false;
        if (OnDragOver) OnDragOver(this, this, x, y, dsDragEnter, dragAccepted_);
      } else if (dragging_) {
        bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
        dragAccepted_ = false;
        if (inside && OnDragOver) OnDragOver(this, this, x, y, dsDragMove, dragAccepted_);
      }
      if (!IsLive(this)) return;
      break;
    case WM_LBUTTONUP: {
      pressed_ = false;
      if (dragging_) {
        dragging_ = false;
        bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
        bool accept = false;
        // The release asks once more, with a fresh answer that alone decides the drop; what
        // earlier moves answered is not used.
        if (inside && OnDragOver) OnDragOver(this, this, x, y, dsDragLeave, accept);
        if (!IsLive(this)) return;
        TControl::WndProc(msg);  // OnMouseUp, capture ends
        if (IsLive(this) && inside && accept && OnDragDrop) OnDragDrop(this, this, x, y);
        // The release has already gone to TControl, so it must not reach the common call below as
        // well.
        return;
      }
      break;
    }
    default:
      break;
  }
  TWinControl::WndProc(msg);
}

// ---- list view ---------------------------------------------------------------

void TListItem::SetCaption(const String& v) {
  caption_ = v;
  owner_->changed();
}

void TListItem::SetStateIndex(int v) {
  stateIndex_ = v;
  owner_->changed();
}

void TListItem::SetImageIndex(int v) {
  imageIndex_ = v;
  owner_->changed();
}

int TListItem::Index() const { return owner_->IndexOf(this); }

bool TListItem::Selected() const { return owner_->Owner() && owner_->Owner()->Selected() == this; }

void TListItem::SetSelected(bool v) {
  TListView* lv = owner_->Owner();
  if (!lv) return;
  if (v) lv->SetSelected(this);
  else if (lv->Selected() == this) lv->SetSelected(nullptr);
}

POINT TListItem::Position() const {
  TListView* lv = owner_->Owner();
  POINT p;
  // With 16-pixel state images x is 2 + 16 = 18. In report style with headers, the item at index 3
  // has y 20 + 3 * 17 = 71.
  p.x = (lv && lv->StateImages) ? lv->StateIconLeft() + lv->StateImages->Width : 2;
  int header = (lv && lv->ViewStyle() == vsReport && lv->ShowColumnHeaders) ? 20 : 0;
  p.y = header + Index() * TListView::RowHeight;
  return p;
}

// The item no longer exists when this returns.
void TListItem::Delete() { owner_->Delete(Index()); }

bool TListItem::EditCaption() { return owner_->Owner() && owner_->Owner()->BeginEdit(this); }

TListItems::~TListItems() {
  view_ = nullptr;
  for (TListItem* i : items_) delete i;
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  // Out-of-range positions go to the nearest end: -5 inserts first, and 99 in a list of three
  // appends.
  index = std::clamp(index, 0, Count());
  auto* item = new TListItem(this);
  items_.insert(items_.begin() + index, item);
  changed();
  return item;
}

void TListItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TListItem* item = items_[size_t(index)];
  // Taken out of the list first and freed before changed(), so a view that redraws on the notice
  // cannot come across the dead item.
  items_.erase(items_.begin() + index);
  if (view_) view_->itemGone(item);
  delete item;
  changed();
}

void TListItems::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) Delete(Count() - 1);
  EndUpdate();
}

int TListItems::IndexOf(const TListItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TListItems::EndUpdate() {
  if (updates_ > 0 && --updates_ == 0 && pending_) {
    pending_ = false;
    if (view_) view_->itemsChanged();
  }
}

void TListItems::changed() {
  ++version_;
  if (updates_ > 0) {
    pending_ = true;
    return;
  }
  if (view_) view_->itemsChanged();
}

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner), items_(this) {
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
}

TListView::~TListView() { selected_ = editing_ = nullptr; }

// Makes no test for an open bracket: TListItems holds its own notices back, while SetViewStyle
// gets through at once.
void TListView::itemsChanged() { Changed(); }

void TListView::itemGone(TListItem* item) {
  if (selected_ == item) selected_ = nullptr;
  if (editing_ == item) editing_ = nullptr;
}

void TListView::SetSelected(TListItem* item) {
  if (item && item->Owner() != &items_) item = nullptr;
  if (item == selected_) return;
  selected_ = item;
  Changed();
}

TListItem* TListView::GetItemAt(int x, int y) const {
  // Only the column's width counts as an item; a press to the right of it hits nothing.
  if (x < 0 || x >= std::max(ColumnWidth, 1) || items_.Count() == 0) return nullptr;
  int header = (style_ == vsReport && ShowColumnHeaders) ? 20 : 0;
  int row;
  // The display knows its scroll position, so its row wins if it has one. It is range-checked
  // because Item throws on a bad index.
  if (View() && View()->RowAt(y, row)) return row >= 0 && row < items_.Count() ? items_.Item(row) : nullptr;
  if (y < header) return nullptr;
  // Below a 20-pixel header, y 50 gives 30 / 17 = 1, the second item.
  row = (y - header) / RowHeight;
  return row < items_.Count() ? items_.Item(row) : nullptr;
}

bool TListView::BeginEdit(TListItem* item) {
  if (!item || item->Owner() != &items_ || ReadOnly) return false;
  bool allow = true;
  if (OnEditing) OnEditing(this, item, allow);
  // IndexOf compares addresses only, so this is sound even if the handler deleted the item.
  if (!allow || items_.IndexOf(item) < 0) return false;
  editing_ = item;
  Changed();
  return true;
}

void TListView::EndEdit(const String& text, bool cancel) {
  TListItem* item = editing_;
  // As in the tree, cleared first so that a nested EndEdit does nothing.
  editing_ = nullptr;
  if (!item) return;
  if (cancel) {
    Changed();
    return;
  }
  String s = text;
  if (OnEdited) OnEdited(this, item, s);
  if (!IsLive(this)) return;
  if (items_.IndexOf(item) >= 0) item->SetCaption(s);
  Changed();
}

void TListView::WndProc(MSG& msg) {
  const int x = GET_X_LPARAM(msg.lParam), y = GET_Y_LPARAM(msg.lParam);
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (editing_) EndEdit(String(), true);
      // A press on empty space keeps the current selection.
      if (TListItem* it = GetItemAt(x, y)) SetSelected(it);
      if (!IsLive(this)) return;
      if (msg.message == WM_LBUTTONDBLCLK) afterDouble_ = true;
      break;
    case WM_LBUTTONUP: {
      // The list reports its click before the release, as the system's does;
      // the release that ends a double click reports none.
      bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
      // Tested before the base class sees the release, while this view still holds the capture. A
      // double click arrives as press, release, double press, release: the first release clicks
      // and the second does not.
      if (Application->Capture() == this && inside && !afterDouble_) Click();
      afterDouble_ = false;
      if (!IsLive(this)) return;
      break;
    }
    default:
      break;
  }
  TWinControl::WndProc(msg);
}

void TListView::KeyDownDefault(WORD key, TShiftState) {
  int i = ItemIndex();
  switch (key) {
    case VK_F2:
      if (selected_) BeginEdit(selected_);
      break;
    case VK_DOWN:
      // Without a selection i is -1, so Down picks item 0 and Up does nothing.
      if (i + 1 < items_.Count()) SetSelected(items_.Item(i + 1));
      break;
    case VK_UP:
      if (i > 0) SetSelected(items_.Item(i - 1));
      break;
    default:
      break;
  }
}
