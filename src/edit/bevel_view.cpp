// The bevel profile view (edit mode 11) and the outline view (edit mode 12):
// the current bevel set's profiles become two temporary polylines on layers
// of their own, edited with the vertex tools and written back as steps; or
// the held outlines are shown and edited in place.
#include <algorithm>
#include <cmath>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "geometry/geometry_part.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
constexpr double kZero = 1e-12;
constexpr int kSpareSlots = 30;

// Both parts must vanish; a purely horizontal or purely vertical step has a length and counts.
bool Zero_Step(const tag_IFF_EXTRUSION* s, int entry) {
  return std::fabs(s->StepWidth[entry]) < kZero && std::fabs(s->StepHeight[entry]) < kZero;
}

// The profile from `first` + 1 as a polyline from the origin, with spare
// slots for the points the user adds: the steps in use, as the extrusion
// takes them, a step of no length among them too (a point on the one
// before it); steps of no length at the end change nothing and are left out.
bool Profile_To_Chunk(TVexaBase& v, const tag_IFF_EXTRUSION* s, int first, int count, tag_DXF_DATA* c) {
  // Slot first + 0 is not used: step k sits at first + k. Without the arrays, or with a count of
  // 0, the profile is the single starting point. Steps (5, 0), (0, 5), (0, 0) lose the last one
  // and give three points.
  int j = s->StepWidth && s->StepHeight ? std::clamp(count, 0, s->TotalBevels) : 0;
  while (j > 0 && Zero_Step(s, first + j)) --j;
  // The counts are raised so that the allocators make the spare slots, then set back to what is in
  // use.
  c->vertexCount = j + 1 + kSpareSlots;
  c->edgeCount = j + kSpareSlots;
  v.Storage().Alloc_Vertexs(c);
  if (v.errorCount == 0) v.Storage().Alloc_Edges(c);
  if (v.errorCount) return false;
  c->vertexCount = j + 1;
  c->edgeCount = j;
  double x = 0, y = 0;
  for (int k = 0; k < j; ++k) {
    // Steps are offsets and points are positions, so they are summed: (5, 0) and (0, 5) give the
    // points (0, 0), (5, 0) and (5, 5).
    x += s->StepWidth[first + k + 1];
    y += s->StepHeight[first + k + 1];
    tag_FVECTOR* p = Get_Vertex(c->vertexs, k + 1);
    p->x = x, p->y = y;
    tag_EDGE* e = Get_Edge(c->edges, k);
    e->startVertex = k, e->endVertex = k + 1;
  }
  return true;
}

// The polyline written back as steps, one for each point after the first;
// the count of steps in use follows.
void Chunk_To_Profile(tag_IFF_EXTRUSION* s, int first, const tag_DXF_DATA* c, int32_t* count) {
  const int n = s->TotalBevels;
  *count = 1;
  if (!c->vertexs) return;
  // All steps of this half are cleared first, so a polyline that lost points leaves no old steps
  // behind its end.
  for (int k = 1; k <= n; ++k) s->StepWidth[first + k] = s->StepHeight[first + k] = 0;
  int steps = 0;
  const tag_FVECTOR* prev = Get_Vertex(c->vertexs, 0);
  // Points beyond TotalBevels steps are dropped, because the slots after them belong to the other
  // half or lie past the arrays.
  for (int i = 1; i < c->vertexCount && prev && steps < n; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    if (!p) break;
    ++steps;
    // Only differences are stored, so the position of the whole polyline does not matter.
    s->StepWidth[first + steps] = p->x - prev->x;
    s->StepHeight[first + steps] = p->y - prev->y;
    prev = p;
  }
  // The count is at least 1: a polyline of one point becomes one step of no length.
  if (steps > 0) *count = steps;
}

tag_DXF_LAYER* New_Bevel_Layer(const char* name) {
  auto* l = Model_New<tag_DXF_LAYER>(1);
  if (!l) return nullptr;
  my_strcpy(l->name, sizeof l->name, name);
  l->origLD.colorNumber = 7;
  l->used = l->display = 1;
  return l;
}

// Points the view at the chunks in drawDXF, which must be set before the call. Position and
// distance are worked out once for each of the two views; the rotation, grid switches and parallel
// view are set at every call.
void Fit_Camera(TVexaBase& v, bool bevels) {
  tag_OBJECT_DATA* m = v.currentModel;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i)
      if (const tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) {
        const double q[3] = {p->x, p->y, p->z};
        for (int k = 0; k < 3; ++k) {
          // The first vertex replaces the zeros, so the origin does not enter the box unless a
          // vertex lies there.
          lo[k] = any ? std::min(lo[k], q[k]) : q[k];
          hi[k] = any ? std::max(hi[k], q[k]) : q[k];
        }
        any = true;
      }
  m->displayListsDirty = 1;
  m->currentCamera = bevels ? &m->outlineCamera2 : &m->outlineCamera;
  m->currentViewScale = &m->viewScales[bevels ? 2 : 1];
  tag_VIEW_CAMERA* cam = m->currentCamera;
  tag_VIEW_SCALE* record = m->currentViewScale;
  // Once fitted, the camera keeps its position and distance when the view is shown again.
  if (!record->cameraFitted) {
    // The bevel view looks at the origin, where the profiles start; the outline view looks at the
    // middle of the box.
    for (int k = 0; k < 3; ++k) cam->viewPoint[k] = cam->pivotPoint[k] = bevels ? 0.0 : (lo[k] + hi[k]) / 2;
    double width = std::fabs(hi[0] - lo[0]), height = std::fabs(hi[1] - lo[1]);
    // A shape that begins at zero lies on one side of it, so its extent is doubled. A bevel box of
    // 0 to 10 by 0 to 5 becomes 20 by 10 and gives the distance 20 * 3 = 60.
    if (lo[0] == 0.0 || hi[0] == 0.0) width *= 2;
    if (lo[1] == 0.0 || hi[1] == 0.0) height *= 2;
    // Avoids a distance of zero when there are no vertices or all share one spot; the bevel view
    // then gets 300.
    if (width < kZero && height < kZero) width = 100;
    cam->homeDistance = cam->cameraDistance = std::max(width, height) * (bevels ? 3.0 : 1.5);
    cam->fieldOfView = cam->cameraType == kCameraRoaming ? v.set.view.roamingFieldOfView : 30.0;
    record->cameraFitted = 1;
  }
  cam->rotateX = 90.0;
  cam->rotateY = cam->rotateZ = 0.0;
  if (record->gridSpacing <= 0) record->gridSpacing = 10;
  record->gridOn = record->gridStale = record->snapToGrid = 0;
  // Back_To_Model_View restores this value. A second call before it would save the forced 1, which
  // is why Switch_Bevel_Set stops the view before showing it again.
  m->parallelViewKept = m->parallelView;
  m->parallelView = 1;
  tag_DXF_DATA* first = m->firstDXF;
  // The chunks of this view stand in as the model just while the extents are calculated, and the
  // real list is put back at once.
  m->firstDXF = m->drawDXF;
  v.Geometry().Calculate_dwgDXF_Min_Max();
  m->firstDXF = first;
  v.projectionDirty = 1;
}

void Back_To_Model_View(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  m->currentCamera = &m->mainCamera;
  m->currentViewScale = &m->viewScales[0];
  m->parallelView = m->parallelViewKept;
  m->drawDXF = m->firstDXF;
  m->toolMode = kToolNone;
  v.projectionDirty = 1;
}
}  // namespace

// With which = 1 the held outlines are shown directly, so edits change them at once. With which =
// 0 the profiles are copied into temporary chunks, and edits reach the bevel set only through
// Stop_Show_Bevels_Outlines.
void TEditPart::Show_Bevels_Outlines(int which) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_IFF_EXTRUSION* s = m->currentExtrusionSettings;
  if ((which == 0 && !s) || (which == 1 && !m->extrudeDXF) || (which != 0 && which != 1)) return;
  if (which == 1) {
    m->toolMode = kToolOutlines;
    m->drawDXF = m->extrudeDXF;
    Fit_Camera(core, false);
    return;
  }
  m->toolMode = kToolBevels;
  if (!s->InsetDistance) core.Extrude().aka_AllocInside_IFF_Extrude(s);
  tag_DXF_DATA* upper = core.errorCount ? nullptr : core.Storage().Get_New_DXF_Data();
  tag_DXF_DATA* lower = upper ? core.Storage().Get_New_DXF_Data() : nullptr;
  if (upper) ++m->dxfCount;
  if (lower) ++m->dxfCount;
  m->bevelDXF[0] = upper;
  m->bevelDXF[1] = lower;
  if (upper && lower) {
    upper->next = lower;
    lower->prev = upper;
    m->drawDXF = upper;
    m->bevelLayerU = New_Bevel_Layer("Bevel_U");
    m->bevelLayerL = m->bevelLayerU ? New_Bevel_Layer("Bevel_L") : nullptr;
    if (!m->bevelLayerL) ++core.errorCount;
  }
  if (core.errorCount == 0) {
    m->bevelLayers = m->bevelLayerU;
    m->bevelLayerU->next = m->bevelLayerL;
    m->bevelLayerL->prev = m->bevelLayerU;
    upper->layer = m->bevelLayerU;
    lower->layer = m->bevelLayerL;
    // Both halves share the step arrays: the upper one starts at slot 0, the lower one at
    // TotalBevels. With TotalBevels = 5 the upper steps are 1 to 5 and the lower steps 6 to 10.
    if (Profile_To_Chunk(core, s, 0, s->UpperCount, upper))
      Profile_To_Chunk(core, s, s->TotalBevels, s->LowerCount, lower);
  }
  if (core.errorCount == 0) Fit_Camera(core, true);
  if (core.errorCount) {
    // A view that could not be built completely is taken down whole; Free_bevelDXF skips the
    // pieces that were not made.
    Free_bevelDXF();
    Back_To_Model_View(core);
    core.errorCount = 0;
  }
}

void TEditPart::Stop_Show_Bevels_Outlines() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->toolMode != kToolBevels && m->toolMode != kToolOutlines) return;
  tag_IFF_EXTRUSION* s = m->currentExtrusionSettings;
  if (m->toolMode == kToolBevels && s && m->bevelDXF[0] && m->bevelDXF[1]) {
    // A polyline of 8 points needs 7 steps, so a set with TotalBevels = 5 is grown to 7. The
    // larger of the two values is asked for, so the set does not shrink.
    const int most = std::max(m->bevelDXF[0]->vertexCount, m->bevelDXF[1]->vertexCount);
    if (s->TotalBevels < most - 1 || !s->InsetDistance)
      core.Extrude().aka_ReAllocInside_IFF_Extrude(s, std::max(most - 1, s->TotalBevels));
    // A set that could not grow keeps the points that fit.
    if (s->StepWidth && s->StepHeight) {
      Chunk_To_Profile(s, 0, m->bevelDXF[0], &s->UpperCount);
      // TotalBevels is read after the growth, because it also decides where the lower half begins.
      Chunk_To_Profile(s, s->TotalBevels, m->bevelDXF[1], &s->LowerCount);
    }
  }
  Free_bevelDXF();
  Back_To_Model_View(core);
}

// Frees the temporary chunks and layers after clearing the pointers to them held in the work area.
// The loops run over references and null each slot, so a repeated call finds nothing to free.
void TEditPart::Free_bevelDXF() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_DATA*& c : m->bevelDXF) {
    if (!c) continue;
    if (m->drawDXF == c) m->drawDXF = m->firstDXF;
    if (m->editChunk == c || m->markerChunk == c) {
      // A pick on a profile goes with it.
      m->editChunk = m->markerChunk = nullptr;
      m->pickedVertex = m->pickedVertex2 = m->foundVertex = m->pickVertex2 = nullptr;
      m->pickState = m->verticesPicked = m->pickCount = m->groupPicked = 0;
    }
    // The two chunks point at each other, so the links are cut before either is freed.
    c->prev = c->next = nullptr;
    core.Storage().Free_DXF_Data(c);
    c = nullptr;
  }
  for (tag_DXF_LAYER** l : {&m->bevelLayerU, &m->bevelLayerL}) {
    if (!*l) continue;
    if (m->editLayer == *l) m->editLayer = nullptr;
    core.View().Forget_View_References(*l, nullptr);
    Model_Free(*l);
    *l = nullptr;
  }
  m->bevelLayers = nullptr;
}

void TEditPart::Switch_Bevel_Set(tag_IFF_EXTRUSION* set) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->toolMode != kToolBevels || !set || set == m->currentExtrusionSettings || !m->viewOpen) return;
  // Must come before the new set is stored: it writes the edited profiles into
  // currentExtrusionSettings, which still has to be the old set here.
  Stop_Show_Bevels_Outlines();
  m->currentExtrusionSettings = set;
  Show_Bevels_Outlines(0);
  core.View().aka_Close_Viewer(0);
  core.View().aka_Open_Viewer();
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  core.Storage().Free_Point_pointMarkers();
  // Editing starts on the upper profile. If the view could not be built, both pointers are null.
  m->editLayer = m->bevelLayerU;
  m->editChunk = m->bevelDXF[0];
  m->pickTool = 1;
}

// Makes the last point the new origin and reverses the order, so the profile starts from its other
// end. Points (0, 0), (5, 0), (5, 5) become (0, 0), (0, -5), (-5, -5).
void TEditPart::Move_Bevel_Zero() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->toolMode != kToolBevels) return;
  tag_DXF_DATA* c = m->editLayer && m->editLayer == m->bevelLayerU ? m->bevelDXF[0] : m->bevelDXF[1];
  if (!c || !c->vertexs || c->vertexCount < 2) return;
  // A copy and not a pointer, because the loop moves the last vertex too.
  const tag_FVECTOR last = *Get_Vertex(c->vertexs, c->vertexCount - 1);
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    p->x -= last.x, p->y -= last.y, p->z -= last.z;
  }
  // The edges need no change: neighbours in the array are still neighbours after the reversal.
  for (int i = 0, j = c->vertexCount - 1; i < j; ++i, --j)
    std::swap(*Get_Vertex(c->vertexs, i), *Get_Vertex(c->vertexs, j));
  core.projectionDirty = 1;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
  core.View().Draw_Mesh();
}
