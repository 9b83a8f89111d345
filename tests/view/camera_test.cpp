// The view camera's defaults and the roaming-camera list.
#include "model/model_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

using CameraTest = CoreModelTest;

TEST_F(CameraTest, FreshWorkAreaHasItsOwnCameraOnly) {
  // Index -1 stands for the spare work area, so it goes through the same checks as the twelve
  // numbered ones.
  for (int i = -1; i < 12; ++i) {
    tag_OBJECT_DATA& w = i < 0 ? core->spareWorkArea : core->workAreas[i];
    ASSERT_EQ(w.roamingCameras.GetCount(), 1);
    EXPECT_EQ(w.roamingCameras.GetItem(0), &w.mainCamera);
    EXPECT_EQ(w.currentCamera, &w.mainCamera);
    for (const tag_VIEW_CAMERA* c : {&w.mainCamera, &w.outlineCamera, &w.outlineCamera2}) {
      EXPECT_EQ(c->cameraType, kCameraMain);
      EXPECT_EQ(c->fieldOfView, 30.0);
      EXPECT_EQ(c->rotateSpeed, 1.0);
      EXPECT_EQ(c->roamUp[1], 1.0);
      EXPECT_EQ(c->minAngleY, -180.0);
      EXPECT_EQ(c->maxAngleZ, 180.0);
    }
  }
}

TEST_F(CameraTest, InitSetsTypeDefaultsAndIgnoresNull) {
  // Passes simply by returning; there is no result to check.
  core->View().Init_View_Camera(nullptr, kCameraMain);
  tag_VIEW_CAMERA c;
  // Set beforehand so the zeros expected below prove that Init_View_Camera clears old state.
  c.cameraDistance = 5;
  c.lockX = 1;
  core->set.view.roamingFieldOfView = 50.0;
  core->View().Init_View_Camera(&c, kCameraRoaming);
  EXPECT_EQ(c.cameraType, kCameraRoaming);
  EXPECT_EQ(c.fieldOfView, 50.0);
  EXPECT_EQ(c.cameraDistance, 0.0);
  EXPECT_EQ(c.lockX, 0);
  for (const double* up : {c.homeUp, c.roamUp, c.drawUp}) {
    EXPECT_EQ(up[0], 0.0);
    EXPECT_EQ(up[1], 1.0);
    EXPECT_EQ(up[2], 0.0);
  }
  const double ranges[6] = {c.minAngleX, c.maxAngleX, c.minAngleY, c.maxAngleY, c.minAngleZ, c.maxAngleZ};
  // Even entries are minimums and odd ones maximums.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(ranges[k], k % 2 ? 180.0 : -180.0);
}

TEST_F(CameraTest, RoamingCamerasAreAddedAndFreed) {
  // The return value is the length of the whole list, main camera included: 1 + 2 = 3.
  EXPECT_EQ(core->View().Add_Roaming_Cameras(2), 3);
  core->set.view.roamingFieldOfView = 40.0;
  EXPECT_EQ(core->View().Add_Roaming_Cameras(1), 4);
  auto item = [&](int i) { return static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(i)); };
  EXPECT_EQ(item(0), &m->mainCamera);
  EXPECT_EQ(item(1)->cameraType, kCameraRoaming);
  EXPECT_EQ(item(1)->fieldOfView, 65.0);  // the setting when it was made
  EXPECT_EQ(item(3)->fieldOfView, 40.0);

  // The current camera is one about to be freed, so freeing must move currentCamera back to the
  // main camera or it would be left dangling.
  m->currentCamera = item(2);
  EXPECT_EQ(core->View().Free_All_Roaming_Cameras(), 0);
  EXPECT_EQ(m->currentCamera, &m->mainCamera);
  ASSERT_EQ(m->roamingCameras.GetCount(), 1);
  EXPECT_EQ(item(0), &m->mainCamera);
}

TEST_F(CameraTest, CameraThatCannotBeMadeIsSkippedQuietly) {
  // Two of the three are made, so the total is 1 + 2 = 3 instead of 4, with no error counted and
  // no message shown.
  SetAllocFailure(1, 1);
  EXPECT_EQ(core->View().Add_Roaming_Cameras(3), 3);  // the second of three fails
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(ui.messages.size(), 0u);
}

}  // namespace
