// Pictures read as Bitmap to 3D with the dialog's defaults (joined, faced,
// extruded ten pixels high) and checked layer by layer: every edge run as
// often one way as the other by the faces on it, and the volume the layer's
// pixels give. Regions of one colour that touch only at a corner, and holes
// that touch their outline or each other there, once broke the solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "bitmap_fixtures.h"
#include "support/core_file_test.h"
#include "support/corpus.h"
#include "textures/pictures.h"
#include "ui/my_bitmap.h"

namespace {
using Picture = std::vector<std::vector<uint8_t>>;  // palette indexes, top row first

// Rows top first; a character less '0' is its index, '.' is 0. Each
// character is drawn as `scale` x `scale` pixels.
Picture Drawn(const std::vector<std::string>& rows, int scale = 1) {
  Picture p;
  for (const std::string& r : rows) {
    std::vector<uint8_t> row;
    for (char ch : r)
      for (int k = 0; k < scale; ++k) row.push_back(uint8_t(ch == '.' ? 0 : ch - '0'));
    for (int k = 0; k < scale; ++k) p.push_back(row);
  }
  return p;
}

// A grey photograph: broad waves of light and shade under a grain of a
// few levels, so that every level makes many small regions that touch.
Picture Photo(int side, int scale = 1) {
  Picture p(size_t(side * scale), std::vector<uint8_t>(size_t(side * scale)));
  uint32_t grain = 7;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double u = double(x) / side, v = double(y) / side;
      const double shade = 0.5 + 0.25 * std::sin(7 * u + 3 * v) + 0.15 * std::cos(11 * v - 5 * u * v);
      grain = grain * 1103515245u + 12345u;
      const int level = std::clamp(int(shade * 255) + int(grain >> 16) % 13 - 6, 0, 255);
      for (int r = 0; r < scale; ++r)
        for (int c = 0; c < scale; ++c) p[size_t(y * scale + r)][size_t(x * scale + c)] = uint8_t(level);
    }
  return p;
}

// A photograph of broad regions: its shading in a few levels, with specks
// of one level in another here and there.
Picture Broad(int side) {
  Picture p(size_t(side), std::vector<uint8_t>(size_t(side), 0));
  uint32_t speck = 11;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double u = double(x) / side, v = double(y) / side;
      const double shade = 0.5 + 0.3 * std::sin(5 * u + 2 * v) + 0.15 * std::cos(7 * v - 3 * u * v);
      int level = std::clamp(int(shade * 6), 0, 5);
      speck = speck * 1103515245u + 12345u;
      if ((speck >> 16) % 97 == 0) level = (level + 3) % 6;
      p[size_t(y)][size_t(x)] = uint8_t(20 + 40 * level);
    }
  return p;
}

// Index 1 below a long, gently bending boundary, index 2 above it, and a
// pixel of index 3 two rows above the boundary where the boundary's
// reduction to a few long sides would pass over it.
Picture Bend_Past_Island() {
  const int w = 160, h = 32;
  Picture p(size_t(h), std::vector<uint8_t>(size_t(w), 0));
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) p[size_t(r)][size_t(x)] = h - 1 - r < 8 + x * x / 2000 ? 1 : 2;
  p[size_t(h - 1 - 11)][76] = 3;
  return p;
}

// An 8-bit BMP of the picture with a grey palette.
std::string Bmp(const Picture& p) {
  std::vector<uint32_t> grey(256);
  for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
  return Bmp8_Of(p, grey);
}

std::string Layer_Of(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "Object_%03d", index);
  return name;
}

struct LayerSolid {
  int faces = 0;
  int unpaired = 0;  // edges run more often one way than the other: open, or faces turned against their neighbours
  double volume = 0;
};

// Each layer's faces, their edges paired by the places of their corners.
std::map<std::string, LayerSolid> Solids(TVexaBase& core) {
  using Place = std::array<double, 3>;
  std::map<std::string, LayerSolid> out;
  std::map<std::string, std::map<std::pair<Place, Place>, int>> runs;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) {
    if (!c->faces || !c->layer) continue;
    LayerSolid& s = out[c->layer->name];
    auto& run = runs[c->layer->name];
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      Place p[3];
      for (int k = 0; k < 3; ++k) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
        p[k] = {v->x, v->y, v->z};
      }
      ++s.faces;
      // As the program's volume counts it: P2 . (P1 x P0) / 6.
      const double cx = p[1][1] * p[0][2] - p[1][2] * p[0][1];
      const double cy = p[1][2] * p[0][0] - p[1][0] * p[0][2];
      const double cz = p[1][0] * p[0][1] - p[1][1] * p[0][0];
      s.volume += (p[2][0] * cx + p[2][1] * cy + p[2][2] * cz) / 6;
      for (int k = 0; k < 3; ++k) ++run[{p[k], p[(k + 1) % 3]}];
    }
  }
  for (auto& [name, run] : runs)
    for (const auto& [edge, n] : run) {
      const auto back = run.find({edge.second, edge.first});
      if (back == run.end() || back->second != n) ++out[name].unpaired;
    }
  return out;
}

// The model's top caps, the faces whose corners all lie at height `top`,
// over a picture of w x h pixels: their area, the whole model's volume, how
// many of 4 x 4 points in every pixel lie under no cap and how many under
// more than one, and the caps' corners that lie inside a cap's side.
struct TopCover {
  double area = 0, volume = 0;
  int gaps = 0, overlaps = 0, cornersOnSides = 0;
};
TopCover Top_Cover(TVexaBase& core, int w, int h, double top) {
  TopCover t;
  std::vector<uint8_t> under(size_t(w) * size_t(h) * 16, 0);
  std::set<std::pair<int64_t, int64_t>> corners;
  std::set<std::array<int64_t, 4>> sides;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FVECTOR* p[3];
      for (int k = 0; k < 3; ++k) p[k] = Get_Vertex(c->vertexs, f->verts[k]);
      t.volume += (p[2]->x * (p[1]->y * p[0]->z - p[1]->z * p[0]->y) + p[2]->y * (p[1]->z * p[0]->x - p[1]->x * p[0]->z) +
                   p[2]->z * (p[1]->x * p[0]->y - p[1]->y * p[0]->x)) / 6;
      if (p[0]->z != top || p[1]->z != top || p[2]->z != top) continue;
      auto cross = [&](const tag_FVECTOR* a, const tag_FVECTOR* b, double x, double y) {
        return (b->x - a->x) * (y - a->y) - (b->y - a->y) * (x - a->x);
      };
      t.area += std::fabs(cross(p[0], p[1], p[2]->x, p[2]->y)) / 2;
      const double x0 = std::min({p[0]->x, p[1]->x, p[2]->x}), x1 = std::max({p[0]->x, p[1]->x, p[2]->x});
      const double y0 = std::min({p[0]->y, p[1]->y, p[2]->y}), y1 = std::max({p[0]->y, p[1]->y, p[2]->y});
      for (int sy = std::max(0, int(y0 * 4)); sy < std::min(4 * h, int(y1 * 4) + 1); ++sy)
        for (int sx = std::max(0, int(x0 * 4)); sx < std::min(4 * w, int(x1 * 4) + 1); ++sx) {
          // Off the pixel grid's lines, so no point lies on a side.
          const double x = (sx + 0.5137) / 4, y = (sy + 0.4771) / 4;
          const double d0 = cross(p[0], p[1], x, y), d1 = cross(p[1], p[2], x, y), d2 = cross(p[2], p[0], x, y);
          if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0)) ++under[size_t(sy) * size_t(4 * w) + size_t(sx)];
        }
      for (int k = 0; k < 3; ++k) {
        const int64_t ax = std::llround(p[k]->x), ay = std::llround(p[k]->y);
        const int64_t bx = std::llround(p[(k + 1) % 3]->x), by = std::llround(p[(k + 1) % 3]->y);
        corners.insert({ax, ay});
        sides.insert(std::min(std::array<int64_t, 4>{ax, ay, bx, by}, std::array<int64_t, 4>{bx, by, ax, ay}));
      }
    }
  for (uint8_t n : under) t.gaps += n == 0, t.overlaps += n > 1;
  // Corners are pixel corners: a side's whole points are where another cap's corner could lie.
  for (const auto& s : sides) {
    const int64_t dx = s[2] - s[0], dy = s[3] - s[1], g = std::gcd(std::llabs(dx), std::llabs(dy));
    for (int64_t k = 1; k < g; ++k) t.cornersOnSides += int(corners.count({s[0] + k * dx / g, s[1] + k * dy / g}));
  }
  return t;
}

// The corpus's map of the earth.
constexpr char kEarthMap[] = "assimp-test-models/LWO/LWO2/MappingModes/earthSpherical.jpg";

// The picture at `path` in grey levels, as a picture read for tracing makes
// them, cut to w x h pixels from column x and row y (rows from the top);
// empty when it cannot be read.
Picture Earth_Cut(TVexaBase& core, const std::string& path, int x, int y, int w, int h) {
  TMy_Bitmap bitmap(1);
  if (!bitmap.GetBitmap() || !core.Pictures().Read_Bitmap(path.c_str(), &bitmap) || bitmap.GetPixelFormat() != pf24bit)
    return {};
  w = std::min(w, bitmap.GetWidth() - x), h = std::min(h, bitmap.GetHeight() - y);
  Picture p(size_t(h), std::vector<uint8_t>(size_t(w), 0));
  for (int r = 0; r < h; ++r) {
    const uint8_t* s = bitmap.GetScanLine(y + r) + 3 * x;
    for (int c = 0; c < w; ++c, s += 3) p[size_t(r)][size_t(c)] = uint8_t(Picture_Grey_Level(s[2], s[1], s[0]));
  }
  return p;
}

class BitmapSolidTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
    core->confirmClear = 0;
    core->inputScale = 1.0;
    core->Extrude().decode0 = 0;
    core->Extrude().extrudeHeight = 10;
  }
  // The picture read with the dialog's defaults, as a quiet run reads it.
  std::map<std::string, LayerSolid> Read(const Picture& p) {
    core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 1;
    const std::string in = Write("picture.bmp", Bmp(p));
    std::string totals, error;
    EXPECT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0) << error;
    return Solids(*core);
  }
  // Per layer, ten times the area its traced outlines enclose (holes
  // taken away), as the tracing alone leaves them.
  std::map<std::string, double> Outline_Volumes(const Picture& p) {
    core->Model().CmClearObject();
    core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 0;
    const int h = int(p.size()), w = int(p[0].size());
    core->Storage().Alloc_inputMap8(w, h, 0, 0);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) core->input8Picture.pixels[r * core->input8Picture.rowBytes + c] = p[size_t(r)][size_t(c)];
    tmold->Make_Outline_From_Bitmap();
    core->Storage().Free_inputMap8();
    std::map<std::string, double> volumes;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      double a = 0;
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR *u = Get_Vertex(c->vertexs, i), *w = Get_Vertex(c->vertexs, (i + 1) % c->vertexCount);
        a += u->x * w->y - w->x * u->y;
      }
      volumes[c->layer->name] += (c->pen ? -1 : 1) * a / 2 * 10;
    }
    core->Model().CmClearObject();
    return volumes;
  }
  // Every layer closed and facing outwards, with the volumes given.
  void Expect_Solids(const Picture& p, const std::map<std::string, double>& volumes) {
    const auto solids = Read(p);
    EXPECT_EQ(solids.size(), volumes.size());
    for (const auto& [name, volume] : volumes) {
      SCOPED_TRACE(name);
      const auto s = solids.find(name);
      ASSERT_NE(s, solids.end());
      EXPECT_EQ(s->second.unpaired, 0);
      EXPECT_NEAR(s->second.volume, volume, 1e-6 * std::max(1.0, volume));
      EXPECT_GT(s->second.volume, 0);
    }
  }
};

// Ten times each index's pixels but index 0's.
std::map<std::string, double> Pixel_Volumes(const Picture& p) {
  std::map<std::string, double> v;
  for (const auto& row : p)
    for (uint8_t i : row)
      if (i) v[Layer_Of(i)] += 10;
  return v;
}
}  // namespace

TEST_F(BitmapSolidTest, RegionsTouchingAtACornerGiveClosedSolids) {
  // Drawn two pixels a character, so no one-pixel step is cut short by the
  // outlines' reduction: every layer has the volume of its pixels.
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int scale;
  } cases[] = {
      {"two squares of 10 x 10 touching at a corner", {"1.", ".1"}, 10},
      {"a checkerboard", {"1.1.", ".1.1", "1.1.", ".1.1"}, 2},
      {"four squares round a hole that touches each at a corner", {".1.", "1.1", ".1."}, 2},
      {"a hole touching its outline at a corner", {"111..", "1.1..", "11.1.", "...11"}, 2},
      {"a hole touching its outline at two corners", {"1..1", "11.1", "1.11", "11.."}, 2},
      {"two holes touching at a corner", {"1111", "1.11", "11.1", "1111"}, 2},
      {"an island touching the edge of its hole", {"11111", "11..1", "1.1.1", "1...1", "11111"}, 2},
      {"two colours touching at corners", {"1122", "1122", "2211", "2211"}, 1},
      // Each hole was found in the growing ring, and each cut began the
      // ring again: a board took minutes.
      {"a board of 24 x 24", std::vector<std::string>(24), 2},
  };
  for (size_t r = 0; r < 24; ++r)
    for (size_t c = 0; c < 24; ++c) cases[std::size(cases) - 1].rows[r] += (r + c) % 2 ? '.' : '1';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->Model().CmClearObject();
    const Picture p = Drawn(c.rows, c.scale);
    Expect_Solids(p, Pixel_Volumes(p));
  }
}

TEST_F(BitmapSolidTest, AGrainedPhotographGivesClosedOutwardLayers) {
  // Drawn two pixels a grain: the volume of every layer's pixels.
  Picture p = Photo(32, 2);
  Expect_Solids(p, Pixel_Volumes(p));
  // As it is, its outlines cut short at every one-pixel step: every layer
  // the volume its outlines enclose. A solid whose lowest corner ends a
  // slanted side once came out inside out.
  for (const Picture& q : {Drawn({"111", "111", "1.."}), Photo(32)}) {
    core->Model().CmClearObject();
    Expect_Solids(q, Outline_Volumes(q));
  }
}

// Neighbouring layers of a traced photograph once met with cracks and
// overlaps, and with the corners of one on the sides of the other, seen as
// black pepper over the picture: each outline was reduced on its own, and
// the two regions beside a boundary cut it differently. A boundary reduced
// past a region near it once swallowed that region.
TEST_F(BitmapSolidTest, NeighbouringLayersTileThePicture) {
  struct Case {
    const char* name;
    Picture p;
  } cases[] = {
      {"a grained photograph", Photo(64)},
      {"a photograph of broad regions", Broad(96)},
      {"a long boundary bending past an island", Bend_Past_Island()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->Model().CmClearObject();
    const auto solids = Read(c.p);
    for (const auto& [name, s] : solids) {
      SCOPED_TRACE(name);
      EXPECT_EQ(s.unpaired, 0);
      EXPECT_GT(s.volume, 0);
    }
    const int w = int(c.p[0].size()), h = int(c.p.size());
    const TopCover t = Top_Cover(*core, w, h, 10);
    EXPECT_NEAR(t.area, w * h, 1e-6);
    EXPECT_NEAR(t.volume, 10.0 * w * h, 1e-5);
    EXPECT_EQ(t.gaps, 0);
    EXPECT_EQ(t.overlaps, 0);
    EXPECT_EQ(t.cornersOnSides, 0);
  }
}

// The faces of every layer and their volumes, as the tracing makes them:
// the same model, face for face.
TEST_F(BitmapSolidTest, ATracedPhotographKeepsItsModel) {
  const auto solids = Read(Photo(48));
  uint64_t digest = 1469598103934665603u;  // FNV-1a over "layer faces volume" lines
  int faces = 0;
  for (const auto& [name, s] : solids) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %.6f\n", name.c_str(), s.faces, s.volume);
    for (const char* p = line; *p; ++p) digest = (digest ^ uint8_t(*p)) * 1099511628211u;
    faces += s.faces;
  }
  int vertices = 0, edges = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) vertices += c->vertexCount, edges += c->edgeCount;
  EXPECT_EQ(solids.size(), 214u);
  EXPECT_EQ(faces, 26696);
  EXPECT_EQ(vertices, 17292);
  EXPECT_EQ(edges, 39916);
  EXPECT_EQ(digest, 0x3613f8d2dfd9ff5fu);
}

namespace {
// Every record of the model's chunks and held outlines, field by field.
std::string Model_Records(TVexaBase& core) {
  std::string out;
  auto add = [&](auto v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
  for (tag_DXF_DATA* list : {core.currentModel->firstDXF, core.currentModel->extrudeDXF})
    for (tag_DXF_DATA* c = list; c; c = c->next) {
      out += c->layer ? c->layer->name : "-";
      for (int32_t v : {c->entityType, c->pen, c->hasNormals, c->vertexCount, c->edgeCount, c->faceCount,
                        c->triangleCount, c->quadCount})
        add(v);
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        add(v->work), add(v->mark), add(v->x), add(v->y), add(v->z), add(v->u), add(v->v);
      }
      for (int i = 0; i < c->edgeCount; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        add(e->work), add(e->startVertex), add(e->endVertex), add(e->imagineFlag), add(e->visible), add(e->mark);
        add(e->seenInView), add(e->surface);
      }
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        for (int k = 0; k < 3; ++k) add(f->edges[k]), add(f->verts[k]);
        add(f->work), add(f->quadMate), add(f->surface), add(f->groupKey), add(f->tag), add(f->owner);
        for (uint8_t b : {f->quadPart, f->backState, f->drawOrder, f->inView, f->visible, f->uvFlag, f->vColorFlag,
                          f->triStateFlag, f->divideMark, f->bentFlag})
          add(b);
        add(f->extrudePart);
      }
    }
  return out;
}
}  // namespace

// A photograph's solids are mostly made from those of outlines of the same
// shape before them, and its layers welded before the read's weld: each
// way on its own and both give the model, record for record, that the
// builder and the read's weld alone give.
TEST_F(BitmapSolidTest, SolidsFromShapesAndEarlyWeldsMakeTheBuildersModel) {
  for (const Picture& p : {Photo(32), Drawn({"11111.22", "11..1.22", "1.1.1222", "1...1.2.", "11111..2"}, 2)}) {
    std::string expected;
    for (const auto& [byShape, welded] : {std::pair{false, false}, {true, false}, {true, true}}) {
      SCOPED_TRACE(std::to_string(byShape) + std::to_string(welded));
      core->Model().CmClearObject();
      tmold->solidsByShape = byShape, tmold->layersWeldedAsRead = welded;
      Read(p);
      const std::string records = Model_Records(*core);
      if (expected.empty()) expected = records;
      EXPECT_EQ(records.size(), expected.size());
      EXPECT_TRUE(records == expected);
    }
  }
  tmold->solidsByShape = tmold->layersWeldedAsRead = true;
}

// A region of many holes came out open. Each hole is traced the same way
// round as its outline, so the joined ring wound twice round every hole,
// and its division dropped triangles and laid others over each other; and
// a joined ring of 500 corners or more had its walls stop at its first
// bridge; and a hole bridged to a corner already passed twice was joined
// at the wrong pass, so the ring crossed itself there.
TEST_F(BitmapSolidTest, ARegionHoldingManyHolesGivesAClosedLayer) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
  } cases[] = {
      {"specks of holes in one region",
       {"111111111111111111", "111111111.11111111", "111111111111111111", "111111111111111111", "1111111111111111.1",
        "111111111111111111", "11111111.111111111", "1111111.1111111111", "111111111111111111", "111111111111111111",
        "111111111111111111", "111111111.11111111", "11111111.111111111", "1.111111.111111111", "111111111111111111",
        "111111111111111111", ".11111111111111111", "111111111111111111", "111111111111111111", "111111111111111111",
        "111111111111111111", "11.111111111111111", "111111111111111111", "1.1111111111111111", "111111111111111111"}},
      {"three levels of grey",
       {".................111111............1", "......1.11.1....1111111......1......",
        "......1...1..1..111111......11......", "........1...11..111111.....1....1...",
        ".......11...111111111111............", ".........11..111..1...1111.1.1.1....",
        "......1..11.1.111..1.11111111.11..1.", "..1...1....11111.11.1..11.11111.1111",
        "..1...111111111..111...11111.1....1.", "111..1111111..1111..11.11.11..1111.1",
        "11..11.11.111111111111111..1.1111111", "11.1..11111..111111111.11.1.111111.1",
        "111111..1111.1.11111.1.1111121111..1", "111121.1111111..11111111.11111111111",
        ".11121.11.1111111...111111221111111.", "11.111111111121.1111..11.12111111111",
        "111111111.11211111111.11.12111111111", "...11..1211221111221111121.111111111",
        ".1.11111111111.1222.1...1.1.1.112333", "11.211.11111.111121..1111.1.11113333",
        "111.111111.11...11111.1.111111133333", "11.1111.1111.1.111111.1...1111133333",
        "11.11.1...1.111.11.111.1.11.11333333", ".1111111111...1.11111..1111111333333",
        "1111111.1111.11111..11.1111112333333", ".1111111.1.11.1....1.111111113333333",
        ".1..11..11...111..111111111333333333", ".1111.111.1111111.1.1.11133333333333",
        ".1.111.1....11111.1.1.11333333333333", "......11..1...1.1111.111333333333333",
        "......11..1...111.1.1113333333333333", "........11....11111.1113333333333333",
        "......1......11111111133333333333333", "......11.....11111111133333333333333",
        "......111.1..11111111133333333333333", "..........11111111111133333333333333",
        ".........111111111111233333333333333", "...1...111.1111111111333333333333333",
        "........1111111111123333333333333333", "........11111.1111233333333333333333",
        ".....1111111111112333333333333333333", "......111111.11123333333333333333333",
        "......111111111233333333333333333333", ".1...1.11111111233333333333333333333",
        ".1...1111111111333333333333333333333"}},
      // A second hole bridged to a corner the outline already passes
      // twice joined at the pass whose inside it does not lie in.
      {"holes bridged to one corner",
       {"22212222222222222222222222222222", "22222222222222222222222222222222",
        "22122122221222212222212222222222", "22222222222222222222222222222222",
        "22222222222222222222222222222222", "22222222222222222222222122222212",
        "22212222222212212222222222221222", "22222222222222222222221222222222",
        "22222222222222222222222212222221", "22222222222212222222222222222222",
        "22222221222222222222222222122222", "12222222222222222222222222222122",
        "22222222222122121212222222221221", "22222222222222222222222222222222",
        "22221222222222212222222222222222", "22222222122222222212221212222222",
        "22222222222222212222222222222222", "22222222222222222222222222122212",
        "22222221222222222222222222222122", "22222222121222222222222222222222",
        "22212222222222222222222222222222", "22221222222222221222221222222221",
        "21222222122122222222222222222222", "22222222222222221222222222212222",
        "22222122222222222222122122222222", "22222222222222222222222222222212",
        "22212121222222222221222221222222", "22222222222212222222222222222222",
        "12212122222222222222221222222222", "22222222222222222222111122222222",
        "22222222221221222222221222222222", "22222222222222221222222222222222",
        "22222221222222221222221222222222", "212222222222222211.2222221222222",
        "22222212222222222222222222222222", "22122222221222122222222222222221",
        "22222222222222222222222222222222", "22222222122212212222122222222222",
        "22222222222222222222222221222222", "21221222222222222222222222222222",
        "22222222222222212222222222222122", "22222222222221222222222122222221"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->Model().CmClearObject();
    const Picture p = Drawn(c.rows);
    Expect_Solids(p, Outline_Volumes(p));
  }
  // Each join once worked through the whole grown outline. Bridges now go
  // to the nearest corner a ray to the left shows: in a lattice of specks
  // most of them reach the hole joined just before, past other bridges,
  // and beside the slanted sides of a hole cut into the region's edge.
  Picture lattice(90, std::vector<uint8_t>(90, 1));
  for (int r = 4; r < 86; r += 4)
    for (int c = 4 + r % 8 / 2; c < 86; c += 5) lattice[size_t(r)][size_t(c)] = 0;
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 30 - r; ++c) lattice[size_t(r + 60)][size_t(c)] = 0;
  core->Model().CmClearObject();
  SCOPED_TRACE("a lattice of specks");
  Expect_Solids(lattice, Outline_Volumes(lattice));
}

// A hole made of holes that touch at a corner passes that corner twice; a
// bridge from there went in at the hole's first pass, whichever pass's
// outside it left by, so the joined ring crossed itself and the map of
// the earth folded: faces laid twice, gaps beside them, an open layer.
TEST_F(BitmapSolidTest, ACutOfTheEarthMapTilesIt) {
  CORPUS_PATH_OR_SKIP(earth, kEarthMap);
  const Picture p = Earth_Cut(*core, earth, 49, 543, 96, 96);
  ASSERT_FALSE(p.empty()) << earth;
  for (const auto& [name, s] : Read(p)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(s.unpaired, 0);
    EXPECT_GT(s.volume, 0);
  }
  const TopCover t = Top_Cover(*core, 96, 96, 10);
  EXPECT_NEAR(t.area, 96 * 96, 1e-6);
  EXPECT_NEAR(t.volume, 10.0 * 96 * 96, 1e-5);
  EXPECT_EQ(t.gaps, 0);
  EXPECT_EQ(t.overlaps, 0);
  EXPECT_EQ(t.cornersOnSides, 0);
}
