// Vertex normals for smooth shading: crease angle, corner weights, degenerate
// faces, failed work lists and the layer's material.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/flat_normal.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_fixture.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
using Point = std::array<double, 3>;
using Tri = std::array<int, 3>;

double Dot(const float* n, const Point& p) { return n[0] * p[0] + n[1] * p[1] + n[2] * p[2]; }
double Length(const float* n) { return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]); }

// A unit cube centred on the origin, faces turned outwards for the
// (C - A) x (B - A) normal.
void Cube(std::vector<Point>* pts, std::vector<Tri>* tris) {
  for (int i = 0; i < 8; ++i) pts->push_back({i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5});
  const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (auto& q : quads) {
    tris->push_back({q[0], q[1], q[2]});
    tris->push_back({q[0], q[2], q[3]});
  }
}

// A unit sphere of `rings` bands and `slices` sectors with single-vertex poles.
void Sphere(int rings, int slices, std::vector<Point>* pts, std::vector<Tri>* tris) {
  pts->push_back({0, 0, 1});
  for (int r = 1; r < rings; ++r) {
    const double t = M_PI * r / rings;
    for (int s = 0; s < slices; ++s) {
      const double a = 2 * M_PI * s / slices;
      pts->push_back({std::sin(t) * std::cos(a), std::sin(t) * std::sin(a), std::cos(t)});
    }
  }
  pts->push_back({0, 0, -1});
  const int south = int(pts->size()) - 1;
  auto at = [&](int r, int s) { return 1 + (r - 1) * slices + (s % slices); };
  for (int s = 0; s < slices; ++s) {
    tris->push_back({0, at(1, s + 1), at(1, s)});
    tris->push_back({south, at(rings - 1, s), at(rings - 1, s + 1)});
    for (int r = 1; r < rings - 1; ++r) {
      tris->push_back({at(r, s), at(r, s + 1), at(r + 1, s)});
      tris->push_back({at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
    }
  }
}
}  // namespace

class SmoothNormalsTest : public CoreModelTest {
protected:
  tag_DXF_LAYER* Layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = l->display = 1;
    return l;
  }
  tag_DXF_DATA* Mesh(tag_DXF_LAYER* l, const std::vector<Point>& pts, const std::vector<Tri>& tris) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = int(pts.size());
    c->faceCount = int(tris.size());
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Connects(c);
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      p->x = pts[size_t(i)][0], p->y = pts[size_t(i)][1], p->z = pts[size_t(i)][2];
    }
    for (int t = 0; t < c->faceCount; ++t)
      for (int k = 0; k < 3; ++k) Get_Connect(c->faces, t)->verts[k] = tris[size_t(t)][size_t(k)];
    return c;
  }
  tag_CONNECT* Face(tag_DXF_DATA* c, int i) { return Get_Connect(c->faces, i); }
  tag_FACE_EXTRA Extra(tag_DXF_DATA* c, int i) { return Face_Extra(c->faces, i); }
  tag_FVECTOR* Vertex(tag_DXF_DATA* c, int i) { return Get_Vertex(c->vertexs, i); }
  // Every corner normal equals its face's flat normal.
  bool AllFlat(tag_DXF_DATA* c) {
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Face(c, i);
      tag_FNORMAL n = Get_Normal(Vertex(c, f->verts[0]), Vertex(c, f->verts[1]), Vertex(c, f->verts[2]));
      for (auto& corner : Extra(c, i).normals)
        if (std::fabs(corner[0] - n.x) > 1e-6 || std::fabs(corner[1] - n.y) > 1e-6 || std::fabs(corner[2] - n.z) > 1e-6)
          return false;
    }
    return true;
  }
  // The smallest cosine between a corner normal and its vertex's direction
  // from the origin.
  double WorstRadial(tag_DXF_DATA* c) {
    double worst = 1.0;
    for (int i = 0; i < c->faceCount; ++i)
      for (int k = 0; k < 3; ++k) {
        tag_FVECTOR* p = Vertex(c, Face(c, i)->verts[k]);
        const double len = std::sqrt(p->x * p->x + p->y * p->y + p->z * p->z);
        worst = std::min(worst, Dot(Extra(c, i).normals[k], {p->x / len, p->y / len, p->z / len}));
      }
    return worst;
  }
};

TEST_F(SmoothNormalsTest, HardEdgesStayHardBelowTheCreaseAngle) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Cube(&pts, &tris);
  // Neighbouring cube faces differ by exactly 90 degrees: the test is strictly below.
  for (double crease : {25.0, 90.0}) {
    tag_DXF_DATA* c = Mesh(Layer("Cube"), pts, tris);
    core->Meshops().Create_Smooth_Normals(c, crease);
    EXPECT_TRUE(AllFlat(c)) << crease;
    EXPECT_EQ(c->hasNormals, 1) << crease;
  }
}

TEST_F(SmoothNormalsTest, CurvedSurfacesGetWeightedVertexNormals) {
  // Above 90 degrees a cube corner blends its three faces; the corner angles
  // (90 per face, split over one or two triangles) weigh them equally.
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Cube(&pts, &tris);
  tag_DXF_DATA* cube = Mesh(Layer("Cube"), pts, tris);
  core->Meshops().Create_Smooth_Normals(cube, 100.0);
  EXPECT_GT(WorstRadial(cube), 0.99999);

  pts.clear(), tris.clear();
  Sphere(12, 24, &pts, &tris);
  tag_DXF_DATA* sphere = Mesh(Layer("Sphere"), pts, tris);
  core->Meshops().Create_Smooth_Normals(sphere, 40.0);
  EXPECT_GT(WorstRadial(sphere), 0.995);
  EXPECT_FALSE(AllFlat(sphere));

  // A shallow six-sided tent, neighbouring faces about 13 degrees apart: its
  // apex points straight up when smoothed and stays flat below that angle.
  pts = {{0, 0, 0.2}};
  for (int s = 0; s < 6; ++s) pts.push_back({std::cos(s * M_PI / 3), std::sin(s * M_PI / 3), 0});
  tris.clear();
  for (int s = 0; s < 6; ++s) tris.push_back({0, 1 + s, 1 + (s + 1) % 6});
  // At 20 degrees each apex corner blends its own face and its two
  // neighbours but not the faces beyond them (22 and 26 degrees off): six
  // different blends, each leaning towards its own face.
  for (double crease : {5.0, 20.0, 40.0}) {
    tag_DXF_DATA* tent = Mesh(Layer("Tent"), pts, tris);
    core->Meshops().Create_Smooth_Normals(tent, crease);
    const tag_FACE_EXTRA apexFace = Extra(tent, 0);
    const float* apex = apexFace.normals[0];
    if (crease == 20.0) {
      const double lean = std::atan(2.0 / 3.0 * 0.2 / std::cos(M_PI / 6));
      for (int i = 0; i < 6; ++i) {
        const tag_FACE_EXTRA face = Extra(tent, i);
        const float* n = face.normals[0];
        const double a = (i + 0.5) * M_PI / 3;
        EXPECT_NEAR(std::fabs(n[2]), std::cos(lean), 1e-5) << i;
        EXPECT_NEAR(n[0] * std::sin(a) - n[1] * std::cos(a), 0.0, 1e-5) << i;
      }
    } else if (crease > 10) {
      EXPECT_NEAR(std::fabs(apex[2]), 1.0, 1e-6);
      EXPECT_NEAR(apex[0], 0.0, 1e-6);
      // Every face's apex corner got the same normal.
      for (int i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(Extra(tent, i).normals[0][2], apex[2]);
    } else {
      EXPECT_TRUE(AllFlat(tent));
    }
  }
}

TEST_F(SmoothNormalsTest, DegenerateFacesGiveNoNaN) {
  // A good triangle sharing vertices with a zero-area sliver, a face with a
  // repeated corner, a face with a corner out of range, and a face of three
  // equal points; vertex 4 is used by the good triangle only.
  std::vector<Point> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0.5}, {0, 0, 0}};
  std::vector<Tri> tris = {{0, 3, 1}, {0, 1, 2}, {1, 1, 3}, {0, 3, 99}, {5, 5, 5}, {1, 3, 4}};
  tag_DXF_DATA* c = Mesh(Layer("Bad"), pts, tris);
  core->Meshops().Create_Smooth_Normals(c, 180.0);
  EXPECT_EQ(c->hasNormals, 1);
  for (int i = 0; i < c->faceCount; ++i)
    for (auto& n : Extra(c, i).normals)
      for (float x : n) EXPECT_TRUE(std::isfinite(x)) << "face " << i;
  for (auto& n : Extra(c, 0).normals) EXPECT_NEAR(Length(n), 1.0, 1e-5);
  // A vertex used by a single face keeps that face's flat normal.
  tag_FNORMAL flat = Get_Normal(Vertex(c, 1), Vertex(c, 3), Vertex(c, 4));
  EXPECT_FLOAT_EQ(Extra(c, 5).normals[2][2], flat.z);
}

TEST_F(SmoothNormalsTest, FailedWorkListsLeaveTheChunkAsItWas) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Cube(&pts, &tris);
  // The first list reports its failure; the later ones fail silently.
  for (int succeed : {0, 1, 2, 3, 4}) {
    tag_DXF_DATA* c = Mesh(Layer("Cube"), pts, tris);
    Face_Extra_Set(c->faces, 0)->normals[0][0] = 7.0f;
    ui.messages.clear();
    SetAllocFailure(succeed, 1);
    core->Meshops().Create_Smooth_Normals(c, 100.0);
    SetAllocFailure(-1, 0);
    EXPECT_EQ(c->hasNormals, 0) << succeed;
    EXPECT_EQ(Extra(c, 0).normals[0][0], 7.0f) << succeed;
    EXPECT_EQ(core->errorCount, 0) << succeed;
    ASSERT_EQ(ui.messages.size(), succeed == 0 ? 1u : 0u) << succeed;
    if (succeed == 0) {
      EXPECT_NE(ui.messages[0].text.find("conList Pointers"), std::string::npos);
    }
  }
}

TEST_F(SmoothNormalsTest, LayersAndTheirMaterial) {
  // Nothing for a null layer or an empty model.
  core->Meshops().Calculate_Smooth_Normals(nullptr, 40.0);
  tag_DXF_LAYER* empty = Layer("Empty");
  core->Meshops().Calculate_All_Smooth_Normals(40.0);
  EXPECT_EQ(empty->origLD.smooth, 0);

  std::vector<Point> pts;
  std::vector<Tri> tris;
  Sphere(6, 8, &pts, &tris);
  tag_DXF_LAYER* round = Layer("Round");
  tag_DXF_DATA* a = Mesh(round, pts, tris);
  tag_DXF_DATA* b = Mesh(round, pts, tris);
  tag_DXF_LAYER* otherLayer = Layer("Other");
  tag_DXF_DATA* other = Mesh(otherLayer, pts, tris);
  // A line set of the layer is left alone.
  tag_DXF_DATA* lines = core->Storage().Alloc_DXF_Data(1, nullptr, round);
  lines->layer = round;
  lines->vertexCount = 2;
  core->Storage().Alloc_Vertexs(lines);
  core->Meshops().Calculate_Smooth_Normals(round, 40.0);
  EXPECT_EQ(a->hasNormals, 1);
  EXPECT_EQ(b->hasNormals, 1);
  EXPECT_EQ(other->hasNormals, 0);
  EXPECT_EQ(lines->hasNormals, 0);
  EXPECT_EQ(round->origLD.smooth, 1);
  EXPECT_FLOAT_EQ(round->origLD.creaseAngle, 1.5708f);
  EXPECT_EQ(empty->origLD.smooth, 0);

  // Through the layers' own chains as well, for every layer.
  core->Storage().Put_firstDXF_In_Layers();
  core->Meshops().Calculate_All_Smooth_Normals(40.0);
  EXPECT_EQ(other->hasNormals, 1);
  EXPECT_EQ(otherLayer->origLD.smooth, 1);
  EXPECT_EQ(empty->origLD.smooth, 0);
}
