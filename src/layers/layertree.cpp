/*
 * Keeps an ordered forest of nodes that owns its memory through the root list and each node's
 * child list, with parent pointers for climbing. Adding, moving, deleting and clearing end in
 * Changed, which tells the view at once or, inside an update bracket, leaves one notice for
 * EndUpdate. Beside the tree stands an index of layers by lower-cased name, built at the first
 * look-up and checked against the layer's present name on a hit. The index points at layers but
 * does not own them, and neither do the nodes.
 */
#include "layers/layertree.h"

#include <algorithm>

#include "model/mystring.h"
#include "model/records.h"

TLayerTree::~TLayerTree() {
  for (TLayerTreeNode* n : roots_) Free(n);
}

// Does not unlink the node from its siblings: the caller detaches it first or drops the whole root
// list.
void TLayerTree::Free(TLayerTreeNode* node) {
  // Iterative, so a deep tree from a file cannot exhaust the stack.
  std::vector<TLayerTreeNode*> stack{node};
  while (!stack.empty()) {
    TLayerTreeNode* n = stack.back();
    stack.pop_back();
    // The child pointers must be on the stack before the delete, which destroys the vector holding
    // them.
    for (TLayerTreeNode* c : n->children) stack.push_back(c);
    delete n;
  }
}

std::vector<TLayerTreeNode*>& TLayerTree::SiblingsOf(TLayerTreeNode* node) {
  return node->parent ? node->parent->children : roots_;
}

// The node must be in its sibling list, since erasing at end() is undefined. The parent is cleared
// last because SiblingsOf reads it.
void TLayerTree::Detach(TLayerTreeNode* node) {
  auto& list = SiblingsOf(node);
  list.erase(std::find(list.begin(), list.end(), node));
  node->parent = nullptr;
}

// The new node goes after the last sibling, not next to `node`: with siblings A, B, C, adding at A
// gives A, B, C, new. Null text makes no node and no notice.
TLayerTreeNode* TLayerTree::Add(TLayerTreeNode* node, const char* text) {
  if (!text) return nullptr;
  auto* n = new TLayerTreeNode;
  n->text = text;
  n->parent = node ? node->parent : nullptr;
  (n->parent ? n->parent->children : roots_).push_back(n);
  Changed();
  return n;
}

TLayerTreeNode* TLayerTree::AddChild(TLayerTreeNode* parent, const char* text) {
  if (!text) return nullptr;
  auto* n = new TLayerTreeNode;
  n->text = text;
  n->parent = parent;
  (parent ? parent->children : roots_).push_back(n);
  Changed();
  return n;
}

void TLayerTree::MoveTo(TLayerTreeNode* node, TLayerTreeNode* destination, int mode) {
  if (!node || node == destination || mode < naAdd || mode > naInsert) return;
  for (const TLayerTreeNode* p = destination; p; p = p->parent)
    if (p == node) return;
  if (!destination && mode != naAdd && mode != naAddFirst) return;
  // Every refusal comes before this, so a rejected move leaves the tree untouched. The target
  // position is worked out after detaching because removal shifts it: in A, B, C, inserting A at C
  // finds C at 1 and gives B, A, C.
  Detach(node);
  std::vector<TLayerTreeNode*>* list;
  size_t at;
  if (mode == naAddChild || mode == naAddChildFirst) {
    node->parent = destination;
    list = &destination->children;
    at = mode == naAddChild ? list->size() : 0;
  } else {
    node->parent = destination ? destination->parent : nullptr;
    list = node->parent ? &node->parent->children : &roots_;
    if (mode == naAdd)
      at = list->size();
    else if (mode == naAddFirst)
      at = 0;
    else
      at = size_t(std::find(list->begin(), list->end(), destination) - list->begin());
  }
  list->insert(list->begin() + long(at), node);
  Changed();
}

void TLayerTree::Delete(TLayerTreeNode* node) {
  if (!node) return;
  Detach(node);
  // Hints into the doomed subtree must go while its nodes still exist, as the test climbs their
  // parent pointers. Detach has already made `node` the top of that climb.
  for (auto it = remembered.begin(); it != remembered.end();) {
    bool inside = false;
    for (const TLayerTreeNode* p = it->second; p && !inside; p = p->parent) inside = p == node;
    it = inside ? remembered.erase(it) : std::next(it);
  }
  Free(node);
  Changed();
}

void TLayerTree::Clear() {
  for (TLayerTreeNode* n : roots_) Free(n);
  roots_.clear();
  remembered.clear();
  Forget_Layer_Names();
  Changed();
}

TLayerTreeNode* TLayerTree::GetNext(const TLayerTreeNode* node) const {
  if (!node) return nullptr;
  if (!node->children.empty()) return node->children.front();
  // With no children, climbs until some ancestor has a next sibling: for roots A (children B, C)
  // and D the walk is A, B, C, D, then null.
  for (const TLayerTreeNode* n = node; n; n = n->parent)
    if (TLayerTreeNode* s = GetNextSibling(n)) return s;
  return nullptr;
}

TLayerTreeNode* TLayerTree::GetNextSibling(const TLayerTreeNode* node) const {
  if (!node) return nullptr;
  const auto& list = node->parent ? node->parent->children : roots_;
  // Look where the node stood last time before searching the whole list: a
  // walk over a node with thousands of children stays linear.
  size_t at = node->siblingAt;
  // The stored position is only a hint; moves and deletions may leave it stale, so it counts only
  // if the list still holds this node there.
  if (at >= list.size() || list[at] != node) {
    auto it = std::find(list.begin(), list.end(), node);
    if (it == list.end()) return nullptr;
    at = size_t(it - list.begin());
    node->siblingAt = at;
  }
  if (at + 1 == list.size()) return nullptr;
  // Hands the position on, so the next step of the walk needs no search.
  list[at + 1]->siblingAt = at + 1;
  return list[at + 1];
}

TLayerTreeNode* TLayerTree::GetFirstChild(const TLayerTreeNode* node) const {
  return node && !node->children.empty() ? node->children.front() : nullptr;
}

int TLayerTree::Count() const {
  int n = 0;
  for (TLayerTreeNode* p = GetFirstNode(); p; p = GetNext(p)) ++n;
  return n;
}

// The argument is compared by address and never read. An address reused by a newer node counts as
// found.
bool TLayerTree::Contains(const TLayerTreeNode* node) const {
  if (!node) return false;
  for (TLayerTreeNode* p = GetFirstNode(); p; p = GetNext(p))
    if (p == node) return true;
  return false;
}

void TLayerTree::EndUpdate() {
  if (updateDepth_ > 0) --updateDepth_;
  if (updateDepth_ == 0 && pending_) {
    // Cleared before the call, so a bracket opened and closed by the view's handler does not send
    // the same notice again.
    pending_ = false;
    if (view_) view_->TreeChanged();
  }
}

void TLayerTree::Changed() {
  if (updateDepth_ > 0) {
    pending_ = true;
    return;
  }
  if (view_) view_->TreeChanged();
}

// A bracket does not remember which node changed, so its closing notice is a full TreeChanged.
void TLayerTree::NodeChanged(const TLayerTreeNode* node) {
  if (updateDepth_ > 0) {
    pending_ = true;
    return;
  }
  if (view_) view_->NodeChanged(node);
}

namespace {
// Folds ASCII letters only and leaves other bytes alone; null gives the same key as an empty name.
std::string Layer_Name_Key(const char* name) {
  std::string key(name ? name : "");
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key;
}
}  // namespace

void TLayerTree::Layer_Named(tag_DXF_LAYER* layer) {
  // Before the index is built there is nothing to do, as building reads the whole list. An
  // existing entry wins, which keeps the earlier layer for a shared name.
  if (namesBuilt_ && layer) byName_.emplace(Layer_Name_Key(layer->name), layer);
}

tag_DXF_LAYER* TLayerTree::Layer_By_Name(tag_DXF_LAYER* firstLayer, const char* name) {
  const std::string key = Layer_Name_Key(name);
  // A hit whose layer now bears another name discards the index, and the second pass rebuilds it
  // from `firstLayer`. Two passes bound the work to one such retry.
  for (int pass = 0; pass < 2; ++pass) {
    if (!namesBuilt_) {
      byName_.clear();
      for (tag_DXF_LAYER* l = firstLayer; l; l = l->next) byName_.emplace(Layer_Name_Key(l->name), l);
      namesBuilt_ = true;
    }
    auto it = byName_.find(key);
    if (it == byName_.end()) return nullptr;
    if (my_stricmp(it->second->name, key.c_str()) == 0) return it->second;
    namesBuilt_ = false;  // renamed since: look again over the list as it is
  }
  return nullptr;
}

void TLayerTree::Layer_Renamed(tag_DXF_LAYER* layer, const char* oldName) {
  if (!namesBuilt_ || !layer) return;
  auto it = byName_.find(Layer_Name_Key(oldName));
  // Another layer may hold the entry for the old name, so it is erased only when it points at this
  // one.
  if (it != byName_.end() && it->second == layer) byName_.erase(it);
  // Names are unique apart from layers a reader made apart on purpose
  // (Find_Layer with 0); those are not looked up by name.
  byName_.emplace(Layer_Name_Key(layer->name), layer);
}
