/*
 * Exercises the storage, geometry, model and material parts of the core on small models built by
 * hand, and compares the results with values worked out from their few vertices, faces and
 * colours. Most steps make layers, hang chunks on them, write into the arrays and then call the
 * parts on that same model, so what one step leaves behind is the input of the next. Failure paths
 * are reached by calling SetAllocFailure just before the call that has to allocate, and are judged
 * by errorCount, the recorded messages and the state that must survive.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "io/io_settings.h"
#include "layers/layers_part.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "materials/materials_part.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/win32/messages.h"
#include "ui/my_bitmap.h"
#include "model_fixture.h"
#include "support/fake_ui.h"

namespace {
// Builds layers and chunks straight in the model, so a test needs no input file.
class ModelListsTest : public CoreModelTest {
protected:
  // Find_Layer takes the name from currentLayerName, not from an argument, so the name must be
  // copied there first.
  tag_DXF_LAYER* layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    return core->Layers().Find_Layer(0);
  }
  // The counts must be set before the Alloc calls, which receive only the chunk and so have
  // nothing else to size the arrays by. The counts also decide what the chunk is: faces make a
  // mesh, edges alone make lines, vertices alone a point cloud.
  tag_DXF_DATA* chunk(tag_DXF_LAYER* l, int v, int e, int f, bool faceArray = true) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = l;
    c->vertexCount = v, c->edgeCount = e, c->faceCount = f;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    if (faceArray) {
      // With no faces an array of one is still made, giving a chunk whose faces pointer is set
      // while its faceCount is 0.
      if (f == 0) {
        c->faces = core->Storage().Alloc_Connect_Array(1);
      } else {
        core->Storage().Alloc_Connects(c);
      }
    }
    return c;
  }
};
}  // namespace

TEST_F(ModelListsTest, TotalsTablesAndTreeStack) {
  tag_DXF_LAYER* a = layer("A");
  tag_DXF_LAYER* b = layer("B");
  tag_DXF_LAYER* c = layer("C");
  chunk(a, 8, 18, 12);
  chunk(b, 5, 4, 0, false);
  chunk(c, 10, 0, 0, false);
  chunk(c, 3, 2, 0, true);  // a face array without faces counts nowhere
  core->Storage().Get_Layer_Totals(m->firstDXF);
  // The order is vertices of meshes, lines and clouds, then mesh edges, line edges and faces.
  // Layer A gives 8, 18 and 12, layer B gives 5 and 4, and the first chunk of layer C gives 10.
  EXPECT_EQ(std::vector<int>(m->modelTotals, m->modelTotals + 6), (std::vector<int>{8, 5, 10, 18, 4, 12}));
  EXPECT_EQ(c->cloudVertexTotal, 10);
  EXPECT_EQ(c->lineVertexTotal, 0);
  // 99 is a marker: a fresh count would put 8 back.
  m->modelTotals[0] = 99;
  core->Storage().Get_Layer_Totals(m->firstDXF->next);  // not the first chunk: the model totals stay
  EXPECT_EQ(m->modelTotals[0], 99);

  b->colorSelected = 1;
  core->Storage().Set_colorLayerPtrs();
  ASSERT_EQ(m->colorLayerCount, 1);
  EXPECT_EQ(m->colorLayerPtrs[0], b);
  core->Storage().Set_layerPtrs();
  core->Storage().Set_layerPtrs();  // the first table is released, not leaked
  EXPECT_EQ(m->layerPtrs[2], c);
  core->Storage().Set_stylePtrs();  // nothing to index: no table, no message
  EXPECT_EQ(m->stylePtrs, nullptr);
  core->Storage().Alloc_DXF_Style();
  m->styleCount = 1;
  // When the table cannot be made, the pointer stays null and the style count is kept. The user
  // gets a message, but errorCount does not rise.
  SetAllocFailure(0, 1);
  core->Storage().Set_stylePtrs();
  EXPECT_EQ(m->stylePtrs, nullptr);
  EXPECT_EQ(m->styleCount, 1);
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Style Pointers"), std::string::npos);

  // Line types: case-sensitive lookup; unused ones go, with the layers' links.
  tag_DXF_LTYPE* dashed = core->Storage().Alloc_DXF_LType();
  my_strcpy(dashed->name, 80, "DASHED");
  m->lineTypeCount = 1;
  a->lineType = dashed;
  // The layers are marked as used, the line type is not. A link from layer A does not keep the
  // type alive, so the link has to be cleared with it or it would point to freed memory.
  a->used = b->used = c->used = 1;
  my_strcpy(core->lineBuffer, 80, "dashed");
  EXPECT_EQ(core->Storage().Find_LType(), nullptr);
  my_strcpy(core->lineBuffer, 80, "DASHED");
  EXPECT_EQ(core->Storage().Find_LType(), dashed);
  core->Storage().Remove_Unused_DXF_Items();
  EXPECT_EQ(m->firstLineType, nullptr);
  EXPECT_EQ(m->lineTypeCount, 0);
  EXPECT_EQ(a->lineType, nullptr);

  tag_TDDD_DATA* t1 = core->Storage().Alloc_TDDD_Data();
  tag_TDDD_DATA* t2 = core->Storage().Alloc_TDDD_Data();
  t1->next = t2, t2->prev = t1;
  // Freeing the first item returns the new head, with its prev cleared. The rest must be freed
  // through that result, because t1 is gone.
  tag_TDDD_DATA* head = core->Storage().Free_TDDD_Data(t1, t1);
  EXPECT_EQ(head, t2);
  EXPECT_EQ(t2->prev, nullptr);
  core->Storage().Free_All_TDDD_Data(head);

  // 101 pushes are one more than 100 and take the stack to 200. The nodes must come back in
  // reverse order across that growth, and one pop too many gives null.
  int nodes[101];
  for (int& n : nodes) core->Storage().Push_MyTree1Stack(&n);
  EXPECT_EQ(m->treeStackSize, 200);
  for (int i = 100; i >= 0; --i) EXPECT_EQ(core->Storage().Pop_MyTree1Stack(), &nodes[i]);
  EXPECT_EQ(core->Storage().Pop_MyTree1Stack(), nullptr);
}

TEST_F(ModelListsTest, BoundsAndCentres) {
  tag_DXF_LAYER* l = layer("L");
  tag_DXF_DATA* c = chunk(l, 2, 1, 1);
  *Get_Vertex(c->vertexs, 0) = {0, 0, 1e-10, 5, -3e-10, 0, 0};
  *Get_Vertex(c->vertexs, 1) = {0, 0, 2, 4, 6, 0, 0};
  tag_DXF_LAYER* lines = layer("Lines");
  tag_DXF_DATA* p = chunk(lines, 1, 1, 0, false);
  *Get_Vertex(p->vertexs, 0) = {0, 0, -9e-10, 9e-10, 0, 0, 0};
  // A layer without any chunk, and the last one in the list: its box corners must still read 0
  // after the pass over all layers.
  layer("Empty");
  // The mesh and the line vertex are bounded together: x runs from -9e-10 to 2, y from 9e-10 to 5,
  // z from -3e-10 to 6. The z minimum is close enough to zero to be snapped, so the largest extent
  // is 6 - 0 = 6.
  core->Geometry().Calculate_dwgDXF_Min_Max();
  core->Geometry().Set_objCenterPoint();
  EXPECT_DOUBLE_EQ(m->modelMin[0], -9e-10);  // exactly 9e-10 is not snapped
  EXPECT_DOUBLE_EQ(m->modelMin[2], 0.0);
  EXPECT_DOUBLE_EQ(m->largestExtent, 6);
  // Corner 5 combines the largest x, the smallest y and the largest z.
  EXPECT_DOUBLE_EQ(m->modelCorners[5].x, 2);
  EXPECT_DOUBLE_EQ(m->modelCorners[5].y, 9e-10);
  EXPECT_DOUBLE_EQ(m->modelCorners[5].z, 6);
  core->Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  EXPECT_DOUBLE_EQ(l->boxCorners[6].y, 5);
  EXPECT_DOUBLE_EQ(l->boxCorners[0].x, 1e-10);  // layer boxes are not snapped
  EXPECT_DOUBLE_EQ(m->lastLayer->boxCorners[6].z, 0);
  // Both layers are displayed, so the 0 expected for the lines comes from their kind and not from
  // being hidden.
  l->display = lines->display = 1;
  core->Geometry().Mark_LayerCenter(m->firstDXF);
  // The two mesh vertices have y 5 and 4, which puts the mark at 4.5.
  EXPECT_DOUBLE_EQ(l->centerMark[1], 4.5);
  EXPECT_DOUBLE_EQ(lines->centerMark[0], 0);  // lines do not count
  // The value is in place before the first call, to show that it is ignored while
  // adjustCenterPoint is 0.
  m->outputCentre[0] = 7;
  core->Geometry().Set_DwgCenterPoint();
  EXPECT_DOUBLE_EQ(m->drawingCentre[0], 0);
  core->set.out.adjustCenterPoint = 1;
  core->Geometry().Set_DwgCenterPoint();
  EXPECT_DOUBLE_EQ(m->drawingCentre[0], 7);  // the work area's own centre point
  core->set.out.adjustCenterPoint = 0;
  // Without a current camera the call has only to return; nothing is checked after it.
  m->currentCamera = nullptr;
  core->Geometry().Set_objPivotPoint_To_objCenterPoint();
}

TEST_F(ModelListsTest, NormalsPensAndTransparencies) {
  struct U {
    // The zero vector stays zero instead of being divided by its length. In the third case the
    // length is taken while y is still 0.00005, hence the 1 / sqrt(1 + 25e-10) in x, and only the
    // result has its tiny y set to 0.
    double in[3], out[3];
  } units[] = {{{3, 0, 4}, {0.6, 0, 0.8}}, {{0, 0, 0}, {0, 0, 0}}, {{1, 0.00005, 0}, {1 / std::sqrt(1 + 25e-10), 0, 0}}};
  for (const U& u : units) {
    double v[3] = {u.in[0], u.in[1], u.in[2]};
    UnitVector(&v[0], &v[1], &v[2]);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(v[k], u.out[k]);
  }
  tag_DXF_DATA* c = chunk(layer("N"), 3, 3, 1);
  Get_Vertex(c->vertexs, 1)->x = 1;
  Get_Vertex(c->vertexs, 2)->y = 1;
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  f->verts[0] = 0, f->verts[1] = 1, f->verts[2] = 2;
  core->Geometry().Calculate_Flat_Normals(c);
  // The corners (0,0), (1,0), (0,1) run anticlockwise seen from +z, where the right-hand rule
  // would give +1. The stored normals point the opposite way.
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).normals[2][2], -1.0f);
  f->verts[2] = 9;  // past the vertex count
  // Index 9 does not exist in a chunk of three vertices. The face then gets a normal with -1 in y,
  // where the valid triangle had its -1 in z.
  core->Geometry().Calculate_Flat_Normals(c);
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).normals[0][1], -1.0f);

  // Pens: entry 0 gives the substitute pen; ties go to the lower pen.
  for (auto& e : core->colorMap) e[0] = e[1] = e[2] = 200;
  core->colorMap[0][0] = core->colorMap[0][1] = core->colorMap[0][2] = 0;
  core->colorMap[1][0] = 255, core->colorMap[1][1] = core->colorMap[1][2] = 0;
  core->colorMap[9][0] = 255, core->colorMap[9][1] = core->colorMap[9][2] = 0;
  core->colorMap[20][0] = 100, core->colorMap[21][0] = 120;
  core->colorMap[20][1] = core->colorMap[20][2] = core->colorMap[21][1] = core->colorMap[21][2] = 0;
  // 300 is no valid pen, and the lookup corrects the setting itself to 7. Black equals entry 0
  // exactly, but 0 is not returned as a pen, so the substitute 7 comes back.
  core->set.io.dxfDefaultPen = 300;
  EXPECT_EQ(core->Model().Find_DXF_Pen(0, 0, 0, 0), 7);
  EXPECT_EQ(core->set.io.dxfDefaultPen, 7);
  EXPECT_EQ(core->Model().Find_DXF_Pen(1, 0, 0, 0), 1);
  // 110 is ten away from both pen 20 (100) and pen 21 (120), so the lower one wins.
  EXPECT_EQ(core->Model().Find_DXF_Pen(110 / 255.0f, 0, 0, 0), 20);
  tag_LAYERDATA d{};
  for (int n : {1, 255, 0, -3, 256}) {
    d.colorNumber = n;
    core->Model().Check_LayerData_ColorNumber(&d);
    EXPECT_EQ(d.colorNumber, n >= 1 && n <= 255 ? n : 7);
  }

  // "Change Pen": new colours take pens from 101 on.
  core->Model().Clear_Memory();
  const float colours[4][3] = {{0.5f, 0.25f, 0}, {0.5f, 0.25f, 0}, {1, 0, 0}, {0.1f, 0.2f, 0.3f}};
  std::vector<tag_DXF_LAYER*> layers;
  for (int i = 0; i < 4; ++i) {
    tag_DXF_LAYER* l = layer(("P" + std::to_string(i)).c_str());
    for (int k = 0; k < 3; ++k) l->origLD.diffuseRGB[k] = colours[i][k];
    // Each layer needs a chunk, because the pens are handed out in the order of the chunk list.
    chunk(l, 1, 0, 0, false);
    layers.push_back(l);
  }
  core->set.io.dxfChangePen = 1;
  core->Model().Set_DXF_Pens_After_Read();
  // New chunks go to the head of the list, so the last layer is met first.
  EXPECT_EQ(layers[3]->origLD.colorNumber, 101);
  // Red is already in the colour map as pen 1, so no new pen is spent on it. The next new colour
  // therefore gets 102, and the equal colour of the first layer shares that pen.
  EXPECT_EQ(layers[2]->origLD.colorNumber, 1);
  EXPECT_EQ(layers[1]->origLD.colorNumber, 102);
  EXPECT_EQ(layers[0]->origLD.colorNumber, 102);
  // 0.5 * 255 is 127.5, and the fraction is cut off, not rounded up.
  EXPECT_EQ(core->colorMap[102][0], 127);

  // Every layer transparent: all are inverted; one opaque layer stops it.
  layers[0]->origLD.transparency1 = 0.5f;
  layers[1]->origLD.transparency1 = 0.2f;
  layers[2]->origLD.transparency1 = 0.1f;
  layers[3]->origLD.transparency1 = 0.0f;
  core->Geometry().Check_And_Fix_Transparencies();
  EXPECT_FLOAT_EQ(layers[1]->origLD.transparency1, 0.2f);
  // Now all four values are above 0, so 0.2 becomes 1 - 0.2 = 0.8; before, the 0 of this layer
  // left it alone.
  layers[3]->origLD.transparency1 = 0.3f;
  core->Geometry().Check_And_Fix_Transparencies();
  EXPECT_FLOAT_EQ(layers[1]->origLD.transparency1, 0.8f);
}

TEST_F(ModelListsTest, WriterNormalAndColourLists) {
  tag_DXF_DATA* c = chunk(layer("W"), 4, 5, 3);
  for (int i = 0; i < 3; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    f->quadPart = 1;
    for (auto& n : Face_Extra_Set(c->faces, i)->normals) n[0] = 0, n[1] = 0, n[2] = 1;
  }
  // quadMate holds the number of the other face counted from 1, so that 0 can mean no mate. Faces
  // 0 and 1 name each other with 2 and 1; face 2 stays a single triangle.
  Get_Connect(c->faces, 0)->quadMate = 2;
  Get_Connect(c->faces, 1)->quadPart = 2;
  Get_Connect(c->faces, 1)->quadMate = 1;
  Face_Extra_Set(c->faces, 1)->normals[1][2] = 1.0000001f;
  Face_Extra_Set(c->faces, 2)->normals[0][0] = 0.5f;
  c->hasNormals = 1;
  c->quadCount = 1;
  core->set.out.quadFace = 0;
  // Three faces with three corners give nine normals. The z of 1.0000001 differs from 1 by about
  // 1e-7: within 1e-6 it joins the others, leaving two groups, but with the minimum at 1e-15 it
  // becomes a third.
  core->normOutMinimum = 1e-6f;
  core->Model().Alloc_vertNormLists(c);
  EXPECT_EQ(Chunk_Extra(c).vertNormCount, 9);
  EXPECT_EQ(Chunk_Extra(c).vertNormGroups, 2);
  core->normOutMinimum = 1e-15f;
  core->Model().Alloc_vertNormLists(c);
  EXPECT_EQ(Chunk_Extra(c).vertNormGroups, 3);
  // The sorted table starts with one entry per group, in the order of the group index.
  auto* sorted = static_cast<tag_VERTNORM**>(Chunk_Extra(c).vertNormSort);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(sorted[g]->index, g);

  core->set.out.quadFace = 1;
  core->exportFileKind = 15;  // VRML writes no quads: no lists
  core->Model().Alloc_vertNormLists(c);
  EXPECT_EQ(Chunk_Extra(c).vertNormList, nullptr);
  core->exportFileKind = 7;  // OBJ: one quad of four corners and a triangle
  core->Model().Alloc_vertNormLists(c);
  EXPECT_EQ(Chunk_Extra(c).vertNormCount, 7);
  EXPECT_FLOAT_EQ(static_cast<tag_VERTNORM*>(Chunk_Extra(c).vertNormList)[3].z, 1.0000001f);

  // A request for no entries gives null and is not counted as an error.
  EXPECT_EQ(core->Model().Alloc_One_vertNormList(0), nullptr);
  EXPECT_EQ(core->errorCount, 0);
  core->Model().Alloc_vertColorLists(c);  // no coloured face
  EXPECT_EQ(Chunk_Extra(c).vertColorList, nullptr);
  Get_Connect(c->faces, 2)->vColorFlag = 1;
  (*Face_Colours_Set(c->faces, 2))[1][0] = 1;
  // Quads are still on, so corners are counted as for the normals, 4 + 3 = 7, with the uncoloured
  // quad included. One corner has red 1 and the other six are alike, which makes two groups.
  core->Model().Alloc_vertColorLists(c);
  EXPECT_EQ(Chunk_Extra(c).vertColorCount, 7);
  EXPECT_EQ(Chunk_Extra(c).vertColorGroups, 2);
  // A single flagged face is enough to set the flag of its layer.
  core->Model().Set_VColorFlag_All_Layers();
  EXPECT_EQ(c->layer->hasVertexColors, 1);
}

TEST_F(ModelListsTest, DuplicatePolygonsOfAnIndexedFaceSet) {
  // Each polygon ends with -1 and gets one mark: 1 when it is kept, -1 when it is dropped. In the
  // first case 2, 3, 1 is 1, 2, 3 started at another corner and so counts as a copy, while the
  // reversed order in the second does not.
  struct Case {
    std::vector<int> indexes;
    std::vector<int> marks;
  } cases[] = {
      {{1, 2, 3, -1, 2, 3, 1, -1}, {1, -1}},
      {{1, 2, 3, -1, 3, 2, 1, -1}, {1, 1}},  // the back face stays
      {{1, 2, 3, -1, 0, 1, 2, 3, -1}, {1, 1}},  // a quad is not a copy of a triangle it contains
      {{1, 1, 4, -1, 1, 2, 3, -1}, {1, 1}},
      {{1, 2, 3, -1, 5, -1, -1, 2, 3, 1}, {1, -1, -1, -1}},  // short polygons; a -1 is appended
  };
  // The longest case has ten entries, and its missing end mark is written at index 10, so the
  // array must have room beyond the count.
  core->Model().fileCoordIndexsSize = 12;
  core->Model().Alloc_fileCoordIndexs();
  for (const Case& c : cases) {
    core->Model().fileCoordIndexsCount = int(c.indexes.size());
    for (size_t i = 0; i < c.indexes.size(); ++i) core->Model().fileCoordIndexs[i] = c.indexes[i];
    core->Model().Mark_Duplicate_Polygons_fileCoordIndexs();
    ASSERT_EQ(core->Model().fileCoordPolygonListCount, int(c.marks.size()));
    for (size_t p = 0; p < c.marks.size(); ++p) EXPECT_EQ(core->Model().fileCoordPolygonList[p].mark, c.marks[p]) << p;
  }
  EXPECT_EQ(core->Model().fileCoordIndexs[10], -1);
  // With the setting off there is no polygon list, not even the one from the run before.
  core->set.tools.removeDuplicateFacesOnMerge = 0;
  core->Model().Mark_Duplicate_Polygons_fileCoordIndexs();
  EXPECT_EQ(core->Model().fileCoordPolygonList, nullptr);

  core->Model().fileTexelsSize = 600000;
  core->Model().Alloc_fileTexels();
  core->Model().fileTexels[599999] = 2.5f;
  core->Model().Resize_fileTexels();
  // Resizing doubles the room, and the last old value must survive the move.
  EXPECT_EQ(core->Model().fileTexelsSize, 1200000);
  EXPECT_FLOAT_EQ(core->Model().fileTexels[599999], 2.5f);
  SetAllocFailure(0, 1);
  // A failed resize must leave the array and its size as they were. A size raised without the
  // memory would let later writes run past the end.
  float* before = core->Model().fileTexels;
  core->Model().Resize_fileTexels();
  EXPECT_EQ(core->Model().fileTexels, before);
  EXPECT_EQ(core->Model().fileTexelsSize, 1200000);
  EXPECT_EQ(core->errorCount, 1);
}

TEST_F(ModelListsTest, PartialMeshesJoinTheirChunk) {
  tag_DXF_DATA* c = chunk(layer("D"), 4, 3, 2);
  // Indexes inside a partial mesh count from its own start, so the joining has to shift them. The
  // tag in x tells later which mesh a vertex came from.
  auto partial = [&](int tag) {
    tag_DXF_MESH* p = core->Model().Alloc_DXF_Mesh();
    p->vertexCount = 4, p->edgeCount = 5, p->faceCount = 2, p->quadCount = 1;
    p->vertexs = core->Storage().Alloc_Vertex_Array(4);
    p->edges = core->Storage().Alloc_Edge_Array(5);
    p->faces = core->Storage().Alloc_Connect_Array(2);
    Get_Vertex(p->vertexs, 0)->x = tag;
    Get_Edge(p->edges, 0)->endVertex = 1;
    tag_CONNECT* f = Get_Connect(p->faces, 0);
    f->edges[0] = 1, f->verts[0] = 2, f->quadMate = 2;
    Get_Connect(p->faces, 1)->quadMate = 0;
    return p;
  };
  tag_DXF_MESH* b = partial(20);
  tag_DXF_MESH* a = partial(10);
  a->next = b;
  c->dxfMesh = a;
  // The chunk's own 4 vertices, 3 edges and 2 faces come first. Mesh a is therefore shifted by 4,
  // 3 and 2, and mesh b by 8, 8 and 4. For a, edge 1 becomes 4, vertex 2 becomes 6 and quadMate 2
  // becomes 4.
  core->Model().Consolidate_DXF_Mesh(c);
  EXPECT_EQ(c->dxfMesh, nullptr);
  EXPECT_EQ(c->vertexCount, 12);
  EXPECT_EQ(c->edgeCount, 13);
  EXPECT_EQ(c->faceCount, 6);
  EXPECT_EQ(c->quadCount, 2);
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 4)->x, 10);
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 8)->x, 20);
  EXPECT_EQ(Get_Edge(c->edges, 3)->endVertex, 5);
  EXPECT_EQ(Get_Edge(c->edges, 8)->endVertex, 9);
  tag_CONNECT* fa = Get_Connect(c->faces, 2);
  EXPECT_EQ(fa->edges[0], 4);
  EXPECT_EQ(fa->verts[0], 6);
  EXPECT_EQ(fa->quadMate, 4);
  // A quadMate of 0 means no mate and must not be shifted, or it would name a face.
  EXPECT_EQ(Get_Connect(c->faces, 3)->quadMate, 0);
  EXPECT_EQ(Get_Connect(c->faces, 4)->quadMate, 6);

  // Erasing: only the point cloud of a layer with a mesh and a cloud goes.
  tag_DXF_LAYER* l = c->layer;
  chunk(l, 5, 0, 0, false);
  core->Storage().Put_firstDXF_In_Layers();
  EXPECT_EQ(core->Model().Free_Lines(l), 0);
  EXPECT_EQ(core->Model().Free_Point_Clouds(l), 1);
  // The cloud was made last and stood at the head of the chunk list, so erasing it has to move
  // firstDXF back to c.
  EXPECT_EQ(m->firstDXF, c);
  EXPECT_EQ(m->displayListsDirty, 2);
}

TEST_F(ModelListsTest, EmbeddedImagesWriteOnlyBaseNames) {
  tag_EMBEDDED_IMAGE_FILE* r = core->Model().Alloc_EmbeddedImageFile();
  core->Model().Set_EmbeddedImageFile_Filename(r, "images\\roof.PNG");
  EXPECT_STREQ(r->fileName, "images\\roof.PNG");
  EXPECT_STREQ(r->baseName, "roof");
  EXPECT_STREQ(r->extension, ".PNG");
  m->embeddedImages.Add(r);
  EXPECT_EQ(core->Model().Find_EmbeddedImageFile("ROOF", ".png"), nullptr);  // no data yet
  r->data = core->Model().Alloc_EmbeddedImageFile_Data(3);
  r->dataSize = 3;
  r->data[0] = 'P';
  // The lookup ignores case and the folder: the picture was stored as images\roof.PNG.
  EXPECT_EQ(core->Model().Find_EmbeddedImageFile("ROOF", ".png"), r);

  char dir[] = "/tmp/vexa_embedded_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string dest = std::string(dir) + "/model.kmz";
  char out[260];
  struct Case {
    const char* texture;
    // 0 names the file after the picture, 1 uses a fixed name, and 2 takes the name of the
    // destination file. The folder is that of the destination.
    int mode;
    const char* written;  // null: nothing is written
  } cases[] = {
      {"c:\\vexa_embedded_file\\roof.png", 1, "vexa_embedded.png"},
      {"c:\\vexa_embedded_file\\roof.png", 2, "model.png"},
      {"c:\\vexa_embedded_file\\roof.png", 0, "roof.png"},
      {"C:\\VEXA_EMBEDDED_FILE\\..\\..\\roof.png", 0, "roof.png"},  // only the base name reaches the disk
      {"c:\\textures\\roof.png", 0, nullptr},
      {"c:\\vexa_embedded_image\\roof.png", 0, nullptr},  // no picture held
      {"c:\\vexa_embedded_file\\", 0, nullptr},
  };
  for (const Case& c : cases) {
    int result = core->Model().Write_EmbeddedImageFile(c.texture, dest.c_str(), out, sizeof out, c.mode);
    if (!c.written) {
      EXPECT_EQ(result, 0) << c.texture;
      // The buffer still holds the path of the case before when the first refusal comes, so this
      // shows that a refused call empties it.
      EXPECT_STREQ(out, "");
      continue;
    }
    ASSERT_EQ(result, 1) << c.texture;
    std::string path = std::string(dir) + "/" + c.written;
    EXPECT_EQ(std::string(out), path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), 3u);
    // Two cases write roof.png, so a file left behind could make the later one pass without
    // writing. The rmdir below also needs an empty folder.
    std::remove(path.c_str());
  }
  // The path itself would fit easily; it is the buffer size of 259, one less than the 260 used
  // above, that makes the call refuse.
  EXPECT_EQ(core->Model().Write_EmbeddedImageFile("c:\\vexa_embedded_file\\roof.png", dest.c_str(), out, 259, 0), 0);
  rmdir(dir);

  // A held picture copies into a bitmap byte for byte.
  tag_EMBEDDED_IMAGE_FILE* p = core->Model().Alloc_EmbeddedImageFile();
  core->Model().Set_EmbeddedImageFile_Filename(p, "uv_image_1.png");
  p->bitmap = core->Model().Alloc_EmbeddedImageFile_Bitmap(3, 2, 0);
  m->embeddedImages.Add(p);
  // Three pixels of three bytes make a row of nine, so byte 8 of row 1 is the last one of the
  // picture. A copy that stops short would miss it.
  p->bitmap->GetScanLine(1)[8] = 77;
  TMy_Bitmap copy(1);
  EXPECT_EQ(core->Model().Copy_EmbeddedImageFile_Bitmap("c:\\vexa_embedded_image\\uv_image_1.png", &copy), 1);
  EXPECT_EQ(copy.GetPixelFormat(), pf24bit);
  EXPECT_EQ(copy.GetScanLine(1)[8], 77);
  // The folder name selects the kind of picture: a held bitmap is not found under
  // vexa_embedded_file, even with the right file name.
  EXPECT_EQ(core->Model().Copy_EmbeddedImageFile_Bitmap("c:\\vexa_embedded_file\\uv_image_1.png", &copy), 0);
}

TEST_F(ModelListsTest, MaterialSetters) {
  tag_LAYERDATA d{};
  float rgb[3] = {1.5f, -0.2f, 0.5f};
  // The clamping happens in the caller's own array: 1.5 becomes 1 and -0.2 becomes 0 in rgb as
  // well as in the layer data.
  core->Materials().Set_Layer_Attribute_diffuseRGB(&d, rgb);
  EXPECT_EQ(std::vector<float>(rgb, rgb + 3), (std::vector<float>{1, 0, 0.5f}));
  EXPECT_EQ(std::vector<float>(d.colorRGB, d.colorRGB + 3), (std::vector<float>{1, 0, 0.5f}));
  EXPECT_FLOAT_EQ(d.diffuse1, 1);

  float base[3] = {0.8f, 0.4f, 0.2f};
  core->Materials().Set_Layer_Attribute_colorRGB(&d, base);
  core->Materials().Set_Layer_Attribute_specular1(&d, 0.5f);
  // The specular colour is the base colour times the factor: 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(d.specularRGB[1], 0.2f);
  // The factor is worked back from the two colours: 0.4 / 0.8 = 0.5. A black base gives 0 instead
  // of a division by zero, and where red alone would give 0.4 / 0.2 = 2 the factor is 1. The
  // specular colour itself is stored as given.
  struct F {
    float base[3], specular[3], factor;
  } factors[] = {{{0.8f, 0.4f, 0.2f}, {0.4f, 0.2f, 0.1f}, 0.5f},
                 {{0, 0, 0}, {0.4f, 0.2f, 0.1f}, 0},
                 {{0.2f, 0.2f, 0.2f}, {0.4f, 0.2f, 0.1f}, 1}};
  for (F& f : factors) {
    for (int k = 0; k < 3; ++k) d.colorRGB[k] = f.base[k];
    core->Materials().Set_Layer_Attribute_specularRGB(&d, f.specular);
    EXPECT_FLOAT_EQ(d.specular1, f.factor);
    EXPECT_FLOAT_EQ(d.specularRGB[0], 0.4f);
  }
  float t[3] = {0.1f, 0.7f, 0.3f};
  // The single value is the largest of the three; in the other direction one value fills all
  // three.
  core->Materials().Set_Layer_Attribute_transparencyRGB(&d, t);
  EXPECT_FLOAT_EQ(d.transparency1, 0.7f);
  core->Materials().Set_Layer_Attribute_transparency1(&d, 0.25f);
  EXPECT_FLOAT_EQ(d.transparencyRGB[2], 0.25f);

  core->Materials().Set_Layer_Attribute_creaseAngle(&d, -0.5f);
  EXPECT_EQ(d.smooth, 1);
  tag_DXF_LAYER* l = layer("M");
  l->origLD = static_cast<tag_LAYERPREFS&>(d);
  l->origLD.creaseAngle = -0.5f;
  l->origLD.shininess = 3;
  // The range check holds the angle between 0 and pi. It does not work out smooth again, which
  // stays 1 although the angle is now 0.
  core->Materials().Check_Range_Layer_Attributes(l);
  EXPECT_FLOAT_EQ(l->origLD.creaseAngle, 0);
  EXPECT_EQ(l->origLD.smooth, 1);
  EXPECT_FLOAT_EQ(l->origLD.shininess, 3);  // an exponent above 128 is kept
  l->origLD.creaseAngle = 4;
  core->Materials().Check_Range_Layer_Attributes(l);
  EXPECT_FLOAT_EQ(l->origLD.creaseAngle, float(M_PI));
  // An angle this close to 0 switches smoothing off, whereas the -0.5 above switched it on.
  core->Materials().Set_Layer_Attribute_creaseAngle(&d, 0.0000005f);
  EXPECT_EQ(d.smooth, 0);
  // Light sampling also drives the other two settings: 5 turns smoothing back on and sets the
  // crease angle to about pi / 2.
  core->Materials().Set_Layer_Attribute_rwxLightSampling(&d, 5);
  EXPECT_EQ(d.smooth, 1);
  EXPECT_FLOAT_EQ(d.creaseAngle, 1.5708f);

  // Pen 7 is white and pen 1 red, so the green part alone shows which pen was used.
  core->colorMap[7][0] = core->colorMap[7][1] = core->colorMap[7][2] = 255;
  core->colorMap[1][0] = 255, core->colorMap[1][1] = core->colorMap[1][2] = 0;
  for (int n : {0, 256, -3, 1}) {
    core->Materials().Set_Layer_Attribute_ColorNumber_diffuseRGB(&d, n);
    EXPECT_EQ(d.colorNumber, n == 1 ? 1 : 7);
    EXPECT_FLOAT_EQ(d.diffuseRGB[1], n == 1 ? 0.0f : 1.0f);
  }

  core->Materials().Set_Layer_Attribute_TextureName(&d, "C:\\maps\\wood.grain.bmp");
  EXPECT_STREQ(d.textureName, "wood.grain");
  EXPECT_STREQ(d.textureExt, ".bmp");
  EXPECT_STREQ(d.textureDir, "C:\\maps\\");
  // An empty name leaves the stored texture alone, while a name without a folder clears the old
  // folder.
  core->Materials().Set_Layer_Attribute_TextureName(&d, "");
  EXPECT_STREQ(d.textureName, "wood.grain");
  core->Materials().Set_Layer_Attribute_TextureName(&d, "wood.bmp");
  EXPECT_STREQ(d.textureDir, "");

  EXPECT_FLOAT_EQ(core->Materials().RGB_To_Grey(1, 1, 1), 1);
  // The red of 2 is first limited to 1, leaving just its weight of 0.299.
  EXPECT_FLOAT_EQ(core->Materials().RGB_To_Grey(2, 0, 0), 0.299f);

  // Copy to layers with the same texture and mask, case ignored.
  tag_DXF_LAYER* brick = layer("Brick");
  tag_DXF_LAYER* same = layer("Same");
  tag_DXF_LAYER* masked = layer("Masked");
  my_strcpy(brick->origLD.textureName, 80, "Brick");
  my_strcpy(same->origLD.textureName, 80, "BRICK");
  my_strcpy(masked->origLD.textureName, 80, "Brick");
  my_strcpy(masked->origLD.maskName, 80, "Holes");
  brick->origLD.shininess = 0.75f;
  core->Materials().Copy_Attributes_Same_Texture(brick, 0);
  EXPECT_FLOAT_EQ(same->origLD.shininess, 0.75f);
  EXPECT_NE(masked->origLD.shininess, 0.75f);
}
