// A layer's texture (pass 0) or mask (pass 1) reference as its three
// fields, and the picture types the program reads.
#pragma once

#include "model/records.h"

struct RefFields {
  char* name;
  char* ext;
  char* dir;
};
inline RefFields Ref(tag_DXF_LAYER* l, int pass) {
  tag_LAYERDATA& d = l->origLD;
  return pass == 0 ? RefFields{d.textureName, d.textureExt, d.textureDir} : RefFields{d.maskName, d.maskExt, d.maskDir};
}

inline constexpr const char* kPictureExtensions[8] = {".bmp", ".gif", ".iff", ".jpg", ".jpeg", ".png", ".tga", ".tif"};
