/*
 * Builds layer trees through the calls a file reader, a file writer and the layer list use, then
 * compares each tree's shape with a short text. Layers come from the model's own list and nodes
 * refer to them through their data pointer, so a test changes one side and checks what the other
 * side shows. A node without data is a group. The tests depend on call order: layers are made
 * first, then nested, and only then sorted, renamed, pruned or transferred.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "support/core_test.h"

namespace {
// Runs headless: the layer-tree wrapper has no window, as in "-noshow".
class LayerTreeTest : public CoreTest {
protected:
  // The flag is set before the base set-up so that it is already in force while that runs.
  void SetUp() override {
    ui.makeWrappers = false;
    CoreTest::SetUp();
  }
  // Find_Layer(0) works from the current layer name, so the name is written first. The tests rely
  // on a new name adding a layer at the end of the model's list.
  tag_DXF_LAYER* layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    return core->Layers().Find_Layer(0);
  }
  // The tree as text: children in brackets, "*" marks a group node.
  std::string Dump() {
    std::string s;
    // A std::function, captured by reference, lets the lambda call itself for the children.
    std::function<void(const TLayerTreeNode*)> walk = [&](const TLayerTreeNode* n) {
      s += n->data ? n->text : "*" + n->text;
      // "!" marks a node whose text no longer matches its layer's name. No expected string holds
      // one, so each Dump() comparison with a layer node also proves the names agree.
      if (n->data && n->text != n->data->name) s += "!";
      if (!n->children.empty()) {
        s += "(";
        for (size_t i = 0; i < n->children.size(); ++i) {
          if (i) s += " ";
          walk(n->children[i]);
        }
        s += ")";
      }
    };
    const auto& roots = core->Layers().LayersTree()->Roots();
    for (size_t i = 0; i < roots.size(); ++i) {
      if (i) s += " ";
      walk(roots[i]);
    }
    return s;
  }
};

// Counts the notifications a tree sends, so that batched changes can be told from single ones.
struct CountingView : TLayerTreeView {
  int calls = 0;
  void TreeChanged() override { ++calls; }
};
}  // namespace

TEST_F(LayerTreeTest, ReaderHierarchySurvivesSortingRenamingAndReachesWriters) {
  ASSERT_NE(m->layerTreeDlg, nullptr);
  ASSERT_EQ(m->layerTreeDlg->Form(), nullptr);
  tag_DXF_LAYER* wheel = layer("wheel");
  tag_DXF_LAYER* car = layer("car");
  tag_DXF_LAYER* axle = layer("axle");
  // A reader nests the layers under a group node as it reads.
  TLayerTreeNode* clump = core->Layers().LayerTreeDlg_LayersTree_Add(nullptr, "RWX_clump");
  TLayerTreeNode* carNode = core->Layers().LayerTreeDlg_LayersTree_AddChildObject(clump, car);
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(carNode, axle);
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(carNode, wheel);
  // The after-read steps present here: sorting, the flat build, the images.
  core->Layers().SortLayers(1);
  // The tree already has nodes here, so the flat build must leave the nesting alone and add no
  // second node for a layer.
  core->Layers().LayerTreeDlg_Build_LayersTree();
  EXPECT_EQ(Dump(), "*RWX_clump(car(axle wheel))");
  my_strcpy(wheel->name, 80, "tyre");
  // Changing the layer's name leaves the node's text behind; without this call Dump() would give
  // "wheel!".
  core->Layers().LayerTreeDlg_LayersTree_UpdateLayerName(wheel);
  // The file number goes in front of group names only: RWX_clump becomes 2_RWX_clump, while car
  // keeps its name.
  m->fileNumber = 2;
  core->Layers().LayerTreeDlg_LayersTree_SetNames();
  EXPECT_EQ(Dump(), "*2_RWX_clump(car(axle tyre))");
  // A writer reads parents; a group node gives none.
  core->Layers().LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  EXPECT_EQ(car->parent, nullptr);
  EXPECT_EQ(axle->parent, car);
  EXPECT_EQ(wheel->parent, car);
  // The search ignores case: "CAR" finds the node of car.
  EXPECT_EQ(core->Layers().LayerTreeDlg_LayersTree_FindNode("CAR"), carNode);
  // Four nodes: the group and its three layers.
  EXPECT_EQ(core->Layers().LayerTreeDlg_LayersTree_GetCount(), 4);
  // Each work area keeps its own tree.
  EXPECT_EQ(core->Layers().LayersTree_Of(&core->workAreas[1])->GetFirstNode(), nullptr);
}

TEST_F(LayerTreeTest, FlatBuildTransferAndLimits) {
  tag_DXF_LAYER* a = layer("a");
  tag_DXF_LAYER* b = layer("b");
  tag_DXF_LAYER* c = layer("c");
  a->display = 1;
  core->Layers().LayerTreeDlg_Build_LayersTree();
  EXPECT_EQ(Dump(), "a b c");
  // The state image follows the display switch: 2 for a, which was switched on, and 1 for b, which
  // was not.
  EXPECT_EQ(core->Layers().LayersTree()->Roots()[0]->stateIndex, 2);
  EXPECT_EQ(core->Layers().LayersTree()->Roots()[1]->stateIndex, 1);
  core->Layers().LayerTreeDlg_LayersTree_Clear();
  c->parent = a;
  // In the list b comes before its parent c, so the transfer has to cope with a child met ahead of
  // its parent.
  b->parent = c;
  core->Layers().LayerTreeDlg_Transfer_To_LayersTree();
  EXPECT_EQ(Dump(), "a(c(b))");
  core->Layers().LayerTreeDlg_LayersTree_Move_All_Nodes_To_Root();
  // Flattening keeps the order of a walk down the tree, a c b, not the list's a b c.
  EXPECT_EQ(Dump(), "a c b");
  core->Layers().LayerTreeDlg_LayersTree_Clear();
  // Only the count is raised, the list still holds three layers. At this count the flat build adds
  // nothing, and the true count is put back below before tear-down.
  m->layerCount = 3000;
  core->Layers().LayerTreeDlg_Build_LayersTree();
  EXPECT_EQ(core->Layers().LayerTreeDlg_LayersTree_GetFirstNode(), nullptr);
  m->layerCount = 3;
}

TEST_F(LayerTreeTest, AttachModesMoveWholeSubtrees) {
  TLayerTree t;
  CountingView view;
  t.SetView(&view);
  TLayerTreeNode* a = t.Add(nullptr, "a");
  TLayerTreeNode* b = t.Add(nullptr, "b");
  TLayerTreeNode* c = t.AddChild(b, "c");
  TLayerTreeNode* d = t.Add(nullptr, "d");
  t.MoveTo(b, a, naAddChild);    // b(c) under a
  t.MoveTo(d, c, naInsert);      // d before c
  t.MoveTo(a, c, naAdd);         // into its own subtree: refused
  // With no target node, naAddFirst puts c at the front of the roots. That leaves c a(b(d)), so b
  // has one child.
  t.MoveTo(c, nullptr, naAddFirst);
  EXPECT_EQ(t.GetFirstNode(), c);
  EXPECT_EQ(b->children.size(), 1u);
  EXPECT_EQ(b->children[0], d);
  t.MoveTo(d, a, naAddChildFirst);
  EXPECT_EQ(a->children[0], d);
  std::string order;
  for (TLayerTreeNode* n = t.GetFirstNode(); n; n = t.GetNext(n)) order += n->text;
  // GetNext visits a node, then its children, then its next sibling: c a(d b) reads as "cadb".
  EXPECT_EQ(order, "cadb");
  int before = view.calls;
  t.BeginUpdate();
  t.Add(nullptr, "e");
  t.Add(nullptr, "f");
  t.EndUpdate();
  // Two additions inside one BeginUpdate and EndUpdate pair reach the view as a single call.
  EXPECT_EQ(view.calls, before + 1);
}

TEST_F(LayerTreeTest, FreedLayersLeaveGroupsThatRemoveNoDataLifts) {
  tag_DXF_LAYER* a = layer("a");
  tag_DXF_LAYER* b = layer("b");
  tag_DXF_LAYER* x = layer("x");
  TLayerTreeNode* an = core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, a);
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(an, b);
  core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, x);
  core->Layers().LayerTreeDlg_MarkLayers();
  // Detaching a with children keeps its node as a group.
  core->Layers().LayerTree_DeleteLayerNode(a, 1);
  EXPECT_EQ(Dump(), "*a(b) x");
  core->Layers().LayerTreeDlg_LayersTree_RemoveNoData();
  // The group a goes, and its child b is lifted to the end of the roots, after x.
  EXPECT_EQ(Dump(), "x b");
  core->Layers().LayerTree_DeleteLayerNode(x, 1);
  EXPECT_EQ(Dump(), "b");
  // A layer missing from the list loses its node's data.
  core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, x);
  // b and x are cut from the list but not freed, so the local pointers stay valid for the repair
  // below.
  m->firstLayer->next = nullptr;  // only a, whose node is gone, stays listed
  m->lastLayer = m->firstLayer;
  core->Layers().LayerTreeDlg_LayersTree_LayerCheck();
  EXPECT_EQ(Dump(), "*b *x");
  m->firstLayer->next = b;  // restore the list so the model frees every layer
  b->next = x;
  x->next = nullptr;
  m->lastLayer = x;
}

TEST_F(LayerTreeTest, RwxPruningAndAvatarChildNames) {
  tag_DXF_LAYER* box = layer("box");
  tag_DXF_LAYER* empty = layer("empty");
  tag_DXF_DATA* chunk = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  // The chunk is what makes box count as filled. The layer empty has none, so its node is pruned
  // together with its group, while box moves up to the root.
  chunk->layer = box;
  TLayerTreeNode* clump = core->Layers().LayerTreeDlg_LayersTree_Add(nullptr, "clump");
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(clump, box);
  TLayerTreeNode* lonely = core->Layers().LayerTreeDlg_LayersTree_Add(nullptr, "lonely");
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(lonely, empty);
  core->Layers().LayerTreeDlg_LayersTree_RwxRemoveNoData();
  EXPECT_EQ(Dump(), "box");
  EXPECT_EQ(core->Layers().LayersTree()->GetFirstNode()->data, box);

  core->Layers().LayerTreeDlg_LayersTree_Clear();
  tag_DXF_LAYER* pelvis = layer("pelvis");
  tag_DXF_LAYER* c1 = layer("c1");
  tag_DXF_LAYER* c2 = layer("c2");
  // Takes the name pelvis_1 without entering the tree, so the numbering of the children has to
  // start at 2.
  layer("pelvis_1");
  pelvis->origLD.avTag = 1;
  TLayerTreeNode* p = core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, pelvis);
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(p, c1);
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(p, c2);
  core->Layers().LayerTreeDlg_LayersTree_SetAvatarChildNames();
  EXPECT_STREQ(c1->name, "pelvis_2");
  EXPECT_STREQ(c2->name, "pelvis_3");
  EXPECT_EQ(Dump(), "pelvis(pelvis_2 pelvis_3)");
}
