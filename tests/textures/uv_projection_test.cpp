/*
 * Runs the planar, cylindrical and spherical texture projections on small meshes and compares the
 * stored u and v with values worked out from the geometry. The fixture's Mesh makes a layer with
 * one chunk and remembers the chunk, so a test hands the layer to a projection and reads the
 * result back through Chunk. Coordinates are kept per face corner in Face_Extra, not per vertex,
 * so a vertex can differ from one face to the next. The last tests cover zero extents and the
 * calls that must return 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_test.h"
#include "textures/textures_part.h"

namespace {

struct UvPoint {
  double x, y, z;
};
// Three indices into the point list, counted from 0. Mesh swaps the last two when it stores them,
// so {0, 1, 5} becomes verts 0, 5, 1.
struct UvTri {
  int a, b, c;
};

class UvProjectionTest : public CoreTest {
protected:
  // One layer of one mesh chunk with the given corners and triangles.
  tag_DXF_LAYER* Mesh(const char* name, const std::vector<UvPoint>& points, const std::vector<UvTri>& tris) {
    // Find_Layer gets no name, so the name has to be in currentLayerName before the call. Tests
    // that build several layers pass a different name each time.
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    // The counts go in before the Alloc calls below, which receive only the chunk and so have
    // nothing else to size its arrays by.
    c->vertexCount = int(points.size());
    c->faceCount = int(tris.size());
    c->edgeCount = 1;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    for (size_t i = 0; i < points.size(); ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, int(i));
      v->x = points[i].x, v->y = points[i].y, v->z = points[i].z;
    }
    for (size_t i = 0; i < tris.size(); ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, int(i));
      // The program's faces turn clockwise seen from the side they face.
      f->verts[0] = tris[i].a, f->verts[1] = tris[i].c, f->verts[2] = tris[i].b;
      f->owner = l;
    }
    chunks.push_back(c);
    return l;
  }
  tag_DXF_DATA* Chunk(size_t i) { return chunks[i]; }
  // k follows the stored order, the same order as uv[k], so a coordinate can be compared with its
  // corner without undoing the swap in Mesh.
  const tag_FVECTOR* Corner(tag_DXF_DATA* c, const tag_CONNECT* f, int k) {
    return Get_Vertex(c->vertexs, f->verts[k]);
  }
  // The outward box 0..2 x 0..1 x 0..4, two triangles a side.
  tag_DXF_LAYER* Box(const char* name) {
    std::vector<UvPoint> p;
    // The bits of i pick the far side on x, y and z: 5 is binary 101 and gives (2, 0, 4). The
    // three extents differ, so dividing by the wrong one would not give 1 at a far corner.
    for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? 2.0 : 0.0, i & 2 ? 1.0 : 0.0, i & 4 ? 4.0 : 0.0});
    // Counter-clockwise seen from outside.
    const std::vector<UvTri> t = {{0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2},
                                  {1, 3, 7}, {1, 7, 5}, {4, 5, 7}, {4, 7, 6}, {0, 2, 3}, {0, 3, 1}};
    // The pairs lie on y = 0, y = 1, x = 0, x = 2, z = 4 and z = 0, in that order, and Mesh keeps
    // it. The transform test relies on faces 0 and 1 being the front.
    return Mesh(name, p, t);
  }
  // Borrowed pointers to chunks that Storage allocated. Tests that build meshes in a loop clear
  // the list first, so that Chunk(0) is the newest one.
  std::vector<tag_DXF_DATA*> chunks;
};

// The direction a face of the box faces.
int UvBoxSide(const tag_FNORMAL& n) {
  // The values are the planarFlags bits of the same sides. A box normal lies along one axis, so
  // the order of these tests does not matter, and what passes the first four points up or down.
  if (n.y < -0.5f) return 0x02;
  if (n.y > 0.5f) return 0x04;
  if (n.x > 0.5f) return 0x08;
  if (n.x < -0.5f) return 0x10;
  return n.z > 0 ? 0x20 : 0x40;
}

TEST_F(UvProjectionTest, PlanarBoxGivesEachSideItsCoordinates) {
  struct Case {
    int flags;
    const char* what;
  } const cases[] = {{0x02, "Front alone: others inherit at shared corners"},
                     {0x82, "Front and 0,0: other faces 0,0"},
                     {0xFE, "every side"},
                     {0x00, "no side: Front is chosen"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    chunks.clear();
    tag_DXF_LAYER* l = Box(k.what);
    l->planarFlags = k.flags;
    l->textureCenter0 = 0.3f;  // any centre changes nothing without scale or turn
    ASSERT_EQ(core->Textures().Create_Planar_UV_Coordinates(l), 1);
    EXPECT_EQ(l->hasTexels, 1);
    // No side at all counts as the front, and the projection has to write that choice back into
    // planarFlags. From here on the case expects the same as 0x02.
    const int flags = k.flags == 0 ? 0x02 : k.flags;
    EXPECT_EQ(l->planarFlags, flags);
    tag_DXF_DATA* c = Chunk(0);
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
      EXPECT_EQ(f->uvFlag, 1);
      const int side = UvBoxSide(Get_Normal(Get_Vertex(c->vertexs, f->verts[0]),
                                                  Get_Vertex(c->vertexs, f->verts[1]),
                                                  Get_Vertex(c->vertexs, f->verts[2])));
      for (int j = 0; j < 3; ++j) {
        const tag_FVECTOR* p = Corner(c, f, j);
        // Positions scaled to 0..1 by the box's extents: the corner (2, 0, 4) gives nx 1, ny 0, nz
        // 1.
        const double nx = p->x / 2, ny = p->y, nz = p->z / 4;
        double u = 0, v = 0;
        // With 0x02 alone, a corner at y = 0 has the front's coordinates in whichever face uses
        // it, and a corner at y = 1 has 0,0. Adding 0x80 ends the inheritance, so with 0x82 just
        // the front's own two faces differ from 0.
        if (side == 0x02 || (flags == 0x02 && p->y == 0)) u = nx, v = nz;  // seen or inherited from the front
        if (flags == 0xFE) {
          // Rows run from bit 0x02 to bit 0x40, and opposite sides mirror one axis. The corner (2,
          // 0, 4) gets (1, 1) on the front, (0, 1) on the x = 2 side and (1, 0) on top.
          const double table[6][2] = {{nx, nz}, {1 - nx, nz}, {ny, nz}, {1 - ny, nz}, {nx, ny}, {nx, 1 - ny}};
          const int row = side == 2 ? 0 : side == 4 ? 1 : side == 8 ? 2 : side == 16 ? 3 : side == 32 ? 4 : 5;
          u = table[row][0], v = table[row][1];
        }
        EXPECT_NEAR(x.uv[j][0], u, 1e-6) << "face " << i << " corner " << j;
        EXPECT_NEAR(x.uv[j][1], v, 1e-6) << "face " << i << " corner " << j;
      }
    }
  }
}

TEST_F(UvProjectionTest, TheTransformScalesTurnsShiftsAndLimits) {
  tag_DXF_LAYER* l = Box("box");
  struct Case {
    float centre, rotation, scale, translation;
    double u, v, wantU, wantV;
  } const cases[] = {
      {0.5f, 0, 2, 0, 0.25, 0.25, 1.0, 1.0},     // 2 (0.25 + 0.5) - 0.5
      {0.0f, 90, 1, 0, 1.0, 0.0, 0.0, 1.0},      // a quarter turn counter-clockwise
      {0.0f, 0, 1, 0.5f, 0.5, 0.25, 1.0, 0.75},  // the translation acts first
      {0.0f, 0, 1, 0, 9.0, -9.0, 4.0, -4.0},     // at most 4 times the scale
      {0.0f, 0, 1, 0, 5e-8, 0.5, 0.0, 0.5},      // dust becomes 0
  };
  for (const Case& k : cases) {
    l->textureCenter0 = l->textureCenter1 = k.centre;
    l->textureRotation = k.rotation;
    l->textureScale0 = l->textureScale1 = k.scale;
    l->textureTranslation0 = l->textureTranslation1 = k.translation;
    // The matrix lands in the textures object, not in the layer, so it has to be read before the
    // next call replaces it.
    core->Textures().Get_textureTransformMatrix(l);
    const auto& t = core->Textures().textureTransformMatrix;
    // Column 2 would multiply a z that is 0 here, and column 3 is the shift. For scale 2 about 0.5
    // the shift is 2 * 0.5 - 0.5 = 0.5, so 0.25 becomes 2 * 0.25 + 0.5 = 1.
    double u = t[0][0] * k.u + t[0][1] * k.v + t[0][3], v = t[1][0] * k.u + t[1][1] * k.v + t[1][3];
    // The limit and the snap to 0 come after the matrix, here in the test's own arithmetic.
    // copysign keeps the direction: at scale 1, 9 becomes 4 and -9 becomes -4, while scale 2
    // allows up to 8.
    const double limit = 4 * k.scale;
    u = std::fabs(u) < 1e-7 ? 0 : std::fabs(u) > limit ? std::copysign(limit, u) : u;
    v = std::fabs(v) < 1e-7 ? 0 : std::fabs(v) > limit ? std::copysign(limit, v) : v;
    EXPECT_NEAR(u, k.wantU, 1e-9) << k.rotation << " " << k.scale;
    EXPECT_NEAR(v, k.wantV, 1e-9) << k.rotation << " " << k.scale;
  }
  // Through a projection: scale 2 about 0.5 on the front face.
  l->textureCenter0 = l->textureCenter1 = 0.5f;
  l->textureRotation = 0;
  l->textureScale0 = l->textureScale1 = 2;
  l->textureTranslation0 = l->textureTranslation1 = 0;
  l->planarFlags = 0x82;
  ASSERT_EQ(core->Textures().Create_Planar_UV_Coordinates(l), 1);
  tag_DXF_DATA* c = Chunk(0);
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
    for (int j = 0; j < 3; ++j) {
      const tag_FVECTOR* p = Corner(c, f, j);
      if (i >= 2) {  // faces no side reached: 0,0 moved like any other corner
        // 2 * (0 + 0.5) - 0.5 = 0.5, so an unseen face does not stay at 0 under this scale and
        // centre.
        EXPECT_FLOAT_EQ(x.uv[j][0], 0.5f);
        continue;
      }
      // At (2, 0, 4) both values come to 2 * (1 + 0.5) - 0.5 = 2.5, inside the limit of 8 for
      // scale 2, so nothing is cut off.
      EXPECT_FLOAT_EQ(x.uv[j][0], float(2 * (p->x / 2 + 0.5) - 0.5));
      EXPECT_FLOAT_EQ(x.uv[j][1], float(2 * (p->z / 4 + 0.5) - 0.5));
    }
  }
}

TEST_F(UvProjectionTest, AFaceSeventyFiveDegreesFromTheSideIsSeenFromIt) {
  // The normal's z is cos a, about 0.259 at 75 degrees and 0.242 at 76, so the two angles bracket
  // the limit, with 75 still inside it.
  for (double degrees : {75.0, 76.0}) {
    chunks.clear();
    const double a = degrees * 3.14159265358979323846 / 180;
    // Normal (sin a, 0, cos a): the y axis and (-cos a, 0, sin a) span the face.
    tag_DXF_LAYER* l = Mesh(degrees == 75 ? "at75" : "at76",
                            {{0, 0, 0}, {0, 1, 0}, {-std::cos(a), 0, std::sin(a)}}, {{0, 1, 2}});
    tag_DXF_DATA* c = Chunk(0);
    tag_CONNECT* f = Get_Connect(c->faces, 0);
    // The stored order may leave the normal pointing down, and the top would then look at the
    // face's back. Swapping two corners turns it up, so that a is its angle to the z axis.
    if (Get_Normal(Get_Vertex(c->vertexs, f->verts[0]), Get_Vertex(c->vertexs, f->verts[1]),
                         Get_Vertex(c->vertexs, f->verts[2])).z < 0)
      std::swap(f->verts[1], f->verts[2]);
    l->planarFlags = 0x20 | 0x80;  // Top, and 0,0 for faces it does not see
    ASSERT_EQ(core->Textures().Create_Planar_UV_Coordinates(l), 1);
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, 0);
    // Seen from the top the corners map to (1, 0), (1, 1) and (0, 0), a sum of 3, so 0.5 is a
    // loose bound. Unseen, 0x80 makes each value exactly 0.
    float sum = 0;
    for (int j = 0; j < 3; ++j) sum += x.uv[j][0] + x.uv[j][1];
    if (degrees == 75)
      EXPECT_GT(sum, 0.5f) << "seen from the top";
    else
      EXPECT_EQ(sum, 0.0f) << "not seen from the top";
  }
}

// A cylinder of radius 1 and height 2 on the z axis, with closed caps.
void UvCylinder(int n, std::vector<UvPoint>& p, std::vector<UvTri>& t) {
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < n; ++i) {
    // This holds for n a multiple of 4. With n = 6, corner 1 would lie at 90 degrees, right on +y.
    const double a = 2 * pi * (i + 0.5) / n;  // no corner on the seam itself
    p.push_back({std::cos(a), std::sin(a), 0});
    p.push_back({std::cos(a), std::sin(a), 2});
  }
  p.push_back({0, 0, 0});
  p.push_back({0, 0, 2});
  const int bottom = 2 * n, top = 2 * n + 1;
  for (int i = 0; i < n; ++i) {
    // Rim corner i is point 2i below and 2i + 1 above, and % n joins the last segment to the
    // first. Each step adds two side triangles, a top one and a bottom one; the cylinder test
    // tells them apart by i % 4, so this order must stay.
    const int a0 = 2 * i, a1 = 2 * i + 1, b0 = 2 * ((i + 1) % n), b1 = b0 + 1;
    t.push_back({a0, b0, b1});
    t.push_back({a0, b1, a1});
    t.push_back({top, a1, b1});
    t.push_back({bottom, b0, a0});
  }
}

TEST_F(UvProjectionTest, CylinderSeamIsOnPlusYAndFacesStayContiguous) {
  std::vector<UvPoint> p;
  std::vector<UvTri> t;
  UvCylinder(16, p, t);
  tag_DXF_LAYER* l = Mesh("cylinder", p, t);
  ASSERT_EQ(core->Textures().Create_Cylindrical_UV_Coordinates(l), 1);
  tag_DXF_DATA* c = Chunk(0);
  EXPECT_EQ(c->hasNormals, 0) << "the smooth normals made for the sides are not claimed";
  const double pi = 3.14159265358979323846;
  // Measured from the points because the rim corners sit half a step off the axes: the largest x
  // is cos 11.25 degrees, about 0.98, not 1.
  double lo[2] = {9, 9}, hi[2] = {-9, -9};
  for (const UvPoint& q : p)
    lo[0] = std::min(lo[0], q.x), hi[0] = std::max(hi[0], q.x), lo[1] = std::min(lo[1], q.y),
    hi[1] = std::max(hi[1], q.y);
  int seamFaces = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
    const bool side = i % 4 < 2, top = i % 4 == 2;
    float low = 9, high = -9;
    for (int j = 0; j < 3; ++j) {
      const tag_FVECTOR* v = Corner(c, f, j);
      if (side) {
        // Counter-clockwise from 0 at +y: 0.25 at -x, 0.5 at -y, 0.75 at +x.
        double want = std::atan2(v->y, v->x) / (2 * pi) - 0.25;
        // Brings negative turns into 0..1: at -y the line above gives -0.25 - 0.25 = -0.5, its
        // floor is -1, and the result is 0.5.
        want -= std::floor(want);
        const double got = x.uv[j][0];
        // A face over the seam holds u above 1, so whole turns are dropped before comparing.
        EXPECT_NEAR(got - std::floor(got), want, 1e-4) << "face " << i;
        EXPECT_NEAR(x.uv[j][1], v->z / 2, 1e-6);
        low = std::min(low, x.uv[j][0]), high = std::max(high, x.uv[j][0]);
      } else {
        // Caps: planar from above, the bottom with v mirrored.
        const double nx = (v->x - lo[0]) / (hi[0] - lo[0]), ny = (v->y - lo[1]) / (hi[1] - lo[1]);
        EXPECT_NEAR(x.uv[j][0], nx, 1e-6) << "face " << i;
        EXPECT_NEAR(x.uv[j][1], top ? ny : 1 - ny, 1e-6) << "face " << i;
      }
    }
    if (!side) continue;
    // A side triangle covers one of 16 steps. At the seam, corners at 0.96875 and 0.03125 must be
    // stored as 0.96875 and 1.03125; otherwise the face would span 0.9375 and squeeze almost the
    // whole picture into itself.
    EXPECT_LT(high - low, 1.0 / 16 + 1e-4) << "face " << i << " is split across the seam";
    if (low < 1 && high > 1) ++seamFaces;
  }
  EXPECT_EQ(seamFaces, 2) << "the two side triangles that cross +y run from below to above 1";
}

TEST_F(UvProjectionTest, SpherePolesTakeTheSmallerNeighbourU) {
  const double pi = 3.14159265358979323846;
  const int rings = 8, segments = 12;
  std::vector<UvPoint> p = {{0, 0, 1}, {0, 0, -1}};
  for (int r = 1; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const double lat = pi / 2 - pi * r / rings, lon = 2 * pi * (s + 0.5) / segments;
      p.push_back({std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)});
    }
  // Valid for rings 1 to 7, as points 0 and 1 are the poles. The remainder closes each ring: at(1,
  // 12) is at(1, 0), which is 2, and at(2, 3) is 17.
  auto at = [&](int r, int s) { return 2 + (r - 1) * segments + (s % segments); };
  std::vector<UvTri> t;
  for (int s = 0; s < segments; ++s) t.push_back({0, at(1, s), at(1, s + 1)});
  for (int r = 1; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      t.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
      t.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
    }
  for (int s = 0; s < segments; ++s) t.push_back({1, at(rings - 1, s + 1), at(rings - 1, s)});
  tag_DXF_LAYER* l = Mesh("sphere", p, t);
  ASSERT_EQ(core->Textures().Create_Spherical_UV_Coordinates(l), 1);
  tag_DXF_DATA* c = Chunk(0);
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
    for (int j = 0; j < 3; ++j) {
      const tag_FVECTOR* v = Corner(c, f, j);
      // v follows the latitude: 0 at the bottom pole, 1 at the top.
      EXPECT_NEAR(x.uv[j][1], std::asin(v->z) / pi + 0.5, 0.02) << "face " << i;
      // An exact comparison works because the poles were entered as 1 and -1, while the nearest
      // ring lies at about 0.92.
      if (std::fabs(v->z) == 1) {
        // A pole has no direction of its own, so each face takes its u from the other two corners:
        // neighbours at 0.125 and 0.208 give 0.125.
        const float a = x.uv[(j + 1) % 3][0], b = x.uv[(j + 2) % 3][0];
        EXPECT_FLOAT_EQ(x.uv[j][0], std::min(a, b)) << "pole of face " << i;
      }
    }
  }
}

// A layer whose faces all lie at one height, seen from the front through
// their degenerate normals, used to divide by its zero extent and store NaN.
TEST_F(UvProjectionTest, FlatLayerZeroExtentGivesFiniteCoordinates) {
  // The four points lie on the x axis, so the y and z extents are 0 and both triangles have no
  // area.
  tag_DXF_LAYER* l = Mesh("flat", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{0, 1, 2}, {1, 2, 3}});
  for (int kind = 0; kind < 3; ++kind) {
    l->planarFlags = 0x02 | 0x80;
    const int done = kind == 0   ? core->Textures().Create_Planar_UV_Coordinates(l)
                     : kind == 1 ? core->Textures().Create_Cylindrical_UV_Coordinates(l)
                                 : core->Textures().Create_Spherical_UV_Coordinates(l);
    ASSERT_EQ(done, 1) << kind;
    tag_DXF_DATA* c = Chunk(0);
    for (int i = 0; i < c->faceCount; ++i)
      for (auto& uv : Face_Extra(c->faces, i).uv) {
        EXPECT_TRUE(std::isfinite(uv[0]) && std::isfinite(uv[1])) << kind;
        EXPECT_LE(std::fabs(uv[0]), 4.0f);
      }
  }
}

TEST_F(UvProjectionTest, RefusedWithoutMeshOrOnAGrid) {
  my_strcpy(m->dxfCommon.currentLayerName, 80, "empty");
  tag_DXF_LAYER* empty = core->Layers().Find_Layer(0);
  // Set beforehand, so that a refused call that cleared the flag anyway would show below.
  empty->hasTexels = 1;
  EXPECT_EQ(core->Textures().Create_Planar_UV_Coordinates(nullptr), 0);
  EXPECT_EQ(core->Textures().Create_Planar_UV_Coordinates(empty), 0);
  EXPECT_EQ(core->Textures().Create_Spherical_UV_Coordinates(empty), 0);
  EXPECT_EQ(core->Textures().Remove_UV_Coordinates(empty), 0);
  EXPECT_EQ(empty->hasTexels, 1) << "removal on a layer without chunks leaves the flag";
  tag_DXF_LAYER* box = Box("box");
  // The box is a mesh the projections accept, so the active grid alone accounts for the refusal.
  m->demActive = 1;
  EXPECT_EQ(core->Textures().Create_Cylindrical_UV_Coordinates(box), 0);
  EXPECT_EQ(box->hasTexels, 0);
  m->demActive = 0;
}

}  // namespace
