#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "model/layer_chains.h"
#include "model/layer_cut.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/setting_scope.h"
#include "platform/win32/messages.h"
#include "textures/textures_part.h"
#include "textures/texture_types.h"
#include "model_fixture.h"
#include "support/fake_ui.h"

namespace {
class ModelTest : public CoreModelTest {
protected:
  tag_DXF_LAYER* layer(const char* name, int mode = 0) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    return core->Layers().Find_Layer(mode);
  }
  std::vector<std::string> names() {
    std::vector<std::string> v;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) v.push_back(l->name);
    return v;
  }
  tag_DXF_DATA* mesh(tag_DXF_LAYER* l, int v, int e, int f) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = l;
    c->vertexCount = v;
    c->edgeCount = e;
    c->faceCount = f;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    for (int i = 0; i < v; ++i) Get_Vertex(c->vertexs, i)->x = i;
    return c;
  }
};
}  // namespace

TEST_F(ModelTest, PagedArrays) {
  EXPECT_EQ(core->Storage().Alloc_Vertex_Array(0), nullptr);
  EXPECT_EQ(core->Storage().Alloc_Vertex_Array(-3), nullptr);
  EXPECT_TRUE(ui.messages.empty());
  tag_FVECTORS* a = core->Storage().Alloc_Vertex_Array(201);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetCount(), 2);
  EXPECT_NE(Get_Vertex(a, 200), nullptr);
  EXPECT_EQ(Get_Vertex(a, 201), nullptr);
  EXPECT_EQ(Get_Vertex(a, -5), Get_Vertex(a, 0));
  EXPECT_EQ(Get_Vertex(nullptr, 0), nullptr);
  tag_EDGES* e = core->Storage().Alloc_Edge_Array(1200);
  EXPECT_EQ(e->GetCount(), 2);
  // The pages of an odd count: writing every record leaves them whole.
  tag_EDGES* odd = core->Storage().Alloc_Edge_Array(601);
  ASSERT_NE(odd, nullptr);
  for (int i = 0; i < 601; ++i) std::memset(static_cast<void*>(Get_Edge(odd, i)), 0xff, sizeof(tag_EDGE));
  ASSERT_EQ(odd->GetCount(), 2);
  for (int p = 0; p < 2; ++p) {
    const tag_ELEMENT_PAGE page = Paged_Page(odd, p);
    EXPECT_EQ(page.count, p ? 1 : 600);
    EXPECT_EQ(page.data, Get_Edge(odd, 600 * p));
  }
  EXPECT_EQ(Paged_Page(odd, 2).data, nullptr);
  core->Storage().Free_Edge_Array(odd);
  tag_CONNECT* f0 = nullptr;
  tag_CONNECTS* f = core->Storage().Alloc_Connect_Array(3);
  f0 = Get_Connect(f, 0);
  EXPECT_EQ(f0->quadPart, 0);
  EXPECT_EQ(f0->uvFlag, 0);

  // Copies: whole records, short sources, a destination start past the end.
  tag_FVECTORS* b = core->Storage().Alloc_Vertex_Array(5);
  for (int i = 0; i < 3; ++i) Get_Vertex(a, i)->y = 10 + i;
  EXPECT_EQ(core->Storage().Do_PET_memcpy(0, 0, 0, 0, b, a), 0);
  EXPECT_EQ(core->Storage().Do_PET_memcpy(0, 5, 0, 0, b, a), 1);
  EXPECT_EQ(std::memcmp(Get_Vertex(b, 2), Get_Vertex(a, 2), sizeof(tag_FVECTOR)), 0);
  EXPECT_EQ(core->Storage().Do_PET_memcpy(0, 5, 0, 199, b, a), 1);  // source holds 2 of 5
  EXPECT_EQ(core->Storage().Do_PET_memcpy(0, 1, 5, 0, b, a), 0);
  EXPECT_EQ(core->Storage().Do_PET_memcpy(4, 1, 0, 0, b, a), 0);

  // A many-page array: every record zero-filled, each page still its own
  // allocations for the failure hook, a failure in a later page leaves nothing.
  {
    tag_CONNECTS* big = core->Storage().Alloc_Connect_Array(1001);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetCount(), 3);
    static const tag_CONNECT zero = {};
    for (int i : {0, 399, 400, 1000}) EXPECT_EQ(std::memcmp(Get_Connect(big, i), &zero, sizeof zero), 0) << i;
    EXPECT_EQ(Get_Connect(big, 1001), nullptr);
    core->Storage().Free_Connect_Array(big);
    struct Case {
      int succeed;
      std::string text;
    } cases[] = {{0, "Allocating: FVectors Struct\nByte Count: " + std::to_string(sizeof(tag_FVECTORS))},
                 {3, "Allocating: FVector Page\nByte Count: " + std::to_string(sizeof(tag_ELEMENT_PAGE))},
                 {4, "Allocating: Vertex Array\nByte Count: " + std::to_string(200 * sizeof(tag_FVECTOR))},
                 {6, "Allocating: Vertex Array\nByte Count: " + std::to_string(50 * sizeof(tag_FVECTOR))}};
    for (const Case& c : cases) {
      ui.messages.clear();
      SetAllocFailure(c.succeed, 1);  // the object, then a record and a block per page
      EXPECT_EQ(core->Storage().Alloc_Vertex_Array(450), nullptr) << c.succeed;
      SetAllocFailure(-1, 0);
      EXPECT_EQ(core->errorCount, 1);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text.rfind(c.text, 0), 0u) << ui.messages[0].text;
      core->errorCount = 0;
    }
    ui.messages.clear();
  }

  // A counted failure of a page block leaves nothing, and a raised counter
  // refuses further arrays.
  SetAllocFailure(2, 1);  // array object, the page record, then the block
  EXPECT_EQ(core->Storage().Alloc_Connect_Array(10), nullptr);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(core->errorCount, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Allocating: Connect Array\nByte Count: " +
                                     std::to_string(10 * sizeof(tag_CONNECT))),
            std::string::npos);
  EXPECT_EQ(core->Storage().Alloc_Connect_Array(10), nullptr);
  core->Storage().Free_Vertex_Array(a);
  core->Storage().Free_Vertex_Array(b);
  core->Storage().Free_Edge_Array(e);
  core->Storage().Free_Connect_Array(f);

  // A chunk's small arrays, each made in one piece with its own record,
  // grown past their first page into large ones made apart from their
  // records, looked up by record, and freed with the chunk.
  SetAllocFailure(-1, 0);
  core->errorCount = 0;
  tag_DXF_DATA* c = mesh(nullptr, 3, 2, 0);
  ASSERT_NE(c->vertexs, nullptr);
  ASSERT_NE(c->edges, nullptr);
  ASSERT_EQ(c->vertexs->GetCount(), 1);
  EXPECT_EQ(Paged_Page(c->vertexs, 0).count, 3);
  EXPECT_EQ(Paged_Page(c->vertexs, 0).data, Get_Vertex(c->vertexs, 0));
  Get_Edge(c->edges, 1)->endVertex = 2;
  core->Storage().Alloc_and_Set_UndoVertexs(c);
  for (int grow : {300, 2000}) {
    ASSERT_EQ(core->Storage().Expand_Vertexs(c, grow), 1) << grow;
    ASSERT_EQ(core->Storage().Expand_Edges(c, grow), 1) << grow;
  }
  EXPECT_EQ(c->vertexSize, 2303);
  EXPECT_EQ(c->vertexs->GetCount(), 12);
  EXPECT_EQ(c->undoVertexSize, 2303);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get_Vertex(c->vertexs, i)->x, i);
  EXPECT_EQ(Get_Vertex(c->undoVertexs, 2)->x, 2);
  EXPECT_EQ(Get_Edge(c->edges, 1)->endVertex, 2);
  tag_FVECTOR* inserted = core->Storage().Insert_Vertex(c, 1, 1);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(Get_Vertex(c->vertexs, 3)->x, 2);
  EXPECT_EQ(core->Storage().Vertex_Position(c, Get_Vertex(c->vertexs, 3)), 3);
  EXPECT_EQ(core->Storage().Edge_Position(c, Get_Edge(c->edges, 1)), 1);
  EXPECT_EQ(core->Storage().Vertex_Position(c, Get_Vertex(c->vertexs, 2000)), -1);  // past the count
  m->firstDXF = core->Storage().Free_One_DXF_Data(c, m->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
}

// Corner values live beside the face records: made on the first write, read
// as zeros before, carried by every face copy, zeroed where a face without
// them overwrites one with them.
TEST_F(ModelTest, FaceCornerValuesLiveBesideTheRecords) {
  tag_CONNECTS* a = core->Storage().Alloc_Connect_Array(3);
  tag_CONNECTS* b = core->Storage().Alloc_Connect_Array(5);
  tag_CONNECTS* plain = core->Storage().Alloc_Connect_Array(2);
  ASSERT_TRUE(a && b && plain);
  EXPECT_FALSE(Has_Face_Extras(a));
  EXPECT_EQ(Face_Extra(a, 1).uv[2][1], 0.0f);
  EXPECT_EQ(Face_Extra_Set(a, 3), nullptr);
  EXPECT_EQ(Face_Extra_Set(a, -1), nullptr);
  EXPECT_FALSE(Has_Face_Extras(a));
  tag_FACE_CORNERS* x = Face_Extra_Set(a, 1);
  ASSERT_NE(x, nullptr);
  x->uv[2][1] = 0.25f, x->normals[1][0] = -1.0f;
  EXPECT_FALSE(Has_Face_Colours(a));
  tag_FACE_COLOURS* y = Face_Colours_Set(a, 1);
  ASSERT_NE(y, nullptr);
  (*y)[0][3] = 0.5f;
  EXPECT_TRUE(Has_Face_Colours(a));
  Get_Connect(a, 1)->tag = 7;
  EXPECT_EQ(Face_Extra(a, Get_Connect(a, 1)).uv[2][1], 0.25f);
  EXPECT_EQ(Face_Extra(a, 0).uv[2][1], 0.0f);

  // Records of other arrays and addresses inside a record are not faces of it.
  EXPECT_EQ(Face_Index(a, Get_Connect(a, 2)), 2);
  EXPECT_EQ(Face_Index(a, Get_Connect(b, 0)), -1);
  auto* inside = reinterpret_cast<tag_CONNECT*>(reinterpret_cast<char*>(Get_Connect(a, 1)) + 4);
  EXPECT_EQ(Face_Index(a, inside), -1);
  EXPECT_EQ(Face_Extra_Set(a, inside), nullptr);

  EXPECT_TRUE(Copy_Face(b, 4, a, 1));
  EXPECT_EQ(Get_Connect(b, 4)->tag, 7);
  EXPECT_EQ(Face_Extra(b, 4).normals[1][0], -1.0f);
  EXPECT_EQ(Face_Extra(b, 4).colors[0][3], 0.5f);
  EXPECT_TRUE(Copy_Face(b, 4, plain, 0));
  EXPECT_EQ(Face_Extra(b, 4).uv[2][1], 0.0f);
  EXPECT_EQ(Face_Extra(b, 4).colors[0][3], 0.0f);
  EXPECT_FALSE(Copy_Face(b, 5, a, 1));
  EXPECT_FALSE(Has_Face_Extras(plain));

  EXPECT_EQ(core->Storage().Do_PET_memcpy(2, 3, 1, 0, b, a), 1);
  EXPECT_EQ(Face_Extra(b, 2).uv[2][1], 0.25f);
  EXPECT_EQ(Face_Extra(b, 2).colors[0][3], 0.5f);
  EXPECT_EQ(Get_Connect(b, 2)->tag, 7);

  // Colours that are all zero take no block of their own.
  tag_CONNECTS* d = core->Storage().Alloc_Connect_Array(2);
  ASSERT_TRUE(d);
  EXPECT_TRUE(Copy_Face(d, 0, a, 0));
  EXPECT_TRUE(Has_Face_Extras(d));
  EXPECT_FALSE(Has_Face_Colours(d));
  EXPECT_TRUE(Copy_Face(d, 1, a, 1));
  EXPECT_EQ(Face_Extra(d, 1).colors[0][3], 0.5f);
  // A negative zero is a value of its own.
  tag_FACE_EXTRA negative{};
  negative.colors[1][2] = -0.0f;
  EXPECT_TRUE(Face_Extra_Put(plain, 1, negative));
  EXPECT_TRUE(std::signbit(Face_Extra(plain, 1).colors[1][2]));

  // A chunk's faces keep their values when the array grows.
  tag_DXF_DATA* c = mesh(nullptr, 3, 3, 2);
  Face_Extra_Set(c->faces, 1)->uv[0][0] = 3.0f;
  (*Face_Colours_Set(c->faces, 1))[2][1] = 0.75f;
  EXPECT_EQ(core->Storage().Expand_Connects(c, 10), 1);
  EXPECT_EQ(Face_Extra(c->faces, 1).uv[0][0], 3.0f);
  EXPECT_EQ(Face_Extra(c->faces, 1).colors[2][1], 0.75f);
  EXPECT_EQ(Face_Extra_Set(c->faces, c->faceSize - 1)->uv[0][0], 0.0f);
  core->Storage().Free_Connect_Array(a);
  core->Storage().Free_Connect_Array(b);
  core->Storage().Free_Connect_Array(plain);
  core->Storage().Free_Connect_Array(d);
}

// A value block that cannot be had once came back as a silent null: now the
// core that made the array counts it and says so, for either kind.
TEST_F(ModelTest, FaceValueBlocksThatCannotBeHadAreReported) {
  core->quietMode = 1;
  tag_CONNECTS* a = core->Storage().Alloc_Connect_Array(4);
  ASSERT_NE(a, nullptr);
  for (int kind = 0; kind < 2; ++kind) {
    core->errorCount = 0;
    core->quietMessage[0] = 0;
    SetAllocFailure(0, 1);
    const bool got = kind == 0 ? Face_Extra_Set(a, 2) != nullptr : Face_Colours_Set(a, 2) != nullptr;
    SetAllocFailure(-1, 0);
    EXPECT_FALSE(got) << kind;
    EXPECT_NE(core->errorCount, 0) << kind;
    EXPECT_NE(std::strstr(core->quietMessage, "Memory could NOT be allocated"), nullptr) << kind;
  }
  core->errorCount = 0;
  EXPECT_FALSE(Has_Face_Extras(a));
  tag_FACE_EXTRA x{};
  x.colors[1][1] = 0.5f;
  EXPECT_TRUE(Face_Extra_Put(a, 2, x));
  EXPECT_EQ(Face_Extra(a, 2).colors[1][1], 0.5f);
  EXPECT_EQ(core->errorCount, 0);
  core->Storage().Free_Connect_Array(a);
}

// A vertex's auxiliary triple lives beside the records as the face values
// do: read as zeros before the first write, carried by every vertex copy
// (one by one, by runs, into a grown array and its undo copy), zeroed where
// a vertex without one overwrites one with it; a block that cannot be had is
// said once.
TEST_F(ModelTest, VertexTriplesLiveBesideTheRecords) {
  tag_FVECTORS* a = core->Storage().Alloc_Vertex_Array(3);
  tag_FVECTORS* b = core->Storage().Alloc_Vertex_Array(5);
  tag_FVECTORS* plain = core->Storage().Alloc_Vertex_Array(2);
  ASSERT_TRUE(a && b && plain);
  EXPECT_FALSE(Has_Vertex_Aux(a));
  EXPECT_EQ(Vertex_Aux(a, 1).v[2], 0.0);
  EXPECT_EQ(Vertex_Aux_Set(a, 3), nullptr);
  EXPECT_EQ(Vertex_Aux_Set(a, -1), nullptr);
  EXPECT_FALSE(Has_Vertex_Aux(a));
  double* t = Vertex_Aux_Set(a, 1);
  ASSERT_NE(t, nullptr);
  t[0] = -2.5, t[2] = 0.25;
  Get_Vertex(a, 1)->x = 7;
  EXPECT_EQ(Vertex_Aux(a, 0).v[2], 0.0);
  EXPECT_EQ(Vertex_Index(a, Get_Vertex(a, 2)), 2);
  EXPECT_EQ(Vertex_Index(a, Get_Vertex(b, 0)), -1);

  EXPECT_TRUE(Copy_Vertex(b, 4, a, 1));
  EXPECT_EQ(Get_Vertex(b, 4)->x, 7.0);
  EXPECT_EQ(Vertex_Aux(b, 4).v[0], -2.5);
  EXPECT_TRUE(Copy_Vertex(b, 4, plain, 0));
  EXPECT_EQ(Vertex_Aux(b, 4).v[0], 0.0);
  EXPECT_FALSE(Copy_Vertex(b, 5, a, 1));
  EXPECT_FALSE(Has_Vertex_Aux(plain));
  EXPECT_EQ(core->Storage().Do_PET_memcpy(0, 3, 1, 0, b, a), 1);
  EXPECT_EQ(Vertex_Aux(b, 2).v[2], 0.25);
  EXPECT_EQ(Get_Vertex(b, 2)->x, 7.0);
  // Within one array, as a compaction moves a survivor down.
  EXPECT_TRUE(Copy_Vertex(b, 0, b, 2));
  EXPECT_EQ(Vertex_Aux(b, 0).v[0], -2.5);

  // A chunk's vertices keep their triples when the array grows, and so does
  // the undo copy taken of them.
  tag_DXF_DATA* c = mesh(nullptr, 3, 3, 2);
  Vertex_Aux_Set(c->vertexs, 2)[1] = 3.0;
  core->Storage().Alloc_and_Set_UndoVertexs(c);
  EXPECT_EQ(core->Storage().Expand_Vertexs(c, 10), 1);
  EXPECT_EQ(Vertex_Aux(c->vertexs, 2).v[1], 3.0);
  EXPECT_EQ(Vertex_Aux(c->undoVertexs, 2).v[1], 3.0);
  EXPECT_EQ(Vertex_Aux_Set(c->vertexs, c->vertexSize - 1)[1], 0.0);
  Drop_Vertex_Aux(c->vertexs);
  EXPECT_FALSE(Has_Vertex_Aux(c->vertexs));
  EXPECT_EQ(Vertex_Aux(c->vertexs, 2).v[1], 0.0);

  core->quietMode = 1;
  core->errorCount = 0;
  core->quietMessage[0] = 0;
  SetAllocFailure(0, 1);
  EXPECT_EQ(Vertex_Aux_Set(plain, 1), nullptr);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_NE(std::strstr(core->quietMessage, "Memory could NOT be allocated"), nullptr);
  // A copy onto the array then keeps the record and says nothing more.
  core->quietMessage[0] = 0;
  EXPECT_FALSE(Copy_Vertex(plain, 1, a, 1));
  EXPECT_EQ(Get_Vertex(plain, 1)->x, 7.0);
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_EQ(core->quietMessage[0], 0);
  core->errorCount = 0;
  core->Storage().Free_Vertex_Array(a);
  core->Storage().Free_Vertex_Array(b);
  core->Storage().Free_Vertex_Array(plain);
}

TEST_F(ModelTest, FindLayerCleansNamesAndCopiesDefaults) {
  tag_DXF_LAYER* wall = layer("WALL");
  EXPECT_EQ(layer("wall", 1), wall);
  EXPECT_NE(layer("wall", 0), wall);
  tag_DXF_LAYER* odd = layer("a.b c", 1);
  EXPECT_STREQ(odd->name, "a-b_c");
  EXPECT_EQ(odd->origLD.colorNumber, 7);
  EXPECT_EQ(odd->layerMatrix[3][3], 1.0);
  EXPECT_EQ(odd->planarFlags, 254);
  core->defaultLayerPrefs[0].colorNumber = 3;
  EXPECT_EQ(odd->origLD.colorNumber, 7);
  EXPECT_EQ(m->layerCount, 3);
  EXPECT_EQ(m->lastLayer, odd);

  char text[] = "Box.01 top";
  Check_For_Illegal_Characters(text);
  EXPECT_STREQ(text, "Box-01_top");

  core->Layers().Free_One_Layer(wall, 0);
  core->Layers().Free_One_Layer(m->firstLayer, 0);
  m->pickLayer = odd;
  core->Layers().Free_One_Layer(odd, 0);
  EXPECT_EQ(m->firstLayer, nullptr);
  EXPECT_EQ(m->lastLayer, nullptr);
  EXPECT_EQ(m->pickLayer, nullptr);
  EXPECT_EQ(m->layerCount, 0);
}

// The layer pages open on the work area's active layer: after that layer was
// deleted, or the model read again, a page read the freed layer.
TEST_F(ModelTest, TheActiveLayerGoesWithItsLayer) {
  tag_DXF_LAYER* wall = layer("wall");
  tag_DXF_LAYER* roof = layer("roof");
  core->AreaUi().activeLayer = wall;
  core->Layers().Free_One_Layer(roof, 0);
  EXPECT_EQ(core->AreaUi().activeLayer, wall);
  core->Layers().Free_One_Layer(wall, 0);
  EXPECT_EQ(core->AreaUi().activeLayer, nullptr);
  core->AreaUi().activeLayer = layer("floor");
  core->Model().Clear_Memory();
  EXPECT_EQ(core->AreaUi().activeLayer, nullptr);
}

// Under LSan a frame array left behind by a released layer fails the run.
TEST_F(ModelTest, LayerFramesAreReleasedWithTheLayer) {
  tag_DXF_LAYER* arm = layer("arm");
  tag_DXF_LAYER* leg = layer("leg");
  for (tag_DXF_LAYER* l : {arm, leg}) {
    l->avFrames = Model_Calloc(300, sizeof(tag_AV_FRAME));
    l->avFrameCount = 300;
  }
  core->Free_Av_Frames(nullptr);
  core->Free_Av_Frames(arm);
  EXPECT_EQ(arm->avFrames, nullptr);
  EXPECT_EQ(arm->avFrameCount, 0);
  core->Free_Av_Frames(arm);  // a second release finds nothing
  core->Layers().Free_One_Layer(leg, 0);
  // The rest go with the work area when the core closes.
  layer("hand")->avFrames = Model_Calloc(300, sizeof(tag_AV_FRAME));
}

TEST_F(ModelTest, DuplicateLayerNames) {
  struct Case {
    std::vector<std::string> in;
    std::multiset<std::string> out;
  } cases[] = {
      {{"A", "a", "A"}, {"A", "a_1", "A_2"}},  // each keeps its own letter case
      {{"A", "A", "A_1"}, {"A", "A_1", "A_1_1"}},
      {std::vector<std::string>(11, "X"), {"X", "X_01", "X_02", "X_03", "X_04", "X_05", "X_06", "X_07", "X_08",
                                           "X_09", "X_10"}},
  };
  for (const Case& c : cases) {
    core->Layers().Free_All_Layers();
    for (const std::string& n : c.in) layer(n.c_str());
    core->Layers().Fix_Duplicate_Layer_Names();
    std::vector<std::string> got = names();
    EXPECT_EQ(std::multiset<std::string>(got.begin(), got.end()), c.out);
  }
  // Names at the length limit still end unique.
  core->Layers().Free_All_Layers();
  std::string longName(79, 'L');
  for (int i = 0; i < 12; ++i) layer(longName.c_str());
  core->Layers().Fix_Duplicate_Layer_Names();
  std::set<std::string> unique;
  for (const std::string& s : names()) {
    EXPECT_LE(s.size(), 79u);
    unique.insert(s);
  }
  EXPECT_EQ(unique.size(), 12u);
}

TEST_F(ModelTest, AssembleAndOutputNames) {
  m->dxfCommon.presetOutputName = 1;
  const char* nodes[] = {"Box", "Box", "Box_1"};
  for (int i = 0; i < 3; ++i) {
    my_strcpy(m->dxfCommon.outputName, 80, nodes[i]);
    m->dxfCommon.layerNumber = i;
    layer("x");
  }
  m->dxfCommon.presetOutputName = 0;
  core->Layers().Assemble_Layer_Names();
  EXPECT_EQ(names(), (std::vector<std::string>{"Box", "Box_2", "Box_1"}));
  EXPECT_STREQ(m->firstLayer->outName, "");

  struct Case {
    std::vector<std::string> in;
    unsigned maxLength;
    int letterStart, caseMode, capitalFirst;
    std::multiset<std::string> out;
  } cases[] = {
      {{"Wall", "Wall", "Wall"}, 79, 0, 0, 0, {"Wall0", "Wall1", "Wall2"}},
      {{"LongName", "LongName", "LongNamX"}, 8, 0, 0, 0, {"LongNam0", "LongNam1", "LongNam2"}},
      {{"3D"}, 79, 1, 0, 0, {"_3D"}},
      {{"Door__-"}, 79, 0, 0, 0, {"Door"}},
      {{"Door__-"}, 79, 0, -1, 0, {"door__-"}},
      {{"mY_LAYER"}, 79, 0, 1, 1, {"My_layer"}},
  };
  for (const Case& c : cases) {
    core->Layers().Free_All_Layers();
    for (const std::string& n : c.in) layer(n.c_str());
    core->Layers().Set_All_OutName_Layer(c.maxLength, c.letterStart, c.caseMode, c.capitalFirst, 0);
    std::multiset<std::string> got;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) got.insert(l->outName);
    EXPECT_EQ(got, c.out) << c.in[0];
  }
  core->Layers().Free_All_Layers();
  for (const char* n : {"b", "C", "a"}) layer(n)->used = 1;
  core->Layers().SortLayers(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(m->includedLayerCount, 3);
  EXPECT_EQ(m->lastLayer->display, 1);
}

TEST_F(ModelTest, ChunkListsAndLayerChains) {
  tag_DXF_LAYER* a = layer("a");
  tag_DXF_LAYER* b = layer("b");
  tag_DXF_DATA* c1 = mesh(a, 3, 3, 1);
  tag_DXF_DATA* c2 = mesh(b, 2, 1, 0);
  tag_DXF_DATA* c3 = mesh(a, 4, 0, 0);
  tag_DXF_DATA* loose = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  EXPECT_EQ(m->firstDXF, loose);
  EXPECT_EQ(loose->next, c3);
  EXPECT_EQ(m->dxfCount, 4);
  core->Storage().Put_firstDXF_In_Layers();
  EXPECT_EQ(m->layerChainHead, m->firstDXF);
  EXPECT_EQ(a->firstDXF, c3);
  EXPECT_EQ(c3->nextInLayer, c1);
  EXPECT_EQ(b->firstDXF, c2);
  EXPECT_EQ(loose->nextInLayer, nullptr);

  m->firstDXF = core->Storage().Free_One_DXF_Data(loose, m->firstDXF);
  EXPECT_EQ(m->firstDXF, c3);
  EXPECT_EQ(m->layerChainHead, c3);
  m->firstDXF = core->Storage().Free_One_DXF_Data(c3, m->firstDXF);
  EXPECT_EQ(a->firstDXF, c1);
  EXPECT_EQ(c1->prevInLayer, nullptr);

  // Block and shrink lists keep allocation order.
  tag_DXF_BLOCK block{};
  tag_DXF_DATA* k1 = core->Storage().Alloc_DXF_Data(0, &block, nullptr);
  tag_DXF_DATA* k2 = core->Storage().Alloc_DXF_Data(0, &block, nullptr);
  EXPECT_EQ(block.firstDXF, k1);
  EXPECT_EQ(k1->next, k2);
  block.firstDXF = core->Storage().Free_One_DXF_Data(k1, block.firstDXF);
  block.firstDXF = core->Storage().Free_One_DXF_Data(k2, block.firstDXF);
  EXPECT_EQ(a->firstDXF, c1);

  // Backup and back again restore arrays and counts exactly.
  c1->backupDXF = core->Storage().Get_New_DXF_Data();
  tag_FVECTORS* verts = c1->vertexs;
  core->Storage().TransferToBackup_DXF_Data(c1);
  EXPECT_EQ(c1->vertexs, nullptr);
  EXPECT_EQ(c1->vertexCount, 0);
  tag_DXF_DATA* backup = c1->backupDXF;
  core->Storage().TransferFromBackup_DXF_Data(c1);
  EXPECT_EQ(c1->vertexs, verts);
  EXPECT_EQ(c1->vertexCount, 3);
  EXPECT_EQ(c1->faceCount, 1);
  EXPECT_EQ(backup->vertexs, nullptr);
  core->Storage().Free_DXF_Data(backup);
  core->Storage().Clean_DXF_Data(c2);
  core->Storage().Clean_DXF_Data(c2);
  EXPECT_EQ(c2->vertexCount, 0);

  core->Storage().Set_Output_Counters(m->firstDXF);
  EXPECT_EQ(Get_Vertex(c1->vertexs, 2)->work, 2);
}

// Each change of the main list, made by the model's routines or said to
// them: chains that claim to follow the list do, and a walk makes them
// follow it.
TEST_F(ModelTest, LayerChainsFollowEveryChangeOfTheList) {
  tag_DXF_LAYER *a = layer("a"), *b = layer("b"), *empty = layer("e");
  std::vector<tag_DXF_DATA*> made;
  for (tag_DXF_LAYER* l : {a, b, a, b, a}) made.push_back(mesh(l, 3, 0, 0));
  auto held = [&](const char* step) {
    if (Layer_Chains_Current(m)) { EXPECT_TRUE(Layer_Chains_Match_List(m)) << step << ": claimed, not true"; }
    Keep_Layer_Chains(m);
    EXPECT_TRUE(Layer_Chains_Match_List(m)) << step;
  };
  held("made");
  struct Step {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"freed under a head the caller keeps",
       [&] {
         tag_DXF_DATA* head = m->firstDXF;
         for (tag_DXF_DATA* c : {made[4], made[2]}) head = core->Storage().Free_One_DXF_Data(c, head);
         m->firstDXF = head;
       }},
      {"appended", [&] { made.push_back(core->Storage().Get_New_DXF_Data()), made.back()->layer = a,
                           Append_To_Main_List(m, made.back()); }},
      {"moved to an empty layer", [&] { Move_Chunks_To_Layer(m, {made[3], made[1]}, empty); }},
      {"moved into a layer with chunks", [&] { Move_Chunks_To_Layer(m, {made[5]}, empty); }},
      {"set aside and walked meanwhile",
       [&] {
         const tag_MAIN_LIST_ASIDE aside = Set_Main_List_Aside(m);
         tag_DXF_DATA* scratch = mesh(b, 1, 0, 0);
         For_Layer_Chunks(m, b, [](tag_DXF_DATA*) {});
         m->firstDXF = core->Storage().Free_One_DXF_Data(scratch, m->firstDXF);
         Put_Main_List_Back(m, aside);
       }},
      {"set aside untouched", [&] { Put_Main_List_Back(m, Set_Main_List_Aside(m)); }},
      {"given another layer by hand", [&] { made[0]->layer = b, Layer_Chains_Changed(m); }},
  };
  for (const Step& s : steps) {
    s.change();
    held(s.name);
  }
  int count = 0;
  For_Layer_Chunks(m, empty, [&](tag_DXF_DATA*) { ++count; });
  EXPECT_EQ(count, 3);
}

// A model cut down to one file's layers gives them the names the whole
// model gives them, keeps the texture list of every layer, and is whole
// again after, with a chunk the save added in its place.
TEST_F(ModelTest, ACutModelNamesAndListsAsTheWholeModel) {
  core->quietMode = 1;
  tag_DXF_LAYER *a = layer("Part"), *b = layer("PART"), *c = layer("x");
  const char* textures[] = {"wood", "", "stone"};
  int k = 0;
  for (tag_DXF_LAYER* l : {a, b, c}) {
    my_strcpy(l->origLD.textureDir, sizeof l->origLD.textureDir, "/t/");
    my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, textures[k++]);
    my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".bmp");
  }
  for (tag_DXF_LAYER* l : {a, b, c, a}) mesh(l, 3, 0, 0);
  std::vector<tag_DXF_DATA*> whole;
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) whole.push_back(d);
  const auto lastOfA = std::find_if(whole.rbegin(), whole.rend(), [&](tag_DXF_DATA* d) { return d->layer == a; });
  auto textureCount = [&] {
    int n = 0;
    for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next) ++n;
    return n;
  };
  core->Textures().Fill_OglTextureList();
  ASSERT_EQ(textureCount(), 2);
  tag_DXF_DATA* added = nullptr;
  {
    TLayerCut cut(*core, {a, b, c});
    ASSERT_TRUE(cut.Cut({b}));
    EXPECT_EQ(names(), std::vector<std::string>{"PART"});
    core->Layers().Set_All_OutName_Layer({.maxLength = 79});
    EXPECT_STREQ(b->outName, "Part1");  // numbered after "Part" of the whole model
    core->Textures().Fill_OglTextureList();
    EXPECT_EQ(textureCount(), 2);
    ASSERT_TRUE(cut.Cut({a}));
    int chunks = 0;
    For_Layer_Chunks(m, a, [&](tag_DXF_DATA*) { ++chunks; });
    EXPECT_EQ(chunks, 2);
    core->Layers().Set_All_OutName_Layer({.maxLength = 79});
    EXPECT_STREQ(a->outName, "Part0");
    // A chunk the save split off comes after its layer's chunks.
    added = core->Storage().Get_New_DXF_Data();
    added->layer = a;
    Append_To_Main_List(m, added);
    cut.Put_Back();
    EXPECT_EQ(textureCount(), 2);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"Part", "PART", "x"}));
  EXPECT_EQ(m->layerCount, 3);
  std::vector<tag_DXF_DATA*> after;
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) after.push_back(d);
  whole.insert(lastOfA.base(), added);
  EXPECT_EQ(after, whole);
  Keep_Layer_Chains(m);
  EXPECT_TRUE(Layer_Chains_Match_List(m));
  EXPECT_EQ(core->Layers().cut, nullptr);
}

// A chunk's rare values live in a side block made on the first write: the
// backup takes the per-face bytes and the texture and normal lists and gives
// them back while the plain values stay with the chunk; cleaning and freeing release the block
// and the lists it holds (the sanitizer build finds a leak or a second free).
TEST_F(ModelTest, ChunkSideValuesFollowTheChunk) {
  core->quietMode = 1;
  tag_DXF_DATA* c = mesh(layer("s"), 3, 2, 1);
  EXPECT_EQ(c->extra, nullptr);
  EXPECT_EQ(Chunk_Extra(c).entityParams[5], 0.0);
  EXPECT_EQ(Chunk_Extra(nullptr).uvList, nullptr);
  SetAllocFailure(0, 1);
  EXPECT_EQ(core->Storage().Chunk_Extra_Set(c), nullptr);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_NE(std::strstr(core->quietMessage, "Memory could NOT be allocated"), nullptr);
  core->errorCount = 0;

  tag_CHUNK_EXTRA* x = core->Storage().Chunk_Extra_Set(c);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(core->Storage().Chunk_Extra_Set(c), x);
  x->entityParams[5] = 100;
  x->hasExtrusionDirection = 1;
  void* uvs = x->uvList = Model_New<int>(6);
  x->uvListCount = 6;
  x->vertNormList = Model_New<int>(6);
  x->vertColorList = Model_New<int>(6);
  x->vertColorCount = 6;
  x->tdddObject = 3;
  core->Storage().Alloc_faceRGB(c);
  const uint8_t* rgb = x->faceRGB;
  ASSERT_NE(rgb, nullptr);

  c->backupDXF = core->Storage().Get_New_DXF_Data();
  core->Storage().TransferToBackup_DXF_Data(c);
  tag_DXF_DATA* backup = c->backupDXF;
  EXPECT_EQ(Chunk_Extra(backup).uvList, uvs);
  EXPECT_EQ(Chunk_Extra(backup).uvListCount, 6);
  EXPECT_EQ(Chunk_Extra(backup).faceRGB, rgb);
  EXPECT_EQ(x->faceRGB, nullptr);
  EXPECT_EQ(c->extra, x);
  EXPECT_EQ(x->uvList, nullptr);
  EXPECT_EQ(x->vertNormList, nullptr);
  EXPECT_NE(x->vertColorList, nullptr);  // colour lists stay
  core->Storage().TransferFromBackup_DXF_Data(c);
  EXPECT_EQ(c->extra, x);
  EXPECT_EQ(x->uvList, uvs);
  EXPECT_EQ(x->uvListCount, 6);
  EXPECT_NE(x->vertNormList, nullptr);
  EXPECT_EQ(x->vertColorList, nullptr);  // the chunk's own were released
  EXPECT_EQ(x->entityParams[5], 100.0);
  EXPECT_EQ(x->hasExtrusionDirection, 1);
  EXPECT_EQ(x->tdddObject, 3);
  EXPECT_EQ(x->faceRGB, rgb);
  EXPECT_EQ(Chunk_Extra(backup).uvList, nullptr);
  core->Storage().Free_DXF_Data(backup);

  // A chunk with its lists freed by the first clean and its block by both.
  core->Storage().Clean_DXF_Data(c, true);
  EXPECT_EQ(c->extra, x);
  EXPECT_EQ(x->uvList, nullptr);
  EXPECT_EQ(x->faceRGB, nullptr);
  EXPECT_EQ(x->entityParams[5], 100.0);
  core->Storage().Clean_DXF_Data(c);
  EXPECT_EQ(c->extra, nullptr);
  core->Storage().Chunk_Extra_Set(c)->normUvSort = Model_New<int>(2);
  m->firstDXF = core->Storage().Free_One_DXF_Data(c, m->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
}

TEST_F(ModelTest, InsertDeleteAndExpandKeepUndoInStep) {
  tag_DXF_LAYER* l = layer("l");
  tag_DXF_DATA* c = mesh(l, 3, 2, 2);
  Get_Edge(c->edges, 0)->endVertex = 2;
  core->Storage().Alloc_and_Set_UndoVertexs(c);
  ASSERT_NE(c->undoVertexs, nullptr);

  tag_FVECTOR* v = core->Storage().Insert_Vertex(c, c->vertexCount, 30);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(c->vertexSize, 33);
  EXPECT_EQ(c->vertexCount, 4);
  EXPECT_EQ(c->undoVertexCount, 4);
  EXPECT_EQ(c->undoVertexSize, 33);
  EXPECT_EQ(core->Storage().Insert_Vertex(c, c->vertexCount + 1, 30), nullptr);
  v = core->Storage().Insert_Vertex(c, 0, 30);
  EXPECT_EQ(v->x, 0.0);
  EXPECT_EQ(Get_Vertex(c->vertexs, 1)->x, 0.0);
  EXPECT_EQ(Get_Vertex(c->vertexs, 3)->x, 2.0);
  EXPECT_EQ(Get_Vertex(c->undoVertexs, 3)->x, 2.0);
  EXPECT_EQ(Get_Edge(c->edges, 0)->endVertex, 2);  // indexes are the caller's to renumber

  EXPECT_EQ(core->Storage().Delete_Vertex(c, 0), 1);
  EXPECT_EQ(c->vertexCount, 4);
  EXPECT_EQ(c->undoVertexCount, 4);
  EXPECT_EQ(Get_Vertex(c->vertexs, 2)->x, 2.0);
  EXPECT_EQ(core->Storage().Delete_Vertex(c, 3), 1);
  EXPECT_EQ(Get_Vertex(c->vertexs, 3)->x, 0.0);
  EXPECT_EQ(core->Storage().Delete_Vertex(c, 3), 0);

  // An undo copy out of step is replaced by a fresh copy of the live vertices.
  c->undoVertexCount = 1;
  EXPECT_EQ(core->Storage().Expand_Vertexs(c, 10), 1);
  EXPECT_EQ(c->undoVertexCount, c->vertexCount);
  EXPECT_EQ(Get_Vertex(c->undoVertexs, 2)->x, 2.0);

  EXPECT_EQ(core->Storage().Vertex_Position(c, Get_Vertex(c->vertexs, 2)), 2);
  auto* inside = reinterpret_cast<tag_FVECTOR*>(reinterpret_cast<char*>(Get_Vertex(c->vertexs, 1)) + 2);
  EXPECT_EQ(core->Storage().Vertex_Position(c, inside), -1);

  tag_EDGE* e = core->Storage().Insert_Edge(c, 1, 30);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(c->edgeCount, 3);
  EXPECT_EQ(core->Storage().Edge_Position(c, e), 1);

  // Faces: consistent quad marks survive growth, inconsistent ones are cleared.
  tag_CONNECT* f0 = Get_Connect(c->faces, 0);
  tag_CONNECT* f1 = Get_Connect(c->faces, 1);
  f0->quadPart = 1, f0->quadMate = 2, f1->quadPart = 2, f1->quadMate = 1;
  EXPECT_EQ(core->Storage().Expand_Connects(c, 30), 1);
  EXPECT_EQ(c->quadCount, 1);
  EXPECT_EQ(c->triangleCount, 0);
  c->faceCount = 3;
  EXPECT_EQ(core->Storage().Expand_Connects(c, 1), 1);
  EXPECT_EQ(c->quadCount, 0);
  EXPECT_EQ(Get_Connect(c->faces, 0)->quadMate, 0);

  core->Storage().Alloc_Cloud_Colors(c);
  EXPECT_EQ(c->cloudColorSize, c->vertexSize);
  core->Storage().Alloc_and_Set_Undo_Cloud_Colors(c);
  core->Storage().Alloc_Cloud_Colors(c);
  EXPECT_EQ(c->cloudColorCount, 0);
  core->Storage().Alloc_Text(c);
  EXPECT_EQ(c->text->height, 1.0);
  c->text->string = "hello";
  tag_DXF_TEXT copy;
  core->Storage().Copy_DXF_Text(&copy, c->text);
  EXPECT_STREQ(copy.string.c_str(), "hello");
  core->Storage().Alloc_faceRGB(c);
  EXPECT_NE(Chunk_Extra(c).faceRGB, nullptr);
  m->pointMarkerCount = c->vertexSize;
  core->Storage().Alloc_Point_pointMarkers();
  EXPECT_EQ(core->Storage().Expand_Vertexs(c, 5), 1);
  EXPECT_EQ(m->pointMarkerCount, c->vertexSize);
  m->edgeMarkerCount = c->edgeSize;
  core->Storage().Alloc_Point_edgeMarkers();
  EXPECT_NE(m->edgeMarkers, nullptr);
}

TEST_F(ModelTest, WorkArraysIntakeAndScratch) {
  m->pfEdgeCount = 0;
  core->Storage().Alloc_PF_Edges();
  EXPECT_EQ(m->pfEdges, nullptr);
  m->pfFaceCount = 5;
  core->Storage().Alloc_PF_Connects();
  tag_CONNECTS* first = m->pfFaces;
  core->Storage().Alloc_PF_Connects();
  EXPECT_EQ(m->pfFaces, first);
  core->Storage().Clear_PF_Data();
  EXPECT_EQ(m->pfFaceSize, 0);

  core->Storage().Alloc_All_LW_Faces(3);
  tag_LW_FACE* a = m->lwFaces;
  tag_LW_FACE* b = a->next;
  EXPECT_EQ(b->next->prev, b);
  a->common.points = core->Storage().Alloc_lwc_Points32(4);
  b->common.points = core->Storage().Alloc_lwc_Points32(4);
  b->details = core->Storage().Alloc_LW_Detail(2);
  b->details->common.uvIndexes = core->Storage().Alloc_lwc_uvPoints32(2);
  uint32_t shared[3] = {0, 1, 2};
  b->next->common.points = shared;
  b->next->common.sharedPoints = 1;
  core->Storage().Bypass_One_LW_Face(a);
  EXPECT_EQ(m->lwFaces, b);
  EXPECT_EQ(b->prev, nullptr);
  core->Storage().Free_All_LW_Faces();
  EXPECT_EQ(m->lwFaces, nullptr);

  m->lws.maxPoints = 5;
  m->lws.maxEdges = 0;
  core->Storage().Alloc_LW_Special();
  EXPECT_EQ(m->lws.vv, nullptr);
  m->lws.maxEdges = 7;
  core->Storage().Alloc_LW_Special();
  ASSERT_NE(m->lws.checkEdgeFlags, nullptr);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(m->lws.checkEdgeFlags[i], 1);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(m->lws.maskArray[i], 0);
  core->Storage().Free_LW_Special();
  // A polygon of two million corners needs tables in proportion, not its square.
  m->lws.maxPoints = 2000000;
  core->Storage().Alloc_LW_Special();
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_NE(m->lws.maskArray, nullptr);
  core->Storage().Free_LW_Special();

  m->polyVertexCount = 10;
  SetAllocFailure(0, 1);
  core->Storage().Alloc_polyVertexs();
  SetAllocFailure(-1, 0);
  EXPECT_EQ(m->polyVertexCount, 0);
  EXPECT_NE(ui.messages.back().text.find("Byte Count: " + std::to_string(10 * sizeof(tag_POYNT))),
            std::string::npos);
  core->errorCount = 0;
  m->rgbaCount = -1;
  core->Storage().Alloc_rgbaList();
  EXPECT_EQ(m->rgbaCount, 0);

  int* empty = core->Storage().Alloc_int32Array(0);
  EXPECT_NE(empty, nullptr);
  core->Storage().Free_int32Array(empty);
  core->Storage().Alloc_inputMap8(10, 5, 0, 0);
  EXPECT_EQ(core->input8Picture.rowBytes, 12);
  EXPECT_EQ(core->input8Picture.byteCount, 60);
  EXPECT_EQ(core->input8Picture.colourNames, nullptr);
  core->Storage().Alloc_inputMap8(10, 5, 1, 300);
  EXPECT_EQ(core->input8Picture.rowBytes, 40);
  EXPECT_NE(core->input8Picture.colourNames, nullptr);
  EXPECT_EQ(core->input8Picture.palette[299][0], 255);
  tag_SANM_DATA grid{};
  core->Storage().Alloc_demMap8(&grid, 32, 30);
  EXPECT_EQ(grid.demMapRowBytes, 32);
  EXPECT_EQ(grid.demMapByteCount, 960);
  core->Storage().Free_demMap8(&grid);

  tag_DXF_LAYER* l1 = layer("one");
  layer("two");
  tag_DXF_LAYER* l3 = layer("three");
  l1->used = l3->used = 1;
  m->layersListCount = 2;  // a table too small for every used layer is not overrun
  core->Storage().Alloc_layersList();
  EXPECT_EQ(m->layersList[1], l1);
  m->layersListCount = 3;
  core->Storage().Alloc_layersList();
  EXPECT_EQ(m->layersList[0], nullptr);
  EXPECT_EQ(m->layersList[2], l3);
  core->Storage().Alloc_joinDXF();
  EXPECT_EQ(m->joinDXF, nullptr);
  EXPECT_EQ(m->joinDXFCount, 0);
}

TEST_F(ModelTest, CancelPollingOnEscAndClose) {
  PostMessageA(nullptr, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  core->Model().CheckCancelAbort();
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_EQ(QueuedMessageCount(), 0);

  core->errorCount = 0;
  PostMessageA(nullptr, WM_KEYDOWN, 'A', 0);
  core->Model().CheckCancelAbort();
  EXPECT_EQ(core->errorCount, 0);

  PostMessageA(nullptr, WM_MOUSEMOVE, 0, 0);
  PostMessageA(nullptr, WM_CLOSE, 0, 0);
  core->Model().CheckCancelAbort();
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_EQ(m->currentViewer->abortRequest, 1);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));  // the close stays queued
  ClearMessageQueue();

  // The view poll: Esc stops the drawing only; button releases survive the drain.
  core->errorCount = 0;
  m->currentViewer->abortRequest = 0;
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(nullptr, WM_MOUSEMOVE, 0, 0);
  PostMessageA(nullptr, WM_LBUTTONUP, 1, 2);
  PostMessageA(nullptr, WM_MOUSEMOVE, 0, 0);
  core->Model().CheckViewAbort();
  EXPECT_EQ(core->viewAbort, 1);
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_EQ(QueuedMessageCount(), 1);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, unsigned(WM_LBUTTONUP));
  EXPECT_EQ(msg.lParam, 2);

  for (int i = 0; i < 1200; ++i) PostMessageA(nullptr, WM_USER + UINT(i), 0, 0);
  core->Model().Clear_All_Messages();
  EXPECT_EQ(QueuedMessageCount(), 200);
}

// A switched setting comes back when the call throws; one put back early
// stays as what follows leaves it.
TEST(SettingScope, PutsBackOnEveryExitAndOnlyOnce) {
  int merge = 0;
  try {
    const auto on = Switch_For(merge, 1);
    EXPECT_EQ(merge, 1);
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(merge, 0);
  {
    auto kept = Keep_For(merge);
    merge = 5;
    kept.Restore();
    EXPECT_EQ(merge, 0);
    merge = 7;
  }
  EXPECT_EQ(merge, 7);
  std::string path = "a.obj";
  {
    const auto other = Switch_For(path, "b.obj");
    EXPECT_EQ(path, "b.obj");
    EXPECT_EQ(other.Kept(), "a.obj");
  }
  EXPECT_EQ(path, "a.obj");
}
