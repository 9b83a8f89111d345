// The avatar's frame records: one per frame for every body part (its layer's
// avFrames) and one per frame for the whole figure (the work area's
// avActionStack). A zero-filled record is a valid empty frame.
#pragma once

#include <cstdint>

#include "geometry/math_types.h"

struct tag_DXF_LAYER;

// The most frames an avatar file or an insert may ask for: the binary SEQ
// form counts frames in 16 bits, rounded up to whole 300-frame blocks.
constexpr int kAvMaxFrames = 65700;

struct tag_AV_FRAME {
  double rotation[3];  // joint rotation, degrees about x, y, z
  tag_QUAT rotationQuat;
  double translation[3];
  int32_t seqKey;
};

struct tag_AV_ACTION {
  int32_t jointKey, jointPrev, jointNext;
  int32_t locationXKey, locationPrev, locationNext;
  int32_t locationYKey, locationYPrev, locationYNext;
  int32_t altitudeKey, altitudePrev, altitudeNext;
  int32_t facingKey, facingPrev, facingNext;
  int16_t seqLocation, seqAltitude;
  double locationX, locationY;
  double altitude;
  double facing[3];  // degrees about x, y, z
  tag_QUAT facingQuat;
  int32_t pinnedToFloor;
  int32_t autoPinToFloor;
  tag_DXF_LAYER* pinLayer;
};

// One joint of the joint selection list that the animation writers and the
// SEQ reader fill and the joint dialog edits: every joint starts selected.
// The key arrays are held only while a SEQ file is read.
struct tag_SEQ_JOINT {
  char jointName[80];
  int32_t selected;
  int32_t hasRotation;     // some frame turns it
  int32_t hasTranslation;  // some frame moves it
  int32_t jointTag;        // 1 is the pelvis; 0 none
  int32_t* keyFrames;      // text form: milliseconds until the dialog, then 1-based frames
  tag_QUAT* keyRotations;
  float* keyTranslationX;  // text form only, file axes (Y up)
  float* keyTranslationY;
  float* keyTranslationZ;
  int32_t keyCount;
  int32_t keysPooled;  // the key arrays lie in the SEQ reader's pool, which frees them
};

// One frame of a SEQ read: which tracks key it and their values.
struct tag_SEQ_STAGE {
  int32_t keyAtFrame;  // some joint, chosen or not, has a key here
  int32_t hasLocationX, hasLocationY, hasAltitude, hasFacing;
  float stageLocationX, stageLocationY, stageAltitude;
  tag_QUAT stageFacing;
};
