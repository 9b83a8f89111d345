// The flat normal of a triangle and the unit vector: plain math that needs
// no core state.
#pragma once

struct tag_FNORMAL;
struct tag_FVECTOR;

// The unit normal of A, B, C as the view and the writers use it; a null
// point gives (0, -1, 0).
tag_FNORMAL Get_Normal(tag_FVECTOR* pointA, tag_FVECTOR* pointB, tag_FVECTOR* pointC);
// Makes x, y, z unit length, tiny components snapped to 0; a zero vector
// stays zero.
void UnitVector(double* x, double* y, double* z);
