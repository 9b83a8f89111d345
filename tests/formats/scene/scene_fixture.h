// What the scene-format tests share: conversion through the converter's own
// read dispatch and after-read steps, and the faces of the model read.
#pragma once

#include <string>

#include "mesh_fixture.h"
#include "tools/convert.h"

class SceneTest : public MeshTest {
 protected:
  // Through the read dispatch and the after-read steps, as the converter reads.
  std::string Convert(const std::string& in, const std::string& out, int type) {
    std::string totals, error;
    Clear();
    const int rc = Vexa_Convert(*core, in.c_str(), out.c_str(), type, &totals, &error);
    return rc == 0 ? totals : "error: " + error;
  }
  int FaceTotal() {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) n += c->faceCount;
    return n;
  }
};
