// The triangle mesh of a regular grid of points, as both conversions between
// grids and meshes build it: vertex j * C + k is row j (south to north),
// column k (west to east); each cell is cut along its diagonal from the
// north-west to the south-east corner into two triangles that run clockwise
// seen from above.
#pragma once

#include <cstdint>
#include <functional>

struct tag_DXF_DATA;

// Edges and faces of a grid of C columns and R rows.
constexpr int64_t Grid_Mesh_Edges(int64_t C, int64_t R) { return C * (3 * R - 2) - 2 * R + 1; }
constexpr int64_t Grid_Mesh_Faces(int64_t C, int64_t R) { return 2 * (C - 1) * (R - 1); }

// Fills the chunk's edges and faces (allocated to the counts above). Per
// row: the C - 1 edges along it, then, below the last row, for each column
// the edge up and, but for the last, the diagonal. Each cell gives face A
// (its edges up, diagonal, along) then face B (diagonal, along the row
// above, up from the next column). With `columnU` and `rowV` every face
// corner gets that texture coordinate. `rowDone`, when given, is told each
// row of faces made (0 up to R - 2) and stops the fill by returning false;
// the fill then returns false too.
bool Fill_Grid_Mesh(tag_DXF_DATA* chunk, int C, int R, const float* columnU = nullptr,
                    const float* rowV = nullptr, const std::function<bool(int64_t)>& rowDone = {});
