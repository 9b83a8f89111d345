// The merge of all displayed layers into one object of several materials.
#include <array>
#include <cmath>
#include <vector>

#include "formats/kit/output_settings.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_fixture.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/win32/messages.h"

namespace {
using Point = std::array<double, 3>;

// These tests build small layers and chunks straight in the core's storage, run the merge over the
// list at m->firstDXF and read what it leaves at m->shrinkDXF. The helpers stamp known layer
// numbers, texture coordinates and colours on the input, so a test can tell from the merged
// records which layer they came from. The output settings and layer flags must be in place before
// the merge, because they decide what takes part and what is blanked. The source chunks stay in
// their own list, though the merge may rewrite their face extras.
class MultiMaterialTest : public CoreModelTest {
protected:
  // The layer is looked up by the current layer name, so that name has to be set first. `number`
  // comes back after a merge as the surface of faces and edges, or as the mark of cloud points.
  tag_DXF_LAYER* Layer(const char* name, int number) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = 1;
    l->display = 1;
    l->outputIndex = number;
    return l;
  }
  // Triangles (three points each) with their own corners and edges; `quad`
  // pairs the first two as one quad.
  tag_DXF_DATA* Mesh(tag_DXF_LAYER* l, const std::vector<std::array<Point, 3>>& tris, bool quad = false) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    // The counts go in before the Alloc calls, which are given nothing but the chunk. No corner is
    // shared yet: two triangles make 6 vertices and 6 edges, so a lower count after a merge shows
    // that points were joined.
    c->vertexCount = c->edgeCount = int(tris.size()) * 3;
    c->faceCount = int(tris.size());
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    for (int t = 0; t < c->faceCount; ++t) {
      tag_CONNECT* f = Get_Connect(c->faces, t);
      tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, t);
      f->quadPart = 1;
      for (int k = 0; k < 3; ++k) {
        const int i = t * 3 + k;
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        p->x = tris[size_t(t)][size_t(k)][0], p->y = tris[size_t(t)][size_t(k)][1], p->z = tris[size_t(t)][size_t(k)][2];
        tag_EDGE* e = Get_Edge(c->edges, i);
        e->startVertex = i;
        // The third edge wraps to the triangle's first corner: for t = 1 the edges run 3-4, 4-5
        // and 5-3.
        e->endVertex = t * 3 + (k + 1) % 3;
        f->edges[k] = f->verts[k] = i;
        // Non-zero values, here and in the colour below, let a test see whether the merge cleared
        // or kept them.
        x->uv[k][0] = x->uv[k][1] = 0.5f;
        (*Face_Colours_Set(c->faces, t))[k][0] = 0.7f;
      }
    }
    c->triangleCount = c->faceCount;
    if (quad) {
      // Mates are counted from 1, so faces 0 and 1 name each other as 2 and 1.
      Get_Connect(c->faces, 0)->quadMate = 2;
      Get_Connect(c->faces, 1)->quadMate = 1;
      Get_Connect(c->faces, 1)->quadPart = 2;
      c->quadCount = 1;
      // Quad halves do not count as triangles: two faces paired as a quad leave triangleCount at 0
      // and quadCount at 1.
      c->triangleCount -= 2;
    }
    return c;
  }
  tag_DXF_DATA* Line(tag_DXF_LAYER* l, Point a, Point b) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = 2;
    c->edgeCount = 1;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    tag_FVECTOR* p = Get_Vertex(c->vertexs, 0);
    p->x = a[0], p->y = a[1], p->z = a[2];
    p = Get_Vertex(c->vertexs, 1);
    p->x = b[0], p->y = b[1], p->z = b[2];
    Get_Edge(c->edges, 0)->endVertex = 1;
    return c;
  }
  tag_DXF_DATA* Cloud(tag_DXF_LAYER* l, const std::vector<Point>& points) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = int(points.size());
    core->Storage().Alloc_Vertexs(c);
    for (size_t i = 0; i < points.size(); ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, int(i));
      p->x = points[i][0], p->y = points[i][1], p->z = points[i][2];
    }
    return c;
  }
  // Collects the result chunks in list order; the vector is empty when nothing was merged.
  std::vector<tag_DXF_DATA*> Merged() {
    std::vector<tag_DXF_DATA*> out;
    for (tag_DXF_DATA* c = m->shrinkDXF; c; c = c->next) out.push_back(c);
    return out;
  }
};

const std::array<Point, 3> kTri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
std::array<Point, 3> Moved(double z) { return {{{0, 0, z}, {1, 0, z}, {0, 1, z}}}; }
}  // namespace

TEST_F(MultiMaterialTest, FewerThanTwoQualifyingLayersMergeNothing) {
  struct Case {
    const char* what;
    int saveLines;
    bool merged;
  } cases[] = {{"mesh and lines, lines not saved", 0, false}, {"mesh and lines, lines saved", 1, true}};
  for (const Case& k : cases) {
    // Chunks of the previous case would otherwise still be in the list and count towards this one.
    core->Free_Object_Data_Memory();
    core->set.out.saveLines = k.saveLines;
    tag_DXF_LAYER* a = Layer("a", 0);
    Mesh(a, {kTri});
    Mesh(a, {Moved(1)});  // two chunks of one layer are still one layer
    Line(Layer("b", 1), {5, 5, 5}, {6, 5, 5});
    core->Meshops().MakeMultiMaterialObject(m->firstDXF);
    // With lines not saved, "b" has nothing to give, which leaves one layer and no merge.
    EXPECT_EQ(m->shrinkDXF != nullptr, k.merged) << k.what;
    if (k.merged) {
      ASSERT_EQ(Merged().size(), 2u);
      // Lines get a chunk of their own after the mesh chunk, with edges but no faces.
      EXPECT_EQ(Merged()[1]->edges != nullptr && !Merged()[1]->faces, true);
      EXPECT_EQ(Get_Edge(Merged()[1]->edges, 0)->surface, 1);
    }
  }
  // A single layer alone.
  core->Free_Object_Data_Memory();
  Mesh(Layer("only", 0), {kTri});
  core->Meshops().MakeMultiMaterialObject(m->firstDXF);
  EXPECT_EQ(m->shrinkDXF, nullptr);
  core->Meshops().MakeMultiMaterialObject(nullptr);
  EXPECT_EQ(m->shrinkDXF, nullptr);
}

TEST_F(MultiMaterialTest, DisplayedMeshesMergeWithLayerNumbersAndRaisedIndexes) {
  // The -1 would show up among the face numbers below if the hidden layer were merged.
  tag_DXF_LAYER* hidden = Layer("hidden", -1);
  tag_DXF_LAYER* first = Layer("first", 0);
  tag_DXF_LAYER* second = Layer("second", 1);
  hidden->display = 0;
  Mesh(hidden, {Moved(9)});
  Mesh(first, {kTri});
  Mesh(second, {Moved(2), {{{1, 0, 2}, {1, 1, 2}, {0, 1, 2}}}}, true);
  // The merge must give the same result whether or not the layers hold chains to their chunks.
  for (int chained : {0, 1}) {
    if (chained)
      core->Storage().Put_firstDXF_In_Layers();
    else
      core->Storage().Clear_firstDXF_From_Layers();
    tag_DXF_DATA* before = m->firstDXF;
    core->Meshops().MakeMultiMaterialObject(m->firstDXF);
    EXPECT_EQ(m->firstDXF, before);
    ASSERT_EQ(Merged().size(), 1u);
    tag_DXF_DATA* c = Merged()[0];
    EXPECT_EQ(c->layer, first);
    EXPECT_EQ(c->faceCount, 3);
    EXPECT_EQ(c->quadCount, 1);
    EXPECT_EQ(c->triangleCount, 1);
    // The second layer's quad shares two corners: 3 + 4 distinct points.
    EXPECT_EQ(c->vertexCount, 7);
    std::vector<int> numbers;
    for (int i = 0; i < c->faceCount; ++i) numbers.push_back(Get_Connect(c->faces, i)->surface);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 1}));
    // Mates move up by the faces merged earlier: one face precedes the quad, so 2 and 1 become 3
    // and 2.
    EXPECT_EQ(Get_Connect(c->faces, 1)->quadMate, 3);
    EXPECT_EQ(Get_Connect(c->faces, 2)->quadMate, 2);
    for (int i = 0; i < c->faceCount; ++i)
      for (int k = 0; k < 3; ++k) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        ASSERT_LT(f->verts[k], c->vertexCount);
        ASSERT_LT(f->edges[k], c->edgeCount);
        // Catches vertex indexes that were not raised: the second layer lies at z = 2, and a
        // corner borrowed from the first would have z = 0.
        EXPECT_GE(Get_Vertex(c->vertexs, f->verts[k])->z, i == 0 ? 0.0 : 2.0);
      }
  }
  core->Model().Free_shrinkDXF();
  EXPECT_EQ(m->shrinkDXF, nullptr);
}

TEST_F(MultiMaterialTest, UntexturedFacesLoseCoordinatesAndTexturedVerticesAreMarked) {
  core->set.out.uvOut = 1;
  tag_DXF_LAYER* plain = Layer("plain", 0);
  tag_DXF_LAYER* textured = Layer("textured", 1);
  textured->hasTexels = 1;
  tag_DXF_DATA* p = Mesh(plain, {kTri});
  // Shares the corner (1, 0, 0) with the plain triangle.
  Mesh(textured, {{{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}}});
  core->Meshops().MakeMultiMaterialObject(m->firstDXF);
  // The coordinates are zeroed in the source chunk itself, not just in the merged copy.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Face_Extra(p->faces, 0).uv[k][0], 0.0f);
  ASSERT_EQ(Merged().size(), 1u);
  tag_DXF_DATA* c = Merged()[0];
  // Six corners less the shared one.
  ASSERT_EQ(c->vertexCount, 5);
  int marked = 0;
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    // The shared corner (1, 0, 0) counts as textured although the plain triangle uses it too,
    // hence three marks.
    const bool onTextured = v->x >= 1;
    EXPECT_EQ(v->mark, onTextured ? 1 : 0) << v->x << "," << v->y;
    marked += v->mark;
  }
  EXPECT_EQ(marked, 3);
}

TEST_F(MultiMaterialTest, FlatNormalsColoursAndSmoothFlagFollowTheFirstChunk) {
  core->set.out.vertexNormalsOut = 1;
  tag_DXF_LAYER* flat = Layer("flat", 0);
  tag_DXF_LAYER* smooth = Layer("smooth", 1);
  smooth->hasVertexColors = 1;
  tag_DXF_DATA* f = Mesh(flat, {kTri});
  tag_DXF_DATA* s = Mesh(smooth, {Moved(3)});
  s->hasNormals = 1;
  core->Meshops().MakeMultiMaterialObject(m->firstDXF);
  const tag_FACE_EXTRA& face = Face_Extra(f->faces, 0);
  // The flat chunk had no normals, so the merge fills in the face's own; the sign depends on the
  // winding and is left out of the check.
  EXPECT_NEAR(std::fabs(face.normals[0][2]), 1.0f, 1e-6);
  // A layer without vertex colours has its 0.7 replaced by 0, with a fourth component of 1.
  EXPECT_EQ(face.colors[0][0], 0.0f);
  EXPECT_EQ(face.colors[0][3], 1.0f);
  EXPECT_EQ(Face_Extra(s->faces, 0).colors[0][0], 0.7f);  // the coloured layer keeps its colours
  EXPECT_EQ(f->hasNormals, 0);
  ASSERT_EQ(Merged().size(), 1u);
  // The first chunk's flag wins, even though the second chunk has normals.
  EXPECT_EQ(Merged()[0]->hasNormals, 0);
}

TEST_F(MultiMaterialTest, PointCloudsKeepEveryPointWithItsLayerNumber) {
  core->set.out.savePointCloud = 1;
  Cloud(Layer("a", 0), {{1, 1, 1}});
  Cloud(Layer("b", 1), {{1, 1, 1}, {2, 2, 2}});
  core->Meshops().MakeMultiMaterialObject(m->firstDXF);
  ASSERT_EQ(Merged().size(), 1u);
  tag_DXF_DATA* c = Merged()[0];
  // The point (1, 1, 1) is in both layers and stays twice, since joining it would lose one layer's
  // number.
  ASSERT_EQ(c->vertexCount, 3);
  EXPECT_EQ(c->edges, nullptr);
  std::vector<int> numbers;
  for (int i = 0; i < 3; ++i) numbers.push_back(Get_Vertex(c->vertexs, i)->mark);
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 1}));

  core->set.out.savePointCloud = 0;
  core->Meshops().MakeMultiMaterialObject(m->firstDXF);
  // The result of the merge above must be gone too, not left over.
  EXPECT_EQ(m->shrinkDXF, nullptr);
}

TEST_F(MultiMaterialTest, EscapeDropsTheMergeAndClearsTheError) {
  Mesh(Layer("a", 0), {kTri});
  Mesh(Layer("b", 1), {Moved(1)});
  // The key is queued beforehand so that the merge meets it while running; these two layers would
  // otherwise merge.
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  core->Meshops().MakeMultiMaterialObject(m->firstDXF);
  EXPECT_EQ(m->shrinkDXF, nullptr);
  // A leftover error or abort flag would outlive the cancelled merge.
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(core->viewAbort, 0);
}
