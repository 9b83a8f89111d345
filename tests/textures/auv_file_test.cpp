/*
 * Saves the texture transforms of layers to .auv files and reads them back, checking the bytes,
 * the matching of names, the refusal of damaged files and what a failed save leaves behind. Layers
 * are made by name, filled from one base number and compared as flat vectors, so a test saves,
 * changes or replaces the layers, reads, and compares again. The last test takes another path: it
 * loads a mesh, projects planar coordinates onto it, works out the same coordinates itself and
 * looks for them in the faces and in the saved OBJ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "support/core_file_test.h"
#include "support/corpus.h"
#include "textures/textures_part.h"

namespace fs = std::filesystem;

namespace {

class AuvFileTest : public CoreFileTest {
protected:
  // The name travels through the model's currentLayerName, from which Find_Layer takes it. So m
  // must be the current model of core, and both have to be renewed together when a test replaces
  // core.
  tag_DXF_LAYER* Layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    return core->Layers().Find_Layer(0);
  }
  // One base gives the seven floats distinct values: 0.25 gives centres 0.25 and 0.35, rotation
  // 25, scales 1.25 and 2.25, translations 0.125 and 0.0625. The projection and the flags do not
  // depend on base, so a test that needs them to differ between layers sets them afterwards.
  static void SetTransform(tag_DXF_LAYER* l, float base) {
    l->textureCenter0 = base, l->textureCenter1 = base + 0.1f, l->textureRotation = base * 100;
    l->textureScale0 = base + 1, l->textureScale1 = base + 2, l->textureTranslation0 = base / 2;
    l->textureTranslation1 = base / 4;
    l->uvProjection = 2;
    l->planarFlags = 0x22;
  }
  // Flattens the transform so that one == covers it all. The comparison is exact, so a float that
  // loses a bit on its way through the file fails the test.
  static std::vector<float> Transform(const tag_DXF_LAYER* l) {
    return {l->textureCenter0, l->textureCenter1, l->textureRotation, l->textureScale0,
            l->textureScale1,  l->textureTranslation0, l->textureTranslation1, float(l->uvProjection),
            float(l->planarFlags)};
  }
};

TEST_F(AuvFileTest, LayoutIsTheChunkFileOfEveryLayer) {
  Layer("Cube");
  Layer("Sphere");
  const std::string path = (dir / "two.auv").string();
  ASSERT_EQ(core->Textures().Save_Auv_File(path.c_str()), 1);
  const std::string bytes = Slurp(path);
  // A layer chunk holds a two-byte name length, the name with its zero byte and pad, and 52 bytes
  // of sub-chunks: 2 + 6 + 52 = 60 for Cube, 2 + 8 + 52 = 62 for Sphere.
  ASSERT_EQ(bytes.size(), 150u);  // 12 + (8 + 60) + (8 + 62)
  // The explicit lengths are needed because the literals hold zero bytes, at which a plain C
  // string would end.
  EXPECT_EQ(bytes.substr(0, 12), std::string("VEXA\0\0\0\1LUVP", 12));
  EXPECT_EQ(bytes.substr(12, 8), std::string("LAYR\0\0\0\x3c", 8));
  // The literal is split after \x05 because the C of Cube is a hex digit and would be taken into
  // the escape.
  EXPECT_EQ(bytes.substr(20, 8), std::string("\0\x05" "Cube\0\0", 8));  // n = 5 and its pad
  EXPECT_EQ(bytes.substr(28, 6), std::string("TXTR\0\x1c", 6));
  EXPECT_EQ(bytes.substr(80, 8), std::string("LAYR\0\0\0\x3e", 8));
  // A name of even length has no pad: Box is n = 4, s = 58.
  Layer("Box");
  ASSERT_EQ(core->Textures().Save_Auv_File(path.c_str()), 1);
  // The first two layers fill 150 bytes as before, so the third chunk starts there.
  EXPECT_EQ(Slurp(path).substr(150, 8), std::string("LAYR\0\0\0\x3a", 8));
}

TEST_F(AuvFileTest, ReadOnAnotherModelMatchesNamesIgnoringCase) {
  tag_DXF_LAYER* a = Layer("Hull");
  tag_DXF_LAYER* b = Layer("Mast");
  SetTransform(a, 0.25f);
  SetTransform(b, 0.5f);
  // SetTransform gives both layers projection 2; with 3 here, a mix-up of the two layers' types
  // shows.
  b->uvProjection = 3;
  const std::string path = (dir / "ship.auv").string();
  ASSERT_EQ(core->Textures().Save_Auv_File(path.c_str()), 1);
  // Copied by value now, because a and b point into the model that is deleted below.
  const std::vector<float> hull = Transform(a), mast = Transform(b);

  // Another model: the same names in other letter cases, twice, and one more.
  core->Close_vexabase();
  delete core;
  core = new TVexaBase;
  m = core->currentModel;
  tag_DXF_LAYER* first = Layer("hull");
  tag_DXF_LAYER* twin = Layer("HULL");
  tag_DXF_LAYER* mast2 = Layer("MAST");
  tag_DXF_LAYER* other = Layer("Sail");
  const std::vector<float> untouched = Transform(twin), sail = Transform(other);
  ASSERT_EQ(core->Textures().Read_Auv_File(path.c_str()), 1);
  EXPECT_EQ(Transform(first), hull);
  EXPECT_EQ(Transform(mast2), mast);
  EXPECT_EQ(Transform(twin), untouched) << "only the first of two names that differ in case";
  EXPECT_EQ(Transform(other), sail);
  EXPECT_TRUE(ui.messages.empty());
}

// Chunk and sub-chunk sizes are honoured; a file that does not hold
// together is refused whole with a message and leaves every layer as it was.
TEST_F(AuvFileTest, DamagedFilesAreRefusedAndChangeNothing) {
  tag_DXF_LAYER* l = Layer("Cube");
  SetTransform(l, 0.25f);
  const std::string path = (dir / "cube.auv").string();
  ASSERT_EQ(core->Textures().Save_Auv_File(path.c_str()), 1);
  const std::string good = Slurp(path);
  ASSERT_EQ(good.size(), 80u);
  // The layer now differs from the file's 0.25, so even a partly applied read would change it.
  SetTransform(l, 0.75f);
  const std::vector<float> before = Transform(l);
  // Overwrites bytes in place without changing the length, so the other offsets of the good file
  // stay valid.
  auto with = [&](size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  // The patched offsets are 0 for the magic, 4 for the version, 16 for the size of the LAYR chunk,
  // 20 for the name length and 32 for the size of TXTR. The sizes put in, 256, 32767 and 65535,
  // all run past the 80 bytes of the file.
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"cut inside the layer chunk", good.substr(0, 50)},
      {"lower-case magic", with(0, "vexa")},
      {"version 2", with(4, std::string("\0\0\0\2", 4))},
      {"chunk larger than the file", with(16, std::string("\0\0\1\0", 4))},
      {"sub-chunk larger than its chunk", with(32, std::string("\x7f\xff", 2))},
      {"name longer than its chunk", with(20, std::string("\xff\xff", 2))},
      {"empty file", ""},
  };
  for (const Case& k : cases) {
    ui.messages.clear();
    const std::string bad = Write("bad.auv", k.bytes);
    EXPECT_EQ(core->Textures().Read_Auv_File(bad.c_str()), 0) << k.what;
    EXPECT_EQ(Transform(l), before) << k.what;
    ASSERT_EQ(ui.messages.size(), 1u) << k.what;
    EXPECT_NE(ui.messages[0].text.find("damaged"), std::string::npos) << k.what;
  }
  // Chunks and sub-chunks of other kinds are stepped over; a TXTR of another
  // size is skipped whole.
  std::string odd = good.substr(0, 12) + std::string("JUNK\0\0\0\3abc\0", 12) + good.substr(12);
  // The JUNK chunk takes 12 bytes, its size of 3 leaving out the pad, and moves LAYR to 24. Past
  // the 8-byte header and the 8 bytes of name length, name and pad, TXTR stands at 40.
  odd.replace(24 + 8 + 8, 4, "TXTX");
  ASSERT_EQ(core->Textures().Read_Auv_File(Write("odd.auv", odd).c_str()), 1);
  EXPECT_FLOAT_EQ(l->textureCenter0, 0.75f) << "the renamed transform was skipped";
  EXPECT_EQ(l->uvProjection, 2);
  // A name longer than 79 characters is matched on its first 79 and the
  // walk stays in step.
  const std::string longName(100, 'n');
  tag_DXF_LAYER* n79 = Layer(std::string(79, 'n').c_str());
  std::string chunk;
  auto u16 = [&](unsigned v) { chunk += char(v >> 8), chunk += char(v & 255); };
  // 100 letters and the zero byte make 101, which is odd, so a pad byte follows.
  u16(101);
  chunk += longName + std::string(2, '\0');  // zero byte and pad
  chunk += std::string("TYPE\0\2\0\3", 8);
  // The chunk is 2 + 102 + 8 = 112 bytes, which fits the one low size byte written here; a chunk
  // of 256 or more would need the others too. It goes before Cube's chunk, so Cube is reached only
  // if the long name is stepped over exactly.
  const std::string file = good.substr(0, 12) + "LAYR" + std::string("\0\0", 2) + char(0) +
                           char(chunk.size()) + chunk + good.substr(12);
  ASSERT_EQ(core->Textures().Read_Auv_File(Write("long.auv", file).c_str()), 1);
  EXPECT_EQ(n79->uvProjection, 3);
  EXPECT_FLOAT_EQ(l->textureCenter0, 0.25f) << "the chunk after the long name was read";
}

TEST_F(AuvFileTest, FailedSaveKeepsTheOldFile) {
  Layer("Cube");
  EXPECT_EQ(core->Textures().Save_Auv_File((dir / "no/such/folder/x.auv").c_str()), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  ui.messages.clear();
  const std::string path = (dir / "kept.auv").string();
  Write("kept.auv", "old contents");
  // Without write permission on the folder, no file can be created in it or renamed over the old
  // one.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const bool canStillWrite = ::access(dir.c_str(), W_OK) == 0;  // root ignores permissions
  if (!canStillWrite) {
    EXPECT_EQ(core->Textures().Save_Auv_File(path.c_str()), 0);
    EXPECT_EQ(ui.messages.size(), 1u);
  }
  // Restored before the skip and the checks below, so that the folder can be changed again. The
  // checks above are EXPECTs, which do not return early and so cannot bypass this line.
  fs::permissions(dir, fs::perms::owner_all);
  if (canStillWrite) GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_EQ(Slurp(path), "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a staged file was left";
}

// The spider projected planar from the front at scale 2 and saved as OBJ:
// faces within 75 degrees of -y carry twice their x and z over the box,
// corners they share pass it on, the rest are 0, 0.
TEST_F(AuvFileTest, SpiderPlanarFrontScale2SavesTheseTextureCoordinates) {
  CORPUS_PATH_OR_SKIP(spider, "assimp-test-models/STL/Spider_ascii.stl");
  CORPUS_PATH_OR_SKIP(texture, "assimp-test-models/OBJ/SpiderTex.jpg");
  const fs::path stl = fs::absolute(spider), jpg = fs::absolute(texture);
  std::string error;
  ASSERT_EQ(Vexa_Convert(*core, stl.c_str(), "-", 0, nullptr, &error), 0) << error;
  m = core->currentModel;
  std::vector<std::pair<double, double>> expected;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    my_strcpy(l->origLD.textureName, 80, "SpiderTex");
    my_strcpy(l->origLD.textureExt, 256, ".jpg");
    my_strcpy(l->origLD.textureDir, 260, (jpg.parent_path().string() + "/").c_str());
    l->planarFlags = 0x02;
    l->textureScale0 = l->textureScale1 = 2;
    ASSERT_EQ(core->Textures().Create_Planar_UV_Coordinates(l), 1);
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (c->layer != l || !c->faces) continue;
      // The box is taken per chunk over all its vertices, also those of faces turned away from the
      // front.
      double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        const double p[3] = {v->x, v->y, v->z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
      }
      std::set<int> seen;  // vertices of faces the front sees
      std::vector<bool> front(size_t(c->faceCount));
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        tag_FNORMAL n = Get_Normal(Get_Vertex(c->vertexs, f->verts[0]),
                                         Get_Vertex(c->vertexs, f->verts[1]),
                                         Get_Vertex(c->vertexs, f->verts[2]));
        const double len = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
        // The cosine is clamped because rounding can push it just past 1, where acos gives NaN. A
        // normal of (1, -1, 0) is 45 degrees off and counts, (1, 0, 0) is 90 and does not; a face
        // without area counts as front.
        front[size_t(i)] = len == 0 || std::acos(std::clamp(-n.y / len, -1.0, 1.0)) * 180 / M_PI <= 75 + 1e-5;
        if (front[size_t(i)])
          for (int v : f->verts) seen.insert(v);
      }
      // A second pass, because a corner may be marked by a face that comes later in the list.
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
        for (int k = 0; k < 3; ++k) {
          const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
          // With x running from -1 to 3, a vertex at x = 1 gets u = 2 * 2 / 4 = 1, so the
          // coordinates span 0 to 2 over the box.
          double u = 0, w = 0;
          if (front[size_t(i)] || seen.count(f->verts[k]))
            u = 2 * (v->x - lo[0]) / (hi[0] - lo[0]), w = 2 * (v->z - lo[2]) / (hi[2] - lo[2]);
          EXPECT_NEAR(x.uv[k][0], u, 1e-5) << "face " << i;
          EXPECT_NEAR(x.uv[k][1], w, 1e-5) << "face " << i;
          expected.push_back({u, w});
        }
        // Stops at the first bad face instead of reporting every one after it.
        if (HasFailure()) return;
      }
    }
  }
  const std::string obj = (dir / "spider.obj").string();
  ASSERT_EQ(Vexa_Save(*core, obj.c_str(), 12, &error), 0) << error;
  std::ifstream in(obj);
  std::string line;
  std::vector<std::pair<double, double>> written;
  while (std::getline(in, line)) {
    if (line.rfind("vt ", 0) != 0) continue;
    double u = 0, v = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + 3, "%lf %lf", &u, &v), 2) << line;
    written.push_back({u, v});
  }
  // The writer rounds to its decimals and merges coordinates closer than its
  // tolerance: every value written is one the projection gave, and back.
  auto near = [](const std::vector<std::pair<double, double>>& in, std::pair<double, double> p) {
    for (const auto& q : in)
      if (std::fabs(q.first - p.first) <= 2e-4 && std::fabs(q.second - p.second) <= 2e-4) return true;
    return false;
  };
  std::sort(expected.begin(), expected.end());
  // unique drops equal neighbours only, hence the sort before it.
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  // With nothing written, the first loop below would pass without checking anything.
  EXPECT_GT(written.size(), 10u);
  for (const auto& p : written) EXPECT_TRUE(near(expected, p)) << "vt " << p.first << " " << p.second;
  for (const auto& p : expected) EXPECT_TRUE(near(written, p)) << "no vt near " << p.first << " " << p.second;
}

}  // namespace
