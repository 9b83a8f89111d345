// Zero-area removal on a closed cube made of many chunks and small
// triangles: whatever the minimum, the cube keeps every side whole, stays
// closed, holds no face whose corners coincide, and the count said is the
// count of triangles that went.
#include <cstdio>

#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "model/storage_part.h"

namespace {
class ZeroAreaTest : public MeshTest {
protected:
  // What the shown chunks hold, taken by position across chunks.
  struct Measure {
    int faces = 0, unmatched = 0, coincident = 0;
    double side[6] = {};  // area on x = 0, x = 1, y = 0, y = 1, z = 0, z = 1
    double offSides = 0;
  };
  Measure Take() {
    Measure s;
    using Key = std::array<long, 3>;
    auto key = [](const tag_FVECTOR* p) {
      return Key{std::lround(p->x * 1e9), std::lround(p->y * 1e9), std::lround(p->z * 1e9)};
    };
    std::map<std::pair<Key, Key>, int> runs;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!c->faces) continue;
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = F(c, i);
        const tag_FVECTOR* p[3] = {V(c, f->verts[0]), V(c, f->verts[1]), V(c, f->verts[2])};
        const Key k[3] = {key(p[0]), key(p[1]), key(p[2])};
        ++s.faces;
        s.coincident += k[0] == k[1] || k[1] == k[2] || k[0] == k[2];
        for (int j = 0; j < 3; ++j) ++runs[{k[j], k[(j + 1) % 3]}];
        int on = -1;
        for (int axis = 0; axis < 6; ++axis) {
          bool all = true;
          for (const tag_FVECTOR* q : p) all = all && (&q->x)[axis / 2] == axis % 2;
          if (all) on = axis;
        }
        const double a = TGeometryPart::Get_Triangle_Area(p[0], p[1], p[2]);
        (on < 0 ? s.offSides : s.side[on]) += a;
      }
    }
    for (const auto& [run, n] : runs) {
      auto back = runs.find({run.second, run.first});
      s.unmatched += n != 1 || back == runs.end() || back->second != 1;
    }
    return s;
  }
  std::string Removed(double minimum) {
    core->zeroAreaThreshold = minimum;
    ui.modalResults["ZeroAreaDlg"] = 1;
    core->Commands().Cm_Tools_Remove_Triangles_With_Zero_Area();
    return ui.messages.back().text;
  }
  static std::string Said(int n) { return "Triangles Removed: " + std::to_string(n); }
  void Fresh() {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
  }
  // The cube in quads divided into 48 triangles; one of the far side's
  // fractured about its centre, one on the right side split at the middle
  // of an edge (a triangle of no area), and the far side's triangles moved
  // to a layer of their own, as the relocation tool leaves them.
  void Divided_Fractured_Relocated_Cube() {
    tag_DXF_LAYER* l = Unit_Cube();
    core->Meshops().Triangles_To_QuadFaces(0, nullptr);
    core->triDivideMode = 1;
    core->removeDuplicateVerticesOnMerge = 1;
    core->Edit().Divide_Triangles(l);
    m->triangleLayer = l;
    auto on_side = [&](tag_DXF_DATA* c, int i, int axis, double at) {
      for (int v : F(c, i)->verts)
        if ((&V(c, v)->x)[axis] != at) return false;
      return true;
    };
    tag_DXF_DATA* c = First_Chunk_Of(l);
    for (int i = 0; i < c->faceCount; ++i)
      if (on_side(c, i, 1, 1)) {
        F(c, i)->triStateFlag = 1;
        break;
      }
    core->Edit().FractureTriangles(l);
    c = First_Chunk_Of(l);
    for (int i = 0; i < c->faceCount; ++i) F(c, i)->triStateFlag = 0;
    for (int i = 0; i < c->faceCount; ++i)
      if (on_side(c, i, 0, 1)) {
        const tag_FVECTOR *a = V(c, F(c, i)->verts[0]), *b = V(c, F(c, i)->verts[1]);
        m->divisionMode = 1;
        m->divisionPoint[0] = (a->x + b->x) / 2, m->divisionPoint[1] = (a->y + b->y) / 2;
        m->divisionPoint[2] = (a->z + b->z) / 2;
        F(c, i)->triStateFlag = 1;
        break;
      }
    core->Edit().FractureTriangles(l);
    m->divisionMode = 0;
    c = First_Chunk_Of(l);
    m->triangleToolMode = 5;
    for (int i = 0; i < c->faceCount; ++i) F(c, i)->triStateFlag = on_side(c, i, 1, 1) ? 1 : 0;
    my_strcpy(core->msgText, sizeof core->msgText, "FarSide");
    core->Edit().Triangle_Relocation_Move_To_New();
    m->triangleToolMode = 0;
    core->Edit().Clear_TriStateFlag_All_Layers();
    core->Meshops().Force_Merge_DXF_Data(0, 0);
    core->Storage().Put_firstDXF_In_Layers();
  }
};
}  // namespace

TEST_F(ZeroAreaTest, RemovalMadeHolesAndMiscountedOnADividedFracturedRelocatedCube) {
  // The most faces left: the sliver of no area goes at any minimum, the
  // fractured triangle's three at 0.05, and with every triangle under the
  // minimum the cube's twelve are left.
  const struct {
    double minimum;
    int most;
  } cases[] = {{0, 50}, {0.05, 48}, {0.2, 48}, {1e9, 12}};
  for (const auto& [minimum, most] : cases) {
    SCOPED_TRACE(minimum);
    Fresh();
    Divided_Fractured_Relocated_Cube();
    const Measure before = Take();
    ASSERT_EQ(before.faces, 52);
    ASSERT_EQ(before.unmatched, 0);
    const std::string said = Removed(minimum);
    const Measure after = Take();
    EXPECT_EQ(said, Said(before.faces - after.faces));
    EXPECT_LE(after.faces, most) << "the slivers went";
    for (double area : after.side) EXPECT_NEAR(area, 1.0, 1e-9);
    EXPECT_EQ(after.offSides, 0);
    EXPECT_EQ(after.unmatched, 0) << "the cube stays closed";
    EXPECT_EQ(after.coincident, 0);
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) EXPECT_TRUE(c->faces && c->faceCount > 0);
  }
  // A cube of twelve triangles has nothing that can go without a trace.
  Fresh();
  Unit_Cube();
  EXPECT_EQ(Removed(1e9), Said(0));
  EXPECT_EQ(Take().faces, 12);
}
