// The view cameras of a work area: defaults, and the list of roaming cameras
// whose first entry is the work area's own camera.
#include "app/vexabase.h"
#include "model/memory.h"
#include "view/view_part.h"
#include "view/view_settings.h"

void TViewPart::Init_View_Camera(tag_VIEW_CAMERA* camera, int cameraType) {
  if (!camera) return;
  *camera = {};
  camera->cameraType = cameraType;
  camera->fieldOfView = cameraType == kCameraMain ? 30.0 : core.set.view.roamingFieldOfView;
  camera->rotateSpeed = 1.0;
  camera->homeUp[1] = camera->roamUp[1] = camera->drawUp[1] = 1.0;
  camera->minAngleX = camera->minAngleY = camera->minAngleZ = -180.0;
  camera->maxAngleX = camera->maxAngleY = camera->maxAngleZ = 180.0;
}

int TViewPart::Add_Roaming_Cameras(int count) {
  tag_OBJECT_DATA* m = core.currentModel;
  for (int i = 0; i < count; ++i) {
    // A camera that cannot be made is left out; the caller sees it in the count.
    tag_VIEW_CAMERA* camera = Model_New<tag_VIEW_CAMERA>(1);
    if (!camera) continue;
    Init_View_Camera(camera, kCameraRoaming);
    if (m->roamingCameras.Add(camera) < 0) Model_Free(camera);
  }
  return m->roamingCameras.GetCount();
}

int TViewPart::Free_All_Roaming_Cameras() {
  tag_OBJECT_DATA* m = core.currentModel;
  m->currentCamera = &m->mainCamera;
  for (int i = m->roamingCameras.GetCount() - 1; i >= 1; --i) {
    auto* camera = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(i));
    // Only cameras the list made are released; the embedded ones belong to the work area.
    if (camera != &m->mainCamera && camera != &m->outlineCamera && camera != &m->outlineCamera2 &&
        camera != &m->spareCamera)
      Model_Free(camera);
  }
  m->roamingCameras.Clear();
  return m->roamingCameras.Add(&m->mainCamera);
}
