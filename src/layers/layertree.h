// The model's layer hierarchy: an ordered tree of nodes, each naming a layer
// or standing for a group. Each work area owns one; a tree window, when there
// is one, only shows it. Readers and writers use it with no window at all.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/vcl/node_attach.h"

struct tag_DXF_LAYER;

struct TLayerTreeNode {
  std::string text;
  tag_DXF_LAYER* data = nullptr;  // null: a group node
  TLayerTreeNode* parent = nullptr;
  std::vector<TLayerTreeNode*> children;  // owned, in order
  int stateIndex = -1;                    // -1 none, 0 frame, 1 red cross, 2 green tick
  mutable size_t siblingAt = 0;           // where it stood among its siblings when last looked up
};


// What a window showing a tree implements; told once per change or update bracket.
class TLayerTreeView {
public:
  virtual ~TLayerTreeView() = default;
  virtual void TreeChanged() = 0;
  // Only this node's text or picture changed.
  virtual void NodeChanged(const TLayerTreeNode* node) {
    (void)node;
    TreeChanged();
  }
};

class TLayerTree {
public:
  TLayerTree() = default;
  ~TLayerTree();
  TLayerTree(const TLayerTree&) = delete;
  TLayerTree& operator=(const TLayerTree&) = delete;

  // A new node as the last sibling of `node` (the last root when null).
  TLayerTreeNode* Add(TLayerTreeNode* node, const char* text);
  // A new node as the last child of `parent` (a root when null).
  TLayerTreeNode* AddChild(TLayerTreeNode* parent, const char* text);
  // Moves the node with its subtree; nothing when the destination is the node
  // itself or lies inside the node's subtree.
  void MoveTo(TLayerTreeNode* node, TLayerTreeNode* destination, int mode);
  // Deletes the node with its subtree.
  void Delete(TLayerTreeNode* node);
  void Clear();

  TLayerTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }
  // Depth first: children before the next sibling.
  TLayerTreeNode* GetNext(const TLayerTreeNode* node) const;
  TLayerTreeNode* GetNextSibling(const TLayerTreeNode* node) const;
  TLayerTreeNode* GetFirstChild(const TLayerTreeNode* node) const;
  const std::vector<TLayerTreeNode*>& Roots() const { return roots_; }
  int Count() const;
  bool Contains(const TLayerTreeNode* node) const;

  // Brackets nest; the view hears of changes once the outermost closes.
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();
  void Changed();
  // The node's text or picture changed, nothing else.
  void NodeChanged(const TLayerTreeNode* node);
  void SetView(TLayerTreeView* view) { view_ = view; }
  TLayerTreeView* View() const { return view_; }

  // The node each layer was last recorded in (a hint for detaching it).
  std::unordered_map<const tag_DXF_LAYER*, TLayerTreeNode*> remembered;
  // Layers that were in the work area before a file was added to it.
  std::unordered_set<const tag_DXF_LAYER*> oldLayers;

  // The work area's layers by name, ignoring case: the first layer of the
  // list that bears it, or null. Built at the first look-up; a layer whose
  // name changed since is found by rebuilding.
  tag_DXF_LAYER* Layer_By_Name(tag_DXF_LAYER* firstLayer, const char* name);
  void Layer_Named(tag_DXF_LAYER* layer);  // appended to the list
  // The layer bore `oldName` and now bears its own name.
  void Layer_Renamed(tag_DXF_LAYER* layer, const char* oldName);
  void Forget_Layer_Names() { byName_.clear(), namesBuilt_ = false; }

private:
  std::vector<TLayerTreeNode*>& SiblingsOf(TLayerTreeNode* node);
  void Detach(TLayerTreeNode* node);
  static void Free(TLayerTreeNode* node);

  std::vector<TLayerTreeNode*> roots_;
  std::unordered_map<std::string, tag_DXF_LAYER*> byName_;
  bool namesBuilt_ = false;
  int updateDepth_ = 0;
  bool pending_ = false;
  TLayerTreeView* view_ = nullptr;
};
