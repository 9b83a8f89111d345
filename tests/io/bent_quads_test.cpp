// A bent quad changed shape on every save: a writer put its fourth corner
// first, or a reader split it along the other diagonal. Written by each
// writer that merges triangles into quads and read back, the model holds
// the two triangles it held, with their turn; an elevation grid's cells,
// written as quads or triangles, come back as the grid's own mesh divides
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/scene_settings.h"
#include "io/iotypes.h"
#include "model/paged.h"
#include "model/records.h"
#include "support/core_file_test.h"

namespace {
using Point = std::array<long, 3>;  // a position in units of 1e-4
using Triangle = std::array<Point, 3>;

Point At(double x, double y, double z) { return {std::lround(x * 1e4), std::lround(y * 1e4), std::lround(z * 1e4)}; }
// The corners from the least position on, which keeps the turn.
Triangle Canonical(Triangle t) {
  std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  return t;
}

// A quad with one corner raised 0.4, and beside it a 3 x 3 grid of quads
// whose corners rise and fall, none of them flat.
std::string Bent_Quads_Obj() {
  std::string s = "v 0 0 0\nv 2 0 0\nv 2 1 0.4\nv 0 1 0\n";
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 3; ++i)
      s += "v " + std::to_string(3 + i) + " " + std::to_string(j) + " " + std::to_string(((i * 7 + j * 3) % 5) * 0.1) + "\n";
  s += "f 1 2 3 4\n";
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int p = 5 + j * 4 + i;
      s += "f " + std::to_string(p) + " " + std::to_string(p + 1) + " " + std::to_string(p + 5) + " " +
           std::to_string(p + 4) + "\n";
    }
  return s;
}

// A 4 x 3 grid whose cells are none of them flat.
const char kBumpyGrid[] = "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\n3 9 1 6\n8 0 7 2\n4 5 0 9\n";

// A writer as a case: its output type and file name, the settings it
// writes with, and whether they write the other turn on purpose (which the
// reader does not know).
struct Writer_Case {
  const char* what;
  int type;
  const char* name;
  std::function<void(TVexaBase&)> set;
  bool turned = false;
  bool grid = true;  // an elevation grid's cells read back as written
};

class BentQuads : public CoreFileTest {
 protected:
  // Every face of the model.
  std::multiset<Triangle> Held() {
    std::multiset<Triangle> out;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        Triangle t;
        for (int k = 0; k < 3; ++k) {
          const tag_FVECTOR* p = Get_Vertex(c->vertexs, Get_Connect(c->faces, i)->verts[k]);
          t[size_t(k)] = At(p->x, p->y, p->z);
        }
        out.insert(Canonical(t));
      }
    return out;
  }
  std::multiset<Triangle> Read(const std::string& path) {
    std::string totals, error;
    EXPECT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
    return Held();
  }
  std::string Saved(const char* name, int type) {
    const std::string path = (dir / name).string();
    std::string error;
    EXPECT_EQ(Vexa_Save(*core, path.c_str(), type, &error), 0) << error;
    return path;
  }
  // The model written as the case says and read back: `held`, in the case's turn.
  void Expect_Back(const Writer_Case& k, const std::multiset<Triangle>& held) {
    if (k.set) k.set(*core);
    std::multiset<Triangle> expected;
    for (const Triangle& t : held) expected.insert(k.turned ? Canonical({t[0], t[2], t[1]}) : t);
    EXPECT_EQ(Read(Saved(k.name, k.type)), expected);
    core->set.out.lightscapeFaces = order_, core->set.out.dxfFaceEntity = entity_, core->set.scene.tdmfGeometryType = form_;
  }
  void SetUp() override {
    CoreFileTest::SetUp();
    order_ = core->set.out.lightscapeFaces, entity_ = core->set.out.dxfFaceEntity, form_ = core->set.scene.tdmfGeometryType;
  }

 private:
  int order_ = 0, entity_ = 0, form_ = 0;
};

// Each writer that merges triangles into quads (or writes a grid's cells),
// in the forms that change its corner order.
const Writer_Case kWriters[] = {
    {"OBJ", kOutObj, "q.obj", nullptr},
    {"DXF 3D faces, AutoCAD order", kOutDxf, "q.dxf", [](TVexaBase& c) { c.set.out.lightscapeFaces = 1; }},
    {"DXF 3D faces", kOutDxf, "q.dxf", [](TVexaBase& c) { c.set.out.lightscapeFaces = 0; }, true},
    {"DXF polyface, AutoCAD order", kOutDxf, "q.dxf", [](TVexaBase& c) { c.set.out.dxfFaceEntity = 0, c.set.out.lightscapeFaces = 1; }},
    {"DXF polyface", kOutDxf, "q.dxf", [](TVexaBase& c) { c.set.out.dxfFaceEntity = 0, c.set.out.lightscapeFaces = 0; }, true},
    {"LWOB", kOutLightWave1, "q.lwo", nullptr},
    {"LWO2", kOutLightWave2, "q.lwo", nullptr},
    {"MODO", kOutModo, "q.lxo", nullptr},
    {"COLLADA", kOutCollada, "q.dae", nullptr},
    {"VRML97", kOutVrml2, "q.wrl", nullptr},
    {"RenderWare", kOutRwx, "q.rwx", nullptr, false, false},  // a grid is written about its middle
    {"STK", kOutStk, "q.mdl", nullptr},
    {"Lightscape", kOutLightscape, "q.lp", nullptr},
    {"VideoScape", kOutVideoScape, "q.geo", nullptr},
    {"3DMF quads", kOut3dmfAscii, "q.3dmf", [](TVexaBase& c) { c.set.scene.tdmfGeometryType = 2; }},
    {"3DMF binary quads", kOut3dmf, "q.3dmf", [](TVexaBase& c) { c.set.scene.tdmfGeometryType = 2; }},
    {"trueSpace", kOutTrueSpace, "q.cob", nullptr},
    {"trueSpace text", kOutTrueSpaceAscii, "q.coa", nullptr},
};

TEST_F(BentQuads, EveryQuadWriterAndItsReaderKeepTheTrianglesHeld) {
  const std::string source = Write("bent.obj", Bent_Quads_Obj());
  for (const Writer_Case& k : kWriters) {
    SCOPED_TRACE(k.what);
    const std::multiset<Triangle> held = Read(source);
    ASSERT_EQ(held.size(), 20u);
    Expect_Back(k, held);
  }
}

TEST_F(BentQuads, GridCellsWrittenByEachWriterComeBackAsTheGridDividesThem) {
  const std::string source = Write("bumpy.asc", kBumpyGrid);
  for (const Writer_Case& k : kWriters) {
    if (!k.grid) continue;
    SCOPED_TRACE(k.what);
    std::string error;
    Read(source);
    ASSERT_EQ(Vexa_Grid_To_Mesh(*core, 1, &error), 0) << error;
    const std::multiset<Triangle> held = Held();
    ASSERT_EQ(held.size(), 12u);
    Read(source);
    Expect_Back(k, held);
  }
}
}  // namespace
