// The small model the render-format writers are checked on: layer "Tri" a
// textured triangle (Stone.JPG), layer "Quad" a quad of two halves, both on,
// output unscaled and uncentred.
#pragma once

#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/mesh/mesh_fixture.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

// Builds models by hand for the writers to save. A test calls Layer and Chunk itself or takes
// Build_Model, then passes a writer to Written and checks the text it returns.
class RenderTest : public MeshTest {
protected:
  void SetUp() override {
    MeshTest::SetUp();
    for (double& s : core->outputScale) s = 1;
    for (double& c : core->currentModel->drawingCentre) c = 0;
  }

  tag_DXF_LAYER* Layer(const char* name, float r, float g, float b) {
    tag_OBJECT_DATA* m = core->currentModel;
    // Find_Layer is given no name, so it must already stand in currentLayerName when the call is
    // made.
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = l->display = 1;
    l->origLD.diffuseRGB[0] = r, l->origLD.diffuseRGB[1] = g, l->origLD.diffuseRGB[2] = b;
    return l;
  }
  // A chunk of `n` points and triangles over them (corner triples).
  tag_DXF_DATA* Chunk(tag_DXF_LAYER* l, std::initializer_list<std::array<double, 3>> points,
                      std::initializer_list<std::array<int, 3>> tris) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    // The counts must be set before the Alloc calls, which get only the chunk and so size their
    // arrays from it.
    c->vertexCount = int(points.size());
    c->faceCount = int(tris.size());
    // Edges are not shared, so two triangles have 6; triangle i owns the three from 3 * i on.
    c->edgeCount = 3 * c->faceCount;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    int i = 0;
    for (const auto& p : points) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i++);
      v->x = p[0], v->y = p[1], v->z = p[2];
    }
    i = 0;
    for (const auto& t : tris) {
      tag_CONNECT* f = Mesh_Triangle(c, i, 3 * i, t[0], t[1], t[2]);
      f->owner = l;
      f->quadPart = 1;
      ++i;
    }
    return c;
  }
  // Mates are numbered from one: Pair(q, 0, 1) gives face 0 mate 2 and face 1 mate 1. The two
  // faces should share an edge, like the diagonal 2-0 of the quad below.
  static void Pair(tag_DXF_DATA* c, int first, int second) {
    tag_CONNECT* a = Get_Connect(c->faces, first);
    tag_CONNECT* b = Get_Connect(c->faces, second);
    a->quadPart = 1, a->quadMate = second + 1;
    b->quadPart = 2, b->quadMate = first + 1;
    ++c->quadCount;
  }

  void Build_Model() {
    tag_DXF_LAYER* tri = Layer("Tri", 1, 0, 0);
    tag_DXF_DATA* t = Chunk(tri, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    tag_CONNECT* f = Get_Connect(t->faces, 0);
    const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    // Copies three corners of two floats, which relies on the face's uv having that same layout.
    std::memcpy(Face_Extra_Set(t->faces, 0)->uv, uv, sizeof uv);
    f->uvFlag = 1;
    tri->hasTexels = 1;
    my_strcpy(tri->origLD.textureName, sizeof tri->origLD.textureName, "Stone");
    my_strcpy(tri->origLD.textureExt, sizeof tri->origLD.textureExt, ".JPG");
    tag_DXF_LAYER* quad = Layer("Quad", 0, 0.5f, 1);
    tag_DXF_DATA* q = Chunk(quad, {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, {{0, 1, 2}, {2, 3, 0}});
    Pair(q, 0, 1);
    tag_OBJECT_DATA* m = core->currentModel;
    // Chunk sets no model bounds, so the box around both chunks is given here: 2 by 2 by 1.
    m->modelMin[0] = m->modelMin[1] = m->modelMin[2] = 0;
    m->modelMax[0] = m->modelMax[1] = 2;
    m->modelMax[2] = 1;
  }
  // A chunk's vertices in order.
  std::vector<std::vector<double>> Points(tag_DXF_DATA* c) {
    std::vector<std::vector<double>> out;
    // A null chunk gives an empty list.
    for (int i = 0; c && i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      out.push_back({p->x, p->y, p->z});
    }
    return out;
  }
  // Writes the model with the writer of `kind` as the save dispatch would.
  template <class Fn>
  std::string Written(int kind, const char* name, Fn write) {
    core->exportFileKind = kind;
    const std::string path = (dir / name).string();
    // Errors are not checked here; a test looks at errorCount itself.
    write(path.c_str(), core->currentModel->firstDXF);
    return Slurp(path);
  }
};
