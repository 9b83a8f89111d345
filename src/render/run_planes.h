// The faces of a list in runs of one normal, each run split by how far
// along its normal its faces lie, so that the faces a culled layer turns
// from the eye need not be sent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/vexaogl.h"

// The list's faces (run[f] names face f's run: its normal in `normals`, and
// in `shared` whether its faces make quads shared back to back) moved into
// runs, in the order they first came; a run of many faces is cut in up to
// eight by the faces' plane offsets n . p, nearest first, each cut's least
// offset kept in runNearest and its run's mark in runShared. Each face keeps
// its corners in order, and the faces of one cut their order. The normals
// array is dropped; `scratch` is room kept between lists.
void Put_Faces_In_Plane_Runs(TVexaOGL::TListArrays& a, const std::vector<uint8_t>& run,
                             const std::vector<std::array<float, 3>>& normals, const std::vector<uint8_t>& shared,
                             std::vector<float>& scratch);
