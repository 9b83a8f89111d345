// Free edges of the poly-face work data become a line chunk or go.
#pragma once

#include <cstdint>

class TVexaBase;

// What Split_Free_Edges found of work arrays it left as they were: where
// they are and their counts, and, when a reader's word on them waits for
// the weld, the sums of their edges' ends and faces' corners by which the
// weld checks it. A weld that follows on the same arrays needs no range
// checks of its own.
struct Split_Sound {
  const void* vertices = nullptr;
  const void* edges = nullptr;
  const void* faces = nullptr;
  int vertexCount = 0, edgeCount = 0, faceCount = 0;
  bool edgesSummed = false, facesSummed = false;
  uint64_t edgeSum = 0, faceSum = 0;
  // What the faces have: a quad mate (1), vertex colours (2), texture
  // coordinates (4).
  unsigned saw = 0;
  // No face's first two corners are one vertex.
  bool cornersApart = false;
  // Asked for with `number`: each edge's mark is its index, and every
  // vertex is an end of some edge.
  bool edgesNumbered = false, verticesUsed = false;
  // How many faces have a quad mate.
  int quadMates = -1;
};

// What pfData_To_No_3D does; true when the work data was sound, kept every
// face and had no free edge: it is as it was, but for the marks (each
// face's its index, each edge's 0, or with `number` its index too). Then
// `sound`, when given, is filled in (else its arrays are left null); its
// sums are taken only with `sums`.
bool Split_Free_Edges(TVexaBase& core, const char* layerName, Split_Sound* sound = nullptr, bool sums = true,
                      bool number = false);
