// The stage, the background picture, elevation grids, avatars, the axes,
// the editing tools' lists and overlays, and the cameras.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "layers/layers_part.h"
#include "model/paged.h"
#include "render/render_fixture.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

using Modes = RenderFixture;

// Scans the box row by row, both corners included, and stops at the first pixel within tolerance.
// An empty box (x1 below x0 or y1 below y0) gives false, so an EXPECT_FALSE on one would pass
// without having looked at a pixel. Rows count down from the top, as in Pixel.
bool SomePixel(RenderFixture& f, int x0, int y0, int x1, int y1, Rgb want, int tolerance = 2) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (Near(f.Pixel(x, y), want, tolerance)) return true;
  return false;
}

TEST_F(Modes, StageSquaresAlternateTheirTwoColoursUnderTheModel) {
  // The model is a small upright square kept away from the sampled floor points: it starts at x 4,
  // while the samples lie at x 0.5 and 1.5.
  AddSquare(AddLayer("Model", 1, 1, 1), 4, 4, 4.5, 4.5, 2.5);
  core->set.view.useStage = core->set.view.useStageSquares = 1;
  core->set.view.stageWidth = 10, core->set.view.stageDepth = 6, core->set.view.stageGridSpacing = 1;
  core->View().stageDirty = 1;
  SetColor(265, {200, 0, 0});
  SetColor(266, {0, 0, 200});
  Finish(14);
  m->currentCamera->rotateX = 90;  // looking down on the floor
  Draw();
  // With a spacing of 1 these are the middles of two neighbouring squares in one row, half a unit
  // from the nearest grid line, so a rounding of one pixel can't land on the wrong colour.
  const auto even = WindowOf(0.5, 0.5, 0), odd = WindowOf(1.5, 0.5, 0);
  EXPECT_TRUE(Near(Pixel(even[0], even[1]), {200, 0, 0})) << Pixel(even[0], even[1]);
  EXPECT_TRUE(Near(Pixel(odd[0], odd[1]), {0, 0, 200})) << Pixel(odd[0], odd[1]);
  // Beyond the stage's depth nothing is drawn.
  const auto outside = WindowOf(0.5, 3.5, 0);
  EXPECT_TRUE(Near(Pixel(outside[0], outside[1]), {0, 0, 0}));
}

TEST_F(Modes, BackgroundPictureIsCutToTheViewsShape) {
  // 400 x 200 in four upright stripes; the 160 x 120 view shows its middle two thirds.
  const std::string path = testing::TempDir() + "/vexa_background.bmp";
  {
    // The bitmap lives only in this block, so it is gone before the renderer reads the file.
    TMy_Bitmap b(1);
    b.CreateBitmap(400, 200, pf24bit, bmDIB);
    // The low byte is red: 0x0000FF is the stripe read back below as {255, 0, 0}. The stripes are
    // thus red, green, blue and white from the left, each 100 pixels wide.
    const uint32_t stripes[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x) b.SetPixel(x, y, stripes[x / 100]);
    ASSERT_EQ(b.SaveToFile(path.c_str()), 1);
  }
  my_strcpy(core->Render().backgroundImageName, 260, path.c_str());
  core->set.render.useBackgroundImage = 1;
  core->backgroundChanged = 1;
  m->openGLViewShown = 1;
  // Clearing the scene draws the picture by itself, so the pixels are read without a model or a
  // call to Draw.
  core->Render().MainForm_OGL_ClearScene();
  // The view is 4:3, so of the picture's 200 rows it can show 200 * 4 / 3 = 267 columns, and 67
  // are cut from either side. One view pixel then covers about 1.67 picture pixels.
  EXPECT_TRUE(Near(Pixel(0, 60), {255, 0, 0}));          // x 67 of the picture
  // The view's middle column falls on picture x 200, where green meets blue; 12 columns to the
  // left the sample is well inside the green stripe.
  EXPECT_TRUE(Near(Pixel(W / 2 - 12, 60), {0, 255, 0}));  // x 186
  EXPECT_TRUE(Near(Pixel(W - 1, 60), {255, 255, 255}));   // x 333
  // The recorded width is the picture's own, not rounded up to the power of two, 512.
  EXPECT_EQ(vexaogl->backgroundTexWidth, 400);
  std::remove(path.c_str());
}

TEST_F(Modes, ElevationGridShowsItsSampleColours) {
  AddSquare(AddLayer("Proxy", 1, 1, 1), -1, -1, 1, 1, 0);
  Finish();
  // A reference to the model's own grid, not a copy: what is set here stays in the model after the
  // test. The pointers given to it below lead into local vectors, hence the clearing at the end.
  tag_SANM_DATA& g = m->demMain;
  g = {};
  // Four samples at spacing 1 span three units, which is why the region's edges are 0 and 3.
  g.rows = g.columns = g.side = 4;
  g.regionWest = g.regionSouth = 0;
  g.regionEast = g.regionNorth = 3;
  g.xSpacing = g.ySpacing = 1;
  std::vector<float> heights(16, 0.0f);
  g.heights = heights.data();
  g.heightCount = 16;
  // Each sample holds pen 7, so the colour expected is the same wherever between the samples the
  // pixel falls.
  std::vector<uint8_t> pens(16, 7);
  g.demMap8 = pens.data();
  g.demMapWidth = g.demMapHeight = g.demMapRowBytes = 4;
  // Three different channel values, so that swapped channels would show.
  core->demColorMap[7][0] = 10, core->demColorMap[7][1] = 200, core->demColorMap[7][2] = 30;
  m->currentGrid = &g;
  m->demActive = 1;
  core->demStepIndex = 0;  // every sample
  core->set.render.useTextures = 0;
  m->currentCamera->rotateX = 90;
  // 1.5 is the middle of the region from 0 to 3. The loop also sets the height, which the next
  // line puts back to 0 for the view point alone.
  for (int k = 0; k < 3; ++k) m->currentCamera->pivotPoint[k] = m->currentCamera->viewPoint[k] = 1.5;
  m->currentCamera->viewPoint[2] = 0;
  Draw();
  const auto middle = WindowOf(1.5, 1.5, 0);
  EXPECT_TRUE(Near(Pixel(middle[0], middle[1]), {10, 200, 30})) << Pixel(middle[0], middle[1]);
  m->demActive = 0;
  m->currentGrid = nullptr;
  // The vectors are freed on return, while the grid is a member of the model; the pointers must
  // not outlive them.
  g.heights = nullptr;
  g.demMap8 = nullptr;
}

TEST_F(Modes, AvatarStandsAtItsStageLocation) {
  tag_DXF_LAYER* pelvis = AddLayer("Pelvis", 1, 1, 1);
  pelvis->origLD.avTag = 1;
  AddSquare(pelvis, -0.5, -0.5, 0.5, 0.5, 0);
  Finish();
  core->Layers().LayerTreeDlg_Build_LayersTree();
  ASSERT_NE(core->Layers().LayerTreeDlg_LayersTree_GetFirstNode(), nullptr);
  SetColor(259, {255, 200, 0});
  m->avMode = 2;
  // In wire only the edges carry the colour, so the checks below aim at the square's right edge
  // and not at its middle.
  m->currentViewScale->frameLevel = 0;  // wire
  m->currentViewScale->stageLocation[0] = 2;
  Draw();
  // The square's right edge is at x 0.5; a stage location of 2 moves it to 2.5. The moved square
  // spans 1.5 to 2.5, so nothing of it can reach the home position.
  const auto moved = WindowOf(2.5, 0, 0), home = WindowOf(0.5, 0, 0);
  EXPECT_TRUE(SomePixel(*this, moved[0] - 1, moved[1] - 8, moved[0] + 1, moved[1] + 8, {255, 200, 0}));
  EXPECT_FALSE(SomePixel(*this, home[0] - 1, home[1] - 8, home[0] + 1, home[1] + 8, {255, 200, 0}));
  m->avMode = 0;
}

TEST_F(Modes, ViewAxesSitInTheLowerLeftFifth) {
  AddSquare(AddLayer("Model", 1, 1, 1), 2, 2, 2.5, 2.5, 0);
  core->set.view.viewAxes = 1;
  SetColor(293, {255, 0, 0});
  SetColor(295, {0, 0, 255});
  Finish();
  // Untilted, the view looks along y and that axis would shrink to a point; the tilt keeps all
  // three at an angle to the sight line.
  m->currentCamera->rotateX = 30;
  Draw();
  EXPECT_TRUE(SomePixel(*this, 0, H - H / 5, W / 5, H - 1, {255, 0, 0}));
  EXPECT_TRUE(SomePixel(*this, 0, H - H / 5, W / 5, H - 1, {0, 0, 255}));
  // Two pixels of margin allow for the width of a line at the corner's border.
  EXPECT_FALSE(SomePixel(*this, W / 5 + 2, 0, W - 1, H - H / 5 - 2, {255, 0, 0}));
}

TEST_F(Modes, VertexEditingDrawsTheEditedLayersLinesAndPointsInTheirColours) {
  tag_DXF_LAYER* edited = AddLayer("Edited", 1, 1, 1);
  AddSquare(edited, -2.5, -1, -0.5, 1, 0);
  tag_DXF_LAYER* other = AddLayer("Other", 1, 1, 1);
  AddSquare(other, 0.5, -1, 2.5, 1, 0);
  SetColor(277, {255, 0, 0});
  SetColor(278, {0, 255, 0});
  SetColor(281, {0, 0, 255});
  Finish();
  m->toolMode = 10;
  m->editLayer = edited;
  Draw();
  // The first two points are the middles of the squares' lower edges, away from the corners, so
  // that a point's colour can't hide the line's. The third is an upper corner of the edited
  // square.
  const auto editedEdge = WindowOf(-1.5, 0, -1), otherEdge = WindowOf(1.5, 0, -1), corner = WindowOf(-2.5, 0, 1);
  EXPECT_TRUE(SomePixel(*this, editedEdge[0], editedEdge[1] - 1, editedEdge[0], editedEdge[1] + 1, {255, 0, 0}));
  EXPECT_TRUE(SomePixel(*this, otherEdge[0], otherEdge[1] - 1, otherEdge[0], otherEdge[1] + 1, {0, 0, 255}));
  EXPECT_TRUE(SomePixel(*this, corner[0] - 2, corner[1] - 2, corner[0] + 2, corner[1] + 2, {0, 255, 0}));
  // Two triangles sharing a diagonal have five distinct edges, four sides and the diagonal, and
  // four corners.
  EXPECT_EQ(edited->oglCount2D, 5);
  EXPECT_EQ(edited->oglCount1D, 4);
  m->toolMode = 0;
}

TEST_F(Modes, TriangleSelectListsFollowTheFacesStates) {
  tag_DXF_LAYER* l = AddLayer("Faces", 1, 1, 1);
  // All six faces use the same three points, so they differ in nothing but the state given below.
  tag_DXF_DATA* c = AddChunk(l, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<std::array<int, 3>>(6, {0, 1, 2}),
                             {{0, 1}, {1, 2}, {2, 0}});
  // One face in state 0, two in state 1, one in state 2 and two in state 3: hence the counts 1, 2,
  // 1, 2 below.
  const int states[6] = {0, 1, 1, 2, 3, 3};
  for (int i = 0; i < 6; ++i) Get_Connect(c->faces, i)->triStateFlag = uint8_t(states[i]);
  Finish();
  m->triangleToolMode = 2;
  m->editLayer = l;
  Draw();
  EXPECT_EQ(l->oglCount3D, 1);
  EXPECT_EQ(l->oglCount3M, 2);
  EXPECT_EQ(l->oglCount3U1, 1);
  EXPECT_EQ(l->oglCount3U2, 2);
  // Dividing keeps no undo lists.
  m->triangleToolMode = 3;
  // The counts come from building the lists, so the lists must be marked for rebuilding after the
  // mode changes.
  m->displayListsDirty = 1;
  Draw();
  EXPECT_EQ(l->oglCount3U1, 0);
  EXPECT_EQ(l->oglCount3M, 2);
}

TEST_F(Modes, ModifyQuadsSeparatesPlanarFromBentQuads) {
  // Two quads; the second's far corner is lifted so that its halves bend by about 0.002 degrees.
  tag_DXF_LAYER* l = AddLayer("Quads", 1, 1, 1);
  // The lifted corner is one unit from the corner below it, so a height of tan(0.002 degrees),
  // about 0.000035, tilts that side by 0.002 degrees.
  const double lift = std::tan(0.002 * M_PI / 180.0);
  tag_DXF_DATA* c = AddChunk(l, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}, {3, 0, 0}, {3, 0, 1},
                                 {2, lift, 1}},
                             {{0, 1, 2}, {2, 3, 0}, {4, 5, 6}, {6, 7, 4}}, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}});
  for (int q = 0; q < 2; ++q) {
    tag_CONNECT* a = Get_Connect(c->faces, 2 * q);
    tag_CONNECT* b = Get_Connect(c->faces, 2 * q + 1);
    // Mates are stored as face index plus one: faces 0 and 1 hold 2 and 1, faces 2 and 3 hold 4
    // and 3. The second half is marked by part 2.
    a->quadMate = 2 * q + 2, b->quadMate = 2 * q + 1, b->quadPart = 2;
  }
  c->quadCount = 2;
  Finish();
  m->toolMode = 7;
  m->editLayer = l;
  Draw();
  EXPECT_EQ(Get_Connect(c->faces, 0)->bentFlag, 0);
  EXPECT_EQ(Get_Connect(c->faces, 2)->bentFlag, 1);
  EXPECT_EQ(m->bentQuadCount, 1);
  EXPECT_EQ(l->oglCount4P, 1);
  EXPECT_EQ(l->oglCount4NP, 1);
  // The quad tool's picked quad is measured and leaves the bent quads' list
  // for a list of its own.
  m->editChunk = c;
  // Counted from 0, with -1 for no pick. The value is the index of the quad's first face: 2 is the
  // first half of the second, bent quad.
  m->quadToolQuad = 2;
  m->displayListsDirty = 1;
  Draw();
  // The halves fold along the diagonal, and the lifted corner is only 1 / sqrt(2) away from it, so
  // the same lift makes an angle sqrt(2) times larger: about 0.00283 degrees.
  EXPECT_NEAR(m->pickedQuadBend, 0.002 * std::sqrt(2.0), 1e-5);  // the lift seen across the diagonal
  EXPECT_EQ(m->pickedQuadPlanar, 0);
  EXPECT_EQ(l->oglCount4NP, 0);
  m->quadToolQuad = -1;
  m->editChunk = nullptr;
  m->toolMode = 0;
}

TEST_F(Modes, RoamingLookAtMatchesTheStandardOne) {
  const struct {
    double eye[3], center[3], up[3];
  } cases[] = {{{0, 0, 5}, {0, 0, 0}, {0, 1, 0}}, {{3, 2, 1}, {-1, 0.5, 4}, {0, 1, 0}}, {{1, 1, 1}, {2, 3, 4}, {1, 0, 0}}};
  // The reference matrix is made and read back by GL calls, which need a current context.
  ASSERT_TRUE(gl->Main().MakeCurrent());
  for (const auto& c : cases) {
    // Starts as the identity, just as glLoadIdentity prepares the matrix that gluLookAt
    // multiplies.
    double ours[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, theirs[16];
    TVexaOGL::Do_Roaming(ours, c.eye, c.center, c.up);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.center[0], c.center[1], c.center[2], c.up[0], c.up[1], c.up[2]);
    glGetDoublev(GL_MODELVIEW_MATRIX, theirs);
    // Both matrices are in GL's column order, so they compare index by index. The tolerance leaves
    // room for a GL that keeps its matrices in single precision.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-5) << i;
  }
}

TEST_F(Modes, RoamingCameraTurnsAndZoomsAlongItsSightLine) {
  AddSquare(AddLayer("Model", 1, 1, 1), -1, -1, 1, 1, 0);
  Finish();
  core->View().Add_Roaming_Cameras(1);
  auto* cam = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(1));
  const struct {
    double turn, distance, length, wantCenter[3], wantEye[3];
  } cases[] = {
      {90, 10, 10, {10, 0, 0}, {0, 0, 0}},   // a turn to the right, eye where it stood
      {0, 5, 10, {0, 10, 0}, {0, 5, 0}},     // half the length: halfway to the centre
      {0, 5, 0, {0, 10, 0}, {0, 0, 0}},      // no length to zoom along: from the eye
  };
  for (const auto& c : cases) {
    // Each case starts from an eye at the origin looking 10 units along +y.
    for (int k = 0; k < 3; ++k) cam->roamEye[k] = 0, cam->roamCenter[k] = k == 1 ? 10 : 0;
    cam->rotateZ = c.turn;
    cam->rotateX = cam->rotateY = 0;
    cam->cameraDistance = c.distance;
    cam->maxDistance = c.length;
    m->currentCamera = cam;
    vexaogl->Setup_Roaming();
    for (int k = 0; k < 3; ++k) {
      // The turn swings the centre about the eye: 90 degrees take (0, 10, 0) to (10, 0, 0). The
      // eye then stands distance / length of the sight line back from the centre: 5 / 10 puts it
      // at y 5, 10 / 10 leaves it in place. A length of 0 can't be divided by, so the eye stays
      // where it was.
      EXPECT_NEAR(cam->drawCenter[k], c.wantCenter[k], 1e-9);
      EXPECT_NEAR(cam->drawEye[k], c.wantEye[k], 1e-9);
    }
  }
  // The last case left the sight line along +y without a turn; a roll of 90 degrees about it takes
  // the up direction from +z to -x.
  cam->rotateY = 90;
  vexaogl->Setup_Roaming();
  EXPECT_NEAR(cam->drawUp[0], -1, 1e-12);
  EXPECT_NEAR(cam->drawUp[1], 0, 1e-12);
  m->currentCamera = &m->mainCamera;
}

TEST_F(Modes, PivotMovesInWindowUnits) {
  AddSquare(AddLayer("Model", 1, 1, 1), -1, -1, 1, 1, 0);
  Finish();
  Draw();
  tag_VIEW_CAMERA* cam = m->currentCamera;
  const double before[3] = {cam->pivotPoint[0], cam->pivotPoint[1], cam->pivotPoint[2]};
  core->Render().MainForm_OGL_Camera_PanPivotPoint(0, 0);
  // Compared exactly: a pan by nothing may not even leave a rounding error in the pivot.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(cam->pivotPoint[k], before[k]);
  core->Render().MainForm_OGL_Camera_PanPivotPoint(10, 0);
  EXPECT_GT(cam->pivotPoint[0], before[0]);
  EXPECT_NEAR(cam->pivotPoint[1], before[1], 1e-6);  // depth kept
  // While measuring the pivot stays; paused measuring lets it move.
  core->set.view.measureMode = 1;
  // Taken anew after the first pan, so that both measuring modes are judged against the same
  // position.
  const double x = cam->pivotPoint[0];
  core->Render().MainForm_OGL_Camera_PanPivotPoint(10, 0);
  EXPECT_EQ(cam->pivotPoint[0], x);
  core->set.view.measureMode = 2;
  core->Render().MainForm_OGL_Camera_PanPivotPoint(10, 0);
  EXPECT_GT(cam->pivotPoint[0], x);
  core->set.view.measureMode = 0;
}

TEST_F(Modes, ZeroFieldOfViewStillDrawsAFrame) {
  AddSquare(AddLayer("Model", 1, 0, 0), -1, -1, 1, 1, 0);
  core->set.render.oglDrawMode = 3;
  SetColor(269, {0, 255, 255});
  Finish();
  for (int parallel = 0; parallel < 2; ++parallel) {
    m->parallelView = parallel;
    // A field of 0 degrees has no width or height, and glFrustum and glOrtho answer such a volume
    // with GL_INVALID_VALUE. Both projections must get through the frame without an error being
    // recorded.
    m->currentCamera->fieldOfView = 0;
    Draw();
    EXPECT_EQ(vexaogl->glErrorSeen, 0);
    EXPECT_EQ(m->oglError, 0);
  }
}

TEST_F(Modes, HiddenWallsOfAFieldOfColumnsDoNotSpeckItsTops) {
  // A traced picture's layers stand side by side, each with walls on the
  // shared boundaries. On a field of level columns every wall is hidden, yet
  // their edges share the tops' depth, and walls once won there in black
  // specks.
  tag_DXF_LAYER* layer = AddLayer("Columns", 1, 1, 1);
  const int n = 100;
  const double cell = 4.0 / n, h = 0.05;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x0 = -2 + i * cell, x1 = x0 + cell, z0 = -2 + j * cell, z1 = z0 + cell;
      // The bottom's corners, then the top's, nearer the camera (-y).
      AddChunk(layer,
               {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {x0, -h, z0}, {x1, -h, z0}, {x1, -h, z1},
                {x0, -h, z1}},
               {{4, 5, 6}, {6, 7, 4}, {0, 1, 5}, {5, 4, 0}, {1, 2, 6}, {6, 5, 1}, {2, 3, 7}, {7, 6, 2},
                {3, 0, 4}, {4, 7, 3}},
               {{4, 5}, {5, 6}, {6, 7}, {7, 4}});
    }
  Finish();
  for (const double tilt : {20, 50}) {
    m->currentCamera->rotateX = tilt;
    Draw();
    vexaogl->GetDisplayMatrices();
    std::vector<std::array<int, 2>> tops;
    for (int i = 0; i < 160; ++i)
      for (int j = 0; j < 160; ++j) {
        double wx, wy, wz;
        // The point is given in the display's axes: x, then the model's z, then the height towards
        // the camera, so the tops at model y -h are at +h here. The samples run from -1.9 to about
        // 1.88, inside the field's edge at 2, and their step of 0.0238 is no multiple of the 0.04
        // cell, so they fall on different parts of the columns.
        TVexaOGL::Do_Project(-1.9 + i * 0.0238, -1.9 + j * 0.0238, h, vexaogl->modelviewMatrix,
                             vexaogl->projectionMatrix, vexaogl->viewport, &wx, &wy, &wz);
        // GL counts window rows from the bottom, Pixel from the top.
        tops.push_back({int(wx), H - 1 - int(wy)});
      }
    Draw();
    int specks = 0;
    // The layer is white, so a top that is drawn has plenty of green; a value under 40 means a
    // black speck.
    for (const auto& t : tops) specks += Pixel(t[0], t[1]).g < 40;
    EXPECT_EQ(specks, 0) << "tilted " << tilt;
  }
}

// A layer whose faces are too small on the screen for their edges is drawn
// in the triangle tools without its edge pass. Zoomed into such a layer,
// its faces large again, the edges went on being left out: it was judged
// by the part of its box the view holds against all its faces.
TEST_F(Modes, TriangleToolsDrawTheEdgesOfALayerZoomedInto) {
  constexpr int kCells = 100;
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> faces;
  std::vector<std::array<int, 2>> edges;
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c <= kCells; ++c) points.push_back({2.0 * c / kCells - 1, 0, 2.0 * r / kCells - 1});
  for (int r = 0; r < kCells; ++r)
    for (int c = 0; c < kCells; ++c) {
      // A row holds kCells + 1 = 101 points, one more than its cells. The first cell has a = 0, b
      // = 1, d = 101 and e = 102; its two faces share the diagonal from a to e.
      const int a = r * (kCells + 1) + c, b = a + 1, d = a + kCells + 1, e = d + 1;
      faces.push_back({a, b, e});
      faces.push_back({a, e, d});
      // Five edges for each cell. A side between two cells is listed by both, so inner sides occur
      // twice.
      edges.insert(edges.end(), {{a, b}, {b, e}, {e, a}, {e, d}, {d, a}});
    }
  tag_DXF_LAYER* l = AddLayer("Sheet", 1, 1, 1);
  AddChunk(l, points, faces, edges);
  Finish();
  m->triangleToolMode = 2;
  m->triangleLayer = m->editLayer = l;
  SetColor(kColorTriStay, {0, 255, 0});
  const Rgb edge{255, 0, 0};
  SetColor(kColorTriEdge, edge);
  struct Case {
    const char* name;
    double distance;
    bool edges;
  } cases[] = {{"the whole sheet, its faces under a pixel", 10, false}, {"zoomed in, its faces 40 pixels", 0.1, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    m->currentCamera->cameraDistance = k.distance;
    m->displayListsDirty = 1;
    Draw();
    int edgePixels = 0;
    // Zoomed in, cells of 40 pixels put about four columns and three rows in the 160 x 120 view.
    // Their sides alone cover some 900 pixels, well over the 320 asked for. In the whole view
    // fewer than 1920 pixels, a tenth of the window, may have the edge colour.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) edgePixels += Near(Pixel(x, y), edge, 10);
    if (k.edges)
      EXPECT_GT(edgePixels, W * 2) << "the edges are drawn";
    else
      EXPECT_LT(edgePixels, W * H / 10) << "the faces drown in their edges";
  }
  m->triangleToolMode = 0;
}

}  // namespace
