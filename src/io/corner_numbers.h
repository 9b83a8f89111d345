// The per-corner texture and normal lists of a chunk hold one entry per face
// corner, in face order; the writers take them three (four for a quad) at a
// time as they walk the faces.
#pragma once

// The next three (four for a quad) numbers of such a list from *pos; too
// few left gives numbers 0 and leaves the position. A triangle's fourth is
// its third.
template <class E>
void Take_Corner_Numbers(const E* list, int count, int* pos, int out[4], bool four) {
  const int need = four ? 4 : 3;
  if (*pos + need <= count) {
    for (int k = 0; k < need; ++k) out[k] = list[*pos + k].index;
    *pos += need;
  } else {
    out[0] = out[1] = out[2] = out[3] = 0;
  }
  if (!four) out[3] = out[2];
}
