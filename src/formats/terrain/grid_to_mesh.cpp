// Grid to mesh ("Convert to 3D"): the current grid's region sampled at the
// write step into one triangle chunk with per-corner texture coordinates,
// which then replaces the grid on the grid's own layer. The mesh is complete
// before anything of the grid is let go: a failure leaves the grid.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/terrain/grid_mesh.h"
#include "formats/kit/terrain_formats_part.h"
#include "model/memory.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged_at.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// Takes the chunk out of the work area's main list without freeing it.
void Unlink_Chunk(tag_OBJECT_DATA* m, tag_DXF_DATA* c) {
  if (c->prev) c->prev->next = c->next;
  if (c->next) c->next->prev = c->prev;
  if (m->firstDXF == c) m->firstDXF = c->next;
  if (m->drawDXF == c) m->drawDXF = c->next;
  c->prev = c->next = nullptr;
  Layer_Chains_Changed(m);
}

void Unlink_Layer(tag_OBJECT_DATA* m, tag_DXF_LAYER* l) {
  if (l->prev) l->prev->next = l->next;
  if (l->next) l->next->prev = l->prev;
  if (m->firstLayer == l) m->firstLayer = l->next;
  if (m->lastLayer == l) m->lastLayer = l->prev;
  l->prev = l->next = nullptr;
}

// A texture coordinate of the grid's texture window; a window one cell
// wide has no extent and gives 0.
float Texture_Coordinate(int64_t cell, int32_t offset, int32_t size) {
  return size > 1 ? float(double(cell + offset) / double(size - 1)) : 0.0f;
}

// The grid's texture coordinates as the after-read pass would leave them on
// the faces, so that pass can be spared: true when they are now final. Each
// corner takes one column's u and one row's v, so cleaning the two lists
// cleans every corner. Coordinates all alike are left to that pass (it drops
// them).
bool Clean_Grid_Texels(TVexaBase& v, const tag_DXF_LAYER* layer, std::vector<float>& columnU,
                       std::vector<float>& rowV) {
  if (!layer || layer->origLD.textureName[0]) return true;  // that pass leaves a named texture's alone
  for (float& u : columnU) {
    tag_FTEXEL t{u, 0};
    v.Textures().Check_Texel_For_NAN(&t);
    u = t.u;
  }
  for (float& w : rowV) {
    tag_FTEXEL t{0, w};
    v.Textures().Check_Texel_For_NAN(&t);
    w = t.v;
  }
  auto alike = [](const std::vector<float>& a) {
    for (float x : a)
      if (!(std::fabs(x - a[0]) < 1e-4)) return false;
    return true;
  };
  return !(alike(columnU) && alike(rowV));
}

// The view is not drawn while the mesh is made: the first poll would redraw
// the whole grid behind the closed dialog (seconds for a large one), and the
// mesh replaces it. A conversion that stops draws it again.
struct TDrawingHeld {
  TVexaBase& core;
  const int was = core.set.view.drawingSuspended;
  bool redraw = true;
  ~TDrawingHeld() { Resume(); }
  void Resume() {
    if (core.set.view.drawingSuspended == was) return;
    core.set.view.drawingSuspended = was;
    if (redraw) core.View().Draw_DEM();
  }
};

// The grid's samples: the columns and rows taken, their places along the
// axes, and their texture coordinates.
struct Grid_Samples {
  std::vector<float> columnU, rowV;
  std::vector<int64_t> column, row;
  std::vector<double> X, Y;
};

// A conversion that stops leaves the grid as it was.
void Give_Up(TVexaBase& core, tag_DXF_DATA* chunk) {
  core.Storage().Clean_DXF_Data(chunk);
  core.errorCount = 0;
  core.viewAbort = 0;
  core.SetCursor_ScreenDefault();
}

// The chunk of C columns and R rows, with room for the samples; false, said,
// when it is too large or the memory is not there.
bool Start_Grid_Chunk(TVexaBase& core, tag_DXF_DATA* chunk, int64_t C, int64_t R, Grid_Samples* samples) {
  const int64_t edges = Grid_Mesh_Edges(C, R), faces = Grid_Mesh_Faces(C, R);
  if (C * R > INT_MAX || edges > INT_MAX || faces > INT_MAX) {
    core.Display_OutOfMemory_Msg64("Convert DEM to 3D", uint64_t(faces) * sizeof(tag_CONNECT));
    return false;
  }
  chunk->vertexCount = int(C * R);
  chunk->edgeCount = int(edges);
  chunk->faceCount = int(faces);
  core.Storage().Alloc_Vertexs(chunk);
  // The edges and faces as Alloc_Edges and Alloc_Connects make them, but
  // their pages are had below, slice by slice: for a large grid they are
  // a gigabyte, which takes a second or more to make.
  if (core.errorCount == 0) {
    chunk->edges = core.Storage().Alloc_Edge_Array(chunk->edgeCount);
    chunk->edgeSize = chunk->edges ? chunk->edgeCount : (chunk->edgeCount = 0);
  }
  if (core.errorCount == 0) {
    chunk->faces = core.Storage().Alloc_Connect_Array(chunk->faceCount);
    chunk->faceSize = chunk->faces ? chunk->faceCount : (chunk->faceCount = 0);
  }
  if (core.errorCount == 0) {
    try {
      samples->columnU.resize(size_t(C)), samples->rowV.resize(size_t(R));
      samples->column.resize(size_t(C)), samples->row.resize(size_t(R));
      samples->X.resize(size_t(C)), samples->Y.resize(size_t(R));
    } catch (...) {
      core.Display_OutOfMemory_Msg64("Convert DEM to 3D", uint64_t(C + R) * 20);
      ++core.errorCount;
    }
  }
  if (!core.errorCount) return true;
  Give_Up(core, chunk);
  return false;
}

// The whole grid's pages of edges and faces made, then its rows of vertices
// and of faces, the progress shown: a large grid takes seconds, and Esc
// stops the conversion. False when it was stopped.
bool Fill_Grid_Chunk(TVexaBase& core, const tag_SANM_DATA* g, tag_DXF_DATA* chunk, int64_t C, int64_t R,
                     const Grid_Samples& samples) {
  // The pages of the edges and faces come first, each slice in one call: a
  // fault a page costs more.
  constexpr uint64_t kSlice = uint64_t(64) << 20;
  const struct {
    char* block;
    uint64_t bytes;
  } blocks[2] = {
      {chunk->edges ? static_cast<char*>(chunk->edges->block) : nullptr, uint64_t(chunk->edgeCount) * sizeof(tag_EDGE)},
      {chunk->faces ? static_cast<char*>(chunk->faces->block) : nullptr,
       uint64_t(chunk->faceCount) * sizeof(tag_CONNECT)}};
  // A slice counts as the rows that take about as long.
  const int64_t sliceRows = std::max<int64_t>(1, int64_t(kSlice) / (C * 128));
  int64_t slices = 0;
  for (const auto& b : blocks)
    if (b.block) slices += int64_t((b.bytes + kSlice - 1) / kSlice);
  const int64_t first = slices * sliceRows, steps = first + 2 * R - 1, every = std::max<int64_t>(1, steps / 100);
  auto goOn = [&](int64_t step) {
    if (step % every != 0 && step >= first) return true;
    core.Model().CheckCancelAbort();
    my_sprintf(core.msgText, sizeof core.msgText, "Converting to 3D: %3d %% complete", int(step * 100 / steps));
    core.SetStatusbarText(core.msgText);
    return core.errorCount == 0;
  };
  bool made = true;
  int64_t slice = 0;
  for (const auto& b : blocks)
    for (uint64_t at = 0; b.block && at < b.bytes && made; at += kSlice) {
      made = goOn(sliceRows * slice++);
      if (made) Model_Populate(b.block + at, std::min(kSlice, b.bytes - at));
    }
  const auto vertex = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  for (int64_t j = 0; j < R && made; ++j) {
    const float* heights = g->heights + samples.row[size_t(j)] * int64_t(g->side);
    for (int64_t k = 0; k < C; ++k)
      if (tag_FVECTOR* p = vertex(int(j * C + k))) {
        p->x = g->originX + samples.X[size_t(k)];
        p->y = g->originY + samples.Y[size_t(j)];
        p->z = double(heights[samples.column[size_t(k)]]);
      }
    made = goOn(first + j);
  }
  return made && Fill_Grid_Mesh(chunk, int(C), int(R), samples.columnU.data(), samples.rowV.data(),
                                [&](int64_t j) { return goOn(first + R + j); });
}

// The mesh replaces the grid on the grid's own layer and chunk record; with
// nothing to hold it, the work area stays empty.
void Replace_Grid(TVexaBase& core, tag_SANM_DATA* g, tag_DXF_DATA* chunk, tag_DXF_LAYER* layer, bool dropped,
                  bool checked) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.View().aka_Close_Viewer(1);
  tag_DXF_DATA* keep = g->proxyChunk ? g->proxyChunk : m->firstDXF;
  if (keep) {
    Unlink_Chunk(m, keep);
    core.Storage().Clean_DXF_Data(keep);
  }
  if (layer) Unlink_Layer(m, layer);
  g->proxyChunk = nullptr;
  g->proxyLayer = nullptr;
  core.Free_Object_Data_Memory();
  if (!keep) keep = core.Storage().Get_New_DXF_Data();
  if (!keep || !layer) {
    core.Storage().Clean_DXF_Data(chunk);
    if (keep) core.Storage().Free_DXF_Data(keep);
    if (layer) Model_Free(layer);
    core.errorCount = 0;
    core.SetCursor_ScreenDefault();
    return;
  }
  *keep = *chunk;
  keep->layer = layer;
  layer->hasTexels = 1;
  layer->used = layer->display = 1;
  m->firstDXF = keep;
  Layer_Chains_Changed(m);
  m->firstLayer = m->lastLayer = layer;
  m->dxfCount = 1;
  m->layerCount = 1;

  if (!dropped) core.skipWeldOnce = 1;  // a grid mesh has no vertex twice
  core.facesCheckedOnce = checked ? 1 : 0;
  core.Model().After_Read_Setup();
  core.Model().Free_Lines(layer);
  core.Model().Free_Point_Clouds(layer);
  core.View().aka_Open_Viewer();
  core.View().aka_View_3D();
  core.SetCursor_ScreenDefault();
}
}  // namespace

void TTerrainFormatsPart::Convert_DEM_To_3D() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_SANM_DATA* g = m ? m->currentGrid : nullptr;
  if (!m || !m->demActive || !g || !g->heights || g->rows <= 0 || g->columns <= 0) return;
  if (m->demSpare.heights) return;  // a loaded spare grid blocks the conversion
  core.errorCount = 0;
  core.viewAbort = 0;

  demStepCaller = kStepForMesh;
  // The dialog offers the grid's lowest height as the drop elevation each
  // time it opens; a quiet run takes that offer as it stands.
  if (core.quietMode || core.unattendedRun) demDropElevation = g->minimum;
  else core.Dialogs().Do_DemStepDlg();
  demStepCaller = kStepForNone;
  Set_DEM_Write_Step();
  const int64_t C = demOutColumns, R = demOutRows, s = core.demWriteStep;
  const int64_t W = std::max(0, g->regionWest), E = std::min(g->columns - 1, g->regionEast);
  const int64_t S = std::max(0, g->regionSouth), N = std::min(g->rows - 1, g->regionNorth);
  if (C < 1 || R < 1 || s < 1 || E < W || N < S) return;

  TDrawingHeld drawing{core};
  core.set.view.drawingSuspended = 1;
  tag_DXF_DATA chunk = {};
  Grid_Samples samples;
  if (!Start_Grid_Chunk(core, &chunk, C, R, &samples)) return;

  // Sampled columns W, W + s, ... and always E; rows likewise. Places add up
  // step by step, the last step being what is left to E (or N).
  for (int64_t k = 0; k < C; ++k) {
    samples.column[size_t(k)] = k + 1 == C ? E : W + k * s;
    samples.X[size_t(k)] = k == 0 ? double(W) * g->xSpacing
                                  : samples.X[size_t(k - 1)] + double(k + 1 == C ? demLastStepX : s) * g->xSpacing;
    samples.columnU[size_t(k)] = Texture_Coordinate(samples.column[size_t(k)], g->textureOffsetU, g->textureSizeU);
  }
  for (int64_t j = 0; j < R; ++j) {
    samples.row[size_t(j)] = j + 1 == R ? N : S + j * s;
    samples.Y[size_t(j)] = j == 0 ? double(S) * g->ySpacing
                                  : samples.Y[size_t(j - 1)] + double(j + 1 == R ? demLastStepY : s) * g->ySpacing;
    samples.rowV[size_t(j)] = Texture_Coordinate(samples.row[size_t(j)], g->textureOffsetV, g->textureSizeV);
  }
  tag_DXF_LAYER* layer = g->proxyLayer ? g->proxyLayer : m->firstLayer;
  const bool checked = demDropMode == 0 && Clean_Grid_Texels(core, layer, samples.columnU, samples.rowV);
  const bool made = Fill_Grid_Chunk(core, g, &chunk, C, R, samples);
  core.SetStatusbarText(nullptr);
  if (!made) {
    Give_Up(core, &chunk);
    return;
  }
  if (demDropMode) Drop_Faces_Below_Elevation(&chunk, demDropElevation);
  drawing.redraw = false;
  drawing.Resume();
  Replace_Grid(core, g, &chunk, layer, demDropMode != 0, checked);
}
