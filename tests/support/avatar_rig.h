// A rigged figure for the tests of what is written of an avatar.
#pragma once

#include <cstdint>
#include <cstring>

#include "app/vexabase.h"
#include "avatars/avatar_types.h"
#include "layers/layers_part.h"
#include "model/memory.h"

// pelvis > thigh > shin in the layer tree (tags 1, 2, 3), pivots 1, 0.5 and
// 0 above the ground, `frames` zeroed frame records on each and as many
// action records in the work area. The layers' frames go with the layers;
// the action records with the work area.
inline void Rig_Figure(TVexaBase& core, tag_DXF_LAYER* pelvis, tag_DXF_LAYER* thigh, tag_DXF_LAYER* shin, int frames) {
  const double pivots[3][3] = {{0, 0, 1}, {0, 0, 0.5}, {0, 0, 0}};
  tag_DXF_LAYER* layers[3] = {pelvis, thigh, shin};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(layers[i]->jointValues, pivots[i], sizeof pivots[i]);
    layers[i]->origLD.avTag = int16_t(i + 1);
    layers[i]->avFrames = Model_Calloc(uint64_t(frames), sizeof(tag_AV_FRAME));
    layers[i]->avFrameCount = frames;
  }
  core.Layers().LayerTreeDlg_LayersTree_AddChildObject(
      core.Layers().LayerTreeDlg_LayersTree_AddChildObject(core.Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, pelvis), thigh), shin);
  core.currentModel->avActionStack = Model_Calloc(uint64_t(frames), sizeof(tag_AV_ACTION));
  core.currentModel->avActionStackSize = frames;
}
