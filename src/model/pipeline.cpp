// The after-read pipeline: turns the raw model a reader left into the state
// the views, tools and writers expect. Also its own routines: corner
// filling, removal of empty layers, the name check and the colour layers.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/free_edges.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/read_facts.h"
#include "model/storage_part.h"
#include "model/upcalls.h"
#include "render/render_settings.h"
#include "textures/textures_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
bool isBevelLayer(const tag_DXF_LAYER* l) {
  return l && (my_stricmp(l->name, "Bevel_U") == 0 || my_stricmp(l->name, "Bevel_L") == 0);
}

// A single layer named by the default name, "_" and only zeros is cut back
// to the default name.
bool trimDefaultSuffix(char* name, const char* base) {
  size_t n = std::strlen(base);
  if (n == 0 || std::strlen(name) <= n || my_strnicmp(name, base, n) != 0) return false;
  const char* rest = name + n;
  if (*rest != '_') return false;
  for (const char* p = rest + 1; *p; ++p)
    if (*p != '0') return false;
  name[n] = 0;
  return true;
}

// What the weld leaves of a chunk it keeps whole, one a reader told it
// would (model/read_facts.h): every element as it was and marked with its
// index, as the reader left them; the weld's counts; its work data empty,
// the edges and faces the reader remembered for it taken, and no error.
void Leave_As_Welded(TVexaBase& core, tag_DXF_DATA* c) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.Storage().Clear_PF_Data();
  if (c->undoVertexs) core.Storage().Free_UndoVertexs(c);
  Weld_Remember_Distinct_Edges(nullptr, 0, 0, 0);
  Weld_Remember_Distinct_Faces(nullptr, 0, 0);
  core.errorCount = 0;
  core.viewAbort = 0;
  m->runVertexCount = c->vertexCount;
  m->runEdgeCount = c->edgeCount;
  m->runFaceCount = c->faceCount;
  core.SetStatusbarText(nullptr);
}

// What the range checks would find of a chunk Leave_As_Welded left.
Chunk_Face_Facts Plain_Facts(const tag_DXF_DATA* c) {
  Chunk_Face_Facts k;
  k.chunk = c;
  k.inRange = k.noQuadMates = k.noColours = k.noTexels = true;
  return k;
}

// A model of very many chunks (a traced photograph makes a million) spends
// seconds in the passes that take one chunk at a time: they say how far
// they are, and stop on Esc when the set-up may be cancelled.
class Chunk_Progress {
 public:
  Chunk_Progress(TVexaBase& core, const char* what, bool cancellable) : core_(core), what_(what), cancellable_(cancellable) {
    const tag_DXF_DATA* c = core.currentModel->firstDXF;
    for (; c && total_ < kMany; c = c->next) ++total_;
    if (total_ < kMany) {
      total_ = 0;
      return;
    }
    for (; c; c = c->next) ++total_;
  }
  // False once the set-up is cancelled.
  bool Step() {
    if (cancelled_) return false;
    if (total_ < kMany || ++done_ % 256 != 0) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return true;
    last_ = now;
    char text[120];
    std::snprintf(text, sizeof text, "%s: %d%%", what_, int(100 * done_ / total_));
    core_.SetStatusbarText(text);
    if (!cancellable_) return true;
    const uint64_t seen = core_.Model().cancelsSeen;
    core_.Model().CheckCancelAbort();
    cancelled_ = core_.Model().cancelsSeen != seen;
    return !cancelled_;
  }

 private:
  static constexpr int64_t kMany = 4096;
  TVexaBase& core_;
  const char* what_;
  bool cancellable_;
  bool cancelled_ = false;
  int64_t total_ = 0, done_ = 0;
  std::chrono::steady_clock::time_point last_{};  // the first step past 256 shows
};

// Least and greatest x and y; the first point starts all four.
struct Box2 {
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  bool started = false;
  void add(double x, double y) {
    if (!started) {
      lo[0] = hi[0] = x;
      lo[1] = hi[1] = y;
      started = true;
      return;
    }
    if (x < lo[0]) lo[0] = x;
    if (x > hi[0]) hi[0] = x;
    if (y < lo[1]) lo[1] = y;
    if (y > hi[1]) hi[1] = y;
  }
};
}  // namespace

// Pens in range, pens equal to their layer colour as "by layer", and no empty layers.
void TModelPart::After_Read_Check_Pens() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.SetStatusbarText("Check for bad DXF Pen number");
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (c->pen < 0) c->pen = 1;
    if (c->pen > 255) c->pen = 255;
  }
  core.SetStatusbarText("Check Layer and Pen Numbers");
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    Check_LayerData_ColorNumber(&l->origLD);
    For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) {
      if (c->pen == l->origLD.colorNumber) c->pen = 0;
    });
  }
  core.SetStatusbarText("Check for layers with no data");
  Remove_Unused_Layers(kDeleteLayerNode);
  core.SetStatusbarText(nullptr);
}

// The input scale, the points of faces, free edges and the weld.
void TModelPart::After_Read_Scale_And_Weld(int kind, bool checked, std::vector<Chunk_Face_Facts>& facts) {
  tag_OBJECT_DATA* m = core.currentModel;
  const bool scaled = std::fabs(core.inputScale - 1.0) > 1e-06 && Kind_Reads(kind, kReadScaled);
  if (scaled) {
    core.Io().readOptionsUsed.inputScale = core.inputScale;
    core.SetStatusbarText("Scale input data");
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i)
        if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) {
          v->x *= core.inputScale;
          v->y *= core.inputScale;
          v->z *= core.inputScale;
        }
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      for (double& p : l->position) p *= core.inputScale;
  }

  if (!Is_One_Of(kind,
                 {kKindDxf,   kKindLightWave,       kKindVideoScape, kKind3ds,       kKindTrueSpace,   kKindObj,
                  kKindStl,   kKindSceneryAnimator, kKindVistaPro,   kKindBinaryDem, kKindUsgsDem,     kKindVrml,
                  kKindXyz,   kKindRealiMation,     kKindLightscape, kKindRwx,       kKindAsciiDem,    kKindMayaRtg,
                  kKindSdts,  kKindGtopo30,         kKindSrtm,       kKindCded,      kKindArcInfoGrid, kKindModo,
                  kKindOsDtm, kKindGeoGratis}) &&
      !checked)
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->faces) Set_Points_In_Connects(c);
  // A negative input scale mirrors the model through the origin: each face's
  // corners are reversed (their normals with them), as Mirror does, so that
  // the outside stays out.
  if (scaled && core.inputScale < 0)
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->faces && c->faceCount > 0) core.Meshops().Align_Reverse_Triangles(c);

  // Free edges: the chunk's arrays are lent to the poly-face work data and
  // given back; nothing is copied. A chunk this leaves as it was needs no
  // second look for free edges in the weld, nor range checks: what it
  // found goes to the weld.
  struct As_It_Was {
    const tag_DXF_DATA* chunk;
    Split_Sound sound;
  };
  std::vector<As_It_Was> asItWas;
  std::vector<const tag_DXF_DATA*> plainTold;
  const bool welds = m->dxfToDxfMode == 0 && !m->dxfExtrude && !core.skipWeldOnce;
  // Once a read, however the set-up ends.
  core.skipWeldOnce = 0;
  Chunk_Progress freeEdges(core, "Check free edges", setupCancellable);
  for (tag_DXF_DATA* c = checked ? nullptr : m->firstDXF; c; c = c->next) {
    if (!freeEdges.Step()) return;
    if (!c->faces || c->quadCount != 0 || !c->layer) continue;
    // A reader's plain triangles (model/read_facts.h) have no free edge and
    // no bad face: the pass would leave them as they are, and the weld
    // below sets every mark it sets.
    if (welds && c->entityType != 9019 && Read_Fact_Is_Plain(c)) {
      Read_Fact_Welding(c);
      plainTold.push_back(c);
      continue;
    }
    core.Geometry().Lend_Chunk_To_pfData(c);
    // What it finds is for the weld below, when there is one, or else for
    // the range checks: the sums only for a weld.
    Split_Sound sound;
    const bool welded = welds && c->entityType != 9019;
    const bool asWas = Split_Free_Edges(core, c->layer->name, &sound, welded, true);
    core.Geometry().Return_pfData_To_Chunk(c);
    if (!asWas) continue;
    asItWas.push_back({c, sound});
    // Every edge joins two vertices in range and every face has three such
    // edges, each face's mark its index: the range checks would set the
    // edges' marks too, unless the free edges' pass numbered them.
    if (!welded && sound.edges == c->edges && sound.faces == c->faces && c->edgeCount > 0 && c->faceCount > 0) {
      Chunk_Face_Facts found;
      found.chunk = c;
      found.inRange = sound.edgesNumbered;
      found.edgeMarksLeft = !sound.edgesNumbered;
      found.noQuadMates = !(sound.saw & 1u);
      found.noColours = !(sound.saw & 2u);
      found.noTexels = !(sound.saw & 4u);
      facts.push_back(found);
    }
  }
  auto byChunk = [](const As_It_Was& a, const As_It_Was& b) { return std::less<const tag_DXF_DATA*>()(a.chunk, b.chunk); };
  std::sort(asItWas.begin(), asItWas.end(), byChunk);
  std::sort(plainTold.begin(), plainTold.end());
  auto wasFound = [&](const tag_DXF_DATA* c) -> const Split_Sound* {
    auto at = std::lower_bound(asItWas.begin(), asItWas.end(), As_It_Was{c, {}}, byChunk);
    return at != asItWas.end() && at->chunk == c ? &at->sound : nullptr;
  };

  // The layer merge at the end of the read welds again the chunk of a layer
  // that holds only one (others are joined into a new chunk first), unless
  // the model is one chunk on one layer.
  const bool mergedLater =
      !m->dxfExtrude && !(m->firstLayer && !m->firstLayer->next && m->firstDXF && !m->firstDXF->next);
  std::vector<const tag_DXF_LAYER*> layers;
  for (tag_DXF_DATA* c = mergedLater ? m->firstDXF : nullptr; c; c = c->next) layers.push_back(c->layer);
  std::sort(layers.begin(), layers.end());
  auto aloneOnLayer = [&](const tag_DXF_DATA* c) {
    auto [from, to] = std::equal_range(layers.begin(), layers.end(), c->layer);
    return to - from == 1;
  };
  Chunk_Progress welding(core, "Remove duplicates", setupCancellable);
  if (welds)
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!welding.Step()) return;
      if (c->entityType != 9019) {
        const bool again = mergedLater && aloneOnLayer(c);
        const bool plain = std::binary_search(plainTold.begin(), plainTold.end(), c);
        // A chunk the weld keeps is kept by the layer merge's weld too.
        if (plain && Read_Fact_Weld_Would_Keep(c)) {
          Leave_As_Welded(core, c);
          Read_Fact_Left_As_Welded(c);
          facts.push_back(Plain_Facts(c));
          continue;
        }
        const Split_Sound* split = wasFound(c);
        Chunk_Face_Facts found;
        Weld_Chunk_After_Read(core, c, split || plain ? kKeepFreeEdges : kDropFreeEdges, again, split, &found);
        if (found.chunk) facts.push_back(found);
      }
    }
}

// A DXF drawing opened to be extruded: joined outlines, a default profile, the extrusion.
void TModelPart::After_Read_Extrude_Dxf(int kind) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (Kind_Reads(kind, kReadOutlinesForExtrusion)) {
    core.SetStatusbarText("Remove Unused Data");
    core.Storage().Remove_Unused_DXF_Items();
  }
  if (kind == kKindDxf && core.errorCount == 0 && m->dxfExtrude && m->dxfJoinOpenPLine) core.Meshops().Auto_Join_Open_Polylines();
  if (kind == kKindDxf && core.errorCount == 0 && m->dxfExtrude) {
    core.SetStatusbarText("Check for edges crossing");
    if (!m->dxfNoCheckPLine)
      for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
        if (!isBevelLayer(c->layer) && c->vertexs && c->edges && !c->faces) upcall::aka_Reduce_Outline_Points(core, c, 0);
  }
  if (kind == kKindDxf && m->dxfExtrude && !core.afterTextRead && core.errorCount == 0) {
    core.SetStatusbarText("Extrude Data");
    int bevels = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (isBevelLayer(l) && l->display) ++bevels;
    // Nested closed outlines wait, in the window, for Join Polylines to make holes of them.
    const bool held = bevels == 0 && upcall::aka_Hold_Nested_Outlines(core);
    if (bevels == 0 && !held) {
      // Closed outlines get the default profile too: without one nothing
      // would be extruded, and the drawing was opened to be extruded.
      Box2 box;
      for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
        for (int i = 0; i < c->vertexCount; ++i)
          if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) box.add(v->x, v->y);
      tag_DXF_DATA* bevel = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
      if (bevel) {
        my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Bevel_U");
        tag_DXF_LAYER* layer = core.Layers().Find_Layer(kLayerByName);
        bevel->layer = layer;
        if (layer) layer->used = layer->display = 1;
        bevel->vertexCount = 2;
        bevel->edgeCount = 1;
        core.Storage().Alloc_Vertexs(bevel);
        if (core.errorCount == 0) core.Storage().Alloc_Edges(bevel);
        if (core.errorCount == 0 && bevel->vertexs && bevel->edges) {
          ++bevels;
          double rise = std::fabs(box.lo[1] - box.hi[1]) < 1e-12 ? std::fabs(0.05 * (box.hi[0] - box.lo[0]))
                                                                 : std::fabs(0.05 * (box.hi[1] - box.lo[1]));
          Get_Vertex(bevel->vertexs, 1)->y = rise;
          tag_EDGE* e = Get_Edge(bevel->edges, 0);
          e->startVertex = 0;
          e->endVertex = 1;
        }
      }
      if (core.errorCount) {
        if (bevel) m->firstDXF = core.Storage().Free_One_DXF_Data(bevel, m->firstDXF);
        bevels = 0;
      }
    }
    if (bevels) {
      for (tag_DXF_DATA* c = m->firstDXF; c;) {
        tag_DXF_DATA* next = c->next;
        if (!isBevelLayer(c->layer) && c->vertexCount > 0 && c->entityType == 9019) upcall::Divide_Polygon(core, c);
        if (core.errorCount) break;
        c = next;
      }
      upcall::aka_StripPolygonsToOutline(core);
      upcall::aka_Perform_Extrusion(core);
    }
  }
}

// Range checks, layer order and pointers, extents, quads, normals and the layer flags.
void TModelPart::After_Read_Layers_And_Flags(int kind, bool checked, std::vector<Chunk_Face_Facts>& facts) {
  tag_OBJECT_DATA* m = core.currentModel;
  auto byChunk = [](const Chunk_Face_Facts& a, const Chunk_Face_Facts& b) {
    return std::less<const tag_DXF_DATA*>()(a.chunk, b.chunk);
  };
  std::sort(facts.begin(), facts.end(), byChunk);
  auto known = [&](const tag_DXF_DATA* c) -> const Chunk_Face_Facts* {
    Chunk_Face_Facts key;
    key.chunk = c;
    auto at = std::lower_bound(facts.begin(), facts.end(), key, byChunk);
    return at != facts.end() && at->chunk == c ? &*at : nullptr;
  };
  if (kind != kKindXyz && !checked) {
    core.SetStatusbarText("Check edges and faces for out of range");
    // A chunk the weld left in range is passed by; the others' walks
    // tell what their faces have.
    const size_t welded = facts.size();
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      const Chunk_Face_Facts* k = known(c);
      if (k && k->inRange) continue;
      if (k && k->edgeMarksLeft && c->edges && c->edgeCount > 0) {
        const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
        for (int i = 0; i < c->edgeCount; ++i)
          if (tag_EDGE* e = E(i); e && e->work != i) e->work = i;
        continue;
      }
      Chunk_Face_Facts found;
      core.Geometry().Check_Range_Edges_Faces(c, &found);
      if (found.chunk) facts.push_back(found);
    }
    if (facts.size() != welded) std::sort(facts.begin(), facts.end(), byChunk);
  }
  // Whether every chunk with faces is known to have none with the flag, as
  // long as aligning the surfaces does not turn them.
  auto noneHas = [&](bool Chunk_Face_Facts::*no) {
    if (core.set.io.alignOnRead) return false;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!c->faces) continue;
      const Chunk_Face_Facts* k = known(c);
      if (!k || !(k->*no)) return false;
    }
    return true;
  };

  if (m->firstLayer && !m->firstLayer->next && trimDefaultSuffix(m->firstLayer->name, core.defaultObjectName) &&
      m->layerTreeDlg) {
    core.Layers().LayerTreeDlg_SetLayersList();
    core.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(m->firstLayer);
  }

  core.SetStatusbarText("Set Layer Pointers");
  CheckLayerNames();
  core.Storage().Free_layerPtrs();
  core.Layers().SortLayers(kSortShowUsed);
  core.Storage().Set_layerPtrs();
  core.SetStatusbarText("Calculate Min-Max for Drawing");
  // No vertex moves from here to the layers' boxes unless the surfaces are
  // aligned: each chunk's box is found once for both.
  struct KeptBoxes {
    TGeometryPart& g;
    explicit KeptBoxes(TGeometryPart& part, bool keep) : g(part) { g.Keep_Chunk_Boxes(keep); }
    ~KeptBoxes() { g.Keep_Chunk_Boxes(false); }
  } keptBoxes(core.Geometry(), !core.set.io.alignOnRead);
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.SetStatusbarText(nullptr);

  if (m->dxfToDxfMode) {
    core.Storage().Free_colorLayerPtrs();
    m->dxfToDxfMode = 0;
  }
  if (m->modelMax[2] - m->modelMin[2] == 0.0) core.set.out.saveLines = 1;
  core.areaHasData = 1;
  core.Set_exportFlag();
  // Turned faces or faces paired into quads may repeat others: what a
  // reader told of the weld no longer holds for the layer merge's.
  if (core.set.io.alignOnRead) {
    core.Geometry().Align_All_DXF_Data();
    Read_Facts_Forget();
  }
  // Without a face paired into a quad, the quads' check finds none.
  if (core.errorCount == 0 && (checked || noneHas(&Chunk_Face_Facts::noQuadMates))) {
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->triangleCount = c->quadCount = 0;
  } else if (core.errorCount == 0) {
    Read_Facts_Forget();
    core.Meshops().Check_For_Quads_After_Read();
  }
  if (core.errorCount == 0) core.Meshops().SetQuadFaceBlockFlag();
  if (core.errorCount == 0) core.Meshops().Check_VNormals_After_Read();
  if (core.errorCount == 0)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) core.Materials().Check_Range_Layer_Attributes(l);
  core.Geometry().Check_And_Fix_Transparencies();
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  core.Geometry().Keep_Chunk_Boxes(false);
  if (!Is_One_Of(core.set.io.inputType, {kInLightWave, kIn3ds, kInTrueSpace, kInVrml, kInRwx, kInStk, kInModo, kInLas}))
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      for (int k = 0; k < 3; ++k) l->position[k] = m->modelCentre[k];
  if (checked) {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->hasVertexColors = l->hasTexels = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->layer && c->faces && i < c->faceCount && !c->layer->hasTexels; ++i)
        if (const tag_CONNECT* f = Get_Connect(c->faces, i); f && f->uvFlag) c->layer->hasTexels = 1;
  } else {
    // Faces without colours or texture coordinates give their layers none.
    if (noneHas(&Chunk_Face_Facts::noColours))
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->hasVertexColors = 0;
    else
      Set_VColorFlag_All_Layers();
    if (noneHas(&Chunk_Face_Facts::noTexels))
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->hasTexels = 0;
    else
      core.Textures().Set_TexelFlag_All_Layers();
  }
  core.Textures().Fill_OglTextureList();
  core.projectionDirty = 1;
}

// The view, the pages and the tree that show the model.
void TModelPart::After_Read_Views_And_Pages(int kind) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.errorCount == 0) {
    // A grid shown as a flat map is drawn without OpenGL.
    m->openGLViewShown = m->demActive != 2 && core.openGLStarted && core.set.render.useOgl ? 1 : 0;
    upcall::MainForm_SelectDisplayPanel(core);
  }
  if (core.errorCount == 0 && m->demActive && m->currentGrid) {
    int n = m->currentGrid->rows > m->currentGrid->columns ? m->currentGrid->rows : m->currentGrid->columns;
    core.demStepIndex = n <= 601 ? 0 : n <= 1201 ? 1 : n <= 2402 ? 2 : n <= 4804 ? 3 : 4;
    core.demStepBySize = kGridStepBySize;
    upcall::aka_Get_demWriteStep(core);
    core.Dialogs().DemDlg_Set_DemStepCombo_ItemIndex(core.demStepIndex);
  }
  if (core.errorCount == 0 && m->fileNumber < 2) {
    if (m->layerTreeDlg) core.Layers().LayerTreeDlg_SetLayersList();
    bool extrusion = m->extrudeDXF || m->bevelLayers;
    core.Dialogs().Open_Special_Page(m->demActive ? 2 : extrusion ? 1 : 0);
  }
  if (core.errorCount == 0 && m->layerTreeDlg) core.Layers().LayerTreeDlg_Build_LayersTree();
  core.captionPending = 1;
  core.menusPending = 1;
  core.lightsDirty = 1;
  m->displayListsDirty = 1;
  if (core.set.io.batchAttributesOnRead) Apply_Batch_Attributes_To_All_Layers();
  if (!m->dxfExtrude) {
    bool single = m->firstLayer && !m->firstLayer->next && m->firstDXF && !m->firstDXF->next;
    if (!single) {
      // Chunks left as welded above are kept by its welds as they are.
      const Read_Fact_Merge_Scope merging;
      core.Geometry().Merge_DXF_Data(0, 0, 0);
    }
  }
  if ((kind == kKindDxf && !core.set.io.dxfAllLayersOn) || kind == kKindModo) {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->offMark) l->display = 0;
    if (m->layerTreeDlg) core.Layers().LayerTreeDlg_SetLayersList();
  }
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Layers().Count_displayLayers();
  if (core.set.view.resetZoomSpeed) core.set.view.zoomSpeed = 5;
  core.View().stageDirty = 1;
  core.SetStatusbarText(nullptr);
}

bool TModelPart::After_Read_Setup(bool cancellable) {
  tag_OBJECT_DATA* m = core.currentModel;
  TKeepValues kept;
  kept.Set(setupCancellable, cancellable);
  const uint64_t cancels = cancelsSeen;
  const int kind = core.importFileKind;
  // What a reader told of its chunks serves this set-up alone, however it ends.
  struct Forget_Facts {
    ~Forget_Facts() { Read_Facts_Forget(); }
  } forgetFacts;
  upcall::Mark_WorkArea_Recolour(core);

  core.Storage().Put_firstDXF_In_Layers();
  if (m->firstBlock) {
    core.Storage().Free_All_Blocks();
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->block = nullptr;
  }
  core.Storage().Free_All_DXF_Vertex();
  // A builder that made the model's faces already sound (edges in range and
  // all in use, no quads, normals or vertex colours, texture coordinates
  // clean and not all alike) spares the passes that would find nothing.
  const bool checked = core.facesCheckedOnce != 0;
  core.facesCheckedOnce = 0;

  After_Read_Check_Pens();
  std::vector<Chunk_Face_Facts> facts;
  After_Read_Scale_And_Weld(kind, checked, facts);
  if (cancellable && cancelsSeen != cancels) {
    core.SetStatusbarText(nullptr);
    return false;
  }
  // Outlines for extrusion change the chunks the welds left.
  if (Kind_Reads(kind, kReadOutlinesForExtrusion) || m->dxfExtrude) facts.clear();
  After_Read_Extrude_Dxf(kind);
  After_Read_Layers_And_Flags(kind, checked, facts);
  After_Read_Views_And_Pages(kind);
  return true;
}

void TModelPart::Set_Points_In_Connects(tag_DXF_DATA* chunk) {
  if (!chunk) return;
  char status[520];
  if (chunk->layer)
    my_sprintf(status, sizeof status, "Set points in faces (Layer: %s)", chunk->layer->name);
  else
    my_sprintf(status, sizeof status, "Set points in faces");
  core.SetStatusbarText(status);
  // As Put_Points_In_Connect does it, with the arrays reached in their
  // blocks; a face whose corners come out as they are is not written.
  const auto F = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
  const auto E = Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount}.Now();
  auto put = [](int32_t* to, int a, int b, int c) {
    if (to[0] != a || to[1] != b || to[2] != c) to[0] = a, to[1] = b, to[2] = c;
  };
  const uint32_t edges = chunk->edgeCount > 0 ? uint32_t(chunk->edgeCount) : 0;
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) continue;
    if (!(uint32_t(f->edges[0]) < edges && uint32_t(f->edges[1]) < edges && uint32_t(f->edges[2]) < edges)) {
      put(f->edges, 0, 0, 0);
      continue;
    }
    if (!chunk->edges) continue;
    const tag_EDGE* e1 = E(f->edges[0]);
    const tag_EDGE* e2 = E(f->edges[1]);
    int c[3] = {0, 0, 0};
    if (e1 && e2 && e1 != e2 &&
        !vexa_geom::Corners_From_Two_Edges(e1->startVertex, e1->endVertex, e2->startVertex, e2->endVertex, c))
      c[0] = c[1] = c[2] = 0;
    put(f->verts, c[0], c[1], c[2]);
  }
}

void TModelPart::Put_Points_In_Connect(tag_EDGES* edges, tag_CONNECT* face) {
  if (!edges || !face) return;
  tag_EDGE* e1 = Get_Edge(edges, face->edges[0]);
  tag_EDGE* e2 = Get_Edge(edges, face->edges[1]);
  if (!e1 || !e2 || e1 == e2) {
    face->verts[0] = face->verts[1] = face->verts[2] = 0;
    return;
  }
  int c[3];
  if (!vexa_geom::Corners_From_Two_Edges(e1->startVertex, e1->endVertex, e2->startVertex, e2->endVertex, c))
    c[0] = c[1] = c[2] = 0;
  for (int k = 0; k < 3; ++k) face->verts[k] = c[k];
}

void TModelPart::Remove_Unused_Layers(int treeMode) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.Storage().Get_Layer_Totals(m->firstDXF);
  for (tag_DXF_LAYER* l = m->firstLayer; l;) {
    tag_DXF_LAYER* next = l->next;
    bool data = l->meshVertexTotal || l->lineVertexTotal || l->cloudVertexTotal;
    for (tag_DXF_BLOCK* b = m->firstBlock; b && !data; b = b->next)
      for (tag_DXF_DATA* c = b->firstDXF; c && !data; c = c->next)
        if (c->layer == l && c->vertexs) data = true;
    for (tag_DXF_DATA* c = m->shrinkDXF; c && !data; c = c->next)
      if (c->layer == l && c->vertexs) data = true;
    if (m->demActive && (m->demMain.proxyLayer == l || m->demSpare.proxyLayer == l)) data = true;
    if (!data) {
      // Nothing may keep pointing at the layer once it is gone.
      for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
        if (c->layer == l) c->layer = nullptr, Layer_Chains_Changed(m);
      for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
        if (b->layer == l) b->layer = nullptr;
      core.Layers().Free_One_Layer(l, treeMode);
    }
    l = next;
  }
  if (m->layerTreeDlg) core.Layers().LayerTreeDlg_LayersTree_RemoveNoData();
}

void TModelPart::CheckLayerNames() {
  core.SetStatusbarText("Checking for Illegal Characters in Layer Names");
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) Check_For_Illegal_Characters(l->name);
  core.SetStatusbarText(nullptr);
}

void TModelPart::Count_colorLayers() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.Storage().Free_colorLayerPtrs();
  m->colorLayerCount = 0;
  if (!m->firstDXF || !m->firstLayer) return;
  int count = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    l->colorSelected = 0;
    For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) {
      if (c->pen != 0) l->colorSelected = 1;
    });
    if (l->colorSelected) ++count;
  }
  m->colorLayerCount = count;
  if (count) core.Storage().Set_colorLayerPtrs();
}

void TModelPart::Set_LTypes_Styles_Count() {
  core.Layers().SortLayers(kSortShowUsed);
  core.Storage().Set_layerPtrs();
  core.Storage().Set_blockPtrs();
  core.Storage().Set_ltypePtrs();
  core.Storage().Set_stylePtrs();
}
