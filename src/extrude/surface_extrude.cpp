/*
 * Thickens the open surface of the page's layer into a solid along the z axis of a frame the user
 * has turned. Init records an unrotated "kept" place beside each vertex, and the shown coordinates
 * are worked out from it through MarkMatrix, while UnmarkMatrix takes shown positions back.
 * Extrude moves a chunk's sheet into its backupDXF and builds two copies of it plus the joining
 * faces; Redo only moves those copies, and Undo brings the sheet back. Backups, matrices and
 * pageLayer are shared by these steps, so SetupMatrix has to run before anything that reads the
 * matrices. Finish drops the backups and leaves the mesh at its kept places.
 */
#include "extrude/surface_extrude.h"

#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "geometry/math_types.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/camera.h"
#include "view/view_part.h"

namespace {

// Rotation leaves tiny residues where a coordinate should be zero, so 5e-7 becomes 0 while 2e-6
// stays.
double Surface_Snap(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

// The result is gathered in `r` first, so `in` and `out` may be the same array.
void Surface_Apply(const double m[4][4], const double in[3], double out[3]) {
  double r[3];
  for (int k = 0; k < 3; ++k) r[k] = m[k][0] * in[0] + m[k][1] * in[1] + m[k][2] * in[2] + m[k][3];
  for (int k = 0; k < 3; ++k) out[k] = Surface_Snap(r[k]);
}

void Surface_Identity(double m[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

// Each new factor multiplied in on the left.
void Surface_Left(double acc[4][4], const double f[4][4]) {
  // The product needs its own storage because `acc` is both a factor and the destination.
  double t[4][4];
  TGeometryPart::Matrix_Multiply(t, f, acc);
  std::memcpy(acc, t, sizeof t);
}

// Ry(y) · Rx(x) · Rz(z), the view camera's order.
void Surface_Rotation(double out[4][4], const double a[3]) {
  double s[4][4];
  Surface_Identity(out);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(s, a[2], kRotateStandard);
  Surface_Left(out, s);
  TGeometryPart::Init_Set_Matrix_Rotate_X(s, a[0], kRotateStandard);
  Surface_Left(out, s);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(s, a[1], kRotateStandard);
  Surface_Left(out, s);
}

// Visits the vertices that exist, passing the shown vertex to change and its kept place to read
// only. A chunk without a vertex array is passed over.
template <class F>
void Surface_Vertices(tag_DXF_DATA* c, F f) {
  for (int i = 0; c->vertexs && i < c->vertexCount; ++i)
    if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) f(p, Vertex_Aux(c->vertexs, i).v);
}

// Each vertex of the chunk with its kept place to change, which `make` gives
// every vertex; otherwise a chunk without kept places is left as it is.
// Memory running out stops the walk (said and counted).
template <class F>
void Surface_Kept(tag_DXF_DATA* c, bool make, F f) {
  if (!c->vertexs || (!make && !Has_Vertex_Aux(c->vertexs))) return;
  for (int i = 0; i < c->vertexCount; ++i)
    if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) {
      double* kept = Vertex_Aux_Set(c->vertexs, i);
      if (!kept) return;
      f(p, kept);
    }
}

}  // namespace

TExtrude2DSurface::TExtrude2DSurface(TVexaBase* core) : v_(core) {
  Surface_Identity(MarkMatrix);
  Surface_Identity(UnmarkMatrix);
}

// Starts a session on the current model. Backups of an earlier session are dropped first, so
// whatever shape the chunks have now becomes the starting shape and can no longer be undone.
void TExtrude2DSurface::Init() {
  TVexaBase& v = *v_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.errorCount = v.viewAbort = 0;
  pageLayer = nullptr;
  // While the page is open the view draws its layer in the target colour
  // and every other layer in the colour of the rest.
  m->editLayer = m->moveLayer = nullptr;
  m->layerHighlight = m->layerAdjustMode = 1;
  FreeAllBackupData();
  states_.clear();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    tag_SURFACE_EXTRUDE& s = State(l);
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    // The kept places are taken from the coordinates as they stand, and the same walk collects the
    // layer's box. `any` lets the first vertex replace the starting zeros, which would otherwise
    // pull the box towards the origin.
    For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) {
      Surface_Kept(c, true, [&](tag_FVECTOR* p, double* kept) {
        const double xyz[3] = {p->x, p->y, p->z};
        for (int k = 0; k < 3; ++k) {
          kept[k] = xyz[k];
          lo[k] = any ? std::fmin(lo[k], xyz[k]) : xyz[k];
          hi[k] = any ? std::fmax(hi[k], xyz[k]) : xyz[k];
        }
        any = true;
      });
    });
    // The middle of the box is the pivot of later rotations: x from 2 to 8 gives 5. A layer
    // without vertices gets 0, 0, 0.
    for (int k = 0; k < 3; ++k) s.planeCenter[k] = (lo[k] + hi[k]) / 2;
  }
}

// Only the saved sheets are freed; the chunks keep their present geometry. An extruded chunk
// therefore stays extruded, and Undo finds nothing to restore for it.
void TExtrude2DSurface::FreeAllBackupData() {
  TVexaBase& v = *v_;
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next)
    if (c->backupDXF) {
      v.Storage().Free_DXF_Data(c->backupDXF);
      c->backupDXF = nullptr;
    }
}

// A chunk's backup is also the mark that it has been extruded, so one is enough to answer for the
// layer.
bool TExtrude2DSurface::Has_Backup(tag_DXF_LAYER* layer) {
  bool found = false;
  For_Layer_Chunks(v_->currentModel, layer, [&](tag_DXF_DATA* c) { found = found || c->backupDXF; });
  return found;
}

// Rebuilds both matrices from the page layer's centre and rotation; without a page both stay the
// identity. Call it again after either value changes, since nothing else here refreshes them.
void TExtrude2DSurface::SetupMatrix() {
  Surface_Identity(MarkMatrix);
  Surface_Identity(UnmarkMatrix);
  if (!pageLayer) return;
  const tag_SURFACE_EXTRUDE& s = State();
  const double* c = s.planeCenter;
  const double* a = s.rotation;
  double t[4][4];
  // The centre is moved to the origin, the turn made, and the centre moved back, so the pivot
  // itself stays put. With centre (5, 0, 0) and 180 degrees about z, the point (6, 0, 0) goes to
  // (1, 0, 0), (-1, 0, 0) and then (4, 0, 0).
  TGeometryPart::Init_Set_Matrix_Translate(MarkMatrix, -c[0], -c[1], -c[2]);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(t, a[2], kRotateStandard);
  Surface_Left(MarkMatrix, t);
  TGeometryPart::Init_Set_Matrix_Rotate_X(t, a[0], kRotateStandard);
  Surface_Left(MarkMatrix, t);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(t, a[1], kRotateStandard);
  Surface_Left(MarkMatrix, t);
  TGeometryPart::Init_Set_Matrix_Translate(t, c[0], c[1], c[2]);
  Surface_Left(MarkMatrix, t);
  // The inverse needs the negated angles in the opposite order, Y, X, Z, about the same centre.
  // Changing the order above without this one would make kept places drift from the shown ones.
  TGeometryPart::Init_Set_Matrix_Translate(UnmarkMatrix, -c[0], -c[1], -c[2]);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(t, -a[1], kRotateStandard);
  Surface_Left(UnmarkMatrix, t);
  TGeometryPart::Init_Set_Matrix_Rotate_X(t, -a[0], kRotateStandard);
  Surface_Left(UnmarkMatrix, t);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(t, -a[2], kRotateStandard);
  Surface_Left(UnmarkMatrix, t);
  TGeometryPart::Init_Set_Matrix_Translate(t, c[0], c[1], c[2]);
  Surface_Left(UnmarkMatrix, t);
}

void TExtrude2DSurface::GetRotationAngles(double* x, double* y, double* z) {
  *x = *y = *z = 0;
  tag_VIEW_CAMERA* cam = v_->currentModel->currentCamera;
  if (!pageLayer || !cam) return;
  double layer[4][4], view[4][4], r[4][4];
  Surface_Rotation(layer, State().rotation);
  const double va[3] = {cam->rotateX, cam->rotateY, cam->rotateZ};
  Surface_Rotation(view, va);
  TGeometryPart::Matrix_Multiply(r, view, layer);
  const tag_EULERANGLES e = TGeometryPart::ZXY_Matrix_To_EulerAngles(r);
  *x = std::floor(e.x), *y = std::floor(e.y), *z = std::floor(e.z);
}

void TExtrude2DSurface::GetMinMaxObject() {
  if (!pageLayer) return;
  tag_SURFACE_EXTRUDE& s = State();
  bool any = false;
  For_Layer_Chunks(v_->currentModel, pageLayer, [&](tag_DXF_DATA* c) {
    Surface_Vertices(c, [&](tag_FVECTOR* p, const double*) {
      const double xyz[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) {
        s.minimum[k] = any ? std::fmin(s.minimum[k], xyz[k]) : xyz[k];
        s.maximum[k] = any ? std::fmax(s.maximum[k], xyz[k]) : xyz[k];
      }
      any = true;
    });
  });
  // An empty layer gets a zero box rather than the values of an earlier call.
  if (!any)
    for (int k = 0; k < 3; ++k) s.minimum[k] = s.maximum[k] = 0;
}

// Measures the z range of the saved sheets in the turned frame, so MarkMatrix must be current.
// Reading the backups keeps the thickness already added out of the range. When the layer has no
// backups the earlier range is left standing.
void TExtrude2DSurface::GetOrigMinMaxZ() {
  if (!pageLayer) return;
  bool any = false;
  For_Layer_Chunks(v_->currentModel, pageLayer, [&](tag_DXF_DATA* c) {
    if (!c->backupDXF) return;
    Surface_Vertices(c->backupDXF, [&](tag_FVECTOR*, const double* kept) {
      double q[3];
      Surface_Apply(MarkMatrix, kept, q);
      OrigMinZ = any ? std::fmin(OrigMinZ, q[2]) : q[2];
      OrigMaxZ = any ? std::fmax(OrigMaxZ, q[2]) : q[2];
      any = true;
    });
  });
}

// The two copies of the sheet: F at index i, O at n + i.
void TExtrude2DSurface::Place(tag_DXF_DATA* chunk, tag_DXF_DATA* backup, bool indexWords) {
  // Both copies start from the sheet's kept place, never from their own last position, so repeated
  // calls with new settings do not add up. With 4 sheet vertices, vertex 1 has its copies at 1 and
  // 5.
  const tag_SURFACE_EXTRUDE& s = State();
  const double A = s.adjust, T = s.thickness;
  const int n = backup->vertexCount;
  for (int i = 0; i < n; ++i) {
    tag_FVECTOR* S = Get_Vertex(backup->vertexs, i);
    tag_FVECTOR* F = i < chunk->vertexCount ? Get_Vertex(chunk->vertexs, i) : nullptr;
    tag_FVECTOR* O = n + i < chunk->vertexCount ? Get_Vertex(chunk->vertexs, n + i) : nullptr;
    if (!S) continue;
    double p[3];
    Surface_Apply(MarkMatrix, Vertex_Aux(backup->vertexs, i).v, p);
    // By default both copies follow the sheet: z 2, adjust 0.5 and thickness 3 give F at 2.5 and O
    // at 5.5.
    double zF = p[2] + A, zO = p[2] + A + T;
    // Mode 1 flattens the upper copy at the sheet's highest z, mode 2 the lower copy at its
    // lowest. The sign of T decides which copy is upper: with OrigMaxZ 4, adjust 0.5 and T 3, mode
    // 1 puts O at 7.5 throughout while F still follows the sheet. With T 0 neither mode applies
    // and the copies coincide.
    if (s.planeMode == 1 && T > 0) zO = OrigMaxZ + A + T;
    if (s.planeMode == 1 && T < 0) zF = OrigMaxZ + A;
    if (s.planeMode == 2 && T > 0) zF = OrigMinZ + A;
    if (s.planeMode == 2 && T < 0) zO = OrigMinZ + A + T;
    const double zs[2] = {zF, zO};
    tag_FVECTOR* copies[2] = {F, O};
    for (int k = 0; k < 2; ++k) {
      tag_FVECTOR* w = copies[k];
      if (!w) continue;
      // The vertex's own index in the chunk is written only while the extrusion is first built,
      // before its edges and faces are set.
      if (indexWords) w->work = k * n + i;
      w->x = p[0], w->y = p[1], w->z = zs[k];
      w->u = S->u, w->v = S->v;
      const double shown[3] = {w->x, w->y, w->z};
      double* kept = Vertex_Aux_Set(chunk->vertexs, k * n + i);
      if (!kept) return;
      // The thickness was added in the turned frame, so the new place is carried back to the
      // unrotated one. That keeps the direction of the extrusion when the rotation is later
      // cleared or the page finished.
      Surface_Apply(UnmarkMatrix, shown, kept);
    }
  }
}

void TExtrude2DSurface::Extrude() {
  TVexaBase& v = *v_;
  tag_OBJECT_DATA* m = v.currentModel;
  SetupMatrix();
  v.errorCount = v.viewAbort = 0;
  if (!pageLayer) return;
  For_Layer_Chunks(m, pageLayer, [&](tag_DXF_DATA* c) {
    // Chunks already extruded are skipped, so calling this twice does not thicken them again;
    // chunks without faces have no surface to extrude. After the first error the remaining chunks
    // are left alone.
    if (v.errorCount || c->backupDXF || !c->faces) return;
    v.SetStatusbarText("Extrude Plane");
    tag_DXF_DATA* b = v.Storage().Alloc_DXF_Data(kBlockChunks, nullptr, c->layer);
    if (!b) {
      // The rollback below is chosen by this counter, so a failed allocation must show in it even
      // if the allocator did not count it.
      if (!v.errorCount) ++v.errorCount;
      return;
    }
    b->layer = c->layer;
    // The backup has to be attached before the transfer and the z range, since both reach it
    // through the chunk.
    c->backupDXF = b;
    v.Storage().TransferToBackup_DXF_Data(c);
    GetOrigMinMaxZ();
    // The boundary counts feed both the sizing of the new mesh and the building of its faces, so
    // this comes first.
    v.Meshops().Find_Boundary_Edges(b, &BoundaryVertexCount, &BoundaryEdgeCount);
    if (!v.errorCount) v.Meshops().Setup_extrudeStlDXF(c, b, BoundaryVertexCount, BoundaryEdgeCount);
    if (v.errorCount) return;
    Place(c, b, true);
    v.Meshops().Set_Edges_Faces_extrudeStlDXF(c, b, BoundaryVertexCount);
  });
  if (!v.errorCount) {
    ResetDisplayWindow();
    return;
  }
  // Everything goes back as it was; the caller sees the failure in the counter.
  For_Layer_Chunks(m, pageLayer, [&](tag_DXF_DATA* c) {
    if (!c->backupDXF) return;
    tag_DXF_DATA* b = c->backupDXF;
    v.Storage().TransferFromBackup_DXF_Data(c);
    v.Storage().Free_DXF_Data(b);
  });
}

void TExtrude2DSurface::Undo() {
  TVexaBase& v = *v_;
  SetupMatrix();
  if (!pageLayer) return;
  bool restored = false;
  For_Layer_Chunks(v.currentModel, pageLayer, [&](tag_DXF_DATA* c) {
    if (!c->backupDXF) return;
    tag_DXF_DATA* b = c->backupDXF;
    v.Storage().TransferFromBackup_DXF_Data(c);
    v.Storage().Free_DXF_Data(b);
    // The rotation may have changed since the sheet was saved, so its shown coordinates are worked
    // out afresh from the kept places.
    Surface_Kept(c, false, [&](tag_FVECTOR* p, double* kept) {
      double q[3];
      Surface_Apply(MarkMatrix, kept, q);
      p->x = q[0], p->y = q[1], p->z = q[2];
    });
    restored = true;
  });
  if (restored) ResetDisplayWindow();
}

// Applies changed thickness, adjust, plane mode or rotation to chunks already extruded. The vertex
// count does not depend on these, so edges and faces stay and only positions move. The matrices
// come before the z range, which is measured through them.
void TExtrude2DSurface::Redo() {
  if (!pageLayer) return;
  SetupMatrix();
  GetOrigMinMaxZ();
  For_Layer_Chunks(v_->currentModel, pageLayer, [&](tag_DXF_DATA* c) {
    if (c->backupDXF && c->faces) Place(c, c->backupDXF, false);
  });
  ResetDisplayWindow();
}

void TExtrude2DSurface::CheckRotationAngles(double* x, double* y, double* z) {
  if (!x || !y || !z) return;
  for (double* a : {x, y, z}) {
    // Infinity or NaN would pass through the rounding and spoil the matrices.
    if (!std::isfinite(*a)) *a = 0;
    *a = std::floor(*a * 1000 + 1e-9) * 0.001;
    *a = std::fmod(*a, 360.0);
    // Also turns the minus zero that -360 leaves into a plain zero.
    if (std::fabs(*a) < 0.0005) *a = 0;
  }
}

void TExtrude2DSurface::MarkRotations() {
  tag_VIEW_CAMERA* cam = v_->currentModel->currentCamera;
  if (!pageLayer || !cam) return;
  tag_SURFACE_EXTRUDE& s = State();
  GetRotationAngles(&s.rotation[0], &s.rotation[1], &s.rotation[2]);
  // The camera is zeroed only after its angles were read, and the layer's rotation must be stored
  // before the vertices are worked out from it.
  cam->rotateX = cam->rotateY = cam->rotateZ = 0;
  v_->Display_Camera_Settings();
  SetVertsUsingMarkMatrix();
  ResetDisplayWindow();
}

void TExtrude2DSurface::ClearRotations() {
  TVexaBase& v = *v_;
  tag_VIEW_CAMERA* cam = v.currentModel->currentCamera;
  if (!pageLayer || !cam) return;
  GetRotationAngles(&cam->rotateX, &cam->rotateY, &cam->rotateZ);
  v.Display_Camera_Settings();
  for (double& a : State().rotation) a = 0;
  For_Layer_Chunks(v.currentModel, pageLayer, [&](tag_DXF_DATA* c) {
    // Kept places are the unrotated ones, so copying them back needs no matrix; extruded chunks
    // have them too, from Place.
    Surface_Kept(c, false, [](tag_FVECTOR* p, double* kept) { p->x = kept[0], p->y = kept[1], p->z = kept[2]; });
  });
  ResetDisplayWindow();
}

void TExtrude2DSurface::SetVertsUsingMarkMatrix() {
  SetupMatrix();
  if (!pageLayer) return;
  For_Layer_Chunks(v_->currentModel, pageLayer, [&](tag_DXF_DATA* c) {
    Surface_Kept(c, false, [&](tag_FVECTOR* p, double* kept) {
      double q[3];
      Surface_Apply(MarkMatrix, kept, q);
      p->x = q[0], p->y = q[1], p->z = q[2];
    });
  });
}

// Unlike ResetDisplayWindow, this neither sets the edit layer nor recalculates the model's
// extents.
void TExtrude2DSurface::AdjustMarkedRotations() {
  SetVertsUsingMarkMatrix();
  v_->Geometry().SetBoundingBoxAllLayers(v_->currentModel->firstDXF);
  v_->currentModel->displayListsDirty = 1;
  v_->View().Draw_Mesh();
}

// The view is stored with the page's layer, so each layer has its own, and a later save replaces
// it.
void TExtrude2DSurface::SaveViewOpts() {
  tag_VIEW_CAMERA* cam = v_->currentModel->currentCamera;
  if (!pageLayer || !cam) return;
  tag_SURFACE_EXTRUDE& s = State();
  for (int k = 0; k < 3; ++k) s.viewCentre[k] = cam->viewPoint[k];
  s.viewDistance = cam->cameraDistance;
  s.viewFieldOfView = cam->fieldOfView;
  s.viewRotation[0] = cam->rotateX, s.viewRotation[1] = cam->rotateY, s.viewRotation[2] = cam->rotateZ;
  s.viewSaved = 1;
}

void TExtrude2DSurface::RestoreViewOpts() {
  tag_VIEW_CAMERA* cam = v_->currentModel->currentCamera;
  // Without an earlier save the stored values mean nothing, so the camera is left as it is.
  if (!pageLayer || !cam || !State().viewSaved) return;
  const tag_SURFACE_EXTRUDE& s = State();
  for (int k = 0; k < 3; ++k) cam->viewPoint[k] = s.viewCentre[k];
  cam->cameraDistance = s.viewDistance;
  cam->fieldOfView = s.viewFieldOfView;
  cam->rotateX = s.viewRotation[0], cam->rotateY = s.viewRotation[1], cam->rotateZ = s.viewRotation[2];
  v_->Display_Camera_Settings();
}

void TExtrude2DSurface::ResetDisplayWindow() {
  TVexaBase& v = *v_;
  v.currentModel->editLayer = pageLayer;
  v.Geometry().Calculate_dwgDXF_Min_Max();
  v.Geometry().SetBoundingBoxAllLayers(v.currentModel->firstDXF);
  v.currentModel->displayListsDirty = 1;
  v.View().Draw_Mesh();
}

// Closes the session for the whole model, not just the page's layer. Dropping the backups makes
// extrusions permanent.
void TExtrude2DSurface::Finish() {
  TVexaBase& v = *v_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (cam) {
    GetRotationAngles(&cam->rotateX, &cam->rotateY, &cam->rotateZ);
    v.Display_Camera_Settings();
  }
  FreeAllBackupData();
  // The geometry goes back to the unrotated frame before the extents, centre and viewpoint are
  // derived from it.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    Surface_Kept(c, false, [](tag_FVECTOR* p, double* kept) { p->x = kept[0], p->y = kept[1], p->z = kept[2]; });
  v.Geometry().Calculate_dwgDXF_Min_Max();
  v.Geometry().Set_objCenterPoint();
  v.Geometry().Set_viewpoint();
  v.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  v.Meshops().Check_For_Quads_After_Read();
  v.Storage().Get_Layer_Totals(m->firstDXF);
  v.Meshops().SetQuadFaceBlockFlag();
  // The page is closed at the next idle, also when no view was set up.
  v.MainWindow().extrudeStlPlaneDlgCloseRequest = 1;
  m->editLayer = m->moveLayer = nullptr;
  m->layerHighlight = m->layerAdjustMode = 0;
  m->displayListsDirty = 1;
  v.View().Draw_Mesh();
}
