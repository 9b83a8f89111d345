#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avatars/avatar_settings.h"
#include "platform/vcl/screen.h"
#include "support/fake_pointer.h"
#include "support/fake_ui.h"
#include "io/model_builder.h"
#include "ui/ui_part.h"
#include "view/camera.h"

namespace {
struct ValueButtons : ::testing::Test {
  void SetUp() override {
    SetPointerDevice(&pointer);
    core = std::make_unique<TVexaBase>();
    core->screenWidth = 1920, core->screenHeight = 1080;
    button = new TSpeedButton(&host);
    button->SetParent(&host);
    button->SetBounds(200, 100, 40, 20);
  }
  void TearDown() override {
    FreeDialogGlobals();
    core->Close_vexabase();
    core.reset();
    vexa = nullptr;
    SetPointerDevice(nullptr);
  }
  // Press on the button (`half` -1 left of centre, 0 on it, 1 right), move
  // by each horizontal step (and vertical), then release.
  void Press(int id, int half) {
    int x, y;
    button->ClientOrigin(x, y);
    pointer.x = x + button->Width() / 2 + half * 5;
    pointer.y = y + 5;
    core->Ui().ScrollButton_Capture(button, 0);
    core->Ui().scrollButtonId = id;
  }
  void Move(int dx, int dy = 0) {
    pointer.x += dx, pointer.y += dy;
    core->Ui().Do_ScrollButton_Move();
  }
  void Drag(int id, const std::vector<int>& steps, int half = 1) {
    Press(id, half);
    for (int dx : steps) Move(dx);
    core->Ui().Do_ScrollButton_Stop();
  }
  bool Saw(const char* event) const { return std::count(ui.events.begin(), ui.events.end(), event) > 0; }

  FakeUi ui;
  FakePointer pointer{500, 300};
  std::unique_ptr<TVexaBase> core;
  TForm host{nullptr};
  TSpeedButton* button = nullptr;
};
}  // namespace

TEST_F(ValueButtons, IntegerValuesHoldTheirRangesByDragAndClick) {
  BackgroundDlg = new WBackgroundDialog;
  DemColorsDlg = new WDemColorsDialog;
  DxfColorsDlg = new WDxfColorsDialog;
  PrefsDlg = new WPrefsDialog;
  OglLightsDlg = new WOglLightsDialog;
  SeqInOutDlg = new WSeqInOutDialog;
  TVexaBase& c = *core;
  const struct {
    const char* what;
    int id;
    int* value;
    int start;
    std::vector<int> steps;  // empty: a click
    int half;
    int expected;
  } cases[] = {
      {"red dragged past the top", 23, &c.Ui().rgbValue[0], 100, {100, 100, 100}, 1, 255},
      {"red clicked down at 0", 23, &c.Ui().rgbValue[0], 0, {}, -1, 0},
      {"red clicked up at 0", 23, &c.Ui().rgbValue[0], 0, {}, 1, 1},
      {"press on the centre counts as the right half", 24, &c.Ui().rgbValue[1], 7, {}, 0, 8},
      {"elevation colour entry", 38, &c.Ui().colorTableEntry, 250, {10}, 1, 255},
      {"colour map entry", 43, &c.Ui().colorTableEntry, 300, {100}, 1, 334},
      {"DXF colour never below 1 by drag", 84, &c.Ui().layerDxfColor, 3, {-10}, 1, 1},
      {"DXF colour never below 1 by click", 84, &c.Ui().layerDxfColor, 1, {}, -1, 1},
      {"light position", 68, &c.Ui().lightPosition[0], 0, {-75, -75}, 1, -100},
      {"shininess", 66, &c.Ui().lightShininess, 10, {5}, 1, 15},
      {"input frames per second", 92, &c.set.avatar.seqInFrameRate, 99, {}, 1, 100},
      {"output frames per second", 93, &c.set.avatar.seqOutFrameRate, 3, {-20}, 1, 1},
      {"right 10 and back left 10", 25, &c.Ui().rgbValue[2], 50, {10, -10}, 1, 50},
  };
  for (const auto& t : cases) {
    *t.value = t.start;
    Drag(t.id, t.steps, t.half);
    EXPECT_EQ(*t.value, t.expected) << t.what;
    EXPECT_EQ(c.Ui().scrollButtonId, 0) << t.what;
  }
  // All three together: each channel clamps on its own, the hold flag is up
  // for the first two callbacks only.
  c.Ui().rgbValue[0] = 250, c.Ui().rgbValue[1] = 10, c.Ui().rgbValue[2] = 0;
  Drag(26, {20});
  EXPECT_EQ((std::vector<int>{c.Ui().rgbValue[0], c.Ui().rgbValue[1], c.Ui().rgbValue[2]}), (std::vector<int>{255, 30, 20}));
  EXPECT_EQ(c.Ui().rgbHold, 0);
  const auto& calls = ui.forms["BackgroundDlg"]->calls;
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3].first, "RedChange");
  EXPECT_EQ(calls.back().first, "BlueChange");
}

TEST_F(ValueButtons, UvValuesWrapAndClamp) {
  CreateUVDlg = new WCreateUVDialog;
  tag_DXF_LAYER layer{};
  TVexaBase& c = *core;
  Drag(27, {-1});  // no layer: nothing
  c.Ui().createUVLayer = &layer;
  const struct {
    int id;
    float* value;
    float start;
    double factor;
    int step;
    float expected;
  } cases[] = {
      {27, &layer.textureCenter0, 0.05f, 0.1, -1, 0.9f},
      {28, &layer.textureCenter1, 0.95f, 0.1, 1, 0.1f},
      {29, &layer.textureRotation, 350.0f, 20.0, 1, 10.0f},
      {29, &layer.textureRotation, -350.0f, 20.0, -1, -10.0f},
      {30, &layer.textureScale0, 0.00005f, 0.0002, -1, 0.0002f},
      {31, &layer.textureScale1, 99.0f, 5.0, 1, 100.0f},
      {32, &layer.textureTranslation0, 0.5f, 3.0, 1, 3.5f},
  };
  for (const auto& t : cases) {
    *t.value = t.start;
    c.valueSteps.createUV = t.factor;
    Drag(t.id, {t.step});
    EXPECT_NEAR(*t.value, t.expected, 1e-5) << t.id;
  }
  EXPECT_EQ(ui.forms["CreateUVDlg"]->calls.back().first, "RedoUV");
}

TEST_F(ValueButtons, ObjectGroupAndCameraButtons) {
  TVexaBase& c = *core;
  ObjectDlg = new WObjectDialog;
  c.Ui().objectAxisLength[0] = 0;
  Drag(55, {-20});
  EXPECT_EQ(c.Ui().objectAxisLength[0], -5);
  Drag(55, {}, 1);
  EXPECT_EQ(c.Ui().objectAxisLength[0], -4);
  c.Ui().objectAxisLength[1] = -5;
  Drag(56, {}, -1);
  EXPECT_EQ(c.Ui().objectAxisLength[1], -5);
  c.valueSteps.object = 0.5;
  Drag(59, {4});
  EXPECT_EQ(c.Ui().moveOrigin[0], 2.0);
  EXPECT_EQ(c.currentModel->currentCamera->pivotPoint[0], 2.0);  // the view follows the origin
  EXPECT_EQ(c.Ui().objectBoxRebuild, 1);

  // Scaling below zero gives 0.001; rotating past 180 comes back around.
  ScaleDlg = new WScaleDialog;
  c.AreaUi().scaleGroupOn = 1;
  c.AreaUi().groupScaleFactors[0] = 0.5;
  c.valueSteps.scale[0] = 1.0;
  Drag(88, {-1});
  EXPECT_EQ(c.AreaUi().groupScaleFactors[0], 0.001);
  RotateDlg = new WRotateDialog;
  c.AreaUi().rotateGroupOn = 1;
  c.currentModel->groupRotateAngles[1] = 170;
  c.valueSteps.rotate[0] = 1.0;
  Drag(86, {20});
  EXPECT_EQ(c.currentModel->groupRotateAngles[1], -170);
  c.AreaUi().rotateGroupOn = 0;
  Drag(86, {20});  // switched off: no rotation, but the drag ends
  EXPECT_EQ(c.currentModel->groupRotateAngles[1], -170);
  EXPECT_EQ(c.Ui().scrollButtonId, 0);

  // The main window's field of view: a tenth of a degree per pixel.
  c.currentModel->currentCamera->fieldOfView = 30;
  Drag(1, {50});
  EXPECT_NEAR(c.currentModel->currentCamera->fieldOfView, 35.0, 1e-9);
  Drag(1, {}, -1);
  EXPECT_NEAR(c.currentModel->currentCamera->fieldOfView, 34.9, 1e-9);
  // Vertical travel alone is a click.
  Press(1, 1);
  Move(0, 30);
  core->Ui().Do_ScrollButton_Stop();
  EXPECT_NEAR(c.currentModel->currentCamera->fieldOfView, 35.0, 1e-9);

  // Cameras: a click on 99-103 steps once; the mouse look moves up with the
  // right button held and the mouse moving up.
  CamerasDlg = new WCamerasDialog;
  Add_Chunk(c, Add_Layer(c, "A"), {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, {}});
  tag_VIEW_CAMERA* roam = c.currentModel->currentCamera;
  roam->cameraType = kCameraRoaming;
  const double centreZ = roam->roamCenter[2], eyeZ = roam->roamEye[2], eyeX = roam->roamEye[0];
  Drag(103, {});
  EXPECT_NE(roam->roamCenter[2], centreZ);  // looked up or down
  EXPECT_EQ(roam->roamEye[2], eyeZ);
  EXPECT_EQ(c.Ui().scrollButtonId, 0);
  core->Ui().ScrollButton_Capture(nullptr, 1);
  c.Ui().scrollButtonId = 104;
  c.Ui().viewRightDown = 1;
  pointer.y -= 10;
  core->Ui().CamerasDlg_ScrollButton_Move();
  EXPECT_NE(roam->roamEye[2], eyeZ);  // moved up
  EXPECT_EQ(roam->roamEye[0], eyeX);  // did not turn
}

TEST_F(ValueButtons, CaptureReleaseAndModes) {
  TVexaBase& c = *core;
  BackgroundDlg = new WBackgroundDialog;
  // After a stop the cursor is back where it was pressed.
  Press(23, 1);
  int pressX = pointer.x, pressY = pointer.y;
  Move(40, 12);
  core->Ui().Do_ScrollButton_Stop();
  EXPECT_EQ(pointer.x, pressX);
  EXPECT_EQ(pointer.y, pressY);
  EXPECT_EQ(c.Ui().viewLeftDown, 0);

  // Context help: nothing moves; the release leaves the drag as it was.
  c.Ui().rgbValue[0] = 5;
  Press(23, 1);
  c.helpMode = 1;
  Move(10);
  core->Ui().Do_ScrollButton_Stop();
  EXPECT_EQ(c.Ui().rgbValue[0], 5);
  EXPECT_EQ(c.Ui().scrollButtonId, 23);
  c.helpMode = 0;
  // A dialog closed during the drag: the release does nothing either.
  delete BackgroundDlg;
  BackgroundDlg = nullptr;
  core->Ui().Do_ScrollButton_Stop();
  EXPECT_EQ(c.Ui().scrollButtonId, 23);

  // Mode 0 without a button: a band 32 to 4 pixels above the main window's
  // client bottom.
  ASSERT_NE(MainForm, nullptr);
  core->Ui().ScrollButton_Capture(nullptr, 0);
  int l, r, t, b;
  MainForm->Get_Client_Rectangle(&l, &r, &t, &b);
  EXPECT_EQ(c.Ui().scrollRect[2], b - 32);
  EXPECT_EQ(c.Ui().scrollRect[3], b - 4);
  EXPECT_EQ(c.Ui().scrollRightHalf, 0);
  // Mode 1: the software view's image.
  core->Ui().ScrollButton_Capture(nullptr, 1);
  int il, ir, it, ib;
  MainForm->Get_SoftImage_Rectangle(&il, &ir, &it, &ib);
  EXPECT_EQ((std::vector<int>{c.Ui().scrollRect[0], c.Ui().scrollRect[1], c.Ui().scrollRect[2], c.Ui().scrollRect[3]}),
            (std::vector<int>{il, ir, it, ib}));
}
