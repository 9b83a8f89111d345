// Guard matrices of the Viewer, Camera, Display and Show commands: which
// work-area states let each command change its field and refresh the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/commands_part.h"
#include "io/io_part.h"
#include "render/render_settings.h"
#include "support/core_test.h"
#include "view/camera.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// A lambda without captures converts to a plain function pointer, which is what Case::command
// holds. The table can thus list commands without running them.
#define CMD(name) [](TVexaBase& v) { v.Commands().name(); }
// The defaults describe a loaded model in the software view with no tool, grid or measuring
// active, so a row names only what differs. Designated initializers must follow the order of
// declaration: avMode before openGL, for instance.
struct State {
  bool data = true;
  int toolMode = 0, demActive = 0, avMode = 0;
  bool openGL = false;
  int measuring = 0;
};

// The fixture lends the model its own chunk and camera instead of loading a file. A test calls
// Apply to set the work area, runs a command, then reads the field concerned and asks Menus
// whether a refresh was requested.
class ViewCommandsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core->set.view.drawingSuspended = 1;  // the switches, not the drawing, are under test
    camera.cameraType = 0;
    camera.rotateSpeed = 1.0;
  }
  void TearDown() override {
    // The chunk and the camera are members of the fixture, not allocations of the model. The
    // pointers are taken out before the base teardown runs, so that it does not find objects the
    // model does not own.
    m->firstDXF = nullptr;
    m->currentCamera = nullptr;
    m->toolMode = m->demActive = m->avMode = 0;
    CoreTest::TearDown();
  }
  // Writes every guard value each time, including those at their defaults, so that nothing carries
  // over from the row before.
  void Apply(const State& s) {
    // A zeroed chunk without geometry is enough to stand for a loaded model here; a null pointer
    // stands for an empty one.
    m->firstDXF = s.data ? &chunk : nullptr;
    m->viewOpen = 1;
    m->toolMode = s.toolMode;
    m->demActive = s.demActive;
    m->avMode = s.avMode;
    m->openGLViewShown = s.openGL;
    m->currentCamera = &camera;
    core->Io().measureLocationsMode = s.measuring;
    // Cleared last, so Menus sees only what is logged after the state is in place.
    ui.events.clear();
  }
  // True for one refresh or several; the number of refreshes is not checked.
  bool Menus() const {
    return std::count(ui.events.begin(), ui.events.end(), std::string("MainForm_UpdateMenuItems")) > 0;
  }
  tag_DXF_DATA chunk{};
  tag_VIEW_CAMERA camera{};
};

struct Case {
  const char* what;
  void (*command)(TVexaBase&);
  // Reads the value a command is meant to change. Returning double lets one comparison serve
  // switches, modes and camera angles alike.
  double (*field)(TVexaBase&);
  State state;
  // Kept apart because a command may change its field without refreshing the menus: Show Top under
  // the bevel tool expects true and false.
  bool changes, menus;
};

// The parameter has to be called c, because the expressions in the table are spelled with it.
// There it means the core, not the Case that the loop below also calls c.
#define FIELD(expr) [](TVexaBase& c) -> double { return double(expr); }

TEST_F(ViewCommandsTest, GuardMatrix) {
  const Case cases[] = {
      // Parallel and Quads: data, an open view, no bevel or outline tool, no 2D grid editor.
      {"parallel", CMD(Cm_Viewer_Parallel), FIELD(c.currentModel->parallelView), {}, true, true},
      {"parallel on 3D grid", CMD(Cm_Viewer_Parallel), FIELD(c.currentModel->parallelView),
       {.demActive = 1}, true, true},
      {"parallel in 2D editor", CMD(Cm_Viewer_Parallel), FIELD(c.currentModel->parallelView),
       {.demActive = 2}, false, false},
      {"quads with bevels", CMD(Cm_Viewer_Quads), FIELD(c.currentHasQuads), {.toolMode = 11}, false, false},
      {"quads", CMD(Cm_Viewer_Quads), FIELD(c.currentHasQuads), {.toolMode = 10}, true, true},
      // Hidden wireframe and the edges: only adjusting tools, no grid.
      {"hidden", CMD(Cm_Viewer_Hidden_Wireframe), FIELD(c.set.view.hiddenWireframe), {.toolMode = 5}, true, true},
      {"hidden with quad tool", CMD(Cm_Viewer_Hidden_Wireframe), FIELD(c.set.view.hiddenWireframe),
       {.toolMode = 7}, false, false},
      {"hidden on grid", CMD(Cm_Viewer_Hidden_Wireframe), FIELD(c.set.view.hiddenWireframe), {.demActive = 1},
       false, false},
      {"colour edges", CMD(Cm_Viewer_Add_Edge_For_Color_Mode), FIELD(c.set.view.addEdgesColorMode), {}, true, true},
      {"box empty", CMD(Cm_Viewer_Object_Bounding_Box), FIELD(c.set.view.showObjectBox), {.data = false}, false,
       false},
      // Rotation display: only the software view.
      {"rotation box", CMD(Cm_Viewer_Rotation_Display_Uses_Vertices), FIELD(c.set.view.rotationDisplay), {}, true,
       true},
      {"rotation box under OpenGL", CMD(Cm_Viewer_Rotation_Display_Uses_Vertices),
       FIELD(c.set.view.rotationDisplay), {.openGL = true}, false, false},
      // OpenGL material switches: OpenGL draws a model that is not playing.
      {"two sided", CMD(Cm_Viewer_2_Sided_Lighting), FIELD(c.lights.twoSided), {.openGL = true}, true, true},
      {"two sided soft", CMD(Cm_Viewer_2_Sided_Lighting), FIELD(c.lights.twoSided), {}, false, false},
      {"two sided playing", CMD(Cm_Viewer_2_Sided_Lighting), FIELD(c.lights.twoSided),
       {.avMode = 10, .openGL = true}, false, false},
      {"ambient", CMD(Cm_Viewer_Use_Fraction_Ambient), FIELD(c.set.render.useFractionAmbient), {.openGL = true}, true,
       true},
      {"cull on grid", CMD(Cm_Viewer_Cull_Back_Faces), FIELD(c.set.view.cullBackFaces), {.demActive = 1}, true, true},
      {"cull playing", CMD(Cm_Viewer_Cull_Back_Faces), FIELD(c.set.view.cullBackFaces), {.avMode = 10}, false, false},
      // Stage and background switches need no model.
      {"stage empty", CMD(Cm_Viewer_Use_Stage), FIELD(c.set.view.useStage), {.data = false}, true, true},
      {"background empty", CMD(Cm_Viewer_Use_Background_Image), FIELD(c.set.render.useBackgroundImage),
       {.data = false}, true, true},
      {"default texture empty", CMD(Cm_Viewer_Use_Default_Texture), FIELD(c.set.render.useDefaultTexture),
       {.data = false}, true, true},
      // Camera: measuring holds the camera; the switches still work.
      {"zoom speed", CMD(Cm_Camera_Zoom_Speed_3), FIELD(c.set.view.zoomSpeed), {}, true, true},
      {"zoom speed in 2D editor", CMD(Cm_Camera_Zoom_Speed_3), FIELD(c.set.view.zoomSpeed), {.demActive = 2}, false,
       false},
      {"axes while measuring", CMD(Cm_Camera_Local_World_Axis_Switch), FIELD(c.View().cameraLocalAxes),
       {.measuring = 1}, true, true},
      {"pivot lock, empty", CMD(Cm_Camera_Lock_Pivot), FIELD(c.View().pivotLocked), {.data = false, .measuring = 3},
       true, true},
      {"no-ctrl shortcuts, empty", CMD(Cm_Prefs_Shortcut_Key), FIELD(c.shortcutsWithoutCtrl), {.data = false},
       true, true},
      {"pivot while measuring", CMD(Cm_Camera_Center_Pivot),
       FIELD(c.currentModel->currentCamera->pivotPoint[0]), {.measuring = 3}, false, false},
      // Display modes: OpenGL only; Show Top also under the bevel tool.
      {"point cloud soft", CMD(Cm_Display_Point_Cloud), FIELD(c.set.render.oglDrawMode), {}, false, false},
      {"point cloud", CMD(Cm_Display_Point_Cloud), FIELD(c.set.render.oglDrawMode), {.openGL = true}, true, true},
      {"hidden multi on grid", CMD(Cm_Display_Hidden_Wireframe_Multi_Color), FIELD(c.set.render.oglDrawMode),
       {.demActive = 1, .openGL = true}, false, false},
      {"top with bevels", CMD(Cm_Show_Top), FIELD(c.currentModel->currentCamera->rotateX),
       {.toolMode = 11}, true, false},
      {"bottom with bevels", CMD(Cm_Show_Bottom), FIELD(c.currentModel->currentCamera->rotateX),
       {.toolMode = 11}, false, false},
  };
  // Each row is set up from scratch, so rows can be added or moved without affecting one another.
  for (const Case& c : cases) {
    Apply(c.state);
    // Start values are put back before every row because only a difference is detected: a command
    // that wrote the value already there would look as if its guard had stopped it. Zoom speed 3
    // therefore starts from 5.
    core->set.render.oglDrawMode = 8;
    core->set.view.zoomSpeed = 5;
    camera.rotateX = 45;
    // Centre and pivot are kept apart, 7 against 1, so a pivot moved to the centre while measuring
    // would show up as a change.
    m->modelCentre[0] = 7;
    camera.pivotPoint[0] = 1;
    // Read only after the state and start values are set; read earlier, it would mistake the setup
    // for the command's work.
    const double before = c.field(*core);
    c.command(*core);
    // Checks whether the field changed, not what it became. Commands whose exact result matters
    // are covered in the tests below.
    EXPECT_EQ(c.field(*core) != before, c.changes) << c.what;
    EXPECT_EQ(Menus(), c.menus) << c.what;
  }
}

// Compares exact values, because the outcome depends on the value before: the bounding box command
// leaves 1 as it is but turns 3 into 2, and the wireframe command turns 2 into 6 but 4 into 1.
TEST_F(ViewCommandsTest, RotationDisplayKeepsOneChoice) {
  Apply({});
  const struct {
    int before;
    void (*command)(TVexaBase&);
    int after;
  } cases[] = {
      {1, CMD(Cm_Viewer_Rotation_Display_Uses_Bounding_Box), 1},
      {3, CMD(Cm_Viewer_Rotation_Display_Uses_Bounding_Box), 2},
      {2, CMD(Cm_Viewer_Rotation_Display_Uses_Wireframe), 6},
      {4, CMD(Cm_Viewer_Rotation_Display_Uses_Wireframe), 1},
  };
  for (const auto& c : cases) {
    // Set anew for each row, so no row builds on the result of the last.
    core->set.view.rotationDisplay = c.before;
    c.command(*core);
    EXPECT_EQ(core->set.view.rotationDisplay, c.after) << c.before;
  }
}

// The steps share one fixture and run in order, and the second Apply takes the work area off the
// grid and out of OpenGL for all that follows.
TEST_F(ViewCommandsTest, GridModesAndRwxMaterialsAndRotateSpeed) {
  Apply({.demActive = 1, .openGL = true});
  core->set.render.oglDrawMode = 2;
  core->set.render.demWireframe = 1;
  core->Commands().Cm_Display_Smooth_Shading();
  // On the grid the command works on the grid's own switches: smooth shading comes on, its
  // wireframe goes off, and the model's draw mode keeps the 2 set above.
  EXPECT_EQ(core->set.render.oglDrawMode, 2);
  EXPECT_EQ(core->set.render.demSmoothShading, 1);
  EXPECT_EQ(core->set.render.demWireframe, 0);

  // RWX materials switch the fractions even when OpenGL does not draw.
  Apply({});
  core->set.render.useRwxMaterials = 1;
  core->Commands().Cm_Viewer_Use_RWX_Materials();
  // The switches are 0 or 1, so a sum of 0 means that all three are off.
  EXPECT_EQ(core->set.render.useFractionAmbient + core->set.render.useFractionDiffuse + core->set.render.useFractionSpecular, 0);
  EXPECT_EQ(core->set.render.useFractionTransparency, 1);
  // The second Apply cleared the events, so this covers the RWX command alone.
  EXPECT_FALSE(Menus());

  // Starts from a speed that is neither of the two the command switches between: 0.5 goes to 1.0,
  // and further calls alternate between 0.1 and 1.0.
  camera.rotateSpeed = 0.5;
  core->Commands().Cm_Camera_Rotate_Speed();
  EXPECT_EQ(camera.rotateSpeed, 1.0);
  core->Commands().Cm_Camera_Rotate_Speed();
  EXPECT_EQ(camera.rotateSpeed, 0.1);
  core->Commands().Cm_Camera_Rotate_Speed();
  EXPECT_EQ(camera.rotateSpeed, 1.0);

  // Help mode shows the cull command's topic by renderer and changes nothing.
  core->helpMode = 1;
  // Compared with itself before and after, so the check does not depend on the setting's default.
  const int before = core->set.view.cullBackFaces;
  core->Commands().Cm_Viewer_Cull_Back_Faces();
  EXPECT_EQ(core->set.view.cullBackFaces, before);
  // Switched off again, since commands show their topic instead of acting while it is on.
  core->helpMode = 0;
}
}  // namespace
