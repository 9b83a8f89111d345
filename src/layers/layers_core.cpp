// The core's operations on the layer hierarchy of the current work area.
#include <cstring>
#include <unordered_set>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/mystring.h"
#include "model/name_index.h"
#include "ui/wrappers.h"

namespace {
// From this many layers on, the two functions that fill a tree from the layer list add nothing;
// 2999 layers is the most they handle.
constexpr int kAutoTreeLimit = 3000;

// Ignores letter case; a null `b` matches nothing, not even an empty text.
bool SameText(const std::string& a, const char* b) { return b && my_stricmp(a.c_str(), b) == 0; }

// Walks the tree from the top, so the cost grows with the number of nodes. A null `layer` would
// match the first node without a layer, which is why callers rule out null first.
TLayerTreeNode* FirstNodeOf(TLayerTree* t, const tag_DXF_LAYER* layer) {
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data == layer) return n;
  return nullptr;
}
}  // namespace

TLayersPart::TLayersPart(TVexaBase& core) : core(core) {}

// The result is also the index into the core's layer trees: 0 to 11 for the work areas, 12 for the
// spare one, -1 for a model that is neither.
int TLayersPart::Work_Area_Index(const tag_OBJECT_DATA* area) const {
  for (int i = 0; i < 12; ++i)
    if (area == &core.workAreas[i]) return i;
  return area == &core.spareWorkArea ? 12 : -1;
}

// Null for a model that is not one of the core's work areas, so every user of the result has to
// test it.
TLayerTree* TLayersPart::LayersTree_Of(const tag_OBJECT_DATA* area) {
  int i = Work_Area_Index(area);
  return i < 0 ? nullptr : &core.layerTrees[i];
}

TLayerTree* TLayersPart::LayersTree() { return LayersTree_Of(core.currentModel); }

// Fills only an empty tree, giving each layer a node at the root; parents are not looked at here.
void TLayersPart::LayerTreeDlg_Build_LayersTree() {
  TLayerTree* t = LayersTree();
  if (!t) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Expanding and collapsing is the window's business; nothing else to do here.
  if (!m->firstLayer || m->layerCount >= kAutoTreeLimit || t->GetFirstNode()) return;
  t->BeginUpdate();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) t->Add(nullptr, l->name)->data = l;
  t->EndUpdate();
  LayerTreeDlg_LayersTree_Set_All_Images();
}

// Rebuilds the hierarchy from the layers' parent pointers. It does not check for nodes already
// present, so a filled tree would get a second node for each layer.
void TLayersPart::LayerTreeDlg_Transfer_To_LayersTree() {
  TLayerTree* t = LayersTree();
  tag_OBJECT_DATA* m = core.currentModel;
  if (!t || !m->firstLayer || m->layerCount >= kAutoTreeLimit) return;
  t->BeginUpdate();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) t->Add(nullptr, l->name)->data = l;
  // A second pass, because a parent may come later in the list than its child and its node must
  // exist before anything is moved under it.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->parent) continue;
    TLayerTreeNode* node = FirstNodeOf(t, l);
    TLayerTreeNode* parent = FirstNodeOf(t, l->parent);
    if (node && parent && node != parent) t->MoveTo(node, parent, naAddChild);
  }
  t->EndUpdate();
}

// The reverse of LayerTreeDlg_Transfer_To_LayersTree: the parent pointers are taken from the tree.
void TLayersPart::LayerTreeDlg_Get_ParentForLayer_From_LayersTree() {
  TLayerTree* t = LayersTree();
  tag_OBJECT_DATA* m = core.currentModel;
  if (!t || !m->firstLayer) return;
  // Cleared for every layer first, so one that has no node ends up without a parent instead of
  // keeping an old one.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    l->parent = nullptr;
    l->hierarchyIndex = 0;  // the writers' child counter
  }
  // Only the direct parent node is asked. A layer below a group node that has no layer gets a null
  // parent, even if a layer stands higher up.
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data) n->data->parent = n->parent ? n->parent->data : nullptr;
}

TLayerTreeNode* TLayersPart::LayerTreeDlg_LayersTree_Add(TLayerTreeNode* node, const char* name) {
  TLayerTree* t = LayersTree();
  return t ? t->Add(node, name) : nullptr;
}

TLayerTreeNode* TLayersPart::LayerTreeDlg_LayersTree_AddChild(TLayerTreeNode* parent, const char* name) {
  TLayerTree* t = LayersTree();
  return t ? t->AddChild(parent, name) : nullptr;
}

TLayerTreeNode* TLayersPart::LayerTreeDlg_LayersTree_AddObject(TLayerTreeNode* node, tag_DXF_LAYER* layer) {
  // Refused before a node is added, so a null layer leaves no empty node behind.
  if (!layer) return nullptr;
  TLayerTreeNode* n = LayerTreeDlg_LayersTree_Add(node, layer->name);
  if (n) n->data = layer;
  return n;
}

TLayerTreeNode* TLayersPart::LayerTreeDlg_LayersTree_AddChildObject(TLayerTreeNode* parent, tag_DXF_LAYER* layer) {
  if (!layer) return nullptr;
  TLayerTreeNode* n = LayerTreeDlg_LayersTree_AddChild(parent, layer->name);
  if (n) n->data = layer;
  return n;
}

// Binds only a node that has no layer yet; aka_Set_Node_Data replaces whatever is there.
void TLayersPart::LayerTreeDlg_LayersTree_SetNodeData(TLayerTreeNode* node, tag_DXF_LAYER* layer) {
  if (node && layer && !node->data) node->data = layer;
}

void TLayersPart::LayerTreeDlg_LayersTree_SetData(tag_DXF_LAYER* layer) {
  TLayerTree* t = LayersTree();
  if (!t || !layer) return;
  // Stops at the first unbound node with the layer's name. When several nodes share a name,
  // successive calls bind them one after another.
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (!n->data && SameText(n->text, layer->name)) {
      n->data = layer;
      return;
    }
}

TLayerTreeNode* TLayersPart::LayerTreeDlg_LayersTree_FindNode(const char* name) {
  return LayerTreeDlg_LayersTree_FindCopyNode(core.currentModel, name);
}

TLayerTreeNode* TLayersPart::LayerTreeDlg_LayersTree_FindCopyNode(tag_OBJECT_DATA* area, const char* name) {
  TLayerTree* t = LayersTree_Of(area);
  if (!t || !name) return nullptr;
  // Names are compared as layer names: at most 79 characters.
  char key[80];
  // A longer name is looked up by its first 79 characters, as Rename_Layer stores it.
  my_strncpy(key, sizeof key, name, 79);
  key[79] = 0;
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (SameText(n->text, key)) return n;
  return nullptr;
}

TLayerTreeNode* TLayersPart::LayerTreeDlg_LayersTree_GetFirstNode() {
  TLayerTree* t = LayersTree();
  return t ? t->GetFirstNode() : nullptr;
}

int TLayersPart::LayerTreeDlg_LayersTree_GetCount() {
  TLayerTree* t = LayersTree();
  return t ? t->Count() : 0;
}

void TLayersPart::LayerTreeDlg_LayersTree_UpdateLayerName(tag_DXF_LAYER* layer) {
  TLayerTree* t = LayersTree();
  if (!t || !layer) return;
  // Does not stop at the first match, so each node that stands for the layer gets the new name.
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data == layer) {
      n->text = layer->name;
      t->NodeChanged(n);
    }
}

void TLayersPart::LayerTreeDlg_LayersTree_SetNames() {
  TLayerTree* t = LayersTree();
  if (!t || !t->GetFirstNode()) return;
  t->BeginUpdate();
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) {
    if (n->data) {
      n->text = n->data->name;
    } else if (my_strnicmp(n->text.c_str(), "RWX_", 4) == 0) {
      char text[100];
      if (my_sprintf(text, sizeof text, "%d_%s", core.currentModel->fileNumber, n->text.c_str())) n->text = text;
    }
  }
  t->Changed();
  t->EndUpdate();
}

// Renames each untagged layer below another node to the parent node's text plus a number. Nothing
// happens unless some layer has avTag 1, or when avatarNamesImport is 1.
void TLayersPart::LayerTreeDlg_LayersTree_SetAvatarChildNames() {
  TLayerTree* t = LayersTree();
  tag_OBJECT_DATA* m = core.currentModel;
  if (!t || !t->GetFirstNode() || avatarNamesImport == 1) return;
  bool anyJoint = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !anyJoint; l = l->next) anyJoint = l->origLD.avTag == 1;
  if (!anyJoint) return;
  t->BeginUpdate();
  TLayerNameIndex names;
  names.Sync(m->firstLayer);
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) {
    tag_DXF_LAYER* l = n->data;
    if (!l || l->origLD.avTag != 0 || !n->parent) continue;
    const char* base = n->parent->text.c_str();
    char name[80];
    // The layer's own name is free for it.
    names.Remove(l->name);
    // A reference, so the number reached is kept for the next child of the same parent. If the
    // hint is 1 and Arm_1 is taken, the hint moves to 2, Arm_2 is given out, and the next child
    // starts at 3.
    int& hint = names.Suffix_Hint(base);
    // A name that cannot be made within 79 characters leaves the layer as it is.
    for (int k = hint; k < 100000; ++k) {
      if (!my_sprintf(name, sizeof name, "%s_%d", base, k)) break;
      if (names.Taken(name)) {
        if (k == hint) hint = k + 1;
        continue;
      }
      my_strcpy(l->name, sizeof l->name, name);
      n->text = name;
      if (k == hint) hint = k + 1;
      break;
    }
    // Reached on each way out of the loop, so the index gets back either the new name or the old
    // one that was removed above.
    names.Add(l->name);
  }
  t->Changed();
  t->EndUpdate();
}

// Detaches a layer from its tree before it is freed. The search ends at the first tree with a node
// for it.
void TLayersPart::LayerTree_DeleteLayerNode(tag_DXF_LAYER* layer, int deleteFlag) {
  if (!layer) return;
  // The layer is being freed: no name look-up may hand it out again.
  for (int i = 0; i < 13; ++i) core.layerTrees[i].Forget_Layer_Names();
  for (int i = -1; i < 13; ++i) {
    // The layer belongs to one work area; look in the current one first.
    TLayerTree* t = i < 0 ? LayersTree() : &core.layerTrees[i];
    if (!t || !t->GetFirstNode()) continue;
    TLayerTreeNode* node = nullptr;
    auto hint = t->remembered.find(layer);
    // The remembered node spares a walk, but it may have been deleted or bound to another layer
    // since. Contains has to come first, because the node is read only after it is known to be in
    // the tree.
    if (hint != t->remembered.end() && t->Contains(hint->second) && hint->second->data == layer)
      node = hint->second;
    else
      node = FirstNodeOf(t, layer);
    // `hint` points at this entry and must not be used after the erase.
    t->remembered.erase(layer);
    t->oldLayers.erase(layer);
    if (!node) continue;
    node->data = nullptr;
    // A node with children stays as a group without a layer, since deleting it would take the
    // children's place in the tree away.
    if (deleteFlag && node->children.empty())
      t->Delete(node);
    else
      t->Changed();
    return;
  }
}

// Unbinds nodes whose layer has left the list. The node's pointer is only looked up in the set,
// never read through, so it may belong to a layer already freed.
void TLayersPart::LayerTreeDlg_LayersTree_LayerCheck() {
  TLayerTree* t = LayersTree();
  if (!t) return;
  std::unordered_set<const tag_DXF_LAYER*> present;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) present.insert(l);
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data && !present.count(n->data)) n->data = nullptr;
}

// Records where each layer's node is, which lets LayerTree_DeleteLayerNode go straight to it.
void TLayersPart::LayerTreeDlg_MarkLayers() {
  TLayerTree* t = LayersTree();
  if (!t) return;
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data) t->remembered[n->data] = n;
}

// Dissolves group nodes and keeps what is below them. A root group G over layers A and B leaves A
// and B at the root and G is deleted.
void TLayersPart::LayerTreeDlg_LayersTree_RemoveNoData() {
  TLayerTree* t = LayersTree();
  if (!t || !t->GetFirstNode()) return;
  t->BeginUpdate();
  for (TLayerTreeNode* n = t->GetFirstNode(); n;) {
    if (!n->data && !n->children.empty()) {
      TLayerTreeNode* up = n->parent;
      // Copied, because moving a child changes the list being walked.
      std::vector<TLayerTreeNode*> kids = n->children;
      for (TLayerTreeNode* c : kids) {
        if (up)
          t->MoveTo(c, up, naAddChild);
        else
          t->MoveTo(c, nullptr, naAdd);
      }
      // The moves have changed the order of the nodes, so the walk starts again from the top.
      n = t->GetFirstNode();
      continue;
    }
    n = t->GetNext(n);
  }
  // Group nodes have no children left now, so each goes alone.
  std::vector<TLayerTreeNode*> groups;
  // Gathered first and deleted afterwards, so the walk never steps on from a deleted node.
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (!n->data) groups.push_back(n);
  for (TLayerTreeNode* n : groups) t->Delete(n);
  t->EndUpdate();
}

// Works in stages that depend on their order: unbind layers without geometry, drop bare nodes,
// lift layers into their empty parents, drop the bare nodes this leaves, then dissolve the
// remaining groups.
void TLayersPart::LayerTreeDlg_LayersTree_RwxRemoveNoData() {
  TLayerTree* t = LayersTree();
  if (!t || !t->GetFirstNode()) return;
  t->BeginUpdate();
  std::unordered_set<const tag_DXF_LAYER*> owns;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next)
    if (c->layer) owns.insert(c->layer);
  // Nodes without a layer and without children go, until none is left; a
  // pass per level of the tree rather than a walk from the top per node.
  auto prune = [&] {
    // Deleting a leaf can leave its parent bare, so passes go on until one finds nothing. A chain
    // of three bare nodes takes four passes.
    for (bool again = true; again;) {
      std::vector<TLayerTreeNode*> bare;
      for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
        if (!n->data && n->children.empty()) bare.push_back(n);
      for (TLayerTreeNode* n : bare) t->Delete(n);
      again = !bare.empty();
    }
  };
  // Layers listed in oldLayers keep their nodes even when no mesh chunk belongs to them.
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data && !t->oldLayers.count(n->data) && !owns.count(n->data)) n->data = nullptr;
  prune();
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) {
    // Only the first such leaf fills its parent. With leaves A and B below an empty P, A moves
    // into P, and B then sees a parent with a layer and stays its child.
    if (n->data && n->children.empty() && n->parent && !n->parent->data) {
      n->parent->data = n->data;
      n->parent->text = n->text;
      n->data = nullptr;
      n->text = "Unknown";
    }
  }
  prune();
  t->EndUpdate();
  LayerTreeDlg_LayersTree_RemoveNoData();
}

void TLayersPart::LayerTreeDlg_LayersTree_Move_All_Nodes_To_Root() {
  TLayerTree* t = LayersTree();
  if (!t) return;
  t->BeginUpdate();
  // Each pass ends as soon as it has moved a node that had a parent, as the order has changed. The
  // loop stops after a full walk in which no node it reached still had one.
  for (bool moved = true; moved;) {
    moved = false;
    for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) {
      std::vector<TLayerTreeNode*> kids = n->children;
      for (TLayerTreeNode* c : kids) t->MoveTo(c, nullptr, naAdd);
      if (n->parent) {
        t->MoveTo(n, nullptr, naAdd);
        moved = true;
        break;
      }
    }
  }
  t->EndUpdate();
  LayerTreeDlg_LayersTree_Set_All_Images();
}

void TLayersPart::LayerTreeDlg_LayersTree_Clear() {
  TLayerTree* t = LayersTree();
  if (!t) return;
  t->BeginUpdate();
  t->Clear();
  // The set holds layer pointers that mean nothing for the emptied tree and would otherwise spare
  // nodes in LayerTreeDlg_LayersTree_RwxRemoveNoData.
  t->oldLayers.clear();
  t->EndUpdate();
}

// The tree is found anew in each call, so the current model must be the same at the matching
// LayerTreeDlg_LayersTree_EndUpdate; otherwise another tree's update would be ended.
void TLayersPart::LayerTreeDlg_LayersTree_BeginUpdate() {
  if (TLayerTree* t = LayersTree()) t->BeginUpdate();
}

void TLayersPart::LayerTreeDlg_LayersTree_EndUpdate() {
  if (TLayerTree* t = LayersTree()) t->EndUpdate();
}

void TLayersPart::LayerTreeDlg_LayersTree_Set_Image(tag_DXF_LAYER* layer) {
  TLayerTree* t = LayersTree();
  if (!t || !layer) return;
  if (TLayerTreeNode* n = FirstNodeOf(t, layer)) {
    // State 2 marks a displayed layer and state 1 a hidden one, as in
    // LayerTreeDlg_LayersTree_Set_All_Images.
    n->stateIndex = layer->display ? 2 : 1;
    t->Changed();
  }
}

void TLayersPart::LayerTreeDlg_LayersTree_Set_All_Images() {
  TLayerTree* t = LayersTree();
  if (!t) return;
  // Nodes without a layer keep the state they had.
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data) n->stateIndex = n->data->display ? 2 : 1;
  t->Changed();
}

// ---- node operations for readers, writers and tools ---------------------------------------

void TLayersPart::aka_Set_Node_Data(TLayerTreeNode* node, tag_DXF_LAYER* layer) {
  // A null `layer` is let through and unbinds the node.
  if (node) node->data = layer;
}
tag_DXF_LAYER* TLayersPart::aka_Get_Layer_From_Node_Data(TLayerTreeNode* node) { return node ? node->data : nullptr; }
TLayerTreeNode* TLayersPart::aka_Get_Parent_Node(TLayerTreeNode* node) { return node ? node->parent : nullptr; }
TLayerTreeNode* TLayersPart::aka_Get_Next_Node(TLayerTreeNode* node) {
  TLayerTree* t = LayersTree();
  return t && node ? t->GetNext(node) : nullptr;
}
TLayerTreeNode* TLayersPart::aka_Get_NextSibling_Node(TLayerTreeNode* node) {
  TLayerTree* t = LayersTree();
  return t && node ? t->GetNextSibling(node) : nullptr;
}
TLayerTreeNode* TLayersPart::aka_Get_FirstChild_Node(TLayerTreeNode* node) {
  return node && !node->children.empty() ? node->children.front() : nullptr;
}
int TLayersPart::aka_Node_HasChildren(TLayerTreeNode* node) { return node && !node->children.empty() ? 1 : 0; }
void TLayersPart::aka_MoveTo_Node(TLayerTreeNode* node, TLayerTreeNode* destination, int mode) {
  TLayerTree* t = LayersTree();
  // A null destination is passed on, which with naAdd is how nodes go to the root elsewhere here.
  // A node is never moved onto itself.
  if (t && node && node != destination) t->MoveTo(node, destination, mode);
}
void TLayersPart::aka_Get_Node_Text(TLayerTreeNode* node, TMy_AnsiString* text) {
  // A null node gives an empty text, so the caller does not keep an earlier one.
  if (text) *text = node ? node->text.c_str() : "";
}

int TLayersPart::Layer_Name_Taken(const char* name) {
  TLayerTree* t = LayersTree();
  // The tree does the look-up when the model has one; a model outside the work areas falls back to
  // walking the list.
  if (t) return t->Layer_By_Name(core.currentModel->firstLayer, name) != nullptr;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
    if (!my_stricmp(l->name, name)) return 1;
  return 0;
}

void TLayersPart::Rename_Layer(tag_DXF_LAYER* layer, const char* name) {
  if (!layer || !name) return;
  char old[80];
  // The old name is saved before it is overwritten, because the tree is told of both the layer and
  // the name it had.
  my_strcpy(old, sizeof old, layer->name);
  my_strncpy(layer->name, sizeof layer->name, name, 79);
  if (TLayerTree* t = LayersTree()) t->Layer_Renamed(layer, old);
}

// Does nothing without a layer window; otherwise the combo boxes are updated after the list, so
// that they follow its new content.
void TLayersPart::LayerTreeDlg_SetLayersList() {
  WLayerTreeDialog* t = core.currentModel->layerTreeDlg;
  if (!t) return;
  t->SetLayersList();
  core.Dialogs().Update_ComoBoxes_For_LayersList_Change();
}

void TLayersPart::LayerTreeDlg_ClearLayersList() {
  WLayerTreeDialog* t = core.currentModel->layerTreeDlg;
  if (!t) return;
  t->ClearLayersList();
  // These two dialogs hold their own lists of layers and may not exist, hence the tests. They are
  // reached only when the current model has a layer window.
  if (OglLightsDlg) OglLightsDlg->ClearLayersComboBox();
  if (CreateUVDlg) CreateUVDlg->ClearLayersComboBox();
}
