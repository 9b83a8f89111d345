// The runs of one normal split by how far along the normal their faces lie,
// so that the faces a culled layer turns from the eye need not be sent.
#pragma once

#include "render/vexaogl.h"

// For arrays whose runs hold faces of their own normal (facesOwnRuns): each
// run of many faces becomes up to eight, one per slice of its faces' plane
// offsets n . p, nearest first, each with its least offset in runNearest;
// each face's corners are kept in order. A run of few faces stays whole.
void Split_Runs_By_Plane(TVexaOGL::TListArrays& a);
