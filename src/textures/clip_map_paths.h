// Path pieces shared by the clip-map run and its save step.
#pragma once

#include <string>

struct TClipMapPath {
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
  std::string Folder() const { return std::string(drive) + dir; }
};
TClipMapPath Clip_Map_Split(const char* path);
// The extension of texture or mask format 1..3; "" for 0 (the file's own).
const char* Clip_Map_Format_Ext(int format);
// The masks tried for a picture's extension, in order.
int Clip_Map_Mask_Exts(const char* pictureExt, const char* out[7]);
