/*
 * Shows the layers of one work area as a flat list and as a tree, and turns clicks, edits and
 * drags on them into changes to the layers. The model's tree is the master copy: handlers change
 * that tree or the layers, and TreeChanged and NodeChanged then bring the tree control into line
 * with it. The window has to be bound to its work area before it can reach either, so most entry
 * points start with Bind. Calls into the rest of the program go through InArea, which makes the
 * window's own area the current one while they run.
 */
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "layers/forms/layer_tree_dialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "io/replace_file.h"
#include "layers/forms/state_pictures.h"
#include "layers/layer_pages.h"
#include "layers/layer_settings.h"
#include "layers/layers_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "layers/forms/form_name.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// A null item gives a null layer, so the result of GetItemAt or Selected can be passed in without
// a check.
tag_DXF_LAYER* Item_Layer(const TListItem* item) { return item ? static_cast<tag_DXF_LAYER*>(item->Data()) : nullptr; }
// The control's nodes carry a pointer to the model's node, not to the layer; the layer is one step
// further, in that node's data.
TLayerTreeNode* Node_Of(const TTreeNode* n) { return n ? static_cast<TLayerTreeNode*>(n->Data()) : nullptr; }
}  // namespace

// The number passed in is not used. The form is owned by Application.
IVexaForm* Make_LayerTree_Form(int) { return new TLayerTreeDialog(Application); }

void Register_LayerTree_Form() {
  RegisterDialogForm("LayerTreeDlg", Make_LayerTree_Form);
}

// Can run before the core or its current area exists. The window then stays unbound, with area_
// and tree_ empty, until a later call reaches Bind.
TLayerTreeDialog::TLayerTreeDialog(TComponent* owner) : TVexaDialog<ILayerTreeDialog>(owner) {
  // One window per work area.
  Set_Free_Form_Name(this, "LayerTreeDialog");
  SetCaption("Layer Tree Dialog");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetBounds(0, 0, 258, 416);
  BuildControls(this, {
      {ckListView, "LayersList", "", "", "", 0, 0, 258, 416},
      {ckTreeView, "LayersTree", "", "", "", 0, 0, 258, 416},
  });
  // Both controls share this one picture list, so a state index means the same in each: 2 for a
  // displayed layer, 1 for a hidden one.
  auto* images = new TImageList(this);
  for (int i = 0; i < 3; ++i) images->Add(Layer_State_Picture(i));
  TListView* list = List();
  list->StateImages = images;
  list->ShowColumnHeaders = false;
  list->ColumnWidth = 220;
  list->SetViewStyle(vsReport);
  TTreeView* tree = Tree();
  tree->StateImages = images;
  tree->AutoDrag = true;
  tree->SetIndent(18);
  tree->HideSelection = false;
  // List and tree cover the same 258 by 416 rectangle, so only one of them is shown at the start.
  // The tree is still kept up to date while hidden.
  tree->Hide();
  list->Show();
  // Used only for the binding at the end of the constructor; the handlers read vexa again each
  // time they run.
  TVexaBase* v = vexa;
  // The window is made before the core is complete: the core is looked up at each event.
  list->OnClick = [this](TObject*) {
    // Only records the kind of click, 1 for single and 2 for double. LayersListMouseUp does the
    // work, because it has the mouse position, and sets the state back to 0.
    if (vexa && !vexa->helpMode) clickState = 1;
  };
  list->OnDblClick = [this](TObject*) {
    if (vexa && !vexa->helpMode) clickState = 2;
  };
  list->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { LayersListMouseUp(b, x, y); };
  list->OnEdited = [this](TObject*, TListItem* item, String& s) { LayersListEdited(item, s); };
  tree->OnEdited = [this](TObject*, TTreeNode* node, String& s) { LayersTreeEdited(node, s); };
  tree->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { LayersTreeMouseUp(b, x, y); };
  tree->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { LayersTreeMouseDown(b, x, y); };
  // Accepts whatever is dragged over the tree; the check that the drag began in this same tree is
  // made at the drop.
  tree->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
  tree->OnDragDrop = [this, tree](TObject*, TObject* source, int x, int y) {
    if (source == tree) LayersTreeDragDrop(x, y);
  };
  OnShow = [this](TObject*) { FormShow(); };
  // A work area's window is made while that area is the current one.
  if (v && v->currentModel) Bind_To(v->currentModel);
  Form_Setup();
}

// The window of a work area is made while the core itself is being made:
// which area it shows is found at its first use.
void TLayerTreeDialog::Bind() {
  // Does nothing once an area is found, so it is cheap to call at the head of every event. It
  // looks for the area whose layerTreeDlg holds this very form: index -1 stands for the spare
  // area, 0 to 11 for the numbered ones.
  TVexaBase* v = vexa;
  if (area_ || !v) return;
  for (int i = -1; i < 12; ++i) {
    tag_OBJECT_DATA* a = i < 0 ? &v->spareWorkArea : &v->workAreas[i];
    if (a->layerTreeDlg && a->layerTreeDlg->Form() == static_cast<ILayerTreeDialog*>(this)) Bind_To(a);
  }
}

// Takes over as the view of the area's tree and remembers the view it displaced, for the
// destructor to put back. The control is then filled at once, since changes made before the
// binding were not reported here.
void TLayerTreeDialog::Bind_To(tag_OBJECT_DATA* area) {
  area_ = area;
  tree_ = vexa->Layers().LayersTree_Of(area_);
  if (tree_) {
    previousView_ = tree_->View();
    tree_->SetView(this);
  }
  TreeChanged();
}

// The earlier view is put back only if this window is still the one in place; a view set later by
// someone else is left alone.
TLayerTreeDialog::~TLayerTreeDialog() {
  if (tree_ && tree_->View() == this) tree_->SetView(previousView_);
}


// Runs act with the window's area as currentModel, since the functions called work on the current
// area and take none as an argument. Keep must come before the assignment, or the wrong area would
// be remembered. Without a core act is not run at all, so callers that collect a result start it
// at null. With no area bound, act works on whichever area is current.
template <class F>
void TLayerTreeDialog::InArea(F act) {
  TVexaBase* v = vexa;
  if (!v) return;
  Bind();
  TKeepValues kept;
  kept.Keep(v->currentModel);
  if (area_) v->currentModel = area_;
  act(*v);
}

void TLayerTreeDialog::Form_Setup() {
  height_ = 416, width_ = 258;
  SetHeight(height_);
  SetWidth(width_);
  List()->SetBounds(0, 0, width_, height_);
  Tree()->SetBounds(0, 0, width_, height_);
  AssignFont();
}

// The sizes are applied again at each show, and the list style is read here so that a changed
// setting takes effect the next time the window appears.
void TLayerTreeDialog::FormShow() {
  Bind();
  SetHeight(height_);
  SetWidth(width_);
  List()->SetBounds(0, 0, width_, height_);
  Tree()->SetBounds(0, 0, width_, height_);
  if (vexa) List()->SetViewStyle(vexa->set.layers.layersList ? vsList : vsReport);
}

void TLayerTreeDialog::AssignFont() {
  if (vexa && vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

// Returns the help topic for the control under the mouse, or -1 for any other window. Help itself
// opens only on the release of the left button, outside customise mode and, by the test in
// DoContextSensitiveHelp, in help mode.
int TLayerTreeDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  if (window == List()->Handle()) topic = 791;
  if (window == Tree()->Handle()) topic = 792;
  if (topic > 0 && vexa && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TLayerTreeDialog::DoContextSensitiveHelp(int topic) {
  if (vexa && vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

// The tree control shows the model's tree again, node for node.
void TLayerTreeDialog::TreeChanged() {
  // mirroring_ stops a second pass from starting if changing the control leads back here.
  if (!tree_ || mirroring_) return;
  mirroring_ = true;
  TTreeNodes* items = Tree()->Items();
  // The same nodes in the same places (a rename, a tick): only texts and
  // pictures change, so a large tree is not rebuilt for each.
  bool same = items->Count() == tree_->Count();
  TTreeNode* shownNode = items->GetFirstNode();
  // Walks both trees in step and compares node and parent. The parent matters because order alone
  // is not enough: A followed by B reads the same whether B is beside A or under it.
  for (const TLayerTreeNode* n = tree_->GetFirstNode(); same && n; n = tree_->GetNext(n)) {
    same = shownNode && Node_Of(shownNode) == n &&
           (shownNode->Parent() ? Node_Of(shownNode->Parent()) : nullptr) == n->parent;
    shownNode = shownNode ? shownNode->GetNext() : nullptr;
  }
  if (same) {
    items->BeginUpdate();
    for (TTreeNode* t = items->GetFirstNode(); t; t = t->GetNext()) {
      const TLayerTreeNode* n = Node_Of(t);
      if (t->Text() != n->text.c_str()) t->SetText(n->text.c_str());
      if (t->StateIndex() != n->stateIndex) t->SetStateIndex(n->stateIndex);
    }
    items->EndUpdate();
    mirroring_ = false;
    return;
  }
  items->BeginUpdate();
  items->Clear();
  // The map points at control nodes that Clear has just removed, so it must be emptied with them.
  shownNodes_.clear();
  std::vector<std::pair<const TLayerTreeNode*, TTreeNode*>> stack;
  // A stack instead of recursion, filled in reverse so that nodes come off in display order. With
  // roots A and B, and A1 and A2 under A, B and A are pushed; A comes off and pushes A2 and A1;
  // the control then receives A, A1, A2, B.
  for (auto it = tree_->Roots().rbegin(); it != tree_->Roots().rend(); ++it) stack.push_back({*it, nullptr});
  while (!stack.empty()) {
    auto [node, parent] = stack.back();
    stack.pop_back();
    TTreeNode* shown = items->AddChildObject(parent, node->text.c_str(), const_cast<TLayerTreeNode*>(node));
    shown->SetStateIndex(node->stateIndex);
    shownNodes_[node] = shown;
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back({*it, shown});
  }
  Tree()->FullExpand();
  items->EndUpdate();
  mirroring_ = false;
}

// Updates one row through shownNodes_, and falls back to TreeChanged when the map cannot be relied
// on. With no tree, or while mirroring, the lookup is skipped and TreeChanged returns at once, so
// nothing happens.
void TLayerTreeDialog::NodeChanged(const TLayerTreeNode* node) {
  // A rename touches one row: the other rows of a large tree are not walked.
  auto found = tree_ && !mirroring_ ? shownNodes_.find(node) : shownNodes_.end();
  TTreeNodes* items = Tree()->Items();
  // The control's nodes may have been replaced since: only one it still holds is used.
  if (found == shownNodes_.end() || items->Count() != int(shownNodes_.size()) || !items->Owns(found->second) ||
      Node_Of(found->second) != node) {
    TreeChanged();
    return;
  }
  TTreeNode* t = found->second;
  if (t->Text() != node->text.c_str()) t->SetText(node->text.c_str());
  if (t->StateIndex() != node->stateIndex) t->SetStateIndex(node->stateIndex);
}

// Lists the used layers of the area in their chain order. Both ways out also refresh the tree's
// pictures and the total in the layer edit dialog, as ticks may have changed even when the rows
// did not.
void TLayerTreeDialog::SetLayersList() {
  Bind();
  TListItems* items = List()->Items();
  items->BeginUpdate();
  // The same layers in the same order: captions and ticks are brought up to
  // date in place.
  int k = 0;
  bool same = true;
  // k counts the rows matched so far. Unused layers are skipped without using up a row.
  for (tag_DXF_LAYER* l = area_ ? area_->firstLayer : nullptr; same && l; l = l->next)
    if (l->used) same = k < items->Count() && items->Item(k++)->Data() == l;
  // The count is checked as well, to catch rows left over at the end: with five rows and four used
  // layers all four match, k is 4, and the list is rebuilt.
  if (same && k == items->Count()) {
    for (int i = 0; i < k; ++i) {
      TListItem* item = items->Item(i);
      const tag_DXF_LAYER* l = Item_Layer(item);
      if (item->Caption() != l->name) item->SetCaption(l->name);
      if (item->StateIndex() != (l->display ? 2 : 1)) item->SetStateIndex(l->display ? 2 : 1);
    }
    items->EndUpdate();
    InArea([](TVexaBase& v) {
      v.errorCount = 0;
      v.Layers().LayerTreeDlg_LayersTree_Set_All_Images();
      v.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
    });
    return;
  }
  // With no area bound the loop below adds nothing and the list ends up empty.
  items->Clear();
  int added = 0;
  InArea([&](TVexaBase& v) {
    for (tag_DXF_LAYER* l = area_ ? area_->firstLayer : nullptr; l; l = l->next) {
      if (!l->used) continue;
      TListItem* item = items->Add();
      item->SetCaption(l->name);
      item->SetData(l);
      item->SetStateIndex(l->display ? 2 : 1);
      // A cancel asked for meanwhile is absorbed: the list is always whole.
      if (++added % 100 == 0) v.Model().CheckCancelAbort();
    }
    v.errorCount = 0;
  });
  items->EndUpdate();
  InArea([](TVexaBase& v) {
    v.Layers().LayerTreeDlg_LayersTree_Set_All_Images();
    v.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  });
}

void TLayerTreeDialog::ClearLayersList() {
  TListItems* items = List()->Items();
  items->BeginUpdate();
  items->Clear();
  items->EndUpdate();
}

// Brings tree pictures, totals and view into line after ticks have changed. With recountWhenNone a
// count of zero or less is worked out afresh first, since layers that are not in the list may
// still be displayed; only if it is still zero is the view cleared.
void TLayerTreeDialog::After_Ticks(bool recountWhenNone) {
  InArea([&](TVexaBase& v) {
    v.Layers().LayerTreeDlg_LayersTree_Set_All_Images();
    v.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
    if (recountWhenNone && v.currentModel->displayLayerCount <= 0) v.Layers().Count_displayLayers();
    if (v.currentModel->displayLayerCount != 0)
      v.View().Draw_Mesh();
    else
      v.View().Clear_View();
  });
}

// Every listed layer ticked (1), cleared (0) or flipped (-1).
void TLayerTreeDialog::Tick_All(int how) {
  Bind();
  TListItems* items = List()->Items();
  if (!items->Count() || !area_) return;
  // The count is built again from the listed rows. Flipping five rows of which two were displayed
  // leaves three displayed and a count of 3.
  area_->displayLayerCount = 0;
  items->BeginUpdate();
  for (int i = 0; i < items->Count(); ++i)
    if (tag_DXF_LAYER* l = Item_Layer(items->Item(i))) {
      l->display = uint8_t(how < 0 ? !l->display : how);
      items->Item(i)->SetStateIndex(l->display ? 2 : 1);
      area_->displayLayerCount += l->display;
    }
  items->EndUpdate();
  // The recount is asked for because the loop saw listed layers only: flipping a fully ticked list
  // gives 0 here, although others may be displayed.
  if (how != 0) return After_Ticks(true);
  // Clearing always clears the view, though unlisted layers may stay shown.
  area_->displayLayerCount = 0;
  InArea([](TVexaBase& v) {
    v.Layers().LayerTreeDlg_LayersTree_Set_All_Images();
    v.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
    v.View().Clear_View();
  });
}

void TLayerTreeDialog::CheckLayersList() { Tick_All(1); }
void TLayerTreeDialog::UncheckLayersList() { Tick_All(0); }
void TLayerTreeDialog::InvertCheckLayersList() { Tick_All(-1); }

// Null when no row is selected.
void* TLayerTreeDialog::LayersList_SelectedLayer() { return Item_Layer(List()->Selected()); }

// The row is found by its layer pointer, not by caption, so it is still found after the layer has
// been renamed.
void TLayerTreeDialog::LayersList_Set_Image(void* layer) {
  TListItems* items = List()->Items();
  if (!layer) return;
  // The row shows the layer as it is now: its tick and its name.
  const auto* l = static_cast<const tag_DXF_LAYER*>(layer);
  for (int i = 0; i < items->Count(); ++i)
    if (TListItem* item = items->Item(i); item->Data() == layer) {
      item->SetStateIndex(l->display ? 2 : 1);
      if (item->Caption() != l->name) item->SetCaption(l->name);
      return;
    }
}

// Needs a bound area, which both callers check first. It keeps the count in step and updates the
// tick in both controls, but does not redraw; the caller follows with After_Ticks.
void TLayerTreeDialog::Flip_Layer(tag_DXF_LAYER* l) {
  l->display = l->display ? 0 : 1;
  area_->displayLayerCount += l->display ? 1 : -1;
  InArea([l](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_Set_Image(l); });
  LayersList_Set_Image(l);
}

// Acts only when a click or double click was recorded before the button came up. A double click on
// the tick also opens the attributes of that layer for editing.
void TLayerTreeDialog::LayersListMouseUp(TMouseButton button, int x, int y) {
  Bind();
  TVexaBase* v = vexa;
  if (!v || v->helpMode) return;
  TListView* list = List();
  if (button == mbLeft && (clickState == 1 || clickState == 2) && list->Items()->Count() && area_) {
    TListItem* item = list->GetItemAt(x, y);
    // Only a click on the tick flips it; a click on the name selects.
    if (item && list->StateImages && x >= item->Position().x) item = nullptr;
    if (tag_DXF_LAYER* l = Item_Layer(item)) {
      Flip_Layer(l);
      if (clickState == 2) {
        // The attributes to edit are handed over through the area, so this must be set before
        // DoEditPrefs is called.
        area_->editedAttributes = &l->origLD;
        InArea([](TVexaBase& core) {
          core.View().Draw_Mesh();
          core.Prefs().DoEditPrefs(1);
        });
      }
      After_Ticks(false);
    }
  }
  // Cleared so that a later release without a click of its own does not flip a layer.
  clickState = 0;
}

// The safe form of a typed name, and whether it must be refused.
bool TLayerTreeDialog::Name_Refused(const String& text, std::string* safe, const tag_DXF_LAYER* layer) {
  // If the core is missing the name stays empty, which counts as refused.
  TTypedName typed;
  InArea([&](TVexaBase& v) { typed = Typed_Layer_Name(v, text.c_str(), layer, "Change Layer Name"); });
  *safe = typed.name;
  return typed.name.empty() || typed.taken;
}

// What is left in text becomes the caption. The item still has its old caption at this point, so a
// refused edit is undone by writing that back; an accepted one gets the safe form, which can
// differ from what was typed.
void TLayerTreeDialog::LayersListEdited(TListItem* item, String& text) {
  TVexaBase* v = vexa;
  const String old = item ? item->Caption() : String();
  if (!v || v->helpMode || !item) {
    text = old;
    return;
  }
  std::string safe;
  tag_DXF_LAYER* l = Item_Layer(item);
  if (!l || Name_Refused(text, &safe, l)) {
    text = old;
    return;
  }
  InArea([&](TVexaBase& core) {
    core.Layers().Rename_Layer(l, safe.c_str());
    core.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(l);
    core.Dialogs().Update_ComoBoxes_For_LayersList_Change();
  });
  text = safe.c_str();
}

void TLayerTreeDialog::LayersTreeEdited(TTreeNode* node, String& text) {
  TVexaBase* v = vexa;
  TLayerTreeNode* n = Node_Of(node);
  if (!node || !n) return;
  if (!v || v->helpMode) {
    text = node->Text();
    return;
  }
  // A node without a layer is only a label: its text is taken as typed, with no name check and no
  // layer to rename.
  if (!n->data) {
    n->text = text.c_str();
    return;
  }
  std::string safe;
  if (Name_Refused(text, &safe, n->data)) {
    text = node->Text();
    return;
  }
  // The model's node takes the name as well as the control, otherwise the next comparison in
  // TreeChanged would put the old text back.
  n->text = safe;
  text = safe.c_str();
  InArea([&](TVexaBase& core) {
    core.Layers().Rename_Layer(n->data, safe.c_str());
    core.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(n->data);
    core.Layers().LayerTreeDlg_SetLayersList();
  });
}

// The left button on a tick flips the layer of that node. The right button on a tick goes to the
// avatar dialog when it is open and the area is in avMode, and there the node need not have a
// layer.
void TLayerTreeDialog::LayersTreeMouseUp(TMouseButton button, int x, int y) {
  Bind();
  TVexaBase* v = vexa;
  if (!v || v->helpMode || !area_) return;
  TTreeView* tree = Tree();
  TTreeNode* shown = tree->GetNodeAt(x, y);
  const bool onState = shown && (tree->GetHitTestInfoAt(x, y) & htOnStateIcon);
  TLayerTreeNode* n = Node_Of(shown);
  if (button == mbLeft) {
    if (!onState || !n || !n->data) return;
    Flip_Layer(n->data);
    After_Ticks(true);
  } else if (button == mbRight && area_->avMode && AvatarDlg && onState) {
    InArea([n](TVexaBase& core) { core.Dialogs().AvatarDlg_TreeView1MouseUp(n); });
  }
}

// The right button offers one of two rearrangements. On a node with a layer, while no avatar
// dialog exists, that node can become the parent of the others; in all other cases the offer is to
// move every node to the root. With a single node there is nothing to rearrange.
void TLayerTreeDialog::LayersTreeMouseDown(TMouseButton button, int x, int y) {
  Bind();
  TVexaBase* v = vexa;
  if (!v || v->helpMode || button != mbRight || !tree_ || tree_->Count() <= 1) return;
  TLayerTreeNode* n = Node_Of(Tree()->GetNodeAt(x, y));
  if (!n || !n->data || AvatarDlg) {
    if (v->aka_MessageBox("Move all layer nodes to root?", "Layer Heirarchy", MB_YESNO | MB_ICONQUESTION) == IDYES)
      InArea([](TVexaBase& core) { core.Layers().LayerTreeDlg_LayersTree_Move_All_Nodes_To_Root(); });
    return;
  }
  char question[200];
  my_sprintf(question, sizeof question, "Make this layer\n\n%s\n\nthe parent of the other layers?", n->data->name);
  if (v->aka_MessageBox(question, "Layer Heirarchy", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  tree_->BeginUpdate();
  // The node has to be a root before the others go under it. If it stayed below root A, moving A
  // beneath it would make each the ancestor of the other.
  if (n->parent) tree_->MoveTo(n, nullptr, naAddFirst);
  // Each move changes the list of roots being walked, so the scan starts again after it. With
  // roots n, A and B, the first pass moves A, the second B, and the third finds nothing and ends
  // the loop. Roots without a layer stay where they are, and nodes deeper down are not moved one
  // by one.
  for (bool moved = true; moved;) {
    moved = false;
    for (TLayerTreeNode* r : tree_->Roots())
      if (r != n && r->data) {
        tree_->MoveTo(r, n, naAddChild);
        moved = true;
        break;
      }
  }
  tree_->EndUpdate();
}

// The selected node is the one moved, and the place of the drop decides how: on an item it becomes
// a child, on empty space it goes to the end of the roots, and on the indent it is inserted at the
// target's own level. A drop on itself is ignored.
void TLayerTreeDialog::LayersTreeDragDrop(int x, int y) {
  Bind();
  TVexaBase* v = vexa;
  TTreeView* tree = Tree();
  if (!v || v->helpMode || !tree_ || !tree->Selected()) return;
  TLayerTreeNode* moving = Node_Of(tree->Selected());
  TLayerTreeNode* target = Node_Of(tree->GetNodeAt(x, y));
  const unsigned hit = tree->GetHitTestInfoAt(x, y);
  if (!moving || moving == target) return;
  if (target && (hit & (htOnItem | htOnIcon | htOnLabel | htOnStateIcon)))
    tree_->MoveTo(moving, target, naAddChild);
  else if (hit & htNowhere)
    tree_->MoveTo(moving, nullptr, naAdd);
  else if (target && (hit & htOnIndent))
    tree_->MoveTo(moving, target, naInsert);
}

// ---- the model's tree, reached through the window ----------------------------------------------

void TLayerTreeDialog::MarkLayers() {
  // Like the other forwarding methods below, this runs in InArea so that the call reaches this
  // window's tree even when another work area is current.
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_MarkLayers(); });
}
void TLayerTreeDialog::LayersTree_BeginUpdate() {
  Bind();
  if (tree_) tree_->BeginUpdate();
}
void TLayerTreeDialog::LayersTree_EndUpdate() {
  Bind();
  if (tree_) tree_->EndUpdate();
}
void TLayerTreeDialog::LayersTree_Clear() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_Clear(); });
}
void TLayerTreeDialog::Build_LayersTree() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_Build_LayersTree(); });
}
void TLayerTreeDialog::Transfer_To_LayersTree() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_Transfer_To_LayersTree(); });
}
void TLayerTreeDialog::LayersTree_Move_All_Nodes_To_Root() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_Move_All_Nodes_To_Root(); });
}
// Returns null when no tree is bound. The four add methods also report the new node to Log_Added,
// so that an open log lists nodes in the order they were added.
TLayerTreeNode* TLayerTreeDialog::LayersTree_Add(TLayerTreeNode* node, const char* text) {
  Bind();
  TLayerTreeNode* n = tree_ ? tree_->Add(node, text) : nullptr;
  Log_Added(n);
  return n;
}
TLayerTreeNode* TLayerTreeDialog::LayersTree_AddChild(TLayerTreeNode* node, const char* text) {
  Bind();
  TLayerTreeNode* n = tree_ ? tree_->AddChild(node, text) : nullptr;
  Log_Added(n);
  return n;
}
// The untyped pointer must be a tag_DXF_LAYER, as in the other methods here that take a layer.
// Unlike LayersTree_Add, this goes through the layers part and not straight to tree_.
TLayerTreeNode* TLayerTreeDialog::LayersTree_AddObject(TLayerTreeNode* node, void* layer) {
  TLayerTreeNode* n = nullptr;
  InArea([&](TVexaBase& v) { n = v.Layers().LayerTreeDlg_LayersTree_AddObject(node, static_cast<tag_DXF_LAYER*>(layer)); });
  Log_Added(n);
  return n;
}
TLayerTreeNode* TLayerTreeDialog::LayersTree_AddChildObject(TLayerTreeNode* node, void* layer) {
  TLayerTreeNode* n = nullptr;
  InArea([&](TVexaBase& v) {
    n = v.Layers().LayerTreeDlg_LayersTree_AddChildObject(node, static_cast<tag_DXF_LAYER*>(layer));
  });
  Log_Added(n);
  return n;
}

// An empty addLogPath_ means that no log is open.
void TLayerTreeDialog::Log_Added(const TLayerTreeNode* node) {
  if (!node || addLogPath_.empty()) return;
  addLog_ += node->text;
  addLog_ += '\n';
}

// Only the path is noted; lines gather in memory until LayersTree_Close_Txt_File writes them. A
// null path turns logging off, and opening again drops lines not yet written.
void TLayerTreeDialog::LayersTree_Open_Add_Node_Txt_File(const char* path) {
  addLogPath_ = path ? path : "";
  addLog_.clear();
}

void TLayerTreeDialog::LayersTree_Close_Txt_File() {
  if (addLogPath_.empty()) return;
  const std::string text = std::move(addLog_);
  Write_File_Replacing(addLogPath_, TReplaceOptions{}, [&](const auto& put) { return put(text.data(), text.size()); });
  addLogPath_.clear();
  // The text was moved out above, which leaves the string in an unspecified state, so it is
  // cleared before it is used again.
  addLog_.clear();
}

// Writes one line per node, indented by one tab for each ancestor: a root has none, a child of a
// root's child has two. The text is put together in full before the file is touched.
void TLayerTreeDialog::LayersTree_Write_Hierarchy_Txt_File(const char* path) {
  Bind();
  if (!path || !*path || !tree_) return;
  std::string text;
  for (TLayerTreeNode* n = tree_->GetFirstNode(); n; n = tree_->GetNext(n)) {
    for (const TLayerTreeNode* p = n->parent; p; p = p->parent) text += '\t';
    text += n->text;
    text += '\n';
  }
  Write_File_Replacing(path, TReplaceOptions{}, [&](const auto& put) { return put(text.data(), text.size()); });
}
TLayerTreeNode* TLayerTreeDialog::LayersTree_GetFirstNode() {
  Bind();
  return tree_ ? tree_->GetFirstNode() : nullptr;
}
// The untyped pointer is a C string here, not a layer.
TLayerTreeNode* TLayerTreeDialog::LayersTree_FindNode(void* name) {
  TLayerTreeNode* n = nullptr;
  InArea([&](TVexaBase& v) { n = v.Layers().LayerTreeDlg_LayersTree_FindNode(static_cast<const char*>(name)); });
  return n;
}
// The first pointer must be a node of the model's tree, not one of the tree control's own nodes.
void TLayerTreeDialog::LayersTree_SetNodeData(void* node, void* layer) {
  InArea([&](TVexaBase& v) {
    v.Layers().LayerTreeDlg_LayersTree_SetNodeData(static_cast<TLayerTreeNode*>(node), static_cast<tag_DXF_LAYER*>(layer));
  });
}
void TLayerTreeDialog::LayersTree_SetData(void* layer) {
  InArea([&](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_SetData(static_cast<tag_DXF_LAYER*>(layer)); });
}
void TLayerTreeDialog::LayersTree_UpdateLayerName(void* layer) {
  InArea([&](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(static_cast<tag_DXF_LAYER*>(layer)); });
}
void TLayerTreeDialog::LayersTree_SetNames() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_SetNames(); });
}
void TLayerTreeDialog::LayersTree_SetAvatarChildNames() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_SetAvatarChildNames(); });
}
void TLayerTreeDialog::LayersTree_DeleteLayerNode(void* layer, int flag) {
  InArea([&](TVexaBase& v) { v.Layers().LayerTree_DeleteLayerNode(static_cast<tag_DXF_LAYER*>(layer), flag); });
}
void TLayerTreeDialog::LayersTree_RemoveNoData() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_RemoveNoData(); });
}
void TLayerTreeDialog::LayersTree_RwxRemoveNoData() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_RwxRemoveNoData(); });
}
void TLayerTreeDialog::LayersTree_LayerCheck() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_LayerCheck(); });
}
void TLayerTreeDialog::Get_ParentForLayer_From_LayersTree() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_Get_ParentForLayer_From_LayersTree(); });
}
void TLayerTreeDialog::LayersTree_Set_All_Images() {
  InArea([](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_Set_All_Images(); });
}
// Updates the picture in the tree; the row in the list has its own method, LayersList_Set_Image,
// and Flip_Layer sees to both.
void TLayerTreeDialog::LayersTree_Set_Image(void* layer) {
  InArea([&](TVexaBase& v) { v.Layers().LayerTreeDlg_LayersTree_Set_Image(static_cast<tag_DXF_LAYER*>(layer)); });
}
