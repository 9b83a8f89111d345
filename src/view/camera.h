// The view camera: from where and how a work area's model is seen. Both
// renderers, the camera drags, the zoom, the keypad views, the measuring
// tools and the roaming cameras read and write the current work area's
// current camera. Angles are degrees, distances model units; a triple is
// x, y, z.
#pragma once

#include <cstdint>

struct tag_VIEW_CAMERA {
  int32_t cameraType;  // 0 a work area's own camera, 1 a roaming camera
  double pivotPoint[3];
  double viewPoint[3];  // moved to the origin before the view turns
  double homeDistance;  // the fitted distance; zoom steps are multiples of it
  double cameraDistance;
  double fieldOfView;
  double rotateSpeed;  // degrees per pixel of drag and per key step
  double rotateX, rotateY, rotateZ;
  double baseRotateX, baseRotateY, baseRotateZ;  // where a drag preview starts
  double dragRotateX, dragRotateY, dragRotateZ;  // the current drag step
  // Roaming: the design set, the walking set and the set last drawn.
  double homeEye[3], homeCenter[3], homeUp[3];
  double roamEye[3], roamCenter[3], roamUp[3];
  double drawEye[3], drawCenter[3], drawUp[3];
  double roamDirection[3];
  double aheadVector[3], rightVector[3], leftVector[3];
  double maxDistance, minDistance;  // roaming zoom limits
  int32_t lockX, lockY, lockZ;
  int32_t constrainX, constrainY, constrainZ;
  double minAngleX, maxAngleX, minAngleY, maxAngleY, minAngleZ, maxAngleZ;
  double lockAngleX, lockAngleY, lockAngleZ;
};

constexpr int kCameraMain = 0;
constexpr int kCameraRoaming = 1;
