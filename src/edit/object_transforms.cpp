// Whole-model transforms (mirror and rotation), the saved positions of the
// edited chunk's vertices, and a rotation step about the view's axes turned
// into stored angles. The products are done here in plain arithmetic so
// that they work with no view open (batch runs).
#include <cmath>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "geometry/math_types.h"
#include "meshops/meshops_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "ui/ui_part.h"
#include "view/camera.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Rewrites model coordinates in place. Flip, rotation, move and scale each carry one mapping
// through the vertices, text, layer pivots, scene cameras and lights, so that these stay together,
// then refresh the extents, the centre and the layer boxes. Matrices act on column vectors, so the
// rightmost factor of a product works first. Points take the full matrix, directions only its
// turning part. Scaling and moving test the vertices for overflow before the first one is written.
// The rest saves and restores the edited chunk's vertices and changes stored or view angles
// without touching geometry.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Removes rounding noise: turning (1, 0, 0) by 90 degrees about z leaves about 6e-17 in x, which
// becomes 0. A real value below a millionth is lost in the same way.
double Zero_Tiny(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

void Transform_Point(const double m[4][4], double p[3], bool withTranslation) {
  // Each row reads all three old values, so p may be overwritten only when the last row is done.
  double out[3];
  for (int r = 0; r < 3; ++r)
    out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + (withTranslation ? m[r][3] : 0.0);
  for (int r = 0; r < 3; ++r) p[r] = Zero_Tiny(out[r]);
}

// For directions held in single precision: worked out in double, without translation, and not
// brought back to unit length.
template <class T>
void Transform_Floats(const double m[4][4], T* v) {
  double p[3] = {double(v[0]), double(v[1]), double(v[2])};
  Transform_Point(m, p, false);
  for (int k = 0; k < 3; ++k) v[k] = T(my_double_to_float(p[k]));
}

// R = Ry(y) · Rx(x) · Rz(z), right-handed, degrees.
void Rotation_Of(double out[4][4], double x, double y, double z) {
  double rx[4][4], ry[4][4], rz[4][4], t[4][4];
  TGeometryPart::Init_Set_Matrix_Rotate_X(rx, x, kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(ry, y, kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(rz, z, kRotateStandard);
  // A point turns about z first, then x, then y, and the order matters: with x and z both 90, (1,
  // 0, 0) goes to (0, 1, 0) and then to (0, 0, 1).
  TGeometryPart::Matrix_Multiply(t, rx, rz);
  TGeometryPart::Matrix_Multiply(out, ry, t);
}

// T(c) · R · T(−c).
void About_Point(double out[4][4], const double r[4][4], const double c[3]) {
  double a[4][4], b[4][4], t[4][4];
  TGeometryPart::Init_Set_Matrix_Translate(a, c[0], c[1], c[2]);
  TGeometryPart::Init_Set_Matrix_Translate(b, -c[0], -c[1], -c[2]);
  // Brings c to the origin, turns there and moves back. With c at (10, 0, 0) and 90 degrees about
  // z, (11, 0, 0) ends at (10, 1, 0).
  TGeometryPart::Matrix_Multiply(t, r, b);
  TGeometryPart::Matrix_Multiply(out, a, t);
}

// A scene camera's orientation (an axis and an angle in radians) as the
// rotation that takes its resting axes to the world's.
void Orientation_Matrix(const float o[4], double m[4][4]) {
  const double n = std::sqrt(double(o[0]) * o[0] + double(o[1]) * o[1] + double(o[2]) * o[2]);
  // The identity is set first, so an orientation without a usable axis means no turn.
  TGeometryPart::Matrix_Init(m);
  if (n < 1e-12) return;
  const tag_QUAT axisAngle{o[0] / n, o[1] / n, o[2] / n, o[3] * kDegreesPerRadian};
  const tag_QUAT q = TGeometryPart::AxisAngle_To_Quaternion(&axisAngle);
  TGeometryPart::Quaternion_To_Matrix(&q, m);
}

// The way back from Orientation_Matrix: the angle returns to radians and the axis to unit length.
// The matrix must be a pure rotation, since a quaternion cannot hold a mirror.
void Set_Orientation(float o[4], const double m[4][4]) {
  const tag_QUAT q = TGeometryPart::Matrix_To_Quaternion(m);
  const tag_QUAT a = TGeometryPart::Quaternion_To_AxisAngle(&q);
  const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  // With no turn there is no axis to divide by, so a fixed one with angle 0 is stored.
  if (n < 1e-9 || std::fabs(a.w) < 1e-9) {
    o[0] = o[1] = 0, o[2] = 1, o[3] = 0;
    return;
  }
  const double v[4] = {a.x / n, a.y / n, a.z / n, a.w / kDegreesPerRadian};
  for (int k = 0; k < 4; ++k) o[k] = float(my_double_to_float(Zero_Tiny(v[k])));
}

// The camera turned with the model by `turn` (world = turn · own).
void Turn_Camera(const double turn[4][4], float orientation[4]) {
  double own[4][4], both[4][4];
  Orientation_Matrix(orientation, own);
  TGeometryPart::Matrix_Multiply(both, turn, own);
  Set_Orientation(orientation, both);
}

// The camera flipped with the model along `axis`: it looks and stands as
// the flipped picture, its right hand turned over so that it stays a camera
// (its resting right is +x).
void Flip_Camera(int axis, float orientation[4]) {
  double flip[4][4], right[4][4], own[4][4], t[4][4], both[4][4];
  TGeometryPart::Matrix_Init(flip);
  TGeometryPart::Matrix_Init(right);
  flip[axis][axis] = -1;
  right[0][0] = -1;
  Orientation_Matrix(orientation, own);
  TGeometryPart::Matrix_Multiply(t, own, right);
  // Each of the two mirrors has determinant -1, so together they give a proper rotation that
  // Set_Orientation can store. For a camera at rest, axis 0 gives the identity and axis 2 a half
  // turn about y.
  TGeometryPart::Matrix_Multiply(both, flip, t);
  Set_Orientation(orientation, both);
}

}  // namespace

// Mirrors the model in the middle plane of its own box, so the box stays where it was. An axis
// outside 0 to 2 does nothing.
void TEditPart::Object_DoFlip(int axis) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (axis < 0 || axis > 2) return;
  core.SetCursor_ScreenBusy();
  // Taken from the stored extents before a vertex moves; they must be up to date. From 2 to 10 the
  // plane is at 6, and 3 goes to 9.
  const double c = (m->modelMin[axis] + m->modelMax[axis]) / 2;
  auto mirror = [&](double& v) { v = (v - c) * -1.0 + c; };
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) {
    for (int i = 0; i < d->vertexCount; ++i)
      if (tag_FVECTOR* v = Get_Vertex(d->vertexs, i)) mirror(axis == 0 ? v->x : axis == 1 ? v->y : v->z);
    // Only the insertion point moves; the text keeps its axes, so it is not written backwards.
    if (d->text) mirror(d->text->insertion[axis]);
    if (d->faces && d->faceCount) {
      // A mirror turns the winding of each face round, so the corners are reversed to keep the
      // front in front.
      core.Meshops().Align_Reverse_Triangles(d);
      // The reversal negated whole normals; only the mirrored axis turns.
      for (int i = 0; Has_Face_Extras(d->faces) && i < d->faceCount; ++i) {
        // On axis 0 a normal (0.6, 0.8, 0) arrives here as (-0.6, -0.8, 0) and leaves as (-0.6,
        // 0.8, 0).
        tag_FACE_CORNERS* f = Face_Extra_Set(d->faces, i);
        for (int k = 0; f && k < 3; ++k)
          for (int j = 0; j < 3; ++j)
            if (j != axis) f->normals[k][j] = -f->normals[k][j];
      }
    }
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) mirror(l->position[axis]);
  // Cameras and lights flip with the model: a camera keeps looking at what
  // it showed, a light keeps lighting it.
  for (tag_SCENE_CAMERA* s = m->sceneCameras; s; s = s->next) {
    mirror(s->position[axis]);
    Flip_Camera(axis, s->orientation);
  }
  for (tag_SCENE_LIGHT* s = m->sceneLights; s; s = s->next) {
    mirror(s->position[axis]);
    s->direction[axis] = -s->direction[axis];
  }
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  m->displayListsDirty = 1;
  m->viewSetupState = 1;
  core.View().aka_View_3D();
  core.SetCursor_ScreenDefault();
}

// Kinds 0 to 2 turn by angle, in radians, about x, y or z. Kind 3 ignores angle and bakes the
// current view's rotation into the model. The pivot is the middle of the model's box, or the
// origin when rotateAboutOrigin is set.
void TEditPart::Object_DoRotation(int kind, double angle, int redraw) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!cam || kind < 0 || kind > 3) return;
  core.SetCursor_ScreenBusy();
  const double degrees = angle * kDegreesPerRadian;
  double centre[3] = {0, 0, 0};
  if (!core.Geometry().rotateAboutOrigin)
    for (int k = 0; k < 3; ++k) centre[k] = (m->modelMin[k] + m->modelMax[k]) / 2;
  double a[3] = {0, 0, 0};
  if (kind < 3) {
    a[kind] = degrees;
  } else {
    // The view's angles pass to the model, so they are read first and then zeroed; left in place,
    // the same turn would show twice.
    a[0] = cam->rotateX, a[1] = cam->rotateY, a[2] = cam->rotateZ;
    cam->rotateX = cam->rotateY = cam->rotateZ = 0;
    core.Display_Camera_Settings();
  }
  double r[4][4], full[4][4];
  Rotation_Of(r, a[0], a[1], a[2]);
  // full is for positions; r alone is for directions, which a shift must not change.
  About_Point(full, r, centre);
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) {
    for (int i = 0; i < d->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(d->vertexs, i);
      if (!v) continue;
      double p[3] = {v->x, v->y, v->z};
      Transform_Point(full, p, true);
      v->x = p[0], v->y = p[1], v->z = p[2];
    }
    if (d->text) Transform_Point(full, d->text->insertion, true);
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) Transform_Point(full, l->position, true);
  for (tag_SCENE_CAMERA* s = m->sceneCameras; s; s = s->next) {
    Transform_Point(full, s->position, true);
    // Positions of scene cameras and lights are kept as doubles but rounded to single precision
    // after the turn.
    for (double& p : s->position) p = my_double_to_float(p);
  }
  for (tag_SCENE_LIGHT* s = m->sceneLights; s; s = s->next) {
    Transform_Point(full, s->position, true);
    for (double& p : s->position) p = my_double_to_float(p);
  }
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) {
    // A pure rotation keeps right angles, so normals can take the same matrix as the points.
    // Turn_Face_Normals, which also meets uneven scales, cannot do this.
    for (int i = 0; Has_Face_Extras(d->faces) && i < d->faceCount; ++i)
      if (tag_FACE_CORNERS* f = Face_Extra_Set(d->faces, i))
        for (auto& n : f->normals) Transform_Floats(r, n);
    if (d->text) {
      Transform_Point(r, d->text->xAxis, false);
      Transform_Point(r, d->text->yAxis, false);
      Transform_Point(r, d->text->extrusion, false);
    }
  }
  for (tag_SCENE_CAMERA* s = m->sceneCameras; s; s = s->next) Turn_Camera(r, s->orientation);
  for (tag_SCENE_LIGHT* s = m->sceneLights; s; s = s->next) Transform_Floats(r, s->direction);
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  // With redraw 0 neither the display lists nor the view are touched; that is left to the caller.
  if (redraw) {
    m->displayListsDirty = 1;
    core.View().aka_Init_FastProjections();
    m->viewSetupState = 1;
    core.View().aka_View_3D();
  }
  core.SetCursor_ScreenDefault();
}

// An equal positive factor on all axes changes no direction, so (2, 2, 2) returns at once. (-1,
// -1, -1) goes on, because it mirrors the model.
void TEditPart::Scale_Face_Normals(tag_DXF_DATA* c, const double f[3], const char* taken) {
  if (f[0] > 0 && f[0] == f[1] && f[1] == f[2]) return;
  const double a[3][3] = {{f[0], 0, 0}, {0, f[1], 0}, {0, 0, f[2]}};
  Turn_Face_Normals(c, a, taken);
}

// Brings faces into line with vertices that the linear map a has moved. taken holds one flag per
// face; null means the whole chunk.
void TEditPart::Turn_Face_Normals(tag_DXF_DATA* c, const double a[3][3], const char* taken) {
  if (!c || !c->faces || c->faceCount <= 0) return;
  // Has to come before the first reversal, while the faces are still as they were.
  Keep_Undo_Faces(c);
  auto in = [&](int i) { return !taken || (i >= 0 && i < c->faceCount && taken[i]); };
  // A negative determinant means the map mirrors. Factors (-1, 1, 1) give -1 and turn the faces;
  // (-1, -1, 1) give 1, a half turn, and leave the winding alone.
  if (Determinant3(a) < 0)
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* face = Get_Connect(c->faces, i);
      // A quad's second half turns with its first, when both were moved.
      if (!face || face->quadPart == 2 || !in(i) || (face->quadMate > 0 && !in(face->quadMate - 1))) continue;
      core.Meshops().Reverse_Triangle(face, c, kReverseTurn, kLeaveEdgeDirections);
    }
  if (!Has_Face_Extras(c->faces)) return;
  double cof[3][3];
  // Under uneven scaling, normals need their own matrix. Stretching x by 2 takes the edge (1, -1,
  // 0) to (2, -1, 0); its normal (1, 1, 0) must become (1, 2, 0) to stay square to it, while the
  // points' matrix would give (2, 1, 0).
  Normal_Matrix(a, cof);
  for (int i = 0; i < c->faceCount; ++i)
    if (in(i))
      if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i))
        for (auto& n : x->normals) Turn_Normal(cof, n);
}

// Tries the scaling without writing anything. Returns the first axis that would overflow, 0 to 2,
// after telling the user, or -1 when all fits. With groupOnly set, only the selected vertices of
// the edited chunk are tried.
int TEditPart::Scale_Past_Range(const double f[3], const double centre[3], const char* title, bool groupOnly) {
  const tag_OBJECT_DATA* m = core.currentModel;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount && (!groupOnly || c == m->editChunk); ++i) {
      if (groupOnly && (i >= m->pointMarkerCount || !m->pointMarkers[i].selected)) continue;
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      if (!v) break;
      const double p[3] = {v->x, v->y, v->z};
      // The same expression as the scaling itself: 1e300 times a factor of 1e10 exceeds a double
      // and becomes infinite, which is caught here.
      for (int k = 0; k < 3; ++k)
        if (!std::isfinite((p[k] - centre[k]) * f[k] + centre[k])) {
          char text[300];
          my_sprintf(text, sizeof text,
                     "The scale factor for %c (%g) would take coordinates past the largest number.\nNothing was "
                     "scaled.",
                     "XYZ"[k], f[k]);
          core.aka_MessageBox(text, title, MB_ICONWARNING);
          return k;
        }
    }
  return -1;
}

// The counterpart for moves. True means the user has been told and the caller must stop; an offset
// that is infinite or no number fails at the first vertex.
bool TEditPart::Move_Past_Range(const double d[3]) {
  const tag_OBJECT_DATA* m = core.currentModel;
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      if (!v) break;
      const double p[3] = {v->x, v->y, v->z};
      for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k] + d[k])) {
          char text[300];
          my_sprintf(text, sizeof text,
                     "The move along %c (%g) would take coordinates past the largest number.\nNothing was moved.",
                     "XYZ"[k], d[k]);
          core.aka_MessageBox(text, "Change Entire Object", MB_ICONWARNING);
          return true;
        }
    }
  return false;
}

// Kind 0 puts the model's minimum at the origin, 1 puts it at (x, y, z), 2 moves by minus (x, y,
// z), 3 scales about the origin and 4 moves by minus the stored moveOrigin.
void TEditPart::Object_SetMinPosition(int kind, double x, double y, double z) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!cam || kind < 0 || kind > 4) return;
  core.SetCursor_ScreenBusy();
  const bool scale = kind == 3;
  double d[3] = {0, 0, 0}, f[3] = {x, y, z};
  // With kind 1, a target x of 5 and a minimum of 12 give an offset of -7.
  if (kind == 0 || kind == 1)
    for (int k = 0; k < 3; ++k) d[k] = (kind == 1 ? f[k] : 0.0) - m->modelMin[k];
  if (kind == 2) d[0] = -x, d[1] = -y, d[2] = -z;
  if (kind == 4)
    for (int k = 0; k < 3; ++k) d[k] = -core.Ui().moveOrigin[k];
  // A zero factor would flatten the model for good; it means "leave this axis".
  for (double& v : f)
    if (!(std::fabs(v) >= 1e-9) || !std::isfinite(v)) v = 1.0;
  const double origin[3] = {0, 0, 0};
  // The vertices are tested before the first write, so a refusal leaves the model as it was.
  if (scale ? Scale_Past_Range(f, origin, "Scale") >= 0 : Move_Past_Range(d)) {
    core.SetCursor_ScreenDefault();
    return;
  }
  auto apply = [&](double* p) {
    for (int k = 0; k < 3; ++k) p[k] = scale ? p[k] * f[k] : p[k] + d[k];
  };
  if (m->imagineParent.valid) apply(m->imagineParent.position);
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) {
        double p[3] = {v->x, v->y, v->z};
        apply(p);
        v->x = p[0], v->y = p[1], v->z = p[2];
      }
    if (c->text) {
      apply(c->text->insertion);
      // Text has a single height, which follows the y factor alone.
      if (scale) c->text->height *= f[1];
    }
    if (scale) Scale_Face_Normals(c, f);
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) apply(l->position);
  for (tag_SCENE_CAMERA* s = m->sceneCameras; s; s = s->next) apply(s->position);
  for (tag_SCENE_LIGHT* s = m->sceneLights; s; s = s->next) apply(s->position);
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  if (kind == 2)
    for (int k = 0; k < 3; ++k) m->outputCentre[k] = m->drawingCentre[k] = 0.0;
  // The stored offset is used up by the move; kept, it would shift the model again on the next
  // call.
  if (kind == 4)
    for (double& v : core.Ui().moveOrigin) v = 0.0;
  m->displayListsDirty = 1;
  // The view's pivot goes along, so the camera still turns about the same spot of the model.
  apply(cam->pivotPoint);
  core.projectionDirty = 1;
  m->viewSetupState = scale ? 2 : 1;
  // A roaming camera stays as it was left (the fit keeps it).
  if (cam->cameraType == kCameraMain) core.Geometry().Set_viewpoint();
  core.View().aka_View_3D();
  core.SetCursor_ScreenDefault();
}

// Flattens the vertices onto z = 0 in place; the old heights are not kept here.
void TEditPart::ZeroAll_Z() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || !m->currentCamera || m->demActive) return;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i)
      if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) v->z = 0.0;
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Geometry().Set_viewpoint();
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  m->displayListsDirty = 1;
  core.View().Render_View();
}

// Saved positions go by vertex index, so they fit only while editChunk stays the same chunk and
// its vertices keep their order. The selection is copied into the vertices' marks on the way.
void TEditPart::Save_Verts_To_PointMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  // The markers may outnumber the vertices but not fall short, or the loop would run past their
  // end.
  if (!m->pointMarkers || !c || m->pointMarkerCount < c->vertexCount) return;
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    if (!v) continue;
    tag_POINT_MARKER& p = m->pointMarkers[i];
    p.saved[0] = v->x, p.saved[1] = v->y, p.saved[2] = v->z;
    v->mark = p.selected;
  }
}

// Writes back what Save_Verts_To_PointMarkers stored, so that call must come first. Marks and
// selection stay as they are.
void TEditPart::Restore_Verts_From_PointMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!m->pointMarkers || !c || m->pointMarkerCount < c->vertexCount) return;
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    const tag_POINT_MARKER& p = m->pointMarkers[i];
    if (v) v->x = p.saved[0], v->y = p.saved[1], v->z = p.saved[2];
  }
}

// Adds a turn of ax, ay and az degrees about the view's axes to the stored angles of the active
// layer or the vertex group. The present axes are taken into the view, turned there and brought
// back, and new angles are read from the result. No vertex moves here.
void TEditPart::Determine_World_Rotate_Angles(double ax, double ay, double az) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  // A zero step leaves the angles exactly as stored instead of sending them through the matrices.
  if ((ax == 0 && ay == 0 && az == 0) || !cam) return;
  double* angles = nullptr;
  tag_DXF_LAYER* tool = core.AreaUi(m).activeLayer;
  if ((m->toolMode == kToolAdjustRotate || m->avMode) && tool) {
    angles = tool->adjustRotate;
  } else if (m->toolMode == kToolEditVertices) {
    angles = m->groupRotateAngles;
  } else {
    return;
  }
  double present[4][4];
  Rotation_Of(present, angles[0], angles[1], angles[2]);
  double axes[3][3];
  // The turned unit vectors describe the present pose completely, so three of them are enough to
  // find the new angles.
  for (int k = 0; k < 3; ++k) {
    double e[3] = {0, 0, 0};
    e[k] = 1;
    Transform_Point(present, e, false);
    for (int j = 0; j < 3; ++j) axes[k][j] = e[j];
  }
  // Into the view's frame, turned there, and back. The axes are directions
  // from the pivot, so the translations of the full chain cancel.
  double view[4][4], back[4][4], step[4][4];
  Rotation_Of(view, cam->rotateX, cam->rotateY, cam->rotateZ);
  double rx[4][4], ry[4][4], rz[4][4], t[4][4];
  core.Geometry().Init_Set_Matrix_Rotate_X(rx, -cam->rotateX, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Rotate_Y(ry, -cam->rotateY, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Rotate_Z(rz, -cam->rotateZ, kRotateStandard);
  // back undoes view: the same angles negated, in the opposite order, so y is undone first, then
  // x, then z.
  core.Geometry().Matrix_Multiply(t, rx, ry);
  core.Geometry().Matrix_Multiply(back, rz, t);
  double sx[4][4], sy[4][4], sz[4][4];
  core.Geometry().Init_Set_Matrix_Rotate_X(sx, ax, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Rotate_Y(sy, ay, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Rotate_Z(sz, az, kRotateStandard);
  core.Geometry().Matrix_Multiply(t, sy, sx);
  // The step turns about x first, then y, then z, unlike the order in Rotation_Of.
  core.Geometry().Matrix_Multiply(step, sz, t);
  tag_SVECTOR out[3] = {};
  for (int k = 0; k < 3; ++k) {
    double p[3] = {axes[k][0], axes[k][1], axes[k][2]};
    Transform_Point(view, p, false);
    // With rotateY at 90, view takes the world's z to the view's x, so a step of 10 about the
    // view's x ends up as 10 degrees about the world's z.
    Transform_Point(step, p, false);
    Transform_Point(back, p, false);
    out[k].tx = p[0], out[k].ty = p[1], out[k].tz = p[2];
    out[k].x = p[0], out[k].y = p[1], out[k].z = p[2];
  }
  double x = 0, y = 0, z = 0;
  core.View().Calculate_Axis_Rotations(&out[0], &out[1], &out[2], &x, &y, &z, 1);
  angles[0] = core.Geometry().Check_Angle(x), angles[1] = core.Geometry().Check_Angle(y), angles[2] = core.Geometry().Check_Angle(z);
}

// Sets absolute angles, not a step. Measure modes 1 and 3 hold the view still, so the call does
// nothing in them.
void TEditPart::Set_View_Rotation(double x, double y, double z) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (core.set.view.measureMode == 1 || core.set.view.measureMode == 3 || !cam) return;
  cam->rotateX = x, cam->rotateY = y, cam->rotateZ = z;
  core.View().Render_View();
  // An alignment mode that is on goes back to 1, whatever its value was; one that is off stays
  // off.
  if (core.AreaUi(m).alignMode) core.AreaUi(m).alignMode = 1;
}
