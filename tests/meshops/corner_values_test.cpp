// Every mesh tool that moves, merges, splits or removes vertices, run over a
// textured, coloured sheet (with and without a seam) and a strip of a
// cylinder with its true normals: afterwards every corner holds the texture
// place, colour and normal the source surface holds at its place, on its
// side of a seam. A corner a tool did not move keeps its own.
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "geometry/geometry_part.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/triangle_tools.h"

namespace {
enum Shape { kSheet, kSeamSheet, kThinSheet, kCylinder, kDiagonalSheet };
const char* const kShapeNames[] = {"sheet", "sheet with a seam", "sheet with a band of slivers", "cylinder strip",
                                   "sheet with seams along its diagonals"};

// The source surface's values at a place: texture places and colours that
// follow the place, the sheet's normals leaning one way, the cylinder's
// pointing out from its axis. Right of the seam the texture jumps by 3; on
// the sheet with diagonal seams, the two triangles of each cell lie on
// either side of one.
struct Field {
  Shape shape;
  double seam = 1e9;
  std::array<float, 2> Uv(const Point& p, bool right) const {
    if (shape == kCylinder) return {float(0.2 * p[0] + 0.1 * p[2]), float(0.3 * p[1] + 0.05 * p[0])};
    return {float(0.1 * p[0] + 0.05 * p[1] + (right ? 3 : 0)), float(0.2 * p[1] - 0.03 * p[0])};
  }
  std::array<float, 4> Colour(const Point& p) const {
    return {float(0.1 + p[0] / 8), float(0.1 + p[1] / 6), float(0.5 + 0.1 * p[2]), 1.0f};
  }
  std::array<float, 3> Normal(const Point& p) const {
    if (shape != kCylinder) return {0.6f, 0.0f, 0.8f};
    const double l = std::hypot(p[0], p[1]);
    return {float(p[0] / l), float(p[1] / l), 0.0f};
  }
};

class CornerValuesTest : public MeshTest {
protected:
  Field field{kSheet};
  tag_DXF_LAYER* layer = nullptr;
  // Where a corner's vertex stood before a tool that moves vertices with
  // their values; by default where it stands.
  std::map<std::pair<tag_DXF_DATA*, int>, Point> before;

  Point At(tag_DXF_DATA* c, int i) {
    auto it = before.find({c, i});
    if (it != before.end()) return it->second;
    const tag_FVECTOR* v = V(c, i);
    return {v->x, v->y, v->z};
  }
  bool Right(tag_DXF_DATA* c, const tag_CONNECT* f) {
    double x = 0, y = 0;
    for (int v : f->verts) x += At(c, v)[0] / 3, y += At(c, v)[1] / 3;
    if (field.shape != kDiagonalSheet) return x > field.seam;
    // Cells of 0.5: the triangle below a cell's diagonal is on the side
    // its cell's parity gives, so that only the diagonals are seams.
    const double i = std::floor(x / 0.5), j = std::floor(y / 0.5);
    const bool below = x - 0.5 * i > y - 0.5 * j;
    return (long(i + j) + (below ? 1 : 0)) % 2 != 0;
  }

  // The shape as `chunks` chunks of its layer, split along x; `split` gives
  // every face vertices of its own, as a file of loose triangles does.
  void Build(Shape shape, int chunks = 1, bool split = false) {
    core->Model().Clear_Memory();
    before.clear();
    field = Field{shape, shape == kSeamSheet ? 3.0 : 1e9};
    layer = Layer(kShapeNames[shape]);
    layer->hasTexels = layer->hasVertexColors = 1;
    std::vector<Point> pts;
    const int columns = shape == kCylinder ? 8 : 12, rows = shape == kCylinder ? 3 : 8;
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= columns; ++i) {
        if (shape == kCylinder) {
          const double a = (96.0 * i / columns) * M_PI / 180;
          pts.push_back({2 * std::cos(a), 2 * std::sin(a), 2.0 * j / rows});
        } else {
          // The band of slivers: the third row a hair above the second.
          const double y = shape == kThinSheet && j >= 2 ? 0.5 * (j - 1) + 2e-4 : 0.5 * j;
          pts.push_back({0.5 * i, y, 0});
        }
      }
    std::vector<std::vector<Tri>> parts(static_cast<size_t>(chunks));
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i) {
        const int p = j * (columns + 1) + i, n = columns + 1;
        auto& part = parts[size_t(i * chunks / columns)];
        part.push_back({p, p + 1, p + n + 1});
        part.push_back({p, p + n + 1, p + n});
      }
    for (const auto& tris : parts) {
      std::vector<Point> own;
      std::vector<Tri> faces;
      for (const Tri& t : tris) {
        Tri f;
        for (int k = 0; k < 3; ++k) {
          own.push_back(pts[size_t(t[size_t(k)])]);
          f[size_t(k)] = int(own.size()) - 1;
        }
        faces.push_back(f);
      }
      if (!split) {
        // One vertex per place again, in the order first used.
        std::map<Point, int> index;
        std::vector<Point> kept;
        for (Tri& f : faces)
          for (int& k : f) {
            auto [it, fresh] = index.try_emplace(own[size_t(k)], int(kept.size()));
            if (fresh) kept.push_back(own[size_t(k)]);
            k = it->second;
          }
        own.swap(kept);
      }
      Paint(Mesh(layer, own, faces));
    }
    core->Storage().Put_firstDXF_In_Layers();
    core->Storage().Get_Layer_Totals(m->firstDXF);
    ASSERT_EQ(Off(), "");
  }
  void Paint(tag_DXF_DATA* c) {
    c->hasNormals = 1;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = F(c, i);
      f->uvFlag = f->vColorFlag = 1;
      tag_FACE_EXTRA x{};
      const bool right = Right(c, f);
      for (int k = 0; k < 3; ++k) {
        const Point p = At(c, f->verts[k]);
        const auto uv = field.Uv(p, right);
        const auto n = field.Normal(p);
        const auto rgba = field.Colour(p);
        std::copy(uv.begin(), uv.end(), x.uv[k]);
        std::copy(n.begin(), n.end(), x.normals[k]);
        std::copy(rgba.begin(), rgba.end(), x.colors[k]);
      }
      ASSERT_TRUE(Face_Extra_Put(c->faces, i, x));
    }
  }

  // The corners that hold another place's values, by kind; empty when none.
  std::string Off() {
    int uv = 0, normal = 0, colour = 0, unflagged = 0, corners = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!c->faces) continue;
      unflagged += !c->hasNormals;
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = F(c, i);
        unflagged += !f->uvFlag + !f->vColorFlag;
        const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
        const bool right = Right(c, f);
        for (int k = 0; k < 3; ++k) {
          ++corners;
          const Point p = At(c, f->verts[k]);
          const auto u = field.Uv(p, right);
          const auto n = field.Normal(p);
          const auto rgba = field.Colour(p);
          uv += std::fabs(x.uv[k][0] - u[0]) > 2e-5 || std::fabs(x.uv[k][1] - u[1]) > 2e-5;
          normal += x.normals[k][0] * n[0] + x.normals[k][1] * n[1] + x.normals[k][2] * n[2] < 1 - 1e-6;
          bool same = true;
          for (int q = 0; q < 4; ++q) same = same && std::fabs(x.colors[k][q] - rgba[size_t(q)]) < 2e-5;
          colour += !same;
        }
      }
    }
    if (!uv && !normal && !colour && !unflagged) return "";
    char text[160];
    std::snprintf(text, sizeof text, "of %d corners: %d texture places, %d normals, %d colours off; %d flags lost",
                  corners, uv, normal, colour, unflagged);
    return text;
  }
  int Faces() {
    int n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) n += c->faces ? c->faceCount : 0;
    return n;
  }
  int Vertices() {
    int n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) n += c->vertexCount;
    return n;
  }
  // Every n-th face of each chunk, from `first` on, marked for deletion.
  void Mark_Every(int n, int first) {
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->faces && i < c->faceCount; ++i) F(c, i)->triStateFlag = i % n == first % n ? 2 : 0;
  }
  // Every other face of the layer marked for the triangle tools.
  void Mark_Every_Other(int tool) {
    m->triangleLayer = layer;
    m->triangleToolMode = tool;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->faces && i < c->faceCount; ++i) F(c, i)->triStateFlag = i % 2;
  }
  // The first edge of the chunk that two faces share, picked as the vertex
  // editor's edge tool picks it.
  void Pick_Inner_Edge(tag_DXF_DATA* c) {
    for (int e = 0; e < c->edgeCount; ++e) {
      int uses = 0;
      for (int i = 0; i < c->faceCount; ++i)
        for (int s : F(c, i)->edges) uses += s == e;
      if (uses != 2) continue;
      const int a = E(c, e)->startVertex, b = E(c, e)->endVertex;
      m->toolMode = 10;
      m->editLayer = layer;
      m->pickTool = 2;
      ASSERT_EQ(core->Edit().Set_First_Find_Vertex(c, a, V(c, a)), 1);
      m->pickedEdge = e;
      m->pickedVertex2 = V(c, b);
      core->Edit().VertexEdit().pickedIndex2 = b;
      m->pickState = 2;
      return;
    }
    FAIL() << "no inner edge";
  }
};
}  // namespace

// Reduce Polygons gave a moved corner its own texture place and colour, so
// 36 of 114 corners of a reduced sheet showed another place's; Triangle
// Divide dropped the normals; the rest of the family is held to the same.
TEST_F(CornerValuesTest, EveryToolThatMovesOrMakesCornersKeepsTheirValues) {
  const std::vector<Shape> all = {kSheet, kSeamSheet, kCylinder};
  const std::vector<Shape> seams = {kSheet, kSeamSheet, kCylinder, kDiagonalSheet};
  struct Row {
    const char* tool;
    std::vector<Shape> shapes;
    int chunks;
    bool split;
    std::function<void()> run;
    // What the tool must have done, from the faces and vertices before.
    std::function<bool(int faces, int vertices)> did;
  };
  auto fewerFaces = [this](int faces, int) { return this->Faces() < faces; };
  auto moreFaces = [this](int faces, int) { return this->Faces() > faces; };
  auto fewerVertices = [this](int, int vertices) { return this->Vertices() < vertices; };
  // Quads made, except where every pair meets across a seam.
  auto quads = [this](int, int) { return this->m->firstDXF->quadCount > 0 || this->field.shape == kDiagonalSheet; };
  auto sameFaces = [this](int faces, int) { return this->Faces() == faces; };
  auto toQuads = [this](bool back) {
    return [this, back] {
      this->core->Meshops().Triangles_To_QuadFaces(0, nullptr);
      if (back) this->core->Meshops().Delete_QuadFaces(0, 0, nullptr);
    };
  };
  auto divide = [this](int mode) {
    return [this, mode] {
      this->core->set.edit.triDivideMode = mode;
      this->core->Edit().Divide_Triangles(this->layer);
    };
  };
  const Row rows[] = {
      {"Reduce Polygons", all, 1, false,
       [this] {
         ASSERT_EQ(this->core->Meshops().Start_Polygon_Reduce_Legacy(), 1);
         this->layer->reduceValues[0] = this->Vertices() * 2 / 5;
         this->core->Meshops().Stop_Polygon_Reduce_Legacy(1);
       },
       fewerFaces},
      {"Remove Triangles With Zero Area", {kThinSheet}, 1, false,
       [this] { this->core->Meshops().Remove_Triangles_With_Zero_Area({1e-4}); }, fewerFaces},
      {"the weld of loose triangles in two chunks", all, 2, true,
       [this] { this->core->Meshops().Force_Merge_DXF_Data(0, 0); }, fewerVertices},
      {"Merge Vertices over two chunks", all, 2, false,
       [this] { this->core->Geometry().Merge_DXF_Data(0, 1, 0); },
       fewerVertices},
      {"Triangle Divide into 3", all, 1, false, divide(0), moreFaces},
      {"Triangle Divide into 4", all, 1, false, divide(1), moreFaces},
      {"Triangle Divide into 6", all, 1, false, divide(2), moreFaces},
      {"Triangle Fracture about the centres", all, 1, false,
       [this] {
         this->Mark_Every_Other(kTriangleToolFracture);
         this->core->Edit().FractureTriangles(this->layer);
       },
       moreFaces},
      {"Triangle Fracture at a point", all, 1, false,
       [this] {
         this->Mark_Every_Other(kTriangleToolFracture);
         tag_DXF_DATA* c = this->m->firstDXF;
         for (int i = 0; i < c->faceCount; ++i) this->F(c, i)->triStateFlag = i == 5;
         const tag_CONNECT* f = this->F(c, 5);
         const double w[3] = {0.5, 0.3, 0.2};
         this->m->divisionMode = 1;
         for (int a = 0; a < 3; ++a) {
           this->m->divisionPoint[a] = 0;
           for (int k = 0; k < 3; ++k) this->m->divisionPoint[a] += w[k] * (&this->V(c, f->verts[k])->x)[a];
         }
         this->core->Edit().FractureTriangles(this->layer);
         this->m->divisionMode = 0;
       },
       moreFaces},
      {"Triangle Relocation to a new layer", all, 1, false,
       [this] {
         this->Mark_Every_Other(kTriangleToolRelocate);
         my_strcpy(this->core->msgText, sizeof this->core->msgText, "Moved");
         this->core->Edit().Triangle_Relocation_Move_To_New();
         this->m->triangleToolMode = 0;
         this->core->Edit().Clear_TriStateFlag_All_Layers();
       },
       [this](int, int) { return this->Named("Moved") && this->First_Chunk_Of(this->Named("Moved")); }},
      {"the vertex editor's move", all, 1, false,
       [this] {
         tag_DXF_DATA* c = this->m->firstDXF;
         const int i = c->vertexCount / 2;
         this->before[{c, i}] = this->At(c, i);
         this->m->toolMode = 10;
         this->m->editChunk = c;
         this->m->pickedVertex = this->V(c, i);
         this->m->moveDeltaX = 0.1, this->m->moveDeltaY = -0.05, this->m->moveDeltaZ = 0.2;
         this->core->Edit().Add_Move_Distance_To_Vertex(false);
         this->m->toolMode = 0;
       },
       [this](int, int) { return this->V(this->m->firstDXF, this->m->firstDXF->vertexCount / 2)->z != 0.0; }},
      {"the vertex editor's edge division at the middle", all, 1, false,
       [this] {
         this->Pick_Inner_Edge(this->m->firstDXF);
         this->core->Edit().VertexEdit().divideMode = 0;
         this->core->Edit().Divide_Connect_Edge();
         this->m->toolMode = 0;
       },
       moreFaces},
      {"the vertex editor's edge division at a point", all, 1, false,
       [this] {
         tag_DXF_DATA* c = this->m->firstDXF;
         this->Pick_Inner_Edge(c);
         const tag_EDGE* e = this->E(c, this->m->pickedEdge);
         tag_VERTEX_EDIT& ve = this->core->Edit().VertexEdit();
         ve.divideMode = 1;
         for (int a = 0; a < 3; ++a)
           ve.dividePoint[a] = 0.7 * (&this->V(c, e->startVertex)->x)[a] + 0.3 * (&this->V(c, e->endVertex)->x)[a];
         this->core->Edit().Divide_Connect_Edge();
         ve.divideMode = 0;
         this->m->toolMode = 0;
       },
       moreFaces},
      {"Triangles To Quads", seams, 1, false, toQuads(false), quads},
      {"Triangles To Quads and back", seams, 1, false, toQuads(true), sameFaces},
      {"Delete Triangles", seams, 1, false,
       [this] {
         this->Mark_Every(7, 3);
         this->core->Edit().Delete_Triangles();
       },
       fewerFaces},
      {"Fix Simple Holes", seams, 1, false,
       [this] {
         this->Mark_Every(37, 26);
         this->core->Edit().Delete_Triangles();
         this->core->Meshops().Fix_Simple_Holes();
       },
       sameFaces},
      {"the vertex editor's edge division with a slide", all, 1, false,
       [this] {
         this->Pick_Inner_Edge(this->m->firstDXF);
         this->core->Commands().Cm_Edit_Divide_Edge(1);
         this->core->Edit().Update_Vertex_Slide(0.1);
         this->core->Edit().Vertex_Slide_DoOkay(0);
         this->core->Edit().Vertex_Slide_DoLeave(0);
         this->m->toolMode = 0;
       },
       moreFaces},
  };
  for (const Row& row : rows)
    for (Shape shape : row.shapes) {
      SCOPED_TRACE(std::string(row.tool) + " on the " + kShapeNames[shape]);
      Build(shape, row.chunks, row.split);
      const int faces = Faces(), vertices = Vertices();
      row.run();
      EXPECT_TRUE(row.did(faces, vertices)) << "the tool did nothing";
      EXPECT_EQ(Off(), "");
    }
}

// Merging a layer's chunks kept the first chunk's word on normals, so the
// faces of a chunk with normals merged after one without lost them (and
// those of one without, after one with, showed whatever their normal slots
// held); relocating faces with normals into a chunk without lost them too.
// Each face keeps what it showed: its own normals, or its flat one.
TEST_F(CornerValuesTest, FacesWithNormalsJoinedToFacesWithoutKeepTheirShading) {
  for (bool relocate : {false, true})
    for (int plain : {0, 1}) {
      SCOPED_TRACE(std::string(relocate ? "relocated" : "merged") + (plain ? ", the second chunk without normals" : ", the first without"));
      Build(kSheet, 2);
      tag_DXF_DATA* a = m->firstDXF;
      tag_DXF_DATA* b = a->next;
      ASSERT_NE(b, nullptr);
      tag_DXF_DATA* without = plain ? b : a;
      without->hasNormals = 0;
      // Which half of the sheet the chunk without normals holds.
      const bool plainRight = V(without, F(without, 0)->verts[0])->x + V(without, F(without, 0)->verts[2])->x > 6;
      if (relocate) {
        tag_DXF_LAYER* other = Layer("Other");
        b->layer = other;
        core->Storage().Put_firstDXF_In_Layers();
        Mark_Every_Other(kTriangleToolRelocate);
        for (int i = 0; i < a->faceCount; ++i) F(a, i)->triStateFlag = 1;
        m->triangleTargetLayer = other;
        core->Edit().Triangle_Relocation_Move_To_Existing();
        m->triangleToolMode = 0;
      } else {
        core->Geometry().Merge_DXF_Data(0, 0, 0);
      }
      int faces = 0, off = 0;
      for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
        if (!c->faces) continue;
        EXPECT_EQ(c->hasNormals, 1);
        for (int i = 0; i < c->faceCount; ++i, ++faces) {
          double x = 0;
          for (int v : F(c, i)->verts) x += V(c, v)->x / 3;
          const bool fromPlain = (x > 3) == plainRight;
          const tag_FACE_EXTRA values = Face_Extra(c->faces, i);
          const float* n = values.normals[0];
          off += fromPlain ? !(std::fabs(n[2]) > 0.9999f) : !(std::fabs(n[0] - 0.6f) < 1e-6f && std::fabs(n[2] - 0.8f) < 1e-6f);
        }
      }
      EXPECT_EQ(faces, 12 * 8 * 2);
      EXPECT_EQ(off, 0);
    }
}

// Triangles To Quads paired a triangle of one material with one of another,
// and the quad was written with the first's alone: faces of two surfaces
// stay apart, each with its own.
TEST_F(CornerValuesTest, TrianglesToQuadsPairedTwoMaterials) {
  tag_DXF_LAYER* own = Layer("Own");
  tag_DXF_LAYER* other = Layer("Other");
  tag_DXF_DATA* c = Mesh(own, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  core->Storage().Put_firstDXF_In_Layers();
  F(c, 1)->owner = other;
  core->Meshops().Triangles_To_QuadFaces(0, nullptr);
  EXPECT_EQ(c->quadCount, 0);
  EXPECT_EQ(F(c, 0)->owner, nullptr);
  EXPECT_EQ(F(c, 1)->owner, other);
  // The same faces of one material still make a quad.
  F(c, 1)->owner = nullptr;
  core->Meshops().Delete_QuadFaces(0, 0, nullptr);
  core->Meshops().Triangles_To_QuadFaces(0, nullptr);
  EXPECT_EQ(c->quadCount, 1);
}
