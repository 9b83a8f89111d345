/*
 * Numbers the edges of a point grid by formula, then works out each cell's two triangles from the
 * same formula, so neighbouring faces share edges without a search. The edge pass ends before the
 * first face is made, so a stop from rowDone cuts short only the faces, at the end of a row.
 */
#include "formats/terrain/grid_mesh.h"

#include "model/paged.h"
#include "model/paged_at.h"

bool Fill_Grid_Mesh(tag_DXF_DATA* chunk, int C, int R, const float* columnU, const float* rowV,
                    const std::function<bool(int64_t)>& rowDone) {
  // An empty grid also returns true; false is kept for a stop by rowDone.
  if (!chunk || C < 1 || R < 1) return true;
  const auto edge = Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount}.Now();
  const auto face = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
  // Edge numbers per row: with C = 3, 2 along, 3 up and 2 diagonals make 7, so row 1 starts at
  // edge 7.
  const int64_t block = 3 * int64_t(C) - 2;
  auto P = [C](int64_t j, int64_t k) { return int32_t(j * C + k); };
  auto put = [&](int64_t i, int32_t a, int32_t b) {
    if (tag_EDGE* e = edge(int(i))) e->startVertex = a, e->endVertex = b;
  };
  for (int64_t j = 0; j < R; ++j) {
    const int64_t h = j * block, up = h + C - 1;
    for (int64_t k = 0; k + 1 < C; ++k) put(h + k, P(j, k), P(j, k + 1));
    if (j + 1 == R) break;
    for (int64_t k = 0; k < C; ++k) {
      put(up + 2 * k, P(j, k), P(j + 1, k));
      if (k + 1 < C) put(up + 2 * k + 1, P(j + 1, k), P(j, k + 1));
    }
  }
  int64_t f = 0;
  for (int64_t j = 0; j + 1 < R; ++j) {
    const int64_t h = j * block, up = h + C - 1, hAbove = h + block;
    for (int64_t k = 0; k + 1 < C; ++k) {
      tag_CONNECT* a = face(int(f++));
      tag_CONNECT* b = face(int(f++));
      if (!a || !b) return true;
      // With C = 3, cell 0 has u = 2, d = 3, along = 0: A takes edges 2, 3, 0 and B takes 3, 7, 4.
      const int32_t u = int32_t(up + 2 * k), d = u + 1, along = int32_t(h + k);
      a->edges[0] = u, a->edges[1] = d, a->edges[2] = along;
      a->verts[0] = P(j, k), a->verts[1] = P(j + 1, k), a->verts[2] = P(j, k + 1);
      b->edges[0] = d, b->edges[1] = int32_t(hAbove + k), b->edges[2] = int32_t(up + 2 * (k + 1));
      b->verts[0] = P(j, k + 1), b->verts[1] = P(j + 1, k), b->verts[2] = P(j + 1, k + 1);
      if (columnU && rowV) {
        // Reads up to columnU[C - 1] and rowV[R - 1].
        const float u0 = columnU[k], u1 = columnU[k + 1], v0 = rowV[j], v1 = rowV[j + 1];
        const float ua[3][2] = {{u0, v0}, {u0, v1}, {u1, v0}}, ub[3][2] = {{u1, v0}, {u0, v1}, {u1, v1}};
        // f is already past both faces, so A is f - 2.
        tag_FACE_CORNERS* xa = Face_Extra_Set(chunk->faces, int(f - 2));
        tag_FACE_CORNERS* xb = Face_Extra_Set(chunk->faces, int(f - 1));
        for (int c = 0; xa && xb && c < 3; ++c)
          xa->uv[c][0] = ua[c][0], xa->uv[c][1] = ua[c][1], xb->uv[c][0] = ub[c][0], xb->uv[c][1] = ub[c][1];
        a->uvFlag = b->uvFlag = 1;
      }
    }
    if (rowDone && !rowDone(j)) return false;
  }
  return true;
}
