// Pure steps of the picks in the OpenGL view.
#pragma once

// The elevation cell a region edge goes to for a hit point: column and row
// are the hit's x and y over the grid spacing, truncated towards zero.
// False for a spacing of 0.001 or less, which places no edge.
bool Region_Edge_Cell(const double hit[3], double xSpacing, double ySpacing, int* column, int* row);
