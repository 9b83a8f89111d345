// What the scene-format tests share: conversion through the converter's own
// read dispatch and after-read steps, and the faces of the model read.
#pragma once

#include <string>
#include <vector>

#include "app/conversion.h"
#include "mesh_fixture.h"

class SceneTest : public MeshTest {
 protected:
  // Through the read dispatch and the after-read steps, as the converter reads.
  std::string Convert(const std::string& in, const std::string& out, int type) {
    std::string totals, error;
    Clear();
    const int rc = Vexa_Convert(*core, in.c_str(), out.c_str(), type, &totals, &error);
    return rc == 0 ? totals : "error: " + error;
  }
  // The percentages of the "Percent Read" reports shown since the last clear.
  std::vector<int> Percents() const {
    std::vector<int> out;
    for (const std::string& s : ui.status)
      if (s.rfind("Percent Read: ", 0) == 0) out.push_back(std::stoi(s.substr(14)));
    return out;
  }
  int FaceTotal() {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) n += c->faceCount;
    return n;
  }
};
