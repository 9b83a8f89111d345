// The triangles of a box, for the writers that put out a layer's bounding
// box as a mesh of its own.
#pragma once

// Box faces as corners C, B, A, three at a time; consecutive faces pair into
// the six sides. Corner i has the largest x when bit 0 is set, the largest z
// with bit 1, the largest y with bit 2.
inline constexpr int kBoxFaces[12][3] = {{2, 0, 1}, {1, 3, 2}, {0, 4, 5}, {5, 1, 0}, {6, 4, 0}, {0, 2, 6},
                                         {1, 5, 7}, {7, 3, 1}, {7, 6, 2}, {2, 3, 7}, {5, 4, 6}, {6, 7, 5}};
