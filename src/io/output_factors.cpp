/*
 * Vets the output scale factors against the current model and reverses its faces for a mirrored
 * save. The check returns the first problem found as message text, or an empty string. TOutputTurn
 * reverses in its constructor and again in its destructor, so the mesh and face lists must stay
 * unchanged in between.
 */
#include "io/output_factors.h"

#include <cmath>
#include <cstdio>

#include "app/vexabase.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"

namespace {
const char kAxis[3] = {'X', 'Y', 'Z'};

std::string Factor_Text(const char* what, int axis, double factor) {
  char text[300];
  std::snprintf(text, sizeof text, what, kAxis[axis], factor);
  return std::string(text) + "\nNothing was written.";
}

bool Shown_Mesh(const tag_DXF_DATA* c) { return c->layer && c->layer->display && c->vertexs; }
}  // namespace

std::string Output_Factor_Problem(TVexaBase& v) {
  const double* f = v.outputScale;
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(f[k])) return Factor_Text("The output scale factor for %c is not a number (%g).", k, f[k]);
    if (f[k] == 0) return Factor_Text("The output scale factor for %c is %g: the model would be written flat.", k, 0.0);
  }
  const tag_OBJECT_DATA* m = v.currentModel;
  const double* c = m->drawingCentre;
  // Scaling works on the distance from the drawing centre: a factor of 1e300 at distance 1e10
  // gives 1e310, which overflows a double to infinity.
  auto past = [&](int k, double q) { return !std::isfinite(f[k] * (q - c[k])); };
  auto tooLarge = [&](int k) {
    return Factor_Text("The output scale factor for %c (%g) takes coordinates past the largest number a file can hold.",
                       k, f[k]);
  };
  // Scaling is linear along each axis, so the two bounds stand for every point between them.
  if (m->demActive) {
    for (int k = 0; k < 3; ++k)
      if (past(k, m->modelMin[k]) || past(k, m->modelMax[k])) return tooLarge(k);
    return {};
  }
  for (const tag_DXF_DATA* d = m->firstDXF; d; d = d->next) {
    if (!Shown_Mesh(d)) continue;
    for (int i = 0; i < d->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(d->vertexs, i);
      if (!p) break;
      const double q[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k)
        if (past(k, q[k])) return tooLarge(k);
    }
  }
  return {};
}

TOutputTurn::TOutputTurn(TVexaBase& v) : v_(v) {
  const double* f = v.outputScale;
  // Factors -1, -1, 1 multiply to 1 and need no turn; -1, 1, 1 give -1 and do.
  if (v.currentModel->demActive || !(f[0] * f[1] * f[2] < 0)) return;
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount; ++i)
      if (const tag_CONNECT* face = Get_Connect(c->faces, i)) work_.push_back(face->work);
  on_ = true;
  Turn();
}

TOutputTurn::~TOutputTurn() {
  if (!on_) return;
  Turn();
  // The same walk as in the constructor hands each mark back to its own face, after Turn() has
  // changed the marks again.
  size_t n = 0;
  for (tag_DXF_DATA* c = v_.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount && n < work_.size(); ++i)
      if (tag_CONNECT* face = Get_Connect(c->faces, i)) face->work = work_[n++];
}

void TOutputTurn::Turn() {
  for (tag_DXF_DATA* c = v_.currentModel->firstDXF; c; c = c->next)
    if (c->faces && c->faceCount > 0) v_.Meshops().Align_Reverse_Triangles(c);
}
