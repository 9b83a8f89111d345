// Zero-area removal on a closed cube made of many chunks and small
// triangles: whatever the minimum, the cube keeps every side whole, stays
// closed, holds no face whose corners coincide, and the count said is the
// count of triangles that went. Open sheets, flat and curved, keep their
// outline and their area, and no face comes to lie over another.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/win32/messages.h"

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
    core->set.tools.zeroAreaThreshold = minimum;
    ui.modalResults["ZeroAreaDlg"] = 1;
    core->Commands().Cm_Tools_Remove_Triangles_With_Zero_Area();
    return ui.messages.back().text;
  }
  static std::string Said(int n) { return "Triangles Removed: " + std::to_string(n); }
  void Fresh() {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
  }
  // A sheet over the unit square: side x side cells of two triangles each,
  // z = wave * sin(3x + 1) * cos(2y), one corner raised by `raise`.
  tag_DXF_DATA* Sheet(int side, double wave, double raise = 0) {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    const int n = side + 1;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double x = double(i) / side, y = double(j) / side;
        pts.push_back({x, y, wave * std::sin(3 * x + 1) * std::cos(2 * y) + (i == side && j == side ? raise : 0)});
      }
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        const int p = j * n + i;
        tris.push_back({p, p + 1, p + n + 1});
        tris.push_back({p, p + n + 1, p + n});
      }
    tag_DXF_DATA* c = Mesh(Layer("Sheet"), pts, tris);
    core->Storage().Put_firstDXF_In_Layers();
    return c;
  }
  // What a sheet over the unit square holds: its area, its area seen from
  // above with each face's turn (faces over one another count twice, faces
  // turned over count against), the faces seen turned over, and its border
  // (the edges of one face) by length and by corner positions.
  struct SheetMeasure {
    int faces = 0, turned = 0;
    double area = 0, fromAbove = 0, border = 0, largest = 0;
    std::set<std::array<long, 3>> borderCorners;
  };
  SheetMeasure Take_Sheet() {
    SheetMeasure s;
    using Key = std::array<long, 3>;
    auto key = [](const tag_FVECTOR* p) {
      return Key{std::lround(p->x * 1e9), std::lround(p->y * 1e9), std::lround(p->z * 1e9)};
    };
    std::map<std::pair<Key, Key>, std::pair<int, double>> sides;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        const tag_CONNECT* f = F(c, i);
        const tag_FVECTOR* p[3] = {V(c, f->verts[0]), V(c, f->verts[1]), V(c, f->verts[2])};
        ++s.faces;
        const double a = TGeometryPart::Get_Triangle_Area(p[0], p[1], p[2]);
        s.area += a;
        s.largest = std::max(s.largest, a);
        const double up = 0.5 * ((p[1]->x - p[0]->x) * (p[2]->y - p[0]->y) - (p[2]->x - p[0]->x) * (p[1]->y - p[0]->y));
        s.fromAbove += up;
        s.turned += up <= 0;
        for (int j = 0; j < 3; ++j) {
          const tag_FVECTOR *a0 = p[j], *b0 = p[(j + 1) % 3];
          auto& e = sides[std::minmax(key(a0), key(b0))];
          ++e.first;
          e.second = std::sqrt((a0->x - b0->x) * (a0->x - b0->x) + (a0->y - b0->y) * (a0->y - b0->y) +
                               (a0->z - b0->z) * (a0->z - b0->z));
        }
      }
    for (const auto& [ends, e] : sides)
      if (e.first == 1) {
        s.border += e.second;
        s.borderCorners.insert(ends.first);
        s.borderCorners.insert(ends.second);
      }
    return s;
  }
  // Texture places by position: u = x, v = y, and u = x + 3 right of a
  // seam at x = seam (a face is right of it when its middle is); normals
  // leaning with x and y. Every face of the chunk gets them.
  static std::array<float, 2> Map(double x, double y, bool right) { return {float(x + (right ? 3 : 0)), float(y)}; }
  static std::array<float, 3> Lean(double x, double y) {
    const double l = std::sqrt(x * x + y * y + 1);
    return {float(x / l), float(y / l), float(1 / l)};
  }
  bool Right_Of(tag_DXF_DATA* c, int i, double seam) {
    double x = 0;
    for (int v : F(c, i)->verts) x += V(c, v)->x / 3;
    return x > seam;
  }
  void Texture(tag_DXF_DATA* c, double seam) {
    c->hasNormals = 1;
    for (int i = 0; i < c->faceCount; ++i) {
      F(c, i)->uvFlag = 1;
      tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
      const bool right = Right_Of(c, i, seam);
      for (int k = 0; k < 3; ++k) {
        const tag_FVECTOR* p = V(c, F(c, i)->verts[k]);
        const auto uv = Map(p->x, p->y, right);
        const auto n = Lean(p->x, p->y);
        std::copy(uv.begin(), uv.end(), x->uv[k]);
        std::copy(n.begin(), n.end(), x->normals[k]);
      }
    }
  }
  // Corners whose texture place or normal is not the one of their place, in
  // the chart their face's first corner is in.
  int Slid() {
    int off = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
        const bool right = x.uv[0][0] - V(c, F(c, i)->verts[0])->x > 1.5;
        for (int k = 0; k < 3; ++k) {
          const tag_FVECTOR* p = V(c, F(c, i)->verts[k]);
          const auto uv = Map(p->x, p->y, right);
          const auto n = Lean(p->x, p->y);
          bool same = true;
          for (int j = 0; j < 2; ++j) same = same && std::fabs(x.uv[k][j] - uv[size_t(j)]) < 1e-6;
          for (int j = 0; j < 3; ++j) same = same && std::fabs(x.normals[k][j] - n[size_t(j)]) < 1e-6;
          off += !same;
        }
      }
    return off;
  }
  // The cube in quads divided into 48 triangles; one of the far side's
  // fractured about its centre, one on the right side split at the middle
  // of an edge (a triangle of no area), and the far side's triangles moved
  // to a layer of their own, as the relocation tool leaves them.
  void Divided_Fractured_Relocated_Cube() {
    tag_DXF_LAYER* l = Unit_Cube();
    core->Meshops().Triangles_To_QuadFaces(0, nullptr);
    core->set.edit.triDivideMode = 1;
    core->set.tools.removeDuplicateVerticesOnMerge = 1;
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
  // The most faces left: the sliver of no area has two equal short sides
  // and stays, as do the halves of the divided quads; the fractured
  // triangle's three are one again from 0.05 on.
  const struct {
    double minimum;
    int most;
  } cases[] = {{0, 52}, {0.05, 50}, {0.2, 50}, {1e9, 50}};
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

// The removal took any move whose loss in each plane stayed within the
// sliver's own area, and a corner whose faces all went with it deleted
// them: a square of two triangles, a curved sheet and the border of a flat
// one went. A face with two shortest sides stays, a border corner moves
// only along a straight stretch of the border, and a curved sheet keeps
// every face; a real sliver still goes.
TEST_F(ZeroAreaTest, SheetsLostTheirSurfaceFromTheBorderIn) {
  const struct {
    const char* what;
    int side;
    double wave, raise;
    double minimumOverLargest;  // the minimum, as a share of the largest triangle's area
    int faces;                  // faces left; -1: any number
  } cases[] = {
      {"unit square as two triangles", 1, 0, 0, 1.2, 2},
      {"the same, one corner raised", 1, 0, 0.3, 1.2, 2},
      {"wavy 5 x 5 grid", 5, 0.05, 0, 1.05, 50},
      {"flat 5 x 5 grid", 5, 0, 0, 1.05, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Fresh();
    Sheet(k.side, k.wave, k.raise);
    const SheetMeasure before = Take_Sheet();
    const std::string said = Removed(before.largest * k.minimumOverLargest);
    const SheetMeasure after = Take_Sheet();
    EXPECT_EQ(said, Said(before.faces - after.faces));
    if (k.faces >= 0) {
      EXPECT_EQ(after.faces, k.faces);
    }
    EXPECT_NEAR(after.area, before.area, 1e-6);
    EXPECT_NEAR(after.fromAbove, 1.0, 1e-9) << "no face over another";
    EXPECT_EQ(after.turned, 0);
    EXPECT_NEAR(after.border, before.border, 1e-9) << "the outline keeps its course";
    for (const auto& corner : after.borderCorners) EXPECT_TRUE(before.borderCorners.count(corner));
    int corners = 0;
    for (const auto& at : after.borderCorners)
      corners += (at[0] == 0 || at[0] == 1000000000) && (at[1] == 0 || at[1] == 1000000000);
    EXPECT_EQ(corners, 4) << "the square keeps its corners";
  }
  // A corner a hair above the bottom side of a flat square: the sliver
  // under it goes, and the square is two triangles again.
  Fresh();
  Mesh(Layer("Sliver"), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.4, 1e-7, 0}},
       {{0, 1, 4}, {0, 4, 3}, {4, 2, 3}, {4, 1, 2}});
  core->Storage().Put_firstDXF_In_Layers();
  EXPECT_EQ(Removed(1e-6), Said(2));
  const SheetMeasure after = Take_Sheet();
  EXPECT_EQ(after.faces, 2);
  EXPECT_NEAR(after.area, 1.0, 1e-12);
  EXPECT_NEAR(after.fromAbove, 1.0, 1e-12);
  EXPECT_NEAR(after.border, 4.0, 1e-12);
}

// On a large sheet the removal ran for minutes with an empty status bar and
// no way to stop it. It shows how far it got, and Esc or a close stops it
// with the model as it was and nothing said.
TEST_F(ZeroAreaTest, RemovalShowedNothingAndCouldNotBeStopped) {
  for (const UINT stop : {UINT(WM_KEYDOWN), UINT(WM_CLOSE), UINT(0)}) {
    SCOPED_TRACE(stop);
    Fresh();
    tag_DXF_DATA* c = Sheet(50, 0);
    const auto before = Triangle_Set(c);
    const double minimum = 2 * Take_Sheet().largest;
    ui.status.clear();
    const size_t shown = ui.messages.size();
    if (stop) PostMessageA(nullptr, stop, stop == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    core->set.tools.zeroAreaThreshold = minimum;
    ui.modalResults["ZeroAreaDlg"] = 1;
    core->Commands().Cm_Tools_Remove_Triangles_With_Zero_Area();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_TRUE(std::any_of(ui.status.begin(), ui.status.end(), [](const std::string& t) {
      return t.rfind("Removing Triangles With Zero Area: ", 0) == 0;
    }));
    EXPECT_EQ(ui.status.back(), "") << "the status bar is cleared";
    if (stop) {
      EXPECT_EQ(ui.messages.size(), shown);
      EXPECT_EQ(Triangle_Set(First_Chunk_Of(Named("Sheet"))), before);
    } else {
      ASSERT_EQ(ui.messages.size(), shown + 1);
      EXPECT_LT(Take_Sheet().faces, 5000);
    }
  }
}

// A moved corner kept its own texture place and normal, so the faces
// around it stretched the picture: every corner carries what its place
// holds on its side of a seam, and a corner on the seam does not cross it.
TEST_F(ZeroAreaTest, TexturesSlidWithTheMovedCorners) {
  const struct {
    const char* what;
    int side;  // 0: the square with a corner a hair above its bottom side
    double wave, seam, minimum;
  } cases[] = {
      {"flat 5 x 5 grid", 5, 0, 9, 0.021},
      {"flat 5 x 5 grid with a seam", 5, 0, 0.4, 0.021},
      {"T-junction closed by a sliver", 0, 0, 9, 0.01},
      {"the sliver on a seam", 0, 0, 0.4, 0.01},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Fresh();
    tag_DXF_DATA* c = k.side ? Sheet(k.side, k.wave)
                             : Mesh(Layer("Sheet"), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.4, 1e-7, 0}},
                                    {{0, 1, 4}, {0, 4, 3}, {4, 2, 3}, {4, 1, 2}});
    core->Storage().Put_firstDXF_In_Layers();
    Texture(c, k.seam);
    const SheetMeasure before = Take_Sheet();
    ASSERT_EQ(Slid(), 0);
    const std::string said = Removed(k.minimum);
    const SheetMeasure after = Take_Sheet();
    EXPECT_LT(after.faces, before.faces) << said;
    EXPECT_EQ(Slid(), 0);
    EXPECT_NEAR(after.area, before.area, 1e-6);
    EXPECT_EQ(after.turned, 0);
  }
}
