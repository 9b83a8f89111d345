// The faces of a list in runs of one normal, each run split by how far
// along its normal its faces lie, so that the faces a culled layer turns
// from the eye need not be sent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/vexaogl.h"

// The list's faces (run[f] names face f's normal in `normals`) moved into
// runs of one normal, in the order the normals first came; a run of many
// faces is cut in up to eight by the faces' plane offsets n . p, nearest
// first, each run's least offset kept in runNearest. Each face keeps its
// corners in order, and the faces of one cut their order. The normals array
// is dropped; `scratch` is room kept between lists.
void Put_Faces_In_Plane_Runs(TVexaOGL::TListArrays& a, const std::vector<uint8_t>& run,
                             const std::vector<std::array<float, 3>>& normals, std::vector<float>& scratch);
