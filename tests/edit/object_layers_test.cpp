// Whole-object moves and scales, layer adjusting along the layer tree, and
// painting and deleting point-cloud vertices, through the core's commands
// and the saved files.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/tool_commands_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "formats/kit/output_settings.h"
#include "io/forms/form_common.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/forms/layer_edit_dialog.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/corpus.h"
#include "support/files.h"
#include "ui/ui_part.h"
#include "view/view_fixture.h"
#include "view/view_part.h"

namespace {

using Point3 = std::array<double, 3>;

// The "v x y z" lines of an OBJ text, in order.
std::vector<Point3> Obj_Points(const std::string& text) {
  std::vector<Point3> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    Point3 p;
    // Normals ("vn") and texture coordinates ("vt") fail at the first number, because the letter
    // after the v cannot be read as one. Faces and comments fail on the v itself. A point is kept
    // only once all three numbers are read, so an unset coordinate is never stored.
    if (std::sscanf(line.c_str(), "v %lf %lf %lf", &p[0], &p[1], &p[2]) == 3) out.push_back(p);
  }
  return out;
}

std::vector<std::string> Lines_Of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // A carriage return left at the end would break callers that compare the last characters of a
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

class ObjectLayersTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    // Naming the directory after the running test keeps the tests of this fixture out of each
    // other's saved files.
    dir = Make_Scratch_Dir(std::string("object_layers_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    ViewTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  std::string Save(const char* name, int type) {
    const std::string out = (dir / name).string();
    std::string error;
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. After
    // a failed save the file is still read, so callers check the number of points or lines before
    // they index the result.
    EXPECT_EQ(Vexa_Save(*core, out.c_str(), type, &error), 0) << error;
    return Read_File(out);
  }
  // Returns a copy of the coordinates as they are now; call it again after an edit to see the
  // change.
  Point3 At(tag_DXF_DATA* c, int i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    return {v->x, v->y, v->z};
  }
  tag_DXF_DATA* Cloud(tag_DXF_LAYER* l, std::vector<Point3> points) {
    ChunkSpec spec;
    for (const Point3& p : points) spec.points.push_back(p);
    return Add_Chunk(*core, l, spec);
  }
  // Picks the first index as the vertex picking does, then marks the rest.
  void Mark(tag_DXF_DATA* c, std::initializer_list<int> indexes) {
    // The list must hold at least one index, and no index twice, since its length becomes the pick
    // count. The tests start the vertex tool and set editLayer before they call this.
    const int first = *indexes.begin();
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, first, Get_Vertex(c->vertexs, first)), 1);
    for (int i : indexes) m->pointMarkers[i].selected = 1;
    // The markers above are written directly, so the count has to be set to match them by hand.
    m->pickCount = int(indexes.size());
  }
  std::filesystem::path dir;
};

void Expect_Near(const Point3& got, const Point3& want, const char* what) {
  // The tolerance absorbs rounding from the turns: the cosine of 90 degrees computes to about
  // 6e-17, not 0.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[size_t(k)], want[size_t(k)], 1e-9) << what << " axis " << k;
}

// ---- whole object -----------------------------------------------------------------------------

TEST_F(ObjectLayersTest, MovesAndScalesOfTheWholeObject) {
  // The kind picks the operation and arg is its point or its factors; first and second are where
  // vertices 0 and 1 must land. Moving the minimum to (10, 0, -1) shifts the mesh by (9, -2, -4),
  // so (3, 6, 5) becomes (12, 4, 1). Kind 0 is handed (9, 9, 9) to show that it ignores the
  // argument.
  struct Case {
    const char* what;
    int kind;
    Point3 arg, first, second;
  };
  // The mesh: (1, 2, 3) and (3, 6, 5).
  const Case cases[] = {
      {"minimum to origin", 0, {9, 9, 9}, {0, 0, 0}, {2, 4, 2}},
      {"minimum to a point", 1, {10, 0, -1}, {10, 0, -1}, {12, 4, 1}},
      {"point to origin", 2, {1, 2, 3}, {0, 0, 0}, {2, 4, 2}},
      {"zero and tiny factors leave their axis", 3, {2, 0, 1e-12}, {2, 2, 3}, {6, 6, 5}},
      {"negative factor mirrors", 3, {1, -1, 1}, {1, -2, 3}, {3, -6, 5}},
  };
  for (const Case& k : cases) {
    // Every case starts from an empty model. The view opened for the previous case is closed
    // before the chunks it shows are cleared.
    core->View().aka_Close_Viewer(1);
    core->Model().Clear_Memory();
    tag_DXF_DATA* c = Add_Mesh(*core, Add_Layer(*core, "obj"), {{1, 2, 3}, {3, 6, 5}, {1, 6, 3}}, {{0, 1, 2}});
    OpenView(100, 100);
    // A value other than 0 lets the check below tell a centre that was reset from one that was
    // left alone.
    m->outputCentre[0] = 7;
    core->Edit().Object_SetMinPosition(k.kind, k.arg[0], k.arg[1], k.arg[2]);
    Expect_Near(At(c, 0), k.first, k.what);
    Expect_Near(At(c, 1), k.second, k.what);
    // Moving a chosen point to the origin (kind 2) clears the output centre; the other kinds in
    // the table keep the 7.
    EXPECT_EQ(m->outputCentre[0], k.kind == 2 ? 0.0 : 7.0) << k.what;
    // The model's bounds must follow the edit. Vertex 2 starts with the same x as vertex 0 and
    // moves with it, so the smaller of the two checked vertices is the minimum of the whole mesh.
    EXPECT_EQ(m->modelMin[0], std::min(k.first[0], k.second[0])) << k.what;
  }
}

TEST_F(ObjectLayersTest, OriginMoveAndZeroZ) {
  tag_DXF_LAYER* l = Add_Layer(*core, "obj");
  tag_DXF_DATA* c = Add_Mesh(*core, l, {{1, 2, 3}, {3, 6, 5}, {1, 6, 3}}, {{0, 1, 2}});
  l->position[0] = 1;
  OpenView(100, 100);
  // Kind 4 takes its shift from these fields, not from the arguments, which are passed as 0. Y is
  // not set and must not move: (1, 2, 3) less (1, 0, 3) is (0, 2, 0).
  core->Ui().moveOrigin[0] = 1, core->Ui().moveOrigin[2] = 3;
  core->Edit().Object_SetMinPosition(4, 0, 0, 0);
  Expect_Near(At(c, 0), {0, 2, 0}, "origin");
  // The layer's pivot shifts with its vertices, from 1 to 0 here.
  EXPECT_EQ(l->position[0], 0.0);
  // The origin is reset once it has been applied, so the same shift is not still waiting for a
  // second call.
  EXPECT_EQ(core->Ui().moveOrigin[0], 0.0);
  core->Edit().ZeroAll_Z();
  // The origin move took (3, 6, 5) to (2, 6, 2); only its z is then flattened.
  Expect_Near(At(c, 1), {2, 6, 0}, "zero z");
}

// ---- layers -----------------------------------------------------------------------------------

// A parent layer P with a child C: P's factors move C's pivot, C turns about
// its own pivot, and a turn of P carries C about P's pivot.
TEST_F(ObjectLayersTest, ChildFollowsItsParentWhenSaved) {
  // In the first case P's scale moves C's pivot from (1, 0, 0) to (2, 0, 0) but does not stretch
  // C. The point (2, 0, 0) lies 1 along X from the old pivot, the quarter turn about Z makes that
  // 1 along Y, and it lands at (2, 1, 0). In the second case (1, 0, 1) turns about X to (1, -1,
  // 0), and P's turn about Z then carries it to (1, 1, 0).
  struct Case {
    const char* what;
    Point3 parentScale, parentTurn, childTurn;  // turns as shown, degrees
    Point3 parent, child0, child1, childPivot;
  };
  // P's triangle starts at (1, 1, 0), its pivot at the origin; C's holds
  // (2, 0, 0) and (1, 0, 1), its pivot at (1, 0, 0). C turns about its pivot
  // first, then with P about P's.
  const Case cases[] = {
      {"child turned under a parent scaled by 2", {2, 2, 2}, {0, 0, 0}, {0, 0, 90}, {2, 2, 0}, {2, 1, 0}, {2, 0, 1},
       {2, 0, 0}},
      {"both turned", {1, 1, 1}, {0, 0, 90}, {90, 0, 0}, {-1, 1, 0}, {0, 2, 0}, {1, 1, 0}, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    core->View().aka_Close_Viewer(1);
    core->Model().Clear_Memory();
    tag_DXF_LAYER* parent = Add_Layer(*core, "P");
    tag_DXF_LAYER* child = Add_Layer(*core, "C");
    Add_Mesh(*core, parent, {{1, 1, 0}, {1, 2, 0}, {2, 1, 0}}, {{0, 1, 2}});
    Add_Mesh(*core, child, {{2, 0, 0}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 2}});
    child->parent = parent;
    child->position[0] = 1;
    OpenView(100, 100);
    core->Commands().Cm_Tools_Adjust_Layers_Start();
    ASSERT_EQ(m->toolMode, 1) << k.what;
    for (int a = 0; a < 3; ++a) {
      parent->layerScale[a] = k.parentScale[size_t(a)];
      // The adjustment angles are stored with the opposite sign to the one shown, so the table's
      // degrees are negated here.
      parent->adjustRotate[a] = -k.parentTurn[size_t(a)];
      child->adjustRotate[a] = -k.childTurn[size_t(a)];
    }
    core->Commands().Cm_Tools_Adjust_Layers_Okay();
    EXPECT_EQ(m->toolMode, 0);
    // Accepting also writes the moved pivot back to the child layer, not just its vertices.
    Expect_Near({child->position[0], child->position[1], child->position[2]}, k.childPivot, k.what);
    const std::vector<Point3> saved = Obj_Points(Save("adjusted.obj", kOutObj));
    // P's three points, then C's; the OBJ file is Y-up: (x, z, -y).
    ASSERT_EQ(saved.size(), 6u) << k.what;
    auto in_file = [](const Point3& p) { return Point3{p[0], p[2], -p[1]}; };
    // Points 0 to 2 belong to P and 3 to 5 to C, in the order the layers were added.
    Expect_Near(saved[0], in_file(k.parent), k.what);
    Expect_Near(saved[3], in_file(k.child0), k.what);
    Expect_Near(saved[4], in_file(k.child1), k.what);
  }
}

TEST_F(ObjectLayersTest, CancelPutsPivotsBackAndChangesNoVertex) {
  tag_DXF_LAYER* l = Add_Layer(*core, "L");
  tag_DXF_DATA* c = Cloud(l, {{1, 2, 3}, {4, 5, 6}});
  // Set before the tool starts, so this is the value that Cancel has to bring back.
  l->position[1] = 5;
  OpenView(100, 100);
  core->Commands().Cm_Tools_Adjust_Layers_Start();
  core->Commands().Cm_Tools_Move_Layers();
  EXPECT_EQ(m->toolMode, 3);
  // The Move Layers command is a toggle: run again in mode 3, it returns to plain adjusting, mode
  // 1.
  core->Commands().Cm_Tools_Move_Layers();
  EXPECT_EQ(m->toolMode, 1);
  l->position[1] = 9;
  l->adjustOffset[0] = 4;
  l->layerScale[2] = 3;
  core->Edit().Adjust_Layers_Okay(0);
  // With the x factor still 1 and no turn, the pending offset of 4 appears unchanged as the x
  // translation of the layer's matrix.
  EXPECT_EQ(l->jointMatrix[0][3], 4.0);
  core->Commands().Cm_Tools_Adjust_Layers_Cancel();
  EXPECT_EQ(m->toolMode, 0);
  EXPECT_EQ(l->position[1], 5.0);
  EXPECT_EQ(l->layerScale[2], 1.0);
  Expect_Near(At(c, 1), {4, 5, 6}, "cancel");
}

// A factor of 0 or one that is no number leaves its axis when baked.
TEST_F(ObjectLayersTest, ZeroLayerFactorDoesNotFlattenTheLayer) {
  tag_DXF_LAYER* l = Add_Layer(*core, "L");
  tag_DXF_DATA* c = Cloud(l, {{1, 2, 3}, {4, 5, 6}});
  OpenView(100, 100);
  core->Commands().Cm_Tools_Adjust_Layers_Start();
  l->layerScale[0] = 0, l->layerScale[1] = std::nan(""), l->layerScale[2] = 2;
  core->Commands().Cm_Tools_Adjust_Layers_Okay();
  // The pivot is at the origin, so a factor of 2 takes z from 6 to 12. Used as it stands, the 0
  // would put x at 0 and the NaN would spread into y.
  Expect_Near(At(c, 1), {4, 5, 12}, "factors");
}

// The palette's clipboard buttons run the Clipboard menu's commands.
TEST_F(ObjectLayersTest, PaletteClipboardButtonsCopyAndEmpty) {
  tag_DXF_LAYER* l = Add_Layer(*core, "L");
  Add_Mesh(*core, l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  OpenView(100, 100);
  TLayerEditDialog palette(nullptr);
  // The clipboard has to start empty, or the check after the copy would prove nothing.
  ASSERT_FALSE(core->Commands().Clipboard_Can_Paste());
  palette.Find<TSpeedButton>("ClipboardCopy")->Click();
  EXPECT_TRUE(core->Commands().Clipboard_Can_Paste());
  palette.Find<TSpeedButton>("ClipboardDelete")->Click();
  EXPECT_FALSE(core->Commands().Clipboard_Can_Paste());
}

// The palette's Adjust Layers group as a user works it: mode buttons, the
// axis buttons' single steps, typed values, zero buttons and increments.
class AdjustGroupTest : public ObjectLayersTest {
protected:
  // P holds C and C holds G, so the tests can tell a direct child from a deeper descendant. Each
  // layer has three vertices, which makes nine points in a saved file.
  void SetUp() override {
    ObjectLayersTest::SetUp();
    parent = Add_Layer(*core, "P");
    child = Add_Layer(*core, "C");
    grandchild = Add_Layer(*core, "G");
    Add_Mesh(*core, parent, {{1, 1, 0}, {1, 2, 0}, {2, 1, 0}}, {{0, 1, 2}});
    Add_Mesh(*core, child, {{2, 0, 0}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 2}});
    Add_Mesh(*core, grandchild, {{3, 0, 0}, {3, 1, 0}, {3, 0, 1}}, {{0, 1, 2}});
    child->parent = parent;
    grandchild->parent = child;
    child->position[0] = 1;
    OpenView(100, 100);
    palette = std::make_unique<TLayerEditDialog>(nullptr);
    core->Commands().Cm_Tools_Adjust_Layers_Start();
    ASSERT_EQ(m->toolMode, 1);
    // Typed values and axis steps go to the active layer; tests that adjust the child switch this
    // first.
    core->AreaUi().activeLayer = parent;
  }
  void TearDown() override {
    // The palette works on the core, so it is destroyed before the base fixture is torn down. Left
    // to the member's destructor, it would go only afterwards.
    palette.reset();
    ObjectLayersTest::TearDown();
  }
  void Click(const char* name) { palette->Find<TSpeedButton>(name)->Click(); }
  // One press of an axis button (45 X ... 48 XYZ) released without moving.
  void Step(int id, double increment) {
    // The axis reaches the palette through this shared field, not as an argument, so it must be
    // set before the call.
    core->Ui().scrollButtonId = id;
    palette->AdjustLayerChange(increment);
  }
  void Type(const char* x, const char* y, const char* z) {
    palette->Find<TEdit>("EditPointX")->SetText(x);
    palette->Find<TEdit>("EditPointY")->SetText(y);
    palette->Find<TEdit>("EditPointZ")->SetText(z);
    WORD key = VK_RETURN;
    // Return in the Z box submits all three boxes together. The handler takes the key by
    // reference, hence the local variable.
    palette->Find<TEdit>("EditPointZ")->OnKeyDown(nullptr, key, TShiftState());
  }
  std::string Shown(const char* box) { return palette->Find<TEdit>(box)->Text().c_str(); }
  Point3 Scale(const tag_DXF_LAYER* l) { return {l->layerScale[0], l->layerScale[1], l->layerScale[2]}; }
  tag_DXF_LAYER *parent = nullptr, *child = nullptr, *grandchild = nullptr;
  std::unique_ptr<TLayerEditDialog> palette;
};

TEST_F(AdjustGroupTest, RotateStepsWrapAtHalfATurnAndTypedAnglesStayAsTyped) {
  Click("RotateLayer");
  ASSERT_EQ(m->toolMode, 4);
  EXPECT_TRUE(palette->Find<TRadioButton>("AdjustStep4")->Checked()) << "rotate steps by 1.0";
  // The first index is the row of increments for a mode: 1 for moving, 2 for rotating and 3 for
  // scaling. Entry 0 of a row is the step in use.
  const double increment = core->valueSteps.layerAdjust[2][0];
  for (int k = 1; k <= 179; ++k) Step(45, increment);
  EXPECT_EQ(Shown("EditPointX"), "179");
  Step(45, increment);
  // Stepped angles stay from -180 up to, but not including, 180, so one more step from 179 shows
  // -180.
  EXPECT_EQ(Shown("EditPointX"), "-180");
  Step(45, increment);
  EXPECT_EQ(Shown("EditPointX"), "-179");
  Step(48, increment);
  EXPECT_EQ(Shown("EditPointX"), "-179") << "<XYZ> turns nothing";
  ui.messages.clear();
  Type("400", "x", "-30");
  // The box showed -179, stored as 179. The valid 400 in X is dropped as well, because one bad box
  // refuses all three.
  EXPECT_EQ(parent->adjustRotate[0], 179.0) << "a box that holds no number changes nothing";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("The value for Y (\"x\")"), std::string::npos) << ui.messages[0].text;
  Type("400", "0", "-30");
  EXPECT_EQ(parent->adjustRotate[0], -400.0) << "typed angles are stored negated, not wrapped";
  // Negating a typed 0 may give -0.0, which compares equal to 0.0.
  EXPECT_EQ(parent->adjustRotate[1], 0.0);
  EXPECT_EQ(parent->adjustRotate[2], 30.0);
  // The same button again leaves the mode; mode 1 shows the factors.
  Click("RotateLayer");
  EXPECT_EQ(m->toolMode, 1);
  Type("5", "5", "5");
  EXPECT_EQ(Scale(parent), (Point3{1, 1, 1})) << "Enter in mode 1 changes nothing";
}

TEST_F(AdjustGroupTest, ScaleChildrenAndTheZeroButtons) {
  Click("ScaleLayer");
  ASSERT_EQ(m->toolMode, 5);
  ui.messages.clear();
  // The X box holds a valid 2 both times, so a palette that applied its boxes one by one would
  // leave a factor of 2 behind.
  for (const char* refused : {"-1", "nan"}) Type("2", refused, "0");
  EXPECT_EQ(Scale(parent), (Point3{1, 1, 1})) << "a negative factor and no number are named";
  EXPECT_EQ(ui.messages.size(), 2u);
  Type("2", "0", "0");
  // Zero is accepted as a typed factor and stored as it is; it is only when the layers are baked
  // that a 0 leaves its axis alone.
  EXPECT_EQ(Scale(parent), (Point3{2, 0, 0}));
  EXPECT_EQ(Scale(child), (Point3{1, 1, 1}));
  // Without Scale Children the descendants keep their factors.
  Step(48, 0.5);
  // The XYZ button adds the step to each axis: 2 + 0.5, 0 + 0.5 and 0 + 0.5.
  EXPECT_EQ(Scale(parent), (Point3{2.5, 0.5, 0.5}));
  EXPECT_EQ(Scale(grandchild), (Point3{1, 1, 1}));
  auto* children = palette->Find<TCheckBox>("AdjustChildren");
  children->SetChecked(true);
  EXPECT_EQ(palette->scaleChildren, 1);
  // Descendants receive the change, not the parent's new factor: P goes from 2.5 to 2.25 while C
  // and G go from 1 to 0.75.
  Step(45, -0.25);
  EXPECT_EQ(Scale(parent), (Point3{2.25, 0.5, 0.5}));
  EXPECT_EQ(Scale(child), (Point3{0.75, 1, 1})) << "descendants at any depth get the change";
  EXPECT_EQ(Scale(grandchild), (Point3{0.75, 1, 1}));
  core->AreaUi().activeLayer = child;
  // Y would reach 1 - 3 = -2 and is held at 0.
  Step(46, -3);
  EXPECT_EQ(Scale(child), (Point3{0.75, 0, 1})) << "steps stop at 0";
  EXPECT_EQ(Scale(parent), (Point3{2.25, 0.5, 0.5})) << "ancestors are left alone";
  // Zero on the selected layer, then on all of them, hidden ones too.
  grandchild->display = 0;
  // In scale mode the zero buttons restore the neutral factor, which is 1 and not 0.
  Click("AdjustLayerZeroOne");
  EXPECT_EQ(Scale(child), (Point3{1, 1, 1}));
  EXPECT_EQ(Scale(parent), (Point3{2.25, 0.5, 0.5}));
  Click("AdjustLayerZeroAll");
  for (const tag_DXF_LAYER* l : {parent, child, grandchild}) EXPECT_EQ(Scale(l), (Point3{1, 1, 1})) << l->name;
}

// Typed through the palette and accepted, the adjustment lands in the saved file.
TEST_F(AdjustGroupTest, TypedAdjustmentIsBakedOnAccept) {
  Click("ScaleLayer");
  Type("2", "2", "2");
  core->AreaUi().activeLayer = child;
  Click("RotateLayer");
  Type("0", "0", "90");
  Click("PivotLayer");
  // The child's pivot stands at x = 1, yet the box reads 0 because nothing has moved it since
  // adjusting began.
  EXPECT_EQ(Shown("EditPointX"), "0") << "the pivot shows its offset from the start";
  Click("AdjustLayerOkay");
  EXPECT_EQ(m->toolMode, 0);
  const std::vector<Point3> saved = Obj_Points(Save("typed.obj", kOutObj));
  ASSERT_EQ(saved.size(), 9u);
  auto in_file = [](const Point3& p) { return Point3{p[0], p[2], -p[1]}; };
  Expect_Near(saved[0], in_file({2, 2, 0}), "parent scaled x2");
  // The offset of 1 along X turns to 1 along Y, about a pivot that P's scaling took from x = 1 to
  // x = 2.
  Expect_Near(saved[3], in_file({2, 1, 0}), "child turned about its pivot, which followed the scaling");
  Expect_Near(saved[4], in_file({2, 0, 1}), "child");
}

// A value typed and neither Returned nor left was lost when the palette's
// OK or another mode was clicked (a speed button takes no focus): both take
// it first, and one that is no number stops them with its box named.
TEST_F(AdjustGroupTest, AValueTypedAndNotLeftIsTakenByOkAndByAnotherMode) {
  // The boxes as the mode showed them, then one typed into and not left.
  auto typeOnly = [&](const char* shown, const char* box, const char* text) {
    // The boxes left alone must hold the mode's neutral value, "1" for factors and "0" for
    // offsets, or they would count as changes too.
    for (const char* b : {"EditPointX", "EditPointY", "EditPointZ"}) palette->Find<TEdit>(b)->SetText(shown);
    palette->Find<TEdit>(box)->SetText(text);
    // Setting the text from code is not typing, so the box is marked as modified by hand to stand
    // for a value not yet taken.
    palette->Find<TEdit>(box)->SetModified(true);
  };
  Click("ScaleLayer");
  typeOnly("1", "EditPointX", "2");
  Click("MoveLayer");
  EXPECT_EQ(m->toolMode, 3);
  EXPECT_EQ(Scale(parent), (Point3{2, 1, 1})) << "another mode";
  ui.messages.clear();
  typeOnly("0", "EditPointY", "x");
  Click("AdjustLayerOkay");
  EXPECT_EQ(m->toolMode, 3) << "refused: the palette stays adjusting";
  ASSERT_EQ(ui.messages.size(), 1u);
  typeOnly("0", "EditPointY", "1.5");
  Click("AdjustLayerOkay");
  EXPECT_EQ(m->toolMode, 0);
  const std::vector<Point3> saved = Obj_Points(Save("taken.obj", kOutObj));
  ASSERT_EQ(saved.size(), 9u);
  // Vertex (1, 1, 0) becomes (2, 2.5, 0), which the Y-up file holds as (2, 0, -2.5).
  Expect_Near(saved[0], Point3{2, 0, -2.5}, "parent scaled x2 in x and moved 1.5 in y");
}

TEST_F(AdjustGroupTest, IncrementsFollowTheModeAndTheCustomBox) {
  Click("MoveLayer");
  // This points into the live settings, so the later checks see each change without fetching the
  // row again.
  double* move = core->valueSteps.layerAdjust[1];
  EXPECT_TRUE(palette->Find<TRadioButton>("AdjustStep2")->Checked()) << "move steps by 0.01";
  palette->Find<TRadioButton>("AdjustStep3")->SetChecked(true);
  EXPECT_EQ(move[0], 0.1);
  EXPECT_EQ(palette->adjustStepChoice, 3);
  auto* edit = palette->Find<TEdit>("AdjustStepEdit");
  auto* custom = palette->Find<TRadioButton>("AdjustStep5");
  edit->SetText("-0.25");
  // Choosing the custom step reads the box at that moment, so the text is set first. The sign is
  // dropped: "-0.25" gives a step of 0.25.
  custom->SetChecked(true);
  EXPECT_EQ(move[0], 0.25);
  EXPECT_EQ(move[1], 0.25);
  // Text that is no number is named, kept as typed, and the step stays.
  edit->SetText("abc");
  WORD key = VK_RETURN;
  edit->OnKeyDown(nullptr, key, TShiftState());
  EXPECT_EQ(move[0], 0.25);
  EXPECT_STREQ(edit->Text().c_str(), "abc");
  Step(45, move[0]);
  EXPECT_NEAR(parent->adjustOffset[0], 0.25, 1e-15);
  // Another mode shows its own increments and changes none.
  Click("ScaleLayer");
  EXPECT_TRUE(palette->Find<TRadioButton>("AdjustStep2")->Checked());
  // Compared as a number, so the test does not depend on how the box formats the scale mode's own
  // custom step.
  EXPECT_EQ(User_Number(edit->Text(), 0), 5.0);
  EXPECT_EQ(core->valueSteps.layerAdjust[3][0], 0.01);
  EXPECT_EQ(move[0], 0.25);
}

// ---- point clouds -----------------------------------------------------------------------------

TEST_F(ObjectLayersTest, PaintingKeepsSiblingCloudColoursAndSetsThePen) {
  tag_DXF_LAYER* l = Add_Layer(*core, "clouds");
  tag_DXF_DATA* coloured = Cloud(l, {{0, 0, 0}, {1, 0, 0}});
  // Only this chunk has colours of its own. The plain one has none, so painting it has to create
  // them without touching its sibling.
  core->Storage().Alloc_Cloud_Colors(coloured);
  for (int i = 0; i < 2; ++i) core->Io().Set_Cloud_Color_RGB(Get_Cloud_Color(coloured->cloudColors, i), 0, 1, 0);
  tag_DXF_DATA* plain = Cloud(l, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
  // A grey that is neither the paint nor the sibling's green shows which vertices took the layer's
  // colour.
  for (float& d : l->origLD.diffuseRGB) d = 0.5f;
  OpenView(100, 100);
  core->ToolCommands().Start_Edit_Vertices(8);
  ASSERT_EQ(m->toolMode, 8);
  m->editLayer = l;
  Mark(plain, {1});
  const uint8_t red[3] = {255, 0, 0};
  ASSERT_EQ(core->Edit().Change_Vertex_Colors(0, red), 1);
  const tag_CLOUD_COLOR_RGB* painted = Get_Cloud_Color(plain->cloudColors, 1);
  EXPECT_EQ(painted->r, 1.0f);
  EXPECT_EQ(painted->g, 0.0f);
  tag_CLOUD_COLOR_RGB want{};
  // The expected pen comes from the same conversion that colours a cloud point, so no pen number
  // is fixed here.
  core->Io().Set_Cloud_Color_RGB(&want, 1, 0, 0);
  EXPECT_EQ(painted->pen, want.pen);
  EXPECT_EQ(Get_Cloud_Color(plain->cloudColors, 0)->r, 0.5f);
  EXPECT_EQ(Get_Cloud_Color(coloured->cloudColors, 1)->g, 1.0f);  // the sibling keeps its own
  // A successful paint uses up the marks, which is why the vertex is marked again before the undo.
  EXPECT_EQ(m->pickCount, 0);
  // Undo gives the marked vertex its colour from when editing started.
  Mark(plain, {1});
  // With -1 the given colour is not applied. The chunk had no colours when editing started, so the
  // vertex returns to the layer's 0.5.
  ASSERT_EQ(core->Edit().Change_Vertex_Colors(-1, red), 1);
  EXPECT_EQ(Get_Cloud_Color(plain->cloudColors, 1)->r, 0.5f);
}

TEST_F(ObjectLayersTest, LinesAndMeshesAreRefused) {
  tag_DXF_LAYER* l = Add_Layer(*core, "mixed");
  tag_DXF_DATA* mesh = Add_Mesh(*core, l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  OpenView(100, 100);
  core->ToolCommands().Start_Edit_Vertices(8);
  m->editLayer = l;
  Mark(mesh, {0});
  const uint8_t red[3] = {255, 0, 0};
  EXPECT_EQ(core->Edit().Change_Vertex_Colors(331, red), 0);
  EXPECT_EQ(mesh->cloudColors, nullptr);
  // A refusal leaves the mark in place and allocates no colours, whereas a successful paint sets
  // the count back to 0.
  EXPECT_EQ(m->pickCount, 1);
}

TEST_F(ObjectLayersTest, DeletingMarkedCloudVertices) {
  tag_DXF_LAYER* l = Add_Layer(*core, "cloud");
  tag_DXF_DATA* c = Cloud(l, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  core->Storage().Alloc_Cloud_Colors(c);
  // Reds of 0, 0.25, 0.5, 0.75 and 1 are exact in a float and differ for each vertex, so a colour
  // left on the wrong vertex would show.
  for (int i = 0; i < 5; ++i) core->Io().Set_Cloud_Color_RGB(Get_Cloud_Color(c->cloudColors, i), i / 4.0f, 0, 0);
  OpenView(100, 100);
  core->ToolCommands().Start_Edit_Vertices(9);
  m->editLayer = l;
  Mark(c, {1, 3});
  EXPECT_EQ(core->Edit().Delete_Marked_Cloud_Vertices(), 2);
  core->ToolCommands().Stop_Edit_Vertices(0);
  // The chunk is fetched from the model again instead of trusting the pointer held from before the
  // deletion.
  tag_DXF_DATA* left = m->firstDXF;
  ASSERT_EQ(left->vertexCount, 3);
  for (int i = 0; i < 3; ++i) {
    // Vertices 0, 2 and 4 survive in their old order, so entry 1 must have x = 2 and a red of 0.5.
    EXPECT_EQ(At(left, i)[0], 2.0 * i);
    EXPECT_EQ(Get_Cloud_Color(left->cloudColors, i)->r, 2 * i / 4.0f);
  }
}

// The LAS sample (a cloud of one coloured point) painted red and saved with
// colours: the painted point is red, every other line is as it was.
TEST_F(ObjectLayersTest, LasPointsPaintedRedSaveAsXyzWithColours) {
  CORPUS_PATH_OR_SKIP(path, "public-samples/las/libLAS_1.2_fmt2.las");
  std::string totals, error;
  // The conversion serves to load the sample; its model stays in the core for the view and the
  // edits below.
  ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", kOutXyz, &totals, &error), 0) << error;
  OpenView(100, 100);
  // These settings come before the first save, so both files are written alike and can differ only
  // by the paint.
  core->set.out.xyzPlusRgb = 1;
  core->set.out.xyzRgbAsInteger = 1;
  core->set.out.xyzFormat = 0;
  const std::vector<std::string> before = Lines_Of(Save("before.xyz", kOutXyz));
  core->Commands().Cm_Tools_Change_Vertex_Colors();
  ASSERT_EQ(m->toolMode, 8);
  tag_DXF_DATA* c = m->firstDXF;
  // The chunk's layer and colours are used below, so the test stops here if the sample gave no
  // coloured points.
  ASSERT_TRUE(c && c->vertexCount > 0 && c->cloudColors);
  m->editLayer = c->layer;
  Mark(c, {0});
  const uint8_t red[3] = {255, 0, 0};
  ASSERT_EQ(core->Edit().Change_Vertex_Colors(0, red), 1);
  core->ToolCommands().Stop_Edit_Vertices(0);
  const std::vector<std::string> after = Lines_Of(Save("after.xyz", kOutXyz));
  // Equal line counts make it valid to pair the lines by index in the loop.
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    // The ending " 255 0 0" is 8 characters long. The length is tested first because the unsigned
    // subtraction would wrap on a shorter line.
    EXPECT_TRUE(after[i].size() > 8 && after[i].compare(after[i].size() - 8, 8, " 255 0 0") == 0) << after[i];
    // Only the colour changed.
    EXPECT_EQ(after[i].substr(0, 20), before[i].substr(0, 20));
  }
  // Exactly one line may differ. A count of 0 would mean that the paint never reached the file.
  EXPECT_EQ(changed, 1);
}

}  // namespace
