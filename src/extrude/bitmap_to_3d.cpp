// A palette picture turned into outline layers, one layer a palette index:
// each present index is traced on its own cell grid, then the outlines are
// scaled into model units and, as the settings ask, saved as DXF polylines,
// faced and extruded.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// Frees the conversion's working arrays on every exit.
struct TBitmapArrays {
  TVexaBase& v;
  signed char* grid = nullptr;
  signed char* present = nullptr;
  ~TBitmapArrays() {
    if (grid) v.Storage().Free_int8Array(grid);
    if (present) v.Storage().Free_int8Array(present);
  }
};
}  // namespace

void TExtrudePart::aka_Make_Outline_From_Bitmap() {
  if (tmold) tmold->Make_Outline_From_Bitmap();
}

void TExtrudePart::aka_Write_Outlines_To_DXF(uint64_t stream, tag_DXF_DATA* firstChunk) {
  if (tmold) tmold->Write_Outlines_To_DXF(stream, firstChunk);
}

void TExtrude::Fill_Bitmap_Grid(int index, signed char* grid) {
  const tag_INPUTMAP8& map = vexa_->input8Picture;
  const int W = map.width, H = map.height, X = 2 * W + 7, Y = 2 * H + 7;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (Get_inputMap8_Color(x, y) != index) continue;
      for (int r = 2 * y + 2; r <= 2 * y + 4; ++r) std::memset(grid + int64_t(r) * X + 2 * x + 2, 1, 3);
    }
  for (int r = 2; r <= Y - 3; ++r)
    for (int c = 2; c <= X - 3; ++c) {
      signed char* p = grid + int64_t(r) * X + c;
      if (*p == 0) continue;
      const bool edge = !p[-X - 1] || !p[-X] || !p[-X + 1] || !p[-1] || !p[1] || !p[X - 1] || !p[X] || !p[X + 1];
      if (edge) *p = 2;
    }
}

void TExtrude::Make_Outline_From_Bitmap() {
  TVexaBase& v = *vexa_;
  tag_INPUTMAP8& map = v.input8Picture;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!map.pixels || map.width <= 0 || map.height <= 0) return;
  // A quiet run takes the settings as they stand.
  if (!v.Extrude().skipBitmapTo3dDialog && !v.quietMode && !v.Dialogs().Do_BitmapTo3dDlg()) return;
  // As the dialog's set-up does: an old error must not end the tracing early.
  v.errorCount = 0;
  v.viewAbort = 0;
  v.Dialogs().aka_UpdateWindow();
  const int W = map.width, H = map.height, C = map.colourCount;
  const int64_t cells = (2 * int64_t(W) + 7) * (2 * int64_t(H) + 7);
  if (cells > INT32_MAX) {
    v.aka_MessageBox("The picture is too large to trace into outlines.", "Convert Bitmap To 3D", 48);
    return;
  }
  TBitmapArrays arrays{v};
  arrays.grid = v.Storage().Alloc_int8Array(int(cells));
  if (!arrays.grid) return;
  char text[520];
  std::snprintf(text, sizeof text, "Total Colors: %d", C);
  v.Display_InMsg1(text);
  arrays.present = v.Storage().Alloc_int8Array(C);
  if (!arrays.present) return;

  // Settings the run may force off come back afterwards.
  TKeepValues kept;
  kept.Keep(v.Extrude().joinOutlines);
  kept.Keep(v.Extrude().addFaces);
  kept.Keep(v.Extrude().bitmapExtrude);
  if (!v.Extrude().joinOutlines) v.Extrude().addFaces = v.Extrude().bitmapExtrude = 0;
  if (!v.Extrude().addFaces) v.Extrude().bitmapExtrude = 0;

  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) arrays.present[Get_inputMap8_Color(x, y)] = 1;
  int toDo = v.Extrude().decode0 ? 1 : 0, done = 0;
  for (int i = 1; i < C; ++i) toDo += arrays.present[i];
  v.redrawPending = 1;
  v.Dialogs().aka_UpdateWindow();

  tag_DXF_DATA *traced = nullptr, *tracedLast = nullptr;
  bool failed = false;
  for (int i = v.Extrude().decode0 ? 0 : 1; i < C; ++i) {
    std::snprintf(text, sizeof text, "Total Colors: %d\nAnalyzing Color: %d (%d of %d)", C, i + 1, done, toDo);
    v.Display_InMsg1(text);
    if (arrays.present[i]) {
      ++done;
      std::snprintf(text, sizeof text, "Total Colors: %d\nAnalyzing Color: %d (%d of %d)", C, i + 1, done, toDo);
      v.Display_InMsg1(text);
      Fill_Bitmap_Grid(i, arrays.grid);
      Create_Bitmap_Outline(i, arrays.grid);
      // Each index's outlines wait aside, so the next index's joining sees only its own.
      if (tag_DXF_DATA* first = m->firstDXF) {
        if (tracedLast) {
          tracedLast->next = first;
          first->prev = tracedLast;
        } else {
          traced = first;
        }
        for (tracedLast = first; tracedLast->next;) tracedLast = tracedLast->next;
        m->firstDXF = nullptr;
      }
      if (v.errorCount) {
        failed = true;
        break;
      }
      std::memset(arrays.grid, 0, size_t(cells));
    }
    v.Model().CheckCancelAbort();
    if (v.errorCount) break;
  }
  if (!failed) v.Display_InMsg1(nullptr);
  m->firstDXF = traced;
  m->drawDXF = traced;

  if (m->firstDXF && v.errorCount == 0) {
    const double s = v.inputScale;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        p->x *= s;
        p->y = (p->y - (H + 6)) * s;
      }
    v.Geometry().Calculate_dwgDXF_Min_Max();
  }
  if (v.errorCount) return;
  const double depth = v.Extrude().extrudeHeight * v.inputScale;
  if (v.Extrude().saveOutlines) {
    TKeepValues keptMode;
    keptMode.Set(m->dxfToDxfMode, 3);
    v.Io().Do_Save_Other_Files();
  }
  if (v.errorCount == 0 && v.Extrude().addFaces) {
    v.Dialogs().aka_UpdateWindow();
    for (tag_DXF_DATA* c = m->firstDXF; c && v.errorCount == 0;) {
      tag_DXF_DATA* next = c->next;
      if (c->faceCount == 0) v.Edit().Divide_Polygon(c);
      c = next;
    }
  }
  if (v.errorCount == 0 && v.Extrude().bitmapExtrude) {
    v.Dialogs().aka_UpdateWindow();
    tag_IFF_EXTRUSION* defaults = &m->extrusionSettings[0];
    if (!defaults->InsetDistance) {
      AllocInside_IFF_Extrude(defaults);
      defaults->UpperFaces = 1;
      defaults->LowerFaces = 0;
    }
    // The skip layer's outlines are copied flat with their top faces.
    tag_IFF_EXTRUSION* skip = &m->extrusionSettings[1];
    if (!skip->InsetDistance) {
      AllocInside_IFF_Extrude(skip);
      skip->UpperFaces = 1;
      skip->LowerFaces = 0;
      skip->BevelsUsed = skip->UpperSteps = skip->LowerSteps = 0;
      skip->RingCount = 1;
      skip->StartZ = 0;
    }
    // A one-step upper profile of the asked height and no inset.
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Bevel_U");
    tag_DXF_LAYER* layer = v.Layers().Find_Layer(1);
    tag_DXF_DATA* bevel = layer ? v.Storage().Alloc_DXF_Data(1, nullptr, layer) : nullptr;
    if (bevel) {
      layer->display = layer->used = 1;
      bevel->layer = layer;
      bevel->vertexCount = 2;
      v.Storage().Alloc_Vertexs(bevel);
      if (v.errorCount == 0) {
        Get_Vertex(bevel->vertexs, 1)->y = depth;
        bevel->edgeCount = 1;
        v.Storage().Alloc_Edges(bevel);
      }
      if (v.errorCount == 0) {
        tag_EDGE* e = Get_Edge(bevel->edges, 0);
        e->startVertex = 0;
        e->endVertex = 1;
      }
    }
    if (v.errorCount == 0) {
      StripPolygonsToOutline();
      Perform_Extrusion();
    }
  }
  if (v.errorCount == 0) v.Model().Set_DXF_Pens_After_Read();
}

void TExtrude::Write_Outlines_To_DXF(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    if (!c->vertexs || !c->edges || c->faces) continue;
    const char* layer = c->layer ? c->layer->name : "0";
    v.Io().aka_Write_DXF_String(stream, 0, "POLYLINE");
    v.Io().aka_Write_DXF_Name(stream, 8, layer);
    v.Io().aka_Write_DXF_Int(stream, 66, 1);
    v.Io().aka_Write_DXF_Float(stream, 10, 0.0);
    v.Io().aka_Write_DXF_Float(stream, 20, 0.0);
    v.Io().aka_Write_DXF_Float(stream, 30, 0.0);
    v.Io().aka_Write_DXF_Int(stream, 70, 1);
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      v.Io().aka_Write_DXF_String(stream, 0, "VERTEX");
      v.Io().aka_Write_DXF_Name(stream, 8, layer);
      v.Io().aka_Write_DXF_Float(stream, 10, p->x);
      v.Io().aka_Write_DXF_Float(stream, 20, p->y);
      v.Io().aka_Write_DXF_Float(stream, 30, p->z);
    }
    v.Io().aka_Write_DXF_String(stream, 0, "SEQEND");
    v.Io().aka_Write_DXF_Name(stream, 8, layer);
  }
}
