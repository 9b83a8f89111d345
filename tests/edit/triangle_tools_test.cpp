// The align and triangle tools as a user reaches them: the Align and Tools
// commands and the Layer Edit palette's groups, on a cube, checked in the
// saved STL.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/conversion.h"
#include "commands/commands_part.h"
#include "edit/edit_settings.h"
#include "io/io_settings.h"
#include "layers/forms/layer_edit_dialog.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/files.h"
#include "view/view_fixture.h"

namespace {
// Splits on white space and counts only the exact word "facet". The closing "endfacet" is a
// different word, so each triangle of a text STL counts once.
int Stl_Facets(const std::string& text) {
  std::istringstream in(text);
  int n = 0;
  for (std::string word; in >> word;) n += word == "facet";
  return n;
}

// Every test starts from an empty model and builds its own cube. The base class supplies core, the
// model m and the scripted message boxes in ui.
class TriangleTools : public CoreModelTest {
protected:
  void SetUp() override {
    CoreModelTest::SetUp();
    Application->ResetForTests();
    // The directory is named after the running test, so two tests of this fixture never ask for
    // the same one.
    dir = Make_Scratch_Dir(std::string("triangle_tools_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    Application->ResetForTests();
    CoreModelTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  // A unit cube on layer "part" wound outward, then three of its sides turned.
  tag_DXF_DATA* Cube_With_Three_Sides_Turned() {
    tag_DXF_LAYER* l = Add_Layer(*core, "part");
    l->display = 1;
    tag_DXF_DATA* c = Add_Box(*core, l, {0, 0, 0}, {1, 1, 1});
    core->Storage().Put_firstDXF_In_Layers();
    core->Storage().Free_layerPtrs();
    core->Storage().Set_layerPtrs();
    core->Storage().Get_Layer_Totals(m->firstDXF);
    core->Layers().Count_displayLayers();
    // Aligning makes the faces agree with each other but may leave them all facing in. The sign of
    // the volume tells which, and a negative one turns the whole mesh. Only then are faces
    // reversed one by one, so the starting state is the same whichever way the box was built.
    core->Meshops().Align_Surfaces(c, 0, 0);
    double volume = 0;
    core->Meshops().Calculate_Mesh_Volume(&volume);
    if (volume < 0) core->Meshops().Align_Reverse_Triangles(c);
    // Six of the twelve triangles, two to a side. The caller gets a mesh whose faces disagree,
    // which the align tests need and the triangle tools can ignore.
    for (int face : {0, 1, 4, 5, 8, 9}) core->Meshops().Reverse_Triangle(Get_Connect(c->faces, face), c, 1, 0);
    return c;
  }
  // The volume is signed by the way the faces turn: the unit cube gives 1 when all face out and -1
  // when all face in.
  double Volume() {
    double v = 0;
    core->Meshops().Calculate_Mesh_Volume(&v);
    return v;
  }
  std::string Save_Stl(const char* name) {
    const std::string out = (dir / name).string();
    std::string error;
    // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot stand
    // in a function that returns a string.
    EXPECT_EQ(Vexa_Save(*core, out.c_str(), 13, &error), 0) << error;
    return out;
  }
  // Sets the state the palette's buttons act on. In the tests below 0 is a plain face, 1 a marked
  // one, 2 a deleted one, and 3 a deleted one marked to be brought back.
  void Mark(tag_DXF_DATA* c, std::initializer_list<int> faces, int state) {
    for (int f : faces) Get_Connect(c->faces, f)->triStateFlag = uint8_t(state);
  }
  std::filesystem::path dir;
};
}  // namespace

TEST_F(TriangleTools, PresetAllLayersMakesTheSavedCubeWatertightAndPositive) {
  Cube_With_Three_Sides_Turned();
  const double mixed = Volume();
  core->Commands().Cm_Align_Preset_All();
  EXPECT_TRUE(ui.messages.empty()) << "refused while the align mode is off";
  core->Commands().Cm_Align_Start_Stop();
  ASSERT_EQ(core->AreaUi().alignMode, 1);
  EXPECT_EQ(m->alignLayer, m->firstLayer);
  // The scripted answers are the Windows button codes: 7 is No and 6 is Yes.
  ui.answers = {7};
  core->Commands().Cm_Align_Preset_All();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Preset surface normals for all layers?");
  // 4 is the Windows style bit for Yes and No buttons. The mask lets an icon or other style bits
  // be set beside it.
  EXPECT_EQ(ui.messages[0].style & 4, 4) << "Yes and No";
  EXPECT_DOUBLE_EQ(Volume(), mixed) << "No leaves the faces as they were";
  ui.answers = {6};
  core->Commands().Cm_Align_Preset_All();
  EXPECT_NEAR(Volume(), 1.0, 1e-9);
  // Reverse turns every face of the align layer, without asking.
  core->Commands().Cm_Align_Reverse();
  EXPECT_NEAR(Volume(), -1.0, 1e-9);
  core->Commands().Cm_Align_Reverse();
  // Still the two questions of Preset All, one answered No and one Yes. The two reversals added
  // none.
  EXPECT_EQ(ui.messages.size(), 2u);
  core->Commands().Cm_Align_Start_Stop();
  EXPECT_EQ(core->AreaUi().alignMode, 0);
  EXPECT_EQ(m->alignLayer, nullptr);

  // The saved file, read back as it is, is one closed mesh of positive volume.
  const std::string stl = Save_Stl("cube.stl");
  // With aligning on read left on, the reader could mend the faces itself and the checks below
  // would no longer speak for what was saved.
  core->set.io.alignOnRead = 0;
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, stl.c_str(), "-", 13, &totals, &error), 0) << error;
  // The read may leave another model current, so m is fetched again before anything is measured
  // through it.
  m = core->currentModel;
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
  EXPECT_NEAR(Volume(), 1.0, 1e-6);
}

TEST_F(TriangleTools, AlignSwitchesToggleEvenWhileTheModeIsOff) {
  Cube_With_Three_Sides_Turned();
  TLayerEditDialog palette(nullptr);
  core->Commands().Cm_Align_Show_All_Layers();
  core->Commands().Cm_Align_Flip_One_Surface_Normal();
  EXPECT_EQ(m->alignShowAllLayers, 1);
  EXPECT_EQ(m->alignFlipOne, 1);
  // The mode is set directly, without the command, so only the palette's labels are under test
  // here.
  core->AreaUi().alignMode = 1;
  palette.SetAlignEdits();
  EXPECT_STREQ(palette.Find<TEdit>("AlignShowEdit")->Text().c_str(), "Show All Layers");
  EXPECT_STREQ(palette.Find<TEdit>("AlignFlipEdit")->Text().c_str(), "Flip One");
  // Both switches are still 1 here, so the different texts come from the mode alone.
  core->AreaUi().alignMode = 99;
  palette.SetAlignEdits();
  EXPECT_STREQ(palette.Find<TEdit>("AlignShowEdit")->Text().c_str(), "Rotation");
  EXPECT_STREQ(palette.Find<TEdit>("AlignFlipEdit")->Text().c_str(), ".");
  core->AreaUi().alignMode = 0;
}

TEST_F(TriangleTools, DivideFractureAndDeleteThroughThePalette) {
  tag_DXF_DATA* c = Cube_With_Three_Sides_Turned();
  TLayerEditDialog palette(nullptr);
  auto click = [&](const char* name) { palette.Find<TSpeedButton>(name)->Click(); };

  // Divide into 4, twice, with the question answered Yes: 16 times the triangles.
  core->Commands().Cm_Tools_Start_Triangle_Divide();
  // The values of triangleToolMode seen in these tests are 0 for no tool, 2 delete, 3 divide, 4
  // fracture and 5 relocation. The command sets the mode; the palette's group is opened by its own
  // call afterwards.
  ASSERT_EQ(m->triangleToolMode, 3);
  EXPECT_EQ(m->triangleLayer, m->firstLayer);
  palette.Start_Triangle_Divide();
  EXPECT_TRUE(palette.Find<TControl>("TriDivideGroup")->Visible());
  EXPECT_FALSE(palette.Find<TControl>("AlignGroup")->Visible());
  EXPECT_STREQ(palette.Find<TEdit>("TriDivideTriangle")->Text().c_str(), "12");
  palette.Find<TRadioButton>("TriDivide4")->Click();
  core->set.edit.triDividePrompt = 1;
  ui.answers = {7};
  click("DoTriDivide");
  EXPECT_EQ(m->firstDXF->faceCount, 12) << "No divides nothing";
  // One Yes for each of the two clicks, since the question comes up every time while
  // triDividePrompt is 1.
  ui.answers = {6, 6};
  click("DoTriDivide");
  click("DoTriDivide");
  int faces = 0;
  // Summed over the whole list, so the count holds even if the divided mesh is spread over several
  // chunks. 12 faces become 48, then 192.
  for (tag_DXF_DATA* k = m->firstDXF; k; k = k->next) faces += k->faceCount;
  EXPECT_EQ(faces, 12 * 16);
  EXPECT_STREQ(palette.Find<TEdit>("TriDivideTriangle")->Text().c_str(), "192");
  click("TriDivideOK");
  EXPECT_EQ(m->triangleToolMode, 0);
  EXPECT_TRUE(palette.Find<TControl>("AlignGroup")->Visible());

  // Fracture two marked triangles twice, without asking: each becomes nine.
  core->Free_Object_Data_Memory();
  core->Layers().Free_All_Layers();
  // These would otherwise keep the addresses of layers belonging to the old cube. The local c is
  // stale as well until the next line replaces it.
  m->triangleLayer = m->editLayer = nullptr;
  c = Cube_With_Three_Sides_Turned();
  core->Commands().Cm_Tools_Start_Triangle_Fracture();
  ASSERT_EQ(m->triangleToolMode, 4);
  palette.Start_Triangle_Fracture();
  Mark(c, {0, 7}, 1);
  core->set.edit.triFracturePrompt = 0;
  click("DoTriFracture");
  click("DoTriFracture");
  // The pieces of a marked triangle stay marked, so the second click splits them again without a
  // new Mark: 2 become 6, then 18. With the 10 untouched faces that makes 28.
  EXPECT_EQ(m->firstDXF->faceCount, 10 + 2 * 9);
  palette.Stop_Triangle_Fracture();

  // Delete four, take one back with Undo, accept: three fewer facets in the file.
  core->Commands().Cm_Tools_Start_Triangle_Delete();
  ASSERT_EQ(m->triangleToolMode, 2);
  palette.Start_Triangle_Delete();
  // Taken from the model again, because the fracture has rebuilt the mesh since c was last set.
  c = m->firstDXF;
  const int before = c->faceCount;
  Mark(c, {0, 1, 2, 3}, 1);
  click("DoTriDelete");
  // A deleted face stays in the array with state 2 until OK, which is why Undo can still bring it
  // back by its index.
  EXPECT_EQ(Get_Connect(c->faces, 2)->triStateFlag, 2);
  Mark(c, {3}, 3);
  click("DoTriDeleteUndo");
  EXPECT_EQ(Get_Connect(c->faces, 3)->triStateFlag, 0);
  click("TriDeleteOK");
  EXPECT_EQ(m->triangleToolMode, 0);
  // Faces 0, 1 and 2 are gone and face 3 was restored, so 28 faces leave 25 facets.
  EXPECT_EQ(Stl_Facets(Read_File(Save_Stl("deleted.stl"))), before - 3);

  // Cancel brings the undo buffer back.
  core->Commands().Cm_Tools_Start_Triangle_Delete();
  palette.Start_Triangle_Delete();
  c = m->firstDXF;
  Mark(c, {0, 1}, 1);
  click("DoTriDelete");
  click("TriDeleteCancel");
  // Read through m->firstDXF and not c, since restoring the buffer may put another mesh in its
  // place. The 25 faces accepted earlier are the state Cancel returns to.
  EXPECT_EQ(m->firstDXF->faceCount, before - 3);
  EXPECT_EQ(Get_Connect(m->firstDXF->faces, 0)->triStateFlag, 0);
}

TEST_F(TriangleTools, RelocationToANewLayerThroughThePaletteMakesItsNameSafe) {
  tag_DXF_DATA* c = Cube_With_Three_Sides_Turned();
  TLayerEditDialog palette(nullptr);
  auto enter = [&](const char* name) {
    palette.Find<TEdit>("TriRelocationEdit")->SetText(name);
    char key = 13;
    palette.TriRelocationEditKeyPress(key);
  };
  auto faces_of = [&](const char* name) {
    // The totals are recomputed first, because meshFaceTotal is a stored count that a move could
    // leave out of date. A missing layer gives -1, which cannot be mistaken for an empty one.
    core->Storage().Get_Layer_Totals(m->firstDXF);
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (!std::strcmp(l->name, name)) return l->meshFaceTotal;
    return -1;
  };
  core->Commands().Cm_Tools_Triangle_Relocation();
  ASSERT_EQ(m->triangleToolMode, 5);
  palette.Start_Triangle_Relocation();
  EXPECT_EQ(palette.Find<TSpeedButton>("TriRelocationMoveNew")->Caption().str(), "Move To New Layer");
  palette.Find<TSpeedButton>("TriRelocationMoveNew")->Click();
  EXPECT_FALSE(palette.Find<TControl>("TriRelocationPanel")->Visible()) << "nothing marked";
  Mark(c, {0, 1}, 1);
  palette.Find<TSpeedButton>("TriRelocationMoveNew")->Click();
  ASSERT_TRUE(palette.Find<TControl>("TriRelocationPanel")->Visible());
  enter("PART");
  ASSERT_EQ(ui.messages.size(), 1u) << "a name taken in another letter case";
  EXPECT_EQ(ui.messages[0].text, "PART\nThis name is being used already");
  EXPECT_TRUE(palette.Find<TControl>("TriRelocationPanel")->Visible());
  // The dot becomes a hyphen and the space an underscore. The cleaned name is free, so the panel
  // closes and the two marked faces move, leaving 10 of 12 on "part".
  enter("part.1 a");
  EXPECT_EQ(palette.Find<TEdit>("TriRelocationEdit")->Text().str(), "part-1_a");
  EXPECT_FALSE(palette.Find<TControl>("TriRelocationPanel")->Visible());
  EXPECT_EQ(faces_of("part-1_a"), 2);
  EXPECT_EQ(faces_of("part"), 10);
  palette.Find<TSpeedButton>("TriRelocationOK")->Click();
  EXPECT_EQ(m->triangleToolMode, 0);
  EXPECT_EQ(faces_of("part-1_a"), 2);
}

TEST_F(TriangleTools, ATriangleToolNeedsFacesAndReplacesARunningOne) {
  // With no faces to work on the command leaves the mode at 0 instead of starting the tool.
  core->Commands().Cm_Tools_Start_Triangle_Divide();
  EXPECT_EQ(m->triangleToolMode, 0) << "empty work area";
  tag_DXF_DATA* c = Cube_With_Three_Sides_Turned();
  core->Commands().Cm_Tools_Start_Triangle_Fracture();
  ASSERT_EQ(m->triangleToolMode, 4);
  Mark(c, {0}, 1);
  core->Commands().Cm_Tools_Start_Triangle_Fracture();
  EXPECT_EQ(Get_Connect(c->faces, 0)->triStateFlag, 1) << "starting the running tool keeps its marks";
}

// A count typed into the kept-vertices box was taken only on Enter: Tab and
// OK kept the old one, and a count out of range was taken silently. The box
// is read on Enter, when it is left and on OK; one out of range is refused
// at once, named with its text kept as typed.
TEST_F(TriangleTools, ReduceGroupKeepsTheCountItsBoxShowsAndRefusesOneOutOfRange) {
  Cube_With_Three_Sides_Turned();
  TLayerEditDialog palette(nullptr);
  TEdit* box = palette.Find<TEdit>("VertexReduce1");
  // Returns the box's text after the Enter handler has run, so a caller sees whether it was kept
  // as typed or tidied, as " 6 " is to "6".
  auto enter = [&](const char* text) {
    box->SetText(text);
    char key = 13;
    palette.VertexReduce1KeyPress(key);
    return box->Text().str();
  };
  core->Commands().Cm_Tools_Reduce_Polygons_Legacy();
  ASSERT_EQ(core->AreaUi().polygonReduceActive, 1);
  palette.Start_Reduce_Polygons_Legacy();
  tag_DXF_LAYER* l = m->firstDXF->layer;
  EXPECT_TRUE(palette.Find<TControl>("ReduceGroup")->Visible());
  EXPECT_EQ(palette.Find<TEdit>("VertexReduce0")->Text().str(), "8");
  EXPECT_EQ(palette.Find<TEdit>("TriangleReduce0")->Text().str(), "12");
  // 2 and 9 lie just outside the range of 3 to 8, whose top is the cube's own vertex count. "6x"
  // shows that a number with anything after it is refused, not read as 6.
  for (const char* refused : {"-5", "0", "2", "9", "99", "6x", ""}) {
    SCOPED_TRACE(refused);
    ui.messages.clear();
    EXPECT_EQ(enter(refused), refused) << "the text stays as typed";
    EXPECT_EQ(l->reduceValues[0], 8);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("from 3 to 8"), std::string::npos) << ui.messages[0].text;
  }
  ui.messages.clear();
  EXPECT_EQ(enter(" 6 "), "6");
  EXPECT_EQ(l->reduceValues[0], 6);
  // Leaving the box takes what it shows.
  box->SetFocus();
  box->SetText("5");
  palette.Find<TEdit>("VertexReduce0")->SetFocus();
  EXPECT_EQ(l->reduceValues[0], 5);
  EXPECT_TRUE(ui.messages.empty());
  palette.Find<TSpeedButton>("CancelReduce")->Click();
  EXPECT_EQ(core->AreaUi().polygonReduceActive, 0);
  // The count of 5 had already been taken, yet Cancel gives back all 12 triangles.
  EXPECT_EQ(m->firstDXF->faceCount, 12);
  EXPECT_TRUE(palette.Find<TControl>("AlignGroup")->Visible());

  // OK keeps the count typed, Enter or not, and as many triangles as shown.
  core->Commands().Cm_Tools_Reduce_Polygons_Legacy();
  palette.Start_Reduce_Polygons_Legacy();
  ui.messages.clear();
  box->SetText("99");
  palette.Find<TSpeedButton>("OKReduce")->Click();
  EXPECT_EQ(core->AreaUi().polygonReduceActive, 1) << "a count refused keeps the group open";
  EXPECT_EQ(ui.messages.size(), 1u);
  enter("5");
  const std::string shown = palette.Find<TEdit>("TriangleReduce1")->Text().str();
  // Going back to 8 undoes the Enter above, so the 5 typed next can only be taken by OK itself.
  // The result must then match the triangle count shown when 5 was entered.
  enter("8");
  box->SetText("5");
  palette.Find<TSpeedButton>("OKReduce")->Click();
  EXPECT_EQ(core->AreaUi().polygonReduceActive, 0);
  // The count is an upper limit here: the reduction may end with fewer vertices than asked for.
  EXPECT_LE(m->firstDXF->vertexCount, 5);
  EXPECT_EQ(std::to_string(m->firstDXF->faceCount), shown);
}
