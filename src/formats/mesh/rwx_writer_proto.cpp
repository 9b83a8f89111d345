// RWX writer: prototypes, and the bounding box that stands in for each
// avatar limb when avatars are saved as boxes.
#include <algorithm>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/rwrwx.h"
#include "formats/mesh/rwx_writer_internal.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"


// Writes a ProtoBegin to ProtoEnd block for each displayed layer that has a mesh: tag, material,
// texture, the points of its mesh chunks, then its faces. Setup must run before
// Write_RWX_Prototypes and Cleanup after it, because the prototypes may overwrite the model's
// drawing centre and only Cleanup puts it back. When avatars are saved as boxes, one shared box of
// 8 corners and 12 triangles is refitted to each chunk before its points are written. That box
// lives in the IO part, which also forwards calls to it.
void TRwrwx::Write_RWX_ProtoSetup() {
  TVexaBase& v = *vexa_;
  if (v.set.mesh.rwxCenterPrototype) {
    savedAdjust_ = v.set.out.adjustCenterPoint;
    savedHold_ = v.set.out.holdCenterPoint;
    v.set.out.adjustCenterPoint = 1;
    v.set.out.holdCenterPoint = 0;
  }
  std::memcpy(savedCenter_, v.currentModel->drawingCentre, sizeof savedCenter_);
}

void TRwrwx::Write_RWX_ProtoCleanup() {
  TVexaBase& v = *vexa_;
  // Tests the same setting as the setup, so it must not change in between: the saved values are
  // filled only when it was on.
  if (v.set.mesh.rwxCenterPrototype) {
    v.set.out.adjustCenterPoint = savedAdjust_;
    v.set.out.holdCenterPoint = savedHold_;
  }
  std::memcpy(v.currentModel->drawingCentre, savedCenter_, sizeof savedCenter_);
}

void TRwrwx::Write_RWX_Prototypes(uint64_t stream, tag_DXF_DATA* list, int level) {
  TVexaBase& v = *vexa_;
  const bool box = v.set.out.avatarOut && v.set.out.saveAsBoundingBoxes;
  char t[200];
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    if (!l->display || !Rwx_Has_Mesh(v, list, l)) continue;
    if (v.set.mesh.rwxCenterPrototype) std::memcpy(v.currentModel->drawingCentre, l->centerMark, sizeof l->centerMark);
    my_sprintf(t, sizeof t, "ProtoBegin %s", l->outName);
    Line(stream, level, t);
    // Avatars get no Tag line here; for other output, tag 0 is left out unless rwxTagZero asks for
    // it.
    if (!v.set.out.avatarOut && (l->origLD.avTag != 0 || v.set.mesh.rwxTagZero)) {
      my_sprintf(t, sizeof t, "Tag %d", l->origLD.avTag);
      Line(stream, level + 1, t);
    }
    if (Write_Failed()) return;
    Set_prelightFlag(l);
    v.Io().textIndent = level + 1;
    v.Io().rwxVertexLabelCount = 0;
    bool written = false;
    for (tag_DXF_DATA* c : Rwx_Layer_Chunks(v, list, l)) {
      if (!Rwx_Is_Mesh(c)) continue;
      // Material and texture open once, before the layer's first mesh chunk; later chunks add only
      // points.
      if (!written) {
        Write_RWX_Material(stream, 0, l, level + 1);
        Write_TexBegin(stream, l, 1, level + 1);
        if (Write_Failed()) break;
      }
      if (box) SetVertices_DummyLimb(c);
      v.Io().textIndent = level + 1;
      v.Io().WritePoints(stream, c, 0, 0);
      written = true;
      if (Write_Failed()) break;
    }
    if (written) Write_TexEnd(stream, l);
    v.Io().rwxPrelightPending = 0;
    v.Io().textIndent = level + 1;
    // Faces follow the points of all the layer's chunks, in one call for the whole layer.
    v.Io().WriteFaces(stream, list, l, 0, 0);
    Line(stream, level, "ProtoEnd");
    if (Write_Failed()) return;
  }
}

void TRwrwx::Alloc_DummyLimb() {
  TVexaBase& v = *vexa_;
  v.Io().dummyLimbVertexs = v.Storage().Alloc_Vertex_Array(8);
  if (!v.Io().dummyLimbVertexs) return;
  v.Io().dummyLimbFaces = v.Storage().Alloc_Connect_Array(12);
  // Keeps both arrays or neither, so a non-null vertex array after this call means the faces exist
  // too.
  if (!v.Io().dummyLimbFaces) {
    v.Storage().Free_Vertex_Array(v.Io().dummyLimbVertexs);
    v.Io().dummyLimbVertexs = nullptr;
    return;
  }
  for (int i = 0; i < 8; ++i)
    if (tag_FVECTOR* p = Get_Vertex(v.Io().dummyLimbVertexs, i)) {
      *p = tag_FVECTOR{};
      p->work = i;
    }
  for (int j = 0; j < 12; ++j) {
    tag_CONNECT* f = Get_Connect(v.Io().dummyLimbFaces, j);
    if (!f) continue;
    *f = tag_CONNECT{};
    f->work = j;
    // The corners are taken from the table row in reverse, which turns the triangle's winding
    // round.
    f->verts[0] = kBoxFaces[j][2];
    f->verts[1] = kBoxFaces[j][1];
    f->verts[2] = kBoxFaces[j][0];
    const bool firstHalf = j % 2 == 0;
    f->quadPart = firstHalf ? 1 : 2;
    // The mate is the other triangle of the same side, counted from one: triangle 4 gets 6 (index
    // 5), and triangle 5 gets 5 (index 4).
    f->quadMate = firstHalf ? j + 2 : j;
  }
}

void TRwrwx::SetVertices_DummyLimb(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!v.Io().dummyLimbVertexs || !chunk) return;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  if (tag_FVECTOR* p = chunk->vertexs ? Get_Vertex(chunk->vertexs, 0) : nullptr) {
    // Starting from the first vertex rather than from zero keeps the origin out of the box. A
    // chunk without vertices gives a box shrunk to the origin.
    lo[0] = hi[0] = p->x, lo[1] = hi[1] = p->y, lo[2] = hi[2] = p->z;
    for (int i = 1; i < chunk->vertexCount; ++i) {
      tag_FVECTOR* q = Get_Vertex(chunk->vertexs, i);
      if (!q) break;
      const double c[3] = {q->x, q->y, q->z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
  }
  // Bit 0 of a corner's number picks the largest x, bit 1 the largest z,
  // bit 2 the largest y.
  for (int i = 0; i < 8; ++i)
    if (tag_FVECTOR* p = Get_Vertex(v.Io().dummyLimbVertexs, i)) {
      // Corner 5 has bits 0 and 2 set, so it takes the largest x, smallest z and largest y. The
      // order must agree with the corner numbers in kBoxFaces.
      p->x = i & 1 ? hi[0] : lo[0];
      p->z = i & 2 ? hi[2] : lo[2];
      p->y = i & 4 ? hi[1] : lo[1];
    }
}

void TRwrwx::Free_DummyLimb() {
  TVexaBase& v = *vexa_;
  if (v.Io().dummyLimbVertexs) v.Storage().Free_Vertex_Array(v.Io().dummyLimbVertexs);
  if (v.Io().dummyLimbFaces) v.Storage().Free_Connect_Array(v.Io().dummyLimbFaces);
  // Clearing the pointers makes a second call do nothing and stops SetVertices_DummyLimb at its
  // first test.
  v.Io().dummyLimbVertexs = nullptr;
  v.Io().dummyLimbFaces = nullptr;
}

void TIoPart::aka_Alloc_DummyLimb() {
  if (rwrwx) rwrwx->Alloc_DummyLimb();
}
void TIoPart::aka_SetVertices_DummyLimb(tag_DXF_DATA* chunk) {
  if (rwrwx) rwrwx->SetVertices_DummyLimb(chunk);
}
void TIoPart::aka_Free_DummyLimb() {
  if (rwrwx) rwrwx->Free_DummyLimb();
}
