#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "io/io_settings.h"
#include "model/storage_part.h"
#include "model/paged.h"
#include "layers/layers_part.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/upcalls.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/messages.h"
#include "model_fixture.h"
#include "support/weld_words.h"
#include "support/fake_ui.h"

namespace {
struct Tri {
  double p[3][3];
};

class PipelineTest : public CoreModelTest {
protected:
  tag_DXF_LAYER* layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = 1;
    return l;
  }
  // A chunk as a reader leaves it: every triangle with its own three
  // vertices and edges (so shared corners are duplicated), corners filled.
  tag_DXF_DATA* mesh(tag_DXF_LAYER* l, const std::vector<Tri>& tris, int pen = 0) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = l;
    c->pen = pen;
    c->vertexCount = c->edgeCount = c->faceCount = int(tris.size()) * 3;
    c->faceCount = int(tris.size());
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    for (size_t t = 0; t < tris.size(); ++t) {
      tag_CONNECT* f = Get_Connect(c->faces, int(t));
      f->quadPart = 1;
      for (int k = 0; k < 3; ++k) {
        int i = int(t) * 3 + k;
        tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        v->x = tris[t].p[k][0], v->y = tris[t].p[k][1], v->z = tris[t].p[k][2];
        tag_EDGE* e = Get_Edge(c->edges, i);
        e->startVertex = i;
        e->endVertex = int(t) * 3 + (k + 1) % 3;
        f->edges[k] = i;
        f->verts[k] = i;
      }
    }
    return c;
  }
  tag_DXF_DATA* cloud(tag_DXF_LAYER* l, int n) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = l;
    c->vertexCount = n;
    core->Storage().Alloc_Vertexs(c);
    return c;
  }
  std::vector<std::string> names() {
    std::vector<std::string> v;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) v.push_back(l->name);
    return v;
  }
  bool sawTrace(const char* e) { return std::find(ui.trace.begin(), ui.trace.end(), e) != ui.trace.end(); }
};

const Tri kT1{{{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}};
const Tri kT2{{{0, 0, 0}, {2, 4, 0}, {0, 4, 0}}};
}  // namespace

TEST_F(PipelineTest, RawModelBecomesConsistent) {
  core->Dialogs().Open_AlwaysOn_Dialogs();  // the tool palette that takes the layer page
  core->importFileKind = 7;
  core->set.io.inputType = 0;
  core->colorMap[1][0] = 255;
  tag_DXF_LAYER* wall = layer("Wall");
  wall->origLD.colorNumber = 0;  // out of range: becomes 7
  tag_DXF_LAYER* empty = layer("Empty");
  tag_DXF_DATA* hollow = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);  // no vertices: its layer goes
  hollow->layer = empty;
  tag_DXF_LAYER* roof = layer("roof.top");
  roof->origLD.colorNumber = 3;
  tag_DXF_LAYER* box = layer("Box");
  box->origLD.colorNumber = 5;
  box->origLD.transparency1 = 0.5f;  // the other layers are opaque: nothing is inverted

  mesh(wall, {kT1, kT2}, -5);
  mesh(wall, {kT1}, 7);
  mesh(roof, {{{{0, 0, -1}, {1, 0, -1}, {1, 1, -1}}}}, 300);
  mesh(roof, {{{{5, 0, 3}, {6, 0, 3}, {6, 1, 3}}}}, 3);
  // A quad (two faces naming each other) and a lone triangle.
  tag_DXF_DATA* b1 = mesh(box, {kT1, kT2, {{{9, 9, 0}, {10, 9, 0}, {10, 10, 0}}}});
  Get_Connect(b1->faces, 0)->quadMate = 2;
  Get_Connect(b1->faces, 1)->quadPart = 2;
  Get_Connect(b1->faces, 1)->quadMate = 1;
  tag_DXF_DATA* c1 = cloud(wall, 4);

  core->Model().After_Read_Setup();

  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Box", "roof-top", "Wall"}));
  EXPECT_EQ(hollow->layer, nullptr);
  ASSERT_NE(m->layerPtrs, nullptr);
  EXPECT_EQ(m->layerCount, 3);
  EXPECT_EQ(m->layerPtrs[0], box);
  EXPECT_EQ(m->layerPtrs[2], wall);

  EXPECT_EQ(wall->origLD.colorNumber, 7);
  EXPECT_EQ(c1->pen, 0);
  // Each layer's meshes are joined into one chunk (w1 with w2, r1 with r2).
  int wallMeshes = 0, roofMeshes = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    wallMeshes += c->layer == wall && c->faces;
    roofMeshes += c->layer == roof && c->faces;
  }
  EXPECT_EQ(wallMeshes, 1);
  EXPECT_EQ(roofMeshes, 1);

  EXPECT_EQ(b1->quadCount, 1);
  EXPECT_EQ(b1->triangleCount, 1);
  EXPECT_EQ(box->quadTotal, 1);
  EXPECT_EQ(box->singleFaceTotal, 1);
  EXPECT_EQ(m->hasQuads, 1);
  // The merged wall is welded: w2's copy of kT1 goes.
  EXPECT_EQ(wall->meshFaceTotal, 2);
  EXPECT_EQ(wall->cloudVertexTotal, 4);
  EXPECT_EQ(m->modelTotals[5], 2 + 2 + 3);
  // Welding may join the duplicated corners but never loses a distinct one.
  EXPECT_LE(wall->meshVertexTotal, 9);
  EXPECT_GE(wall->meshVertexTotal, 4);

  const double lo[3] = {0, 0, -1}, hi[3] = {10, 10, 3};
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(m->modelMin[k], lo[k]);
    EXPECT_DOUBLE_EQ(m->modelMax[k], hi[k]);
    EXPECT_DOUBLE_EQ(m->modelCentre[k], (lo[k] + hi[k]) / 2);
    EXPECT_DOUBLE_EQ(box->position[k], m->modelCentre[k]);
  }
  EXPECT_DOUBLE_EQ(m->largestExtent, 10);
  EXPECT_DOUBLE_EQ(roof->boxCorners[6].x, 6);
  EXPECT_DOUBLE_EQ(roof->boxCorners[0].z, -1);
  EXPECT_FLOAT_EQ(box->origLD.transparency1, 0.5f);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) EXPECT_EQ(l->display, 1);

  EXPECT_EQ(core->areaHasData, 1);
  EXPECT_EQ(m->displayListsDirty, 1);
  ASSERT_TRUE(ui.forms.count("LayerEditDlg"));
  const auto& pageCalls = ui.forms["LayerEditDlg"]->calls;
  EXPECT_NE(std::find(pageCalls.begin(), pageCalls.end(), std::make_pair(std::string("SetPage"), 0)), pageCalls.end());
  EXPECT_EQ(core->Layers().LayerTreeDlg_LayersTree_GetCount(), m->layerCount);  // the hierarchy is rebuilt
}

TEST_F(PipelineTest, ChunkPensAreClampedAndClearedWhereTheLayerHasThem) {
  core->importFileKind = 7;
  core->set.io.inputType = 0;
  // One mesh per layer, so that no merge joins them.
  struct Case {
    const char* layer;
    int layerColour, pen, expected;
  };
  const Case cases[] = {{"Low", 0, -5, 1}, {"Same", 7, 7, 0}, {"High", 3, 300, 255}, {"Equal", 3, 3, 0}};
  std::vector<tag_DXF_DATA*> chunks;
  for (const Case& k : cases) {
    tag_DXF_LAYER* l = layer(k.layer);
    l->origLD.colorNumber = k.layerColour;
    chunks.push_back(mesh(l, {kT1}, k.pen));
  }
  core->Model().After_Read_Setup();
  for (size_t i = 0; i < chunks.size(); ++i) EXPECT_EQ(chunks[i]->pen, cases[i].expected) << cases[i].layer;
}

TEST_F(PipelineTest, SingleLayerNamesScaleAndFlatModels) {
  struct Case {
    const char* name;
    int layers;
    const char* expected;
  } cases[] = {{"Object_000", 1, "Object"}, {"object_0", 1, "object"},     {"Object_", 1, "Object"},
               {"Object_001", 1, "Object_001"}, {"Object_a", 1, "Object_a"}, {"Object_000", 2, "Object_000"}};
  for (const Case& c : cases) {
    core->Model().Clear_Memory();
    core->importFileKind = 8;
    tag_DXF_LAYER* l = layer(c.name);
    mesh(l, {kT1});
    if (c.layers == 2) mesh(layer("Zeta"), {kT2});
    core->Model().After_Read_Setup();
    EXPECT_EQ(std::string(m->firstLayer->name), c.expected) << c.name << " with " << c.layers << " layers";
  }

  // The scale applies to the listed file kinds only, and not to a near-1 factor.
  struct Scale {
    int kind;
    double factor, x;
  } scales[] = {{8, 1.5, 3.0}, {0, 1.5, 3.0}, {41, 1.5, 2.0}, {8, 1.0000005, 2.0}};
  for (const Scale& s : scales) {
    core->Model().Clear_Memory();
    core->importFileKind = s.kind;
    core->inputScale = s.factor;
    core->set.out.saveLines = 0;
    tag_DXF_DATA* c = mesh(layer("A"), {kT1});
    core->Model().After_Read_Setup();
    EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 1)->x, s.x) << s.kind << " " << s.factor;
    EXPECT_EQ(core->set.out.saveLines, 1);  // every z is 0
  }
}

TEST_F(PipelineTest, SkipWeldAndPivotsFollowTheReader) {
  core->importFileKind = 5;
  core->set.io.inputType = 6;  // 3D Studio keeps its pivots
  core->skipWeldOnce = 1;
  tag_DXF_LAYER* l = layer("Part");
  l->position[0] = 42;
  tag_DXF_DATA* c = mesh(l, {kT1, kT2});
  core->Model().After_Read_Setup();
  EXPECT_EQ(core->skipWeldOnce, 0);
  EXPECT_EQ(c->vertexCount, 6);  // one layer, one chunk: nothing merged, nothing welded
  EXPECT_EQ(l->meshVertexTotal, 6);
  EXPECT_DOUBLE_EQ(l->position[0], 42);
}

TEST_F(PipelineTest, DefaultBevelForExtrudedDrawings) {
  core->importFileKind = 0;
  m->dxfExtrude = 1;
  tag_DXF_LAYER* l = layer("Outline");
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  c->layer = l;
  c->vertexCount = 3;
  c->edgeCount = 2;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  const double xy[3][2] = {{-1, 2}, {3, 2}, {3, 2}};  // one y: the x extent decides
  for (int i = 0; i < 3; ++i) Get_Vertex(c->vertexs, i)->x = xy[i][0], Get_Vertex(c->vertexs, i)->y = xy[i][1];
  for (int i = 0; i < 2; ++i) Get_Edge(c->edges, i)->startVertex = i, Get_Edge(c->edges, i)->endVertex = i + 1;
  core->Model().After_Read_Setup();
  // The profile made for the drawing became the default set's one step, and
  // the outline was extruded with it.
  const tag_IFF_EXTRUSION& set = m->extrusionSettings[0];
  EXPECT_EQ(set.UpperBevels, 1);
  EXPECT_EQ(set.UpperCount, 1);
  EXPECT_DOUBLE_EQ(set.StepHeight[1], 0.2);
  EXPECT_EQ(set.StepWidth[1], 0);
  ASSERT_EQ(m->extrudeDXF, c);
  ASSERT_NE(m->firstDXF, nullptr);
  EXPECT_GT(m->firstDXF->faceCount, 0);
  EXPECT_NEAR(m->modelMax[2], 0.2, 1e-12);
}

TEST_F(PipelineTest, CornersFromEdges) {
  // Edges 0..3: (1,2) (2,3) (3,1) (5,6); each case: first two edge indexes.
  struct Case {
    int starts[2], ends[2];
    int expected[3];
  } cases[] = {
      {{1, 1}, {2, 3}, {2, 1, 3}},  // a1 = a2
      {{1, 3}, {2, 1}, {2, 1, 3}},  // a1 = b2
      {{1, 2}, {2, 3}, {1, 2, 3}},  // b1 = a2
      {{1, 5}, {2, 6}, {1, 2, 5}},  // no shared vertex
      {{1, 2}, {2, 1}, {0, 0, 0}},  // the same two vertices: degenerate
  };
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  c->edgeCount = 2;
  c->faceCount = 2;
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  for (const Case& k : cases) {
    for (int e = 0; e < 2; ++e) {
      Get_Edge(c->edges, e)->startVertex = k.starts[e];
      Get_Edge(c->edges, e)->endVertex = k.ends[e];
      f->edges[e] = e;
    }
    core->Model().Put_Points_In_Connect(c->edges, f);
    EXPECT_EQ(std::vector<int>(f->verts, f->verts + 3), std::vector<int>(k.expected, k.expected + 3));
  }
  // An edge index out of range clears the edges and keeps the corners.
  tag_CONNECT* g = Get_Connect(c->faces, 1);
  g->edges[0] = 0, g->edges[1] = 1, g->edges[2] = 2;
  g->verts[0] = 7, g->verts[1] = 8, g->verts[2] = 9;
  core->Model().Set_Points_In_Connects(c);
  EXPECT_EQ(std::vector<int>(g->edges, g->edges + 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(std::vector<int>(g->verts, g->verts + 3), (std::vector<int>{7, 8, 9}));
}

// Clearing a work area releases every list it owns (the sanitizer finds
// what is left), with and without the question.
TEST_F(PipelineTest, ClearingReleasesEverything) {
  auto fill = [&] {
    tag_DXF_LAYER* l = layer("L");
    mesh(l, {kT1, kT2});
    cloud(layer("C"), 3);
    tag_DXF_BLOCK* b = core->Storage().Alloc_DXF_Block();
    tag_DXF_DATA* bc = core->Storage().Alloc_DXF_Data(0, b, nullptr);
    bc->vertexCount = 2;
    core->Storage().Alloc_Vertexs(bc);
    b->tdddData = core->Storage().Alloc_TDDD_Data();
    tag_DXF_LTYPE* t = core->Storage().Alloc_DXF_LType();
    t->elements = core->Storage().Alloc_doubleArray(4);
    l->lineType = t;
    core->Storage().Alloc_DXF_Style();
    core->Storage().Alloc_DXF_Vertex();
    core->Storage().Alloc_Scene_Camera();
    core->Storage().Alloc_Scene_Light();
    m->tdddData = core->Storage().Alloc_TDDD_Data();
    tag_EMBEDDED_IMAGE_FILE* e = core->Model().Alloc_EmbeddedImageFile();
    core->Model().Set_EmbeddedImageFile_Filename(e, "maps\\roof.png");
    e->data = core->Model().Alloc_EmbeddedImageFile_Data(8);
    e->dataSize = 8;
    m->embeddedImages.Add(e);
    tag_DXF_DATA* partial = mesh(l, {kT1});
    partial->dxfMesh = core->Model().Alloc_DXF_Mesh();
    core->Storage().Set_layerPtrs();
    core->Storage().Set_blockPtrs();
    core->Storage().Set_ltypePtrs();
    core->Storage().Set_stylePtrs();
    core->Model().Count_colorLayers();
    core->Model().Alloc_vertNormLists(m->firstDXF);
    core->Storage().Push_MyTree1Stack(&ui);
  };
  auto empty = [&] {
    return !m->firstDXF && !m->firstLayer && !m->firstBlock && !m->firstLineType && !m->firstStyle &&
           !m->sceneCameras && !m->sceneLights && !m->tdddData && !m->dxfCommon.firstVertex && !m->layerPtrs &&
           !m->blockPtrs && !m->lineTypePtrs && !m->stylePtrs && m->embeddedImages.GetCount() == 0 &&
           m->dxfCount == 0 && m->treeStackCount == 0 && m->treeStack && m->treeStackSize == 100;
  };

  fill();
  ui.answers = {7};  // No: nothing is cleared
  core->Model().CmClearObject();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Do you want to CLEAR your work?");
  EXPECT_EQ(ui.messages[0].title, "Clear Memory");
  EXPECT_NE(m->firstDXF, nullptr);

  ui.answers = {6};
  core->Model().CmClearObject();
  EXPECT_TRUE(empty());
  core->Model().CmClearObject();  // nothing to clear: no question
  EXPECT_EQ(ui.messages.size(), 2u);

  fill();
  core->confirmClear = 0;
  core->Model().CmClearObject();
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(empty());
  core->Free_Object_Data_Memory();  // a second release finds nothing to free
  EXPECT_TRUE(empty());

  // The spare work area is cleared without touching the windows.
  core->currentModel = m = &core->spareWorkArea;
  fill();
  ui.status.clear();
  ui.events.clear();
  core->Model().Clear_Memory();
  EXPECT_TRUE(empty());
  EXPECT_EQ(std::count(ui.status.begin(), ui.status.end(), "Clearing Memory"), 0);
  EXPECT_FALSE(sawTrace("Open_Special_Page(0)"));
  core->currentModel = &core->workAreas[0];
}

// A read stopped by the session's end (SIGTERM) freed its half-built model
// chunk by chunk before the process ended: seconds for a traced picture's
// millions of chunks. While the session ends a release lets go of the
// chunk lists, outlines held for extrusion too: the work area is empty and
// what the chunks hold stays for the process's end to take (freed, reading
// it would stop the address checker).
TEST_F(PipelineTest, ReleasingWhileTheSessionEndsLetsGoOfTheChunks) {
  tag_DXF_LAYER* l = layer("L");
  tag_DXF_DATA* kept = mesh(l, {kT1, kT2});
  tag_DXF_DATA* held = mesh(l, {kT1});
  // The second a held outline, as the extrusion leaves the outlines.
  m->firstDXF = kept, kept->prev = nullptr, held->next = nullptr;
  m->extrudeDXF = held;
  RequestSessionEnd();
  core->Free_Object_Data_Memory();
  ClearSessionEnd();
  EXPECT_EQ(m->firstDXF, nullptr);
  EXPECT_EQ(m->extrudeDXF, nullptr);
  EXPECT_EQ(m->firstLayer, nullptr);
  EXPECT_EQ(kept->vertexCount, 6);
  EXPECT_EQ(Get_Vertex(kept->vertexs, 2)->y, 4);
  EXPECT_EQ(Get_Vertex(held->vertexs, 1)->x, 2);
}

// The core sets every hook when it is made; one left out would silently do nothing.
TEST_F(PipelineTest, CoreSetsEveryHook) {
  const TModelUpcalls& hooks = ModelUpcalls();
#define VEXA_EXPECT_SET(result, name, params, args) EXPECT_NE(hooks.name, nullptr) << #name;
  VEXA_MODEL_UPCALLS(VEXA_EXPECT_SET)
#undef VEXA_EXPECT_SET
  EXPECT_NE(hooks.Av_Forget_Layer, nullptr);
}

// A program built on the model alone has no view, window or format code: the
// model's hooks into them are unset, and reading and clearing still work,
// with the same model as the program's read (layer attributes included).
TEST_F(PipelineTest, ModelRunsWithoutTheLayersAbove) {
  const TModelUpcalls installed = ModelUpcalls();
  struct TRestore {
    const TModelUpcalls& kept;
    ~TRestore() { ModelUpcalls() = kept; }
  } restore{installed};
  core->set.io.batchAttributesOnRead = 1;
  core->batchApply[1] = 1;  // the diffuse colour
  const float batchDiffuse[3] = {0.25f, 0.5f, 0.75f};
  std::copy(batchDiffuse, batchDiffuse + 3, core->batchLayerPrefs.diffuseRGB);
  core->set.io.checkFixTransparencies = 1;

  for (const bool hooked : {false, true}) {
    SCOPED_TRACE(hooked ? "hooks set" : "no hooks");
    ModelUpcalls() = hooked ? installed : TModelUpcalls{};
    tag_DXF_LAYER* wall = layer("Wall");
    wall->origLD.transparency1 = 1.0f;  // a model whose only layer is clear is read inverted
    wall->origLD.shininess = 3.0f;
    wall->origLD.specular1 = 3.0f;
    mesh(wall, {kT1, kT2});
    core->Model().After_Read_Setup();
    ASSERT_NE(m->firstDXF, nullptr);
    EXPECT_EQ(m->firstDXF->faceCount, 2);
    EXPECT_EQ(m->firstDXF->vertexCount, 4);  // the shared corners welded
    ASSERT_NE(m->firstLayer, nullptr);
    const tag_LAYERDATA& ld = m->firstLayer->origLD;
    EXPECT_EQ(ld.transparency1, 0.0f);
    EXPECT_EQ(ld.transparencyRGB[0], 0.0f);
    EXPECT_EQ(ld.specular1, 1.0f);  // attributes are brought into range
    EXPECT_EQ(ld.shininess, 3.0f);  // but a shininess has no most
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ld.diffuseRGB[k], batchDiffuse[k]) << k;
    ui.trace.clear();
    core->Model().Clear_Memory();
    EXPECT_EQ(m->firstDXF, nullptr);
    EXPECT_EQ(m->firstLayer, nullptr);
    // The main window's timer is reached through its hook only.
    EXPECT_EQ(sawTrace("StopFilmstripTimer"), hooked);
  }
}

// The boxes found once per chunk while the set-up keeps them are the boxes
// found vertex by vertex: a NaN that begins a chunk, -0 beside +0, chunks
// of a layer reached through its chain or through the list.
TEST_F(PipelineTest, KeptChunkBoxesAreTheBoxesFoundVertexByVertex) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Corner {
    double p[3];
  };
  auto chunk = [&](tag_DXF_LAYER* l, const std::vector<Corner>& corners) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = l;
    c->vertexCount = int(corners.size());
    core->Storage().Alloc_Vertexs(c);
    for (size_t i = 0; i < corners.size(); ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, int(i));
      v->x = corners[i].p[0], v->y = corners[i].p[1], v->z = corners[i].p[2];
    }
    return c;
  };
  auto build = [&] {
    tag_DXF_LAYER* a = layer("A");
    tag_DXF_LAYER* b = layer("B");
    chunk(a, {{{0.0, 1, 2}}, {{-0.0, 3, -4}}});
    chunk(b, {{{nan, 5, 6}}, {{-7, nan, 8}}, {{9, -0.0, 0.0}}});
    chunk(a, {{{-0.0, -0.0, 1e300}}, {{0.0, 0.0, -1e300}}});
    chunk(b, {{{1, 2, 3}}});
    chunk(a, {});
  };
  struct Result {
    double lo[3], hi[3];
    std::vector<tag_FVECTOR> corners;
  };
  auto result = [&] {
    Result r;
    std::memcpy(r.lo, m->modelMin, sizeof r.lo);
    std::memcpy(r.hi, m->modelMax, sizeof r.hi);
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      for (const tag_FVECTOR& c : l->boxCorners) r.corners.push_back(c);
    return r;
  };
  for (bool chains : {false, true}) {
    SCOPED_TRACE(chains);
    Result r[2];
    for (int keep = 0; keep < 2; ++keep) {
      core->Model().Clear_Memory();
      build();
      if (chains) core->Storage().Put_firstDXF_In_Layers();
      core->Geometry().Keep_Chunk_Boxes(keep != 0);
      core->Geometry().Calculate_dwgDXF_Min_Max();
      core->Geometry().SetBoundingBoxAllLayers(m->firstDXF);
      core->Geometry().Keep_Chunk_Boxes(false);
      r[keep] = result();
    }
    EXPECT_EQ(std::memcmp(r[0].lo, r[1].lo, sizeof r[0].lo), 0);
    EXPECT_EQ(std::memcmp(r[0].hi, r[1].hi, sizeof r[0].hi), 0);
    ASSERT_EQ(r[0].corners.size(), r[1].corners.size());
    for (size_t i = 0; i < r[0].corners.size(); ++i) {
      EXPECT_EQ(std::memcmp(&r[0].corners[i].x, &r[1].corners[i].x, 3 * sizeof(double)), 0) << i;
    }
  }
}

// What the welds and range checks find of the faces stands for the walks
// that would look for quads, vertex colours and texture coordinates, with
// the weld after the read and without it.
TEST_F(PipelineTest, LayerFlagsFollowTheFacesWithAndWithoutTheWeld) {
  for (int skip = 0; skip < 2; ++skip) {
    SCOPED_TRACE(skip);
    core->Model().Clear_Memory();
    core->importFileKind = 8;
    core->skipWeldOnce = skip;
    tag_DXF_LAYER* colours = layer("Colours");
    tag_DXF_LAYER* texels = layer("Texels");
    tag_DXF_LAYER* plain = layer("Plain");
    tag_DXF_LAYER* quads = layer("Quads");
    tag_DXF_DATA* c = mesh(colours, {kT1, kT2});
    Get_Connect(c->faces, 1)->vColorFlag = 1;
    tag_DXF_DATA* t = mesh(texels, {kT1, kT2});
    Get_Connect(t->faces, 0)->uvFlag = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(t->faces, 0);
    ASSERT_NE(x, nullptr);
    x->uv[1][0] = 0.5f;
    x->uv[2][1] = 0.25f;
    mesh(plain, {kT1});
    tag_DXF_DATA* q = mesh(quads, {kT1, kT2});
    Get_Connect(q->faces, 0)->quadMate = 2;
    Get_Connect(q->faces, 1)->quadPart = 2;
    Get_Connect(q->faces, 1)->quadMate = 1;
    core->Model().After_Read_Setup();
    EXPECT_EQ(colours->hasVertexColors, 1);
    EXPECT_EQ(colours->hasTexels, 0);
    EXPECT_EQ(texels->hasTexels, 1);
    EXPECT_EQ(texels->hasVertexColors, 0);
    EXPECT_EQ(plain->hasTexels + plain->hasVertexColors, 0);
    EXPECT_EQ(quads->quadTotal, 1);
    EXPECT_EQ(m->hasQuads, 1);
    EXPECT_EQ(colours->quadTotal + texels->quadTotal + plain->quadTotal, 0);
  }
}

namespace {
// A closed surface as a reader that shares its vertices and edges leaves it:
// a lattice wrapped round a torus, every edge on two faces.
tag_DXF_DATA* Torus_Chunk(TVexaBase* core, tag_DXF_LAYER* layer, int side, double shift) {
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  c->layer = layer;
  c->vertexCount = side * side;
  c->edgeCount = 3 * side * side;
  c->faceCount = 2 * side * side;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  const double pi = 3.14159265358979323846;
  auto at = [side](int i, int j) { return (i % side) * side + j % side; };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, at(i, j));
      const double a = 2 * pi * i / side, b = 2 * pi * j / side;
      v->x = (3 + std::cos(b)) * std::cos(a) + shift, v->y = (3 + std::cos(b)) * std::sin(a), v->z = std::sin(b);
    }
  // Edges along i, along j and across each cell; two faces a cell.
  auto edge = [&](int k, int a, int b) {
    tag_EDGE* e = Get_Edge(c->edges, k);
    e->startVertex = a, e->endVertex = b;
  };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const int cell = at(i, j);
      edge(3 * cell, at(i, j), at(i + 1, j));
      edge(3 * cell + 1, at(i, j), at(i, j + 1));
      edge(3 * cell + 2, at(i + 1, j), at(i, j + 1));
    }
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const int cell = at(i, j);
      tag_CONNECT* f = Get_Connect(c->faces, 2 * cell);
      f->quadPart = 1;
      f->verts[0] = at(i, j), f->verts[1] = at(i + 1, j), f->verts[2] = at(i, j + 1);
      f->edges[0] = 3 * cell, f->edges[1] = 3 * cell + 2, f->edges[2] = 3 * cell + 1;
      tag_CONNECT* g = Get_Connect(c->faces, 2 * cell + 1);
      g->quadPart = 1;
      g->verts[0] = at(i + 1, j), g->verts[1] = at(i + 1, j + 1), g->verts[2] = at(i, j + 1);
      g->edges[0] = 3 * at(i + 1, j) + 1, g->edges[1] = 3 * at(i, j + 1), g->edges[2] = 3 * cell + 2;
    }
  return c;
}
}  // namespace

// A reader's word on its chunks, and the words the welds give on what they
// kept, spare the set-up's welds and the layer merge's welds again their
// searches: the model must come out as it does without any word.
TEST_F(PipelineTest, WordsOnChunksLeaveTheModelAsWithout) {
  struct Snapshot {
    std::vector<int32_t> ints;
    std::vector<double> doubles;
  };
  auto snapshot = [&] {
    Snapshot s;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      s.ints.insert(s.ints.end(), {c->vertexCount, c->edgeCount, c->faceCount, c->triangleCount, c->quadCount});
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        s.ints.push_back(v->work);
        s.doubles.insert(s.doubles.end(), {v->x, v->y, v->z});
      }
      for (int i = 0; i < c->edgeCount; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        s.ints.insert(s.ints.end(), {e->work, e->startVertex, e->endVertex});
      }
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        s.ints.insert(s.ints.end(), {f->work, f->edges[0], f->edges[1], f->edges[2], f->verts[0], f->verts[1],
                                     f->verts[2], f->quadMate, f->quadPart});
      }
    }
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      s.ints.insert(s.ints.end(), {l->meshVertexTotal, l->meshEdgeTotal, l->meshFaceTotal, l->hasTexels,
                                   l->hasVertexColors});
    return s;
  };
  Snapshot results[2];
  for (int told = 0; told < 2; ++told) {
    SCOPED_TRACE(told);
    core->Model().Clear_Memory();
    core->importFileKind = 8;
    for (int k = 0; k < 3; ++k) {
      tag_DXF_DATA* c = Torus_Chunk(core, layer(k == 0 ? "First" : k == 1 ? "Second" : "Third"), 10 + k, 20.0 * k);
      if (told) Tell_Weld_As_A_Reader(c);
      if (HasFatalFailure()) return;
    }
    core->Model().After_Read_Setup();
    results[told] = snapshot();
    EXPECT_EQ(core->errorCount, 0);
  }
  EXPECT_EQ(results[0].ints, results[1].ints);
  ASSERT_EQ(results[0].doubles.size(), results[1].doubles.size());
  EXPECT_EQ(std::memcmp(results[0].doubles.data(), results[1].doubles.data(), results[0].doubles.size() * sizeof(double)),
            0);
}

// A traced photograph leaves a million chunks, and the set-up's passes of
// one chunk at a time ran for seconds with nothing shown: they say how far
// they are, and a set-up the read may drop stops on Esc.
TEST_F(PipelineTest, ManyChunksShowProgressAndStopOnEsc) {
  struct NoPump {
    ~NoPump() {
      SetMessagePump(nullptr);
      ClearMessageQueue();
    }
  } noPump;
  for (const char* escIn : {"", "Check free edges", "Remove duplicates"}) {
    SCOPED_TRACE(escIn);
    core->Model().Clear_Memory();
    core->importFileKind = 8;
    tag_DXF_LAYER* l = layer("Dots");
    for (int i = 0; i < 5000; ++i) {
      const double x = 3.0 * i;
      mesh(l, {Tri{{{x, 0, 0}, {x + 2, 0, 0}, {x + 2, 4, 0}}}});
    }
    bool posted = false;
    SetMessagePump([&] {
      if (*escIn && !posted && !ui.status.empty() && ui.status.back().rfind(escIn, 0) == 0) {
        PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
        posted = true;
      }
    });
    ui.status.clear();
    // A reader's word that its data is not to be welded holds for its own
    // set-up alone, stopped or not.
    core->skipWeldOnce = std::strcmp(escIn, "Check free edges") == 0;
    const bool whole = core->Model().After_Read_Setup(true);
    EXPECT_EQ(core->skipWeldOnce, 0);
    SetMessagePump(nullptr);
    EXPECT_EQ(whole, !*escIn);
    EXPECT_EQ(posted, *escIn != 0);
    auto shown = [&](const char* what) {
      return std::any_of(ui.status.begin(), ui.status.end(),
                         [&](const std::string& s) { return s.rfind(what, 0) == 0 && s.find('%') != std::string::npos; });
    };
    EXPECT_TRUE(shown("Check free edges"));
    EXPECT_EQ(shown("Remove duplicates"), std::strcmp(escIn, "Check free edges") != 0);
    if (whole) {
      // One layer's chunks joined into one.
      ASSERT_NE(m->firstDXF, nullptr);
      EXPECT_EQ(m->firstDXF->next, nullptr);
      EXPECT_EQ(m->firstDXF->faceCount, 5000);
    }
    core->errorCount = 0;
  }
}
