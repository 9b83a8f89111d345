// The OBJ reader's quick paths (lines read where they lie, a material of
// triangles made into its chunk in one walk, the facts it tells the weld)
// against its plain ones: every model after the whole read, the after-read
// set-up included, is the same to the last mark and count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "formats/mesh/rwwft.h"
#include "mesh_fixture.h"
#include "model/paged.h"
#include "model/records.h"
#include "support/corpus.h"

namespace {

// All a later step can read of the model: layers and their flags, each
// chunk's counts and sizes, every vertex, edge and face record field by
// field (the owner by its layer's name), corner values bit for bit.
class ModelDump {
public:
  template <class T>
  void Put(const char* what, T value) {
    out_ << what << '=' << +value << ' ';
  }
  void Bits(const char* what, const void* p, size_t n) {
    out_ << what << '=';
    for (size_t i = 0; i < n; ++i) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<const unsigned char*>(p)[i]);
      out_ << hex;
    }
    out_ << ' ';
  }
  void Line() { out_ << '\n'; }
  std::string Text() const { return out_.str(); }

private:
  std::ostringstream out_;
};

std::string Dump(TVexaBase& core) {
  ModelDump d;
  tag_OBJECT_DATA* m = core.currentModel;
  d.Put("run", m->runVertexCount), d.Put("e", m->runEdgeCount), d.Put("f", m->runFaceCount);
  d.Put("quads", m->hasQuads), d.Put("error", core.errorCount);
  d.Line();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    d.Bits("layer", l->name, std::strlen(l->name));
    d.Put("used", l->used), d.Put("display", l->display), d.Put("texels", l->hasTexels);
    d.Put("colours", l->hasVertexColors), d.Put("pen", l->origLD.colorNumber);
    d.Bits("texture", l->origLD.textureName, std::strlen(l->origLD.textureName));
    d.Line();
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    d.Bits("chunk", c->layer ? c->layer->name : "", c->layer ? std::strlen(c->layer->name) : 0);
    d.Put("type", c->entityType), d.Put("pen", c->pen), d.Put("normals", c->hasNormals);
    d.Put("v", c->vertexCount), d.Put("vs", c->vertexSize), d.Put("e", c->edgeCount), d.Put("es", c->edgeSize);
    d.Put("f", c->faceCount), d.Put("fs", c->faceSize), d.Put("tri", c->triangleCount), d.Put("quad", c->quadCount);
    d.Put("quadEdges", c->quadEdgeCount);
    if (c->vertexs) d.Put("vblock", c->vertexs->blockCount), d.Put("vaux", Has_Vertex_Aux(c->vertexs));
    if (c->edges) d.Put("eblock", c->edges->blockCount);
    if (c->faces) d.Put("fblock", c->faces->blockCount), d.Put("fcap", c->faces->capacity);
    if (c->faces) d.Put("values", Has_Face_Extras(c->faces)), d.Put("colours", Has_Face_Colours(c->faces));
    d.Line();
    for (int i = 0; i < c->vertexCount; ++i)
      if (const tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) {
        d.Put("w", v->work), d.Put("m", v->mark);
        d.Bits("xyzuv", &v->x, sizeof v->x), d.Bits("", &v->y, sizeof v->y), d.Bits("", &v->z, sizeof v->z);
        d.Bits("", &v->u, sizeof v->u), d.Bits("", &v->v, sizeof v->v);
        d.Line();
      }
    for (int i = 0; i < c->edgeCount; ++i)
      if (const tag_EDGE* e = Get_Edge(c->edges, i)) {
        d.Put("w", e->work), d.Put("s", e->startVertex), d.Put("e", e->endVertex), d.Put("i", e->imagineFlag);
        d.Put("vis", e->visible), d.Put("m", e->mark), d.Put("seen", e->seenInView), d.Put("surf", e->surface);
        d.Line();
      }
    for (int i = 0; c->faces && i < c->faceCount; ++i)
      if (const tag_CONNECT* f = Get_Connect(c->faces, i)) {
        d.Put("w", f->work);
        for (int k = 0; k < 3; ++k) d.Put("e", f->edges[k]);
        for (int k = 0; k < 3; ++k) d.Put("v", f->verts[k]);
        d.Put("mate", f->quadMate), d.Put("part", f->quadPart), d.Put("surf", f->surface), d.Put("key", f->groupKey);
        d.Put("tag", f->tag), d.Put("back", f->backState), d.Put("order", f->drawOrder), d.Put("in", f->inView);
        d.Put("vis", f->visible), d.Put("uv", f->uvFlag), d.Put("vc", f->vColorFlag), d.Put("tri", f->triStateFlag);
        d.Put("div", f->divideMark), d.Put("bent", f->bentFlag), d.Put("part", f->extrudePart);
        d.Bits("owner", f->owner ? f->owner->name : "", f->owner ? std::strlen(f->owner->name) : 0);
        const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
        d.Bits("x", &x, sizeof x);
        d.Line();
      }
  }
  return d.Text();
}

class ObjQuick : public MeshTest {
protected:
  // The model after the whole read of `text`, the reader's quick paths on or off.
  std::string Read(const std::string& text, bool quick) {
    Clear();
    const std::string path = Write("q.obj", text);
    rwwft->quickPaths = quick;
    std::string totals, error;
    const int failed = Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error);
    rwwft->quickPaths = true;
    return std::to_string(failed) + " " + totals + "\n" + Dump(*core);
  }
  // The model as the reader leaves it, before the after-read set-up.
  std::string Read_Only(const std::string& text, bool quick) {
    Clear();
    const std::string path = Write("q.obj", text);
    rwwft->quickPaths = quick;
    rwwft->Read_WFT_File(path.c_str());
    rwwft->quickPaths = true;
    core->facesCheckedOnce = 0;
    return Dump(*core);
  }
  void Expect_Same(const std::string& text, const std::string& what) {
    const std::string plain = Read(text, false);
    EXPECT_EQ(Read(text, true), plain) << what << "\n" << text.substr(0, 2000);
    const std::string read = Read_Only(text, false);
    EXPECT_EQ(Read_Only(text, true), read) << what << " (as read)\n" << text.substr(0, 2000);
  }
};

// A grid of (n + 1)^2 points, its cells as two triangles or one quad each,
// its corners with texture or normal numbers or both.
std::string Grid(int n, const std::string& form, bool quads, int firstPoint = 1) {
  std::ostringstream t;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      t << "v " << i * 0.1 << ' ' << j * 0.1 << ' ' << ((i * j) % 5) * 0.01 << '\n';
      if (form.find('t') != std::string::npos) t << "vt " << double(i) / n << ' ' << double(j) / n << '\n';
      if (form.find('n') != std::string::npos) t << "vn 0 " << 0.1 * (i % 3) << " 1\n";
    }
  auto at = [&](int i, int j) { return firstPoint + i * (n + 1) + j; };
  auto corner = [&](int k) {
    std::string s = std::to_string(k);
    if (form == "t") return s + "/" + s;
    if (form == "n") return s + "//" + s;
    if (form == "tn") return s + "/" + s + "/" + s;
    return s;
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (quads) {
        t << "f " << corner(a) << ' ' << corner(b) << ' ' << corner(c) << ' ' << corner(d) << '\n';
      } else {
        t << "f " << corner(a) << ' ' << corner(b) << ' ' << corner(c) << '\n';
        t << "f " << corner(c) << ' ' << corner(d) << ' ' << corner(a) << '\n';
      }
    }
  return t.str();
}

// Faces with repeated corners, repeated faces and back faces, quads and
// polygons beside triangles, texture and normal numbers present or not,
// several groups and materials, unused points, and lines of every form the
// quick paths leave to the plain ones.
TEST_F(ObjQuick, ModelsAreThoseOfThePlainPaths) {
  const std::string cube =
      "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
      "f 1 2 3\nf 1 3 4\nf 5 7 6\nf 5 8 7\nf 1 5 6\nf 1 6 2\nf 2 6 7\nf 2 7 3\nf 3 7 8\nf 3 8 4\nf 4 8 5\nf 4 5 1\n";
  const std::string cases[] = {
      Grid(6, "", false),
      Grid(6, "t", false),
      Grid(6, "n", false),
      Grid(6, "tn", false),
      Grid(5, "", true),
      Grid(5, "tn", true),
      // Unused points first and last: the chunk's numbers do not start at 0.
      "v 9 9 9\n" + Grid(4, "", false, 2) + "v 8 8 8\n",
      "v 9 9 9\nvn 0 0 1\n" + Grid(4, "t", false, 2),
      cube,
      // Repeated faces, back faces, repeated corners, lines among triangles.
      Grid(3, "", false) + "f 1 2 6\nf 1 2 6\nf 2 6 1\nf 6 2 1\nf 3 3 4\nf 4 5 4\nf 7 7 7\nf 1 2\nf 1 1 4 4\n",
      Grid(3, "tn", false) + "f 1/1/1 2/2/2 6/6/6\nf 1/1/1 2/2/2 6/6/6\nf 3/3/3 3/3/3 4/4/4\n",
      // A face again, turned in its own order, and a back face, nothing else amiss.
      Grid(3, "", false) + "f 1 2 6\nf 2 6 1\n",
      Grid(3, "t", false) + "f 6/6 2/2 1/1\n",
      cube + "f 3 8 4\n",
      // Triangles with a corner twice, nothing else amiss.
      Grid(3, "", false) + "f 3 3 4\nf 4 5 4\n",
      // Points at one place, which the weld merges: faces that become
      // others, and a face that loses a corner, its edge gone.
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\nf 4 5 3\nf 5 6 3\nf 2 6 3\n",
      "v 0 0 0\nv 0 0 0\nv 1 2 3\nf 1 2 3\n",
      Grid(3, "", false) + "v 0 0 0\nf 1 17 2\n",
      Grid(3, "t", false) + "v 0 0 0\nf 1/1 17/2 2/3\n",
      // Polygons and quads beside triangles in one material.
      Grid(3, "", false) + "f 1 2 7 6\nf 1 2 3 8 7 6\n",
      // Groups and materials, negative numbers, faces before their points.
      "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf -3 -2 -1\nusemtl red\nv 1 1 0\nf -3 -1 -2\ng b c\nusemtl blue\n"
      "v 2 2 0\nf -1 -2 -3\nusemtl RED\nf 1 2 5\ng\nf 1 4 5\nusemtl green\nf 2 3 4 5\n",
      // Texture places missing, all alike, zero or -0; normals missing or zero.
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvt 1e-7 -0\nvn 0 0 1\nvn 0 0 0\n"
      "f 2 4 3\nf 1/1/1 2/2/1 3/3/1\nf 2/4/2 4/4/2 3/4/2\nf 1//2 2//2 4//2\nf 1/3 2/3 3/3\n",
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0.5 0.5\nf 1/1 2/1 3/1\nf 2/1 4/1 3/1\n",
      // Places apart on each face, some within a hair of zero or -0.
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 1e-7 0.5\nvt 1 -0\nvt 0.5 1\nf 1/1 2/2 3/3\nf 2/2 4/3 3/1\n",
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nf 1 2 3\nf 2/1 4/1 3/1\n",
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 2//1 4//1 3//1\n",
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 3\nvn 1 1 1\nf 1//1 2//2 3//1\nf 2//2 4//1 3//2\n",
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nf 1 2 3\nf 2//1 4//1 3//1\n",
      // Lines the quick paths do not read: tabs, continuations, capitals,
      // other number forms, comments, a zero byte, CR LF ends, no last end.
      "v\t0 0 0\r\nv 1\t0 0\r\nv 0 1 0 # c\r\n  v 1 1 0\r\nv 2 2 \\\r\n 0\r\nf 1 2 3\r\nf\t2 4 3\r\nf 1 \\\r\n 4 5\r\n"
      "F 3 4 5\r\nfo 1 2 5\r\nf 1/1 2/2 3/3 # c\r\nvt 0 0\r\nf 2//1 3//1 4//1",
      "v 1e2 -2.5E-1 +3\nv .5 -.5 0.\nv 1.000000000000000001 2.12345678901234567 -0\nv 0x10 inf nan\n"
      "v 12345678901234567890 1 1\nv 1 2\nv\nv 7 8 9 10\nvt 0.25 0.5 0.75\nvt .5\nvn 1 2\n"
      "f 1 2 3\nf 4 5 6\nf 2 7 8\nf 1 +2 3\nf 01 002 0000000003\nf 1 2 99999999999\nf 1 2 0\nf 1/2x/3 2 3\n"
      "f 12345678901 1 2\nf 1/1/1/1 2 3\nf 1// 2/ 3\n",
      std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\0 x\nv 1 1 0\nf 1 2 3\0 4\nf 2 4 3\n", 55),
  };
  int i = 0;
  for (const std::string& text : cases) Expect_Same(text, "case " + std::to_string(i++));
  // A vertex with more edges than a bucket's search goes through.
  std::ostringstream fan;
  fan << "v 0 0 0\n";
  for (int k = 0; k < 60; ++k) fan << "v " << std::cos(k * 0.1) << ' ' << std::sin(k * 0.1) << ' ' << k << '\n';
  for (int k = 0; k < 60; ++k) fan << "f 1 " << k + 2 << ' ' << (k + 1) % 60 + 2 << '\n';
  Expect_Same(fan.str(), "fan");
  // A material with a picture, faces without texture places; another file
  // read into the model beside the first.
  Write("m.mtl", "newmtl skin\nKd 1 0 0\nmap_Kd skin.bmp\nnewmtl bone\nKd 0 0 1\n");
  Expect_Same("mtllib m.mtl\nusemtl skin\n" + Grid(3, "", false) + "usemtl bone\nf 1 2 6\n", "picture");
}

// Faces of random corners, forms and sizes over a few points.
TEST_F(ObjQuick, RandomFacesAreReadAsThePlainPathsReadThem) {
  std::mt19937 random(110);
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  for (int round = 0; round < 40; ++round) {
    std::ostringstream t;
    const int points = pick(4, 40), texels = pick(0, 6), normals = pick(0, 6);
    for (int k = 0; k < points; ++k)
      t << "v " << pick(0, 4) * 0.5 << ' ' << pick(0, 4) * 0.5 << ' ' << pick(0, 2) << '\n';
    for (int k = 0; k < texels; ++k) t << "vt " << pick(0, 4) * 0.25 << ' ' << pick(0, 4) * 0.25 << '\n';
    for (int k = 0; k < normals; ++k) t << "vn " << pick(-1, 1) << ' ' << pick(-1, 1) << ' ' << pick(0, 2) << '\n';
    // Most rounds triangles only, which the one walk makes.
    const bool triangles = round % 3 != 0;
    for (int f = pick(1, 120); f > 0; --f) {
      if (round % 4 == 1 && pick(0, 20) == 0) t << "usemtl m" << pick(0, 2) << '\n';
      if (pick(0, 30) == 0) t << "g part" << pick(0, 3) << '\n';
      const int n = triangles ? 3 : pick(2, 6);
      t << 'f';
      for (int k = 0; k < n; ++k) {
        const int v = pick(0, 9) == 0 ? -pick(1, points) : pick(1, points);
        t << ' ' << v;
        const int form = pick(0, 3);
        if ((form & 1) && texels) t << '/' << pick(1, texels);
        if ((form & 2) && normals) t << ((form & 1) && texels ? "/" : "//") << pick(1, normals);
      }
      t << '\n';
    }
    Expect_Same(t.str(), "round " + std::to_string(round));
  }
}

// The sample corpus's OBJ files, where it is present.
TEST_F(ObjQuick, CorpusFilesAreReadAsThePlainPathsReadThem) {
  CORPUS_PATH_OR_SKIP(folder, "assimp-test-models/OBJ");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".obj") continue;
    const std::string text = Slurp(entry.path().string());
    Expect_Same(text, entry.path().filename().string());
  }
}

}  // namespace
