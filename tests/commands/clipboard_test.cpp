// The layer clipboard: copying ticked layers into the spare work area and
// pasting them into another, with names, materials, hierarchy, guards and
// allocation failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/commands_part.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/mesh_fixture.h"
#include "model/paged.h"

namespace {
// Drives the layer clipboard commands on real work areas. A typical test builds boxes in area 0,
// copies them into core->spareWorkArea, switches to another area and pastes or replaces there,
// then compares sorted layer names and vertex counts. The helpers share m, the current area, which
// has to follow every switch. Boxes sit at different x positions so that geometry can be traced to
// the layer it came from. Two tests are tables of cases run on one core, so each pass clears the
// areas and the states it set.
class ClipboardTest : public MeshTest {
 protected:
  // m is a copy of core->currentModel, so it is refreshed together with the switch. After a bare
  // SwitchObjData, checks through m would still look at the previous area.
  void Use_Area(int n) {
    core->SwitchObjData(n);
    m = core->currentModel;
  }
  // A layer holding one box chunk whose lowest corner is at x.
  tag_DXF_LAYER* Box_Layer(const char* name, double x = 0) {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    Box({x, 0, 0}, {x + 1, 1, 1}, &pts, &tris);
    tag_DXF_LAYER* l = Layer(name);
    Mesh(l, pts, tris);
    return l;
  }
  // The switch comes first because Free_Object_Data_Memory takes no area and works on the current
  // one. Area n stays current afterwards, so a test can go on to fill it. Guards passes -1 to
  // empty the clipboard's own area.
  void Clear_Area(int n) {
    Use_Area(n);
    core->Free_Object_Data_Memory();
  }
  // Sorting makes the result independent of the order of the layer list. The order is by character
  // code, so digits come before capitals and capitals before small letters: "1_box", "BOX", "lid".
  // Duplicate names are kept, so a layer pasted twice shows up.
  std::vector<std::string> Names(const tag_OBJECT_DATA* area) const {
    std::vector<std::string> v;
    for (tag_DXF_LAYER* l = area->firstLayer; l; l = l->next) v.push_back(l->name);
    std::sort(v.begin(), v.end());
    return v;
  }
  // Sums over every chunk of the layer, skipping chunks that have no layer. The name is matched
  // without case, so "box" also counts a layer called "BOX", which the replace test relies on.
  int Vertices(const tag_OBJECT_DATA* area, const char* layer) const {
    int n = 0;
    for (tag_DXF_DATA* c = area->firstDXF; c; c = c->next)
      if (c->layer && !my_stricmp(c->layer->name, layer)) n += c->vertexCount;
    return n;
  }
  // Events pile up until ui.events is cleared, so a test that ran earlier commands must clear them
  // first for the answer to concern the last one.
  bool Saw(const char* event) const { return std::count(ui.events.begin(), ui.events.end(), std::string(event)) > 0; }
  tag_OBJECT_DATA& clip() { return core->spareWorkArea; }
};

TEST_F(ClipboardTest, CopyThenPasteCarriesTickedLayersIntoAnEmptyArea) {
  tag_DXF_LAYER* box = Box_Layer("box");
  box->origLD.diffuseRGB[0] = 0.5f;
  box->textureRotation = 30.0f;
  tag_DXF_DATA* c = First_Chunk_Of(box);
  // Each mark goes on a single face or vertex, so that after the paste a count of exactly 1 shows
  // it was carried and not spread to others.
  F(c, 0)->uvFlag = 1, Face_Extra_Set(c->faces, 0)->uv[2][1] = 0.75f, F(c, 0)->tag = 9;
  F(c, 1)->triStateFlag = 1;  // a triangle-tool mark must not travel
  Vertex_Aux_Set(c->vertexs, 3)[1] = 4.0;
  tag_DXF_LAYER* lid = Box_Layer("lid", 5);
  lid->display = 0;
  core->AreaUi(m).areaInputType = 12;
  my_strcpy(core->AreaUi(m).areaInputPath, 260, "/models/chair.obj");

  core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
  // The copy must leave the source area current; m therefore still means area 0 in the checks that
  // follow.
  EXPECT_EQ(core->currentModel, &core->workAreas[0]);
  EXPECT_EQ(Names(&clip()), (std::vector<std::string>{"box"}));
  EXPECT_TRUE(Saw("MainForm_UpdateMenuItems"));
  // The source keeps everything, its ticks back to plain 1.
  EXPECT_EQ(Names(m), (std::vector<std::string>{"box", "lid"}));
  EXPECT_EQ(box->display, 1);
  EXPECT_EQ(lid->display, 0);
  EXPECT_EQ(Vertices(m, "box"), 8);

  // Area 0 is not freed here, so c stays valid and can be compared with the pasted chunk below.
  Use_Area(1);
  core->Commands().Cm_Clipboard_Paste_Layers_From_Clipboard();
  ASSERT_EQ(Names(m), (std::vector<std::string>{"box"}));
  tag_DXF_LAYER* pasted = Named("box");
  EXPECT_EQ(pasted->origLD.diffuseRGB[0], 0.5f);
  EXPECT_EQ(pasted->textureRotation, 30.0f);
  tag_DXF_DATA* p = First_Chunk_Of(pasted);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->faceCount, 12);
  EXPECT_EQ(Triangle_Set(p), Triangle_Set(c));
  EXPECT_TRUE(Every_Edge_Twice(p));
  // The marks are searched for in the whole chunk rather than read at their old indices, so the
  // test does not depend on the order in which the paste stores faces and vertices.
  int uvFaces = 0, tagged = 0, marked = 0, aux = 0;
  for (int i = 0; i < p->faceCount; ++i) {
    uvFaces += F(p, i)->uvFlag && Face_Extra(p->faces, i).uv[2][1] == 0.75f;
    tagged += F(p, i)->tag == 9;
    marked += F(p, i)->triStateFlag != 0;
  }
  for (int i = 0; i < p->vertexCount; ++i) aux += Vertex_Aux(p->vertexs, i).v[1] == 4.0;
  EXPECT_EQ(uvFaces, 1);
  EXPECT_EQ(tagged, 1);
  EXPECT_EQ(marked, 0);
  EXPECT_EQ(aux, 1);
  // An empty area takes the source's kind and a "temp" file beside it.
  EXPECT_EQ(core->AreaUi(m).areaInputType, 12);
  // Folder and extension come from the source's path and only the file name changes:
  // "/models/chair.obj" gives "/models/temp.obj".
  EXPECT_STREQ(core->AreaUi(m).areaInputPath, "/models/temp.obj");
  EXPECT_EQ(core->captionPending, 1);
  // The clipboard stays filled for further pastes.
  EXPECT_EQ(Names(&clip()), (std::vector<std::string>{"box"}));
}

// What a pasted layer is named when the target already holds layers.
TEST_F(ClipboardTest, PastedNamesAvoidTakenOnes) {
  struct Case {
    std::vector<const char*> target;
    const char* source;
    std::vector<std::string> after;
  } cases[] = {
      {{"box"}, "box", {"1_box", "box"}},
      {{"Lid"}, "box", {"Lid", "box"}},          // a free name stays
      {{"BOX"}, "box", {"1_box", "BOX"}},        // names compare without case
      {{"1_box", "box"}, "1_box", {"1_1_box", "1_box", "box"}},  // its own number stays
  };
  // In the last case the targets "1_box" and "box" stand at x = 3 and 6 and the source "1_box" at
  // 0. Its name is taken, so "1_" is put in front of the whole name, giving "1_1_box" rather than
  // "2_box".
  for (const Case& k : cases) {
    Clear_Area(0);
    Box_Layer(k.source);
    core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
    Clear_Area(1);
    for (size_t i = 0; i < k.target.size(); ++i) Box_Layer(k.target[i], 3.0 * double(i + 1));
    core->Commands().Cm_Clipboard_Paste_Layers_From_Clipboard();
    std::vector<std::string> want = k.after;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Names(m), want) << k.source;
    EXPECT_EQ(Vertices(m, k.source) > 0, true) << k.source;
  }
}

TEST_F(ClipboardTest, ReplaceSwapsGeometryOfSameNamedLayersAndAddsTheRest) {
  Box_Layer("box");
  Box_Layer("new", 7);
  core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
  Use_Area(1);
  tag_DXF_LAYER* old = Box_Layer("BOX", 40);
  Box_Layer("lid", 20);
  core->Commands().Cm_Clipboard_Replace_Layers_From_Clipboard();
  EXPECT_EQ(Names(m), (std::vector<std::string>{"BOX", "lid", "new"}));
  EXPECT_EQ(Named("box"), old);  // the record, its name and place stay
  EXPECT_EQ(Vertices(m, "box"), 8);
  // The old box spans x 40 to 41 and the copied one 0 to 1, so a corner below 2 can only come from
  // the clipboard.
  EXPECT_LT(Get_Vertex(First_Chunk_Of(old)->vertexs, 0)->x, 2.0);
  EXPECT_EQ(Vertices(m, "lid"), 8);
}

TEST_F(ClipboardTest, PastedLayersFollowTheirSourceGroups) {
  tag_DXF_LAYER* a = Box_Layer("a");
  tag_DXF_LAYER* b = Box_Layer("b", 2);
  tag_DXF_LAYER* top = Box_Layer("top", 4);
  TLayerTree* tree = core->Layers().LayersTree();
  TLayerTreeNode* group = tree->AddChild(nullptr, "grp");
  // Only the leaves are tied to layers. "grp" gets no layer, so copying ticked layers takes no
  // "grp" along.
  core->Layers().aka_Set_Node_Data(tree->AddChild(group, "a"), a);
  core->Layers().aka_Set_Node_Data(tree->AddChild(group, "b"), b);
  TLayerTreeNode* topNode = tree->AddChild(nullptr, "top");
  core->Layers().aka_Set_Node_Data(topNode, top);
  core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();

  // No layer stands for the group: the pasted layers stay at the root.
  Use_Area(1);
  core->Commands().Cm_Clipboard_Paste_Layers_From_Clipboard();
  for (const char* n : {"a", "b", "top"}) {
    TLayerTreeNode* node = core->Layers().LayerTreeDlg_LayersTree_FindCopyNode(m, n);
    ASSERT_TRUE(node) << n;
    EXPECT_EQ(node->parent, nullptr) << n;
  }
  EXPECT_STREQ(m->pickLayer ? m->pickLayer->name : "", "a");

  // Pasted straight from the source area, a layer named like the group and
  // there before the paste takes them in source order.
  Clear_Area(2);
  tag_DXF_LAYER* grp = Box_Layer("grp", 9);
  core->Layers().aka_Set_Node_Data(core->Layers().LayersTree()->AddChild(nullptr, "grp"), grp);
  // Area 0 is given as the source in place of the clipboard, so its tree with the "grp" node is
  // there to be followed.
  core->Commands().Paste_Layers_From_Clipboard(&core->workAreas[0], 0);
  TLayerTreeNode* parent = core->Layers().LayerTreeDlg_LayersTree_FindCopyNode(m, "grp");
  ASSERT_TRUE(parent);
  // Stops the test on a wrong count, since the next lines index both children.
  ASSERT_EQ(parent->children.size(), 2u);
  EXPECT_EQ(parent->children[0]->text, "a");
  EXPECT_EQ(parent->children[1]->text, "b");
  EXPECT_EQ(core->Layers().LayerTreeDlg_LayersTree_FindCopyNode(m, "top")->parent, nullptr);
}

// Which states let each command act. Every command that passes the mode
// checks refreshes the menus, also when it does nothing.
TEST_F(ClipboardTest, Guards) {
  enum Command { Copy, Paste, Replace, Delete };
  struct Case {
    const char* what;
    Command command;
    bool clipFilled, targetFilled;
    // Puts the core or the target area into the state under test; nullptr leaves them as they are.
    // The lambdas capture nothing, which lets them convert to this plain function pointer.
    void (*set)(TVexaBase&, tag_OBJECT_DATA*);
    bool acts, menus;
  } cases[] = {
      {"help mode", Paste, true, false, [](TVexaBase& v, tag_OBJECT_DATA*) { v.helpMode = 1; }, false, false},
      {"customising", Paste, true, false, [](TVexaBase& v, tag_OBJECT_DATA*) { v.customiseMode = 1; }, false, false},
      {"paste, empty clipboard", Paste, false, false, nullptr, false, true},
      {"paste", Paste, true, false, nullptr, true, true},
      {"paste while editing", Paste, true, false, [](TVexaBase&, tag_OBJECT_DATA* a) { a->toolMode = 3; }, false, true},
      {"paste on a grid", Paste, true, false, [](TVexaBase&, tag_OBJECT_DATA* a) { a->demActive = 1; }, false, true},
      {"paste, triangle tool", Paste, true, false,
       [](TVexaBase&, tag_OBJECT_DATA* a) { a->triangleToolMode = 2; }, false, true},
      {"paste, clipboard grid", Paste, true, false,
       [](TVexaBase& v, tag_OBJECT_DATA*) { v.spareWorkArea.demActive = 1; }, false, true},
      {"paste, ready outline", Paste, true, true,
       [](TVexaBase&, tag_OBJECT_DATA* a) { a->extrudeDXF = a->firstDXF; }, false, true},
      {"copy, ready outline", Copy, false, true,
       [](TVexaBase&, tag_OBJECT_DATA* a) { a->extrudeDXF = a->firstDXF; }, true, true},
      {"copy, empty area", Copy, false, false, nullptr, false, true},
      {"copy, nothing ticked", Copy, false, true,
       [](TVexaBase&, tag_OBJECT_DATA* a) { a->firstLayer->display = 0; }, false, true},
      {"copy while aligning", Copy, false, true,
       [](TVexaBase& v, tag_OBJECT_DATA* a) { v.AreaUi(a).alignMode = 1; }, false, true},
      {"replace into an empty area", Replace, true, false, nullptr, false, true},
      {"replace", Replace, true, true, nullptr, true, true},
      {"delete", Delete, true, false, nullptr, true, true},
      {"delete, empty clipboard", Delete, false, false, nullptr, false, true},
  };
  for (const Case& k : cases) {
    Clear_Area(-1);
    Clear_Area(0);
    Box_Layer("src");
    // Runs while area 0 is still current, so the clipboard receives "src" and not the target's
    // "own".
    if (k.clipFilled) core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
    Clear_Area(1);
    if (k.targetFilled || k.command == Copy) Box_Layer("own", 5);
    if (k.command == Copy && !k.targetFilled) {
      core->Free_Object_Data_Memory();
    }
    // Applied last, because a state such as help mode would also stop the copy that fills the
    // clipboard.
    if (k.set) k.set(*core, m);
    const std::vector<std::string> clipBefore = Names(&clip()), areaBefore = Names(m);
    // The copy made during setup refreshes the menus too, and its event would be taken for the
    // tested command's.
    ui.events.clear();
    switch (k.command) {
      case Copy: core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard(); break;
      case Paste: core->Commands().Cm_Clipboard_Paste_Layers_From_Clipboard(); break;
      case Replace: core->Commands().Cm_Clipboard_Replace_Layers_From_Clipboard(); break;
      case Delete: core->Commands().Cm_Clipboard_Delete_Layers_From_Clipboard(); break;
    }
    // Copy and Delete show their effect in the clipboard, Paste and Replace in the current area.
    // Names suffice for Replace here: "src" matches no layer of the target, so it is added beside
    // "own".
    const bool changed = k.command == Copy || k.command == Delete ? Names(&clip()) != clipBefore : Names(m) != areaBefore;
    EXPECT_EQ(changed, k.acts) << k.what;
    EXPECT_EQ(Saw("MainForm_UpdateMenuItems"), k.menus) << k.what;
    // The core is shared by all cases, so a state left on would block the following ones.
    // extrudeDXF is dropped because it points at a chunk that the next Clear_Area frees.
    core->helpMode = core->customiseMode = 0;
    core->spareWorkArea.demActive = 0;
    m->toolMode = m->demActive = m->triangleToolMode = 0;
    m->extrudeDXF = nullptr;
    core->AreaUi(m).alignMode = 0;
  }
}

TEST_F(ClipboardTest, PasteAndMoveStartsAdjustingLayers) {
  Box_Layer("box");
  core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
  Use_Area(1);
  ui.events.clear();
  core->Commands().Cm_Clipboard_Paste_Move_Layers_From_Clipboard();
  EXPECT_EQ(Names(m), (std::vector<std::string>{"box"}));
  // Adjusting starts and goes straight to its Move step.
  EXPECT_EQ(m->toolMode, 3);
}

// Every allocation of a paste failing in turn: the layer being filled goes,
// layers pasted before it stay, and neither area loses what it held.
TEST_F(ClipboardTest, AllocationFailureKeepsBothAreasWhole) {
  Box_Layer("one");
  Box_Layer("two", 3);
  core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
  bool completed = false;
  // Pass k makes a later allocation fail than the pass before. The first pass in which none was
  // hit has pasted everything and ends the loop; 200 only bounds it, and completed stays false if
  // that is reached.
  for (int k = 0; k < 200 && !completed; ++k) {
    Clear_Area(1);
    Box_Layer("own", 9);
    // Armed only around the paste, so building "own" is never the step that fails.
    SetAllocFailure(k, 1);
    core->Commands().Cm_Clipboard_Paste_Layers_From_Clipboard();
    completed = AllocFailuresInjected() == 0;
    SetAllocFailure(-1, 0);
    EXPECT_EQ(core->errorCount, 0) << k;
    EXPECT_EQ(Vertices(m, "own"), 8) << k;
    // Each box has 8 vertices, so a half-filled layer left behind would show a smaller number.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) EXPECT_EQ(Vertices(m, l->name), 8) << k << l->name;
    EXPECT_EQ(Names(&clip()), (std::vector<std::string>{"one", "two"})) << k;
    EXPECT_EQ(Vertices(&clip(), "one") + Vertices(&clip(), "two"), 16) << k;
  }
  EXPECT_TRUE(completed);
  // Looks at the last pass, the one without a failure: both pasted layers must stand beside "own".
  EXPECT_EQ(Names(m), (std::vector<std::string>{"one", "own", "two"}));
}
}  // namespace
