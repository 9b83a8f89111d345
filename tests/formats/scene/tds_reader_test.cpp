#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/scene/scene_settings.h"
#include "model/paged.h"
#include "support/corpus.h"
#include "tds_fixture.h"

using namespace tds_test;

// Corners, materials, textures and the mapping shift of one object.
TEST_F(TdsTest, BinaryObjectKeepsCornersMaterialAndShiftedMapping) {
  const std::string file = File({Material("RED", {Colour24(0xA020, 255, 0, 0), Percent(0xA050, 25),
                                                  C(0xA081, ""), Map(0xA200, "maps/wood.png")}),
                                 Square("box", {{"RED", {0, 1}}},
                                        {Mapping({{-2.5f, 0}, {0.5f, 0}, {0.5f, 1}, {-2.5f, 1}})})});
  Read(file);
  // The weld joins the shared edge of the two faces.
  ASSERT_EQ(Layers(), (std::vector<LayerSummary>{{"box", 1, 4, 5, 2}}));
  tag_DXF_LAYER* l = LayerNamed("box");
  EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[0], 1.0f);
  EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[1], 0.0f);
  EXPECT_FLOAT_EQ(l->origLD.transparency1, 0.25f);
  EXPECT_EQ(l->origLD.twoSided, 1);
  EXPECT_STREQ(l->origLD.textureName, "wood");
  // File face (0, 1, 2) is model face (2, 1, 0).
  tag_DXF_DATA* c = ChunkOf(l);
  EXPECT_EQ(FacePoints(c, 0), (std::vector<std::vector<double>>{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  EXPECT_EQ(f->uvFlag, 1);
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).uv[2][0], 0.5f);  // -2.5 shifted by 3
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).uv[1][0], 3.5f);
}

TEST_F(TdsTest, MaterialsSplitFacesAndDefaultsApply) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"numbers 0 and 3 give the own layer and _1",
       File({Material("A"), Material("B"), Material("C"), Material("D"), Square("obj", {{"A", {0}}, {"D", {1}}})}),
       {{"obj", 1, 3, 3, 1}, {"obj_1", 1, 3, 3, 1}}},
      {"a group naming an unknown material makes a record of its own",
       File({Material("A"), Square("obj", {{"ZZZ", {1}}})}),
       {{"obj", 1, 3, 3, 1}, {"obj_1", 1, 3, 3, 1}}},
      {"two objects of one name are made unique",
       File({Material("A"), Square("twin"), Square("twin")}),
       {{"twin", 1, 4, 5, 2}, {"twin_1", 1, 4, 5, 2}}},
      {"without materials the layers are sorted by name",
       File({Square("zed"), Square("alpha")}),
       {{"alpha", 1, 4, 5, 2}, {"zed", 1, 4, 5, 2}}},
      {"an editor chunk as the outer chunk reads its objects",
       C(0x3D3D, "", {Material("A"), Square("solo")}),
       {{"solo", 1, 4, 5, 2}}},
  };
  for (const Case& k : cases) {
    Read(k.file);
    EXPECT_EQ(Layers(), k.layers) << k.what;
  }
  Read(File({Square("zed")}));
  EXPECT_EQ(LayerNamed("zed")->origLD.colorNumber, 7);
}

// Hostile files end the level they break, drop what points nowhere, and never crash.
TEST_F(TdsTest, HostileChunksAreBounded) {
  std::string hugeCount;
  U16(hugeCount, 65535);
  F(hugeCount, 1), F(hugeCount, 2), F(hugeCount, 3);
  struct Case {
    const char* what;
    std::string file;
    int faces;
  } cases[] = {
      {"face index 65535 over 3 vertices",
       File({Object("bad", {Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces({{0, 1, 2}, {0, 1, 65535}})})}), 1},
      {"a zero-length chunk ends its level",
       File({C(0x1234, "", {}, 0), Square("never")}), 0},
      {"a length past the parent ends the level",
       File({C(0x4000, Str("x"), {}, 100000)}), 0},
      {"a vertex count beyond the chunk's bytes",
       File({Object("v", {C(0x4110, hugeCount)})}), 0},
      {"a material group index beyond the faces",
       File({Material("A"), Material("B"), Square("g", {{"B", {7, 1}}})}), 2},
      {"a mapping list shorter than the vertices",
       File({Square("m", {}, {Mapping({{0.5f, 0.5f}})})}), 2},
      {"a name without its zero byte",
       C(0x4D4D, "", {C(0x3D3D, "", {C(0x4000, std::string(300, 'n'))})}), 0},
      {"a name that runs past a read of the file", File({Square(std::string(9000, 'n'))}), 2},
  };
  for (const Case& k : cases) {
    Read(k.file);
    EXPECT_EQ(FaceTotal(), k.faces) << k.what;
  }
  // Every cut of a file with materials, mapping and keyframes reads or is refused.
  const std::string whole =
      File({Material("A", {Colour24(0xA010, 1, 2, 3), Map(0xA200, "t.png")}), Square("s", {{"A", {0, 1}}},
                                                                                       {Mapping({{0, 0}, {1, 0}, {1, 1}, {0, 1}})})},
           {C(0xB000, "", {C(0xB002, "", {C(0xB010, Str("s") + std::string(6, '\0'))})})});
  for (size_t k = 0; k < whole.size(); ++k) {
    Read(whole.substr(0, k));
    EXPECT_LE(FaceTotal(), 2) << "cut at " << k;
  }
}

// Edges that faces share are made once: each face's edges still join its own
// corners when neighbours meet an edge the other way round, when a fan
// meets one corner many times, and when faces before it were dropped.
TEST_F(TdsTest, SharedEdgesJoinTheirFacesCorners) {
  const std::vector<std::vector<float>> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  struct Case {
    const char* what;
    std::vector<std::vector<int>> faces;
    int keptFaces, edges;
  } cases[] = {
      {"a strip, each inner edge met both ways", {{0, 1, 2}, {2, 1, 4}, {2, 4, 5}}, 3, 7},
      {"a fan around corner 0", {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}}, 3, 6},
      {"a dropped face before the kept ones", {{0, 1, 9}, {0, 1, 2}, {2, 1, 4}}, 2, 5},
      {"a repeated face goes, its edges once", {{0, 1, 2}, {0, 1, 2}}, 1, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Read(File({Object("e", {Vertices(points), Faces(k.faces)})}));
    ASSERT_EQ(FaceTotal(), k.keptFaces);
    tag_DXF_DATA* c = nullptr;
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next)
      if (d->faceCount > 0) c = d;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->edgeCount, k.edges);
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int j = 0; j < 3; ++j) {
        const tag_EDGE* e = Get_Edge(c->edges, f->edges[j]);
        ASSERT_NE(e, nullptr);
        const int a = f->verts[j], b = f->verts[(j + 1) % 3];
        EXPECT_TRUE((e->startVertex == a && e->endVertex == b) || (e->startVertex == b && e->endVertex == a))
            << "face " << i << " edge " << j;
      }
    }
  }
}

// Objects that give every corner a vertex of its own are joined as they are
// read when the weld after the read would join them; the model must be the
// one the weld makes. A read at twice the size joins nothing as read, so the
// weld's own model is that read halved: vertex order (a position first
// listed by an unused vertex, -0 beside 0), edges and faces. The first object
// is joined only once a second comes, since a lone object is not welded. A
// face with two corners at one place is not joined, nor an object whose
// corners share too few places to be worth it.
TEST_F(TdsTest, CornersJoinedAsReadGiveTheWeldsModel) {
  std::vector<std::vector<float>> grid;  // two by two cells, two triangles each
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const float a[3] = {float(x), float(y), 0}, b[3] = {float(x + 1), float(y), 0},
                  c[3] = {float(x + 1), float(y + 1), 0}, d[3] = {float(x), float(y + 1), 0};
      for (const float* p : {a, b, c, a, c, d}) grid.push_back({p[0], p[1], p[2]});
    }
  grid[0][0] = -0.0f;
  struct Case {
    const char* what;
    std::vector<std::vector<float>> extra;  // corners of more faces
    int asRead;                             // the object's vertices before the weld
    int welded;                             // and after it
  } cases[] = {{"joined", {}, 9, 9},
               {"a face with two corners at one place", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 27, 9},
               {"most corners at places of their own",
                {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, 0, 6}, {1, 0, 6}, {0, 1, 6}, {0, 0, 7}, {1, 0, 7}, {0, 1, 7}},
                33,
                18}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::vector<float>> points{{1, 1, 0}};  // unused, at a place used later
    std::vector<std::vector<int>> faces;
    const auto& fixed = grid;
    for (const auto* list : {&fixed, &k.extra})
      for (size_t i = 0; i < list->size(); i += 3) {
        faces.push_back({int(points.size()), int(points.size() + 1), int(points.size() + 2)});
        points.insert(points.end(), list->begin() + std::ptrdiff_t(i), list->begin() + std::ptrdiff_t(i + 3));
      }
    const std::string own = Object("own", {Vertices(points), Faces(faces)});
    // Converted at a scale (a scaled read joins nothing as read): the object's
    // vertices, edges and faces, and the conversion's totals.
    auto convert = [&](const std::vector<std::string>& objects, double scale, std::string* totals) {
      const std::string path = (dir / "corners.3ds").string();
      Write("corners.3ds", File(objects));
      core->inputScale = scale;
      *totals = Convert(path, "-", 0);
      core->inputScale = 1.0;
      std::vector<double> out;
      tag_DXF_DATA* c = ChunkOf(LayerNamed("own"));
      if (!c) return out;
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        out.insert(out.end(), {p->x / scale, p->y / scale, p->z / scale, std::signbit(p->x) ? 1.0 : 0.0});
      }
      for (int i = 0; i < c->edgeCount; ++i)
        out.insert(out.end(), {double(Get_Edge(c->edges, i)->startVertex), double(Get_Edge(c->edges, i)->endVertex)});
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        for (int j = 0; j < 3; ++j) out.insert(out.end(), {double(f->verts[j]), double(f->edges[j])});
      }
      return out;
    };
    auto model = [&](const std::vector<std::string>& objects, double scale) {
      std::string totals;
      std::vector<double> out = convert(objects, scale, &totals);
      EXPECT_EQ(totals.rfind("layers=2 ", 0), 0u) << totals;
      if (tag_DXF_DATA* c = ChunkOf(LayerNamed("own"))) { EXPECT_EQ(c->vertexCount, k.welded); }
      return out;
    };
    const std::vector<double> welded = model({own, Square("other")}, 2.0);
    EXPECT_EQ(model({own, Square("other")}, 1.0), welded);
    EXPECT_EQ(model({Square("other"), own}, 1.0), welded);
    for (const auto& objects : {std::vector<std::string>{Square("other"), own}, {own, Square("other")}}) {
      Read(File(objects));
      tag_DXF_DATA* c = ChunkOf(LayerNamed("own"));
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->vertexCount, k.asRead);
    }
    // Alone, it keeps every vertex of the file its faces use (all but the
    // first), as a read that joins nothing gives it.
    std::string lone;
    const std::vector<double> asFiled = convert({own}, 2.0, &lone);
    EXPECT_EQ(convert({own}, 1.0, &lone), asFiled);
    EXPECT_EQ(lone.rfind("layers=1 vertices=" + std::to_string(points.size() - 1) + " ", 0), 0u) << lone;
  }
}

// Instances become clone layers; the node hierarchy becomes parent links.
TEST_F(TdsTest, KeyframerClonesAndHierarchy) {
  auto header = [](const std::string& name, int parent) {
    std::string d = Str(name);
    U16(d, 0x4000), U16(d, 0), U16(d, uint32_t(parent));
    return C(0xB010, d);
  };
  auto node = [&](int id, const std::string& name, int parent, const std::string& instance = "",
                  std::vector<float> position = {0, 0, 0}) {
    std::string idData;
    U16(idData, uint32_t(id));
    std::vector<std::string> subs{C(0xB030, idData), header(name, parent)};
    if (!instance.empty()) subs.push_back(C(0xB011, Str(instance)));
    std::string track(14, '\0');
    track[10] = 1;
    U32(track, 0), U16(track, 0);
    for (float f : position) F(track, f);
    subs.push_back(C(0xB020, track));
    return C(0xB002, "", subs);
  };
  const std::string file =
      File({Material("A"), Square("BOX"), Square("ARM")},
           {C(0xB000, "", {node(0, "BOX", 0xFFFF), node(1, "BOX", 0xFFFF, "BOX01"), node(2, "BOX", 0xFFFF, "BOX01"),
                           node(3, "ARM", 0, "", {5, 0, 0}), C(0xB003, "")})});
  Read(file);
  std::vector<std::string> names;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) names.push_back(l->name);
  EXPECT_EQ(names, (std::vector<std::string>{"BOX", "ARM", "BOX01", "BOX01_001"}));
  EXPECT_EQ(LayerNamed("ARM")->parent, LayerNamed("BOX"));
  // The child moved by its own first key.
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("ARM")), 0)[2], (std::vector<double>{5, 0, 0}));

  core->set.scene.use3dsKeyFrame = 0;
  Read(file);
  EXPECT_EQ(LayerNamed("ARM")->parent, nullptr);
  EXPECT_NE(LayerNamed("BOX01_001"), nullptr);
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("ARM")), 0)[2], (std::vector<double>{0, 0, 0}));

  core->set.scene.use3dsKeyFrame = 1;
  // Nodes find their objects by the names the file gives, though the rules
  // make "A B" and "A_B" alike; an instance's clone holds 10 characters of
  // its name, and the change is said.
  testing::internal::CaptureStderr();
  const std::string path = (dir / "alike.3ds").string();
  const std::string nodes =
      C(0xB000, "", {node(0, "A B", 0xFFFF), node(1, "A_B", 0), node(2, "A B", 0xFFFF, "Instance of A")});
  Write("alike.3ds", File({Material("A"), Square("A B"), Square("A_B")}, {nodes}));
  const std::string totals = Convert(path, "-", 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(totals.rfind("layers=3 ", 0), 0u) << totals;
  ASSERT_NE(LayerNamed("A_B_1"), nullptr);
  ASSERT_NE(LayerNamed("A_B"), nullptr);
  EXPECT_EQ(LayerNamed("A_B")->parent, LayerNamed("A_B_1"));
  EXPECT_NE(LayerNamed("Instance_o"), nullptr);
  EXPECT_NE(said.find("\"A B\" as A_B_1"), std::string::npos) << said;
  EXPECT_NE(said.find("\"Instance of A\" as Instance_o"), std::string::npos) << said;

  // Parents that name each other end the walk.
  Read(File({Material("A"), Square("P"), Square("Q")},
            {C(0xB000, "", {node(0, "P", 1), node(1, "Q", 0)})}));
  EXPECT_EQ(FaceTotal(), 4);
}

TEST_F(TdsTest, TextFormReadsObjectsFacesAndMaterials) {
  const std::string text =
      "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n"
      "Named object: \"first\"\r\nTri-mesh, Vertices: 4     Faces: 2\r\nVertex list:\r\n"
      "Vertex 0:  X: 0 Y: 0 Z: 0 U: 0 V: 0\r\nVertex 1:  X: 1 Y: 0 Z: 0\r\n"
      "Vertex 2:  X: 1\tY: 1 Z: 0\r\nVertex 3:  X: 0 Y: 1 Z: 0\r\n"
      "Face list:\r\nMaterial:\"early\"\r\n"
      "Face 0:  A:1 B:2 C:3 AB:1 BC:1 CA:1\r\nMaterial:\"red\"\r\nSmoothing: 1\r\n"
      "Face 1:  A:0 B:1 C:9 AB:1 BC:1 CA:1\r\n"
      "Face 2:  A:0 B:2 C:3 AB:1 BC:1 CA:1\r\nMaterial:\"blue\"\r\n"
      "Named object: \"second\"\nTri-mesh Vertices: 99999999999999 Faces: 1\n";
  Read(text, "in.asc");
  ASSERT_EQ(Layers(), (std::vector<LayerSummary>{{"first", 1, 3, 3, 1}, {"first_1", 1, 3, 3, 1}}));
  tag_DXF_DATA* c = ChunkOf(LayerNamed("first"));
  // A 1, B 2, C 3 is the model face (3, 2, 1).
  EXPECT_EQ(FacePoints(c, 0), (std::vector<std::vector<double>>{{0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(Get_Connect(c->faces, 0)->uvFlag, 1);
  EXPECT_EQ(LayerNamed("first")->origLD.colorNumber, 7);
}

// Found by fuzzing: a second count line in one object once resized the
// counts past the vertex array already made.
TEST_F(TdsTest, SecondTriMeshLineInOneObjectIsIgnored) {
  const std::string text =
      "Named object: \"a\"\r\nTri-mesh, Vertices: 3     Faces: 1\r\nVertex list:\r\n"
      "Vertex 0:  X: 0 Y: 0 Z: 0\r\nTri-mesh, Vertices: 50     Faces: 1\r\n"
      "Vertex 1:  X: 1 Y: 0 Z: 0\r\nVertex 2:  X: 1 Y: 1 Z: 0\r\nVertex 3:  X: 5 Y: 5 Z: 5\r\n"
      "Vertex 4:  X: 6 Y: 6 Z: 6\r\nFace list:\r\nFace 0:  A:0 B:1 C:2 AB:1 BC:1 CA:1\r\n";
  Read(text, "twice.asc");
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"a", 1, 3, 3, 1}}));
}

// A file of over a megabyte is read in one pass whose bytes go back to the
// system behind it: the objects after that point, and the keyframer that
// names the first, still come out whole. Each object is a strip of quads
// in the peer's layout (three vertices of its own per triangle).
TEST_F(TdsTest, LargeFileReadPastItsDroppedBytes) {
  constexpr int kQuads = 3000, kObjects = 5;
  std::vector<std::string> objects;
  for (int k = 0; k < kObjects; ++k) {
    std::vector<std::vector<float>> points;
    std::vector<std::vector<int>> faces;
    for (int i = 0; i < kQuads; ++i) {
      const float x = float(i), z = float(k);
      const std::vector<float> a{x, 0, z}, b{x + 1, 0, z}, c{x + 1, 1, z}, d{x, 1, z};
      for (const auto& p : {a, b, c, a, c, d}) {
        if (points.size() % 3 == 0) faces.push_back({int(points.size()), int(points.size() + 1), int(points.size() + 2)});
        points.push_back(p);
      }
    }
    objects.push_back(Object("strip" + std::to_string(k), {Vertices(points), Faces(faces)}));
  }
  std::string node = Str("strip0");
  U16(node, 0), U16(node, 0), U16(node, 0xFFFF);
  const std::string bytes = File(objects, {C(0xB000, "", {C(0xB002, "", {C(0xB010, node), C(0xB011, Str("copy"))})})});
  ASSERT_GT(bytes.size(), (size_t(1) << 20) + bytes.size() / kObjects);  // an object past the first megabyte
  Write("large.3ds", bytes);
  const int vertices = 2 * (kQuads + 1), edges = 4 * kQuads + 1, faces = 2 * kQuads;
  const std::string totals = Convert((dir / "large.3ds").string(), "-", 0);
  EXPECT_EQ(totals.substr(0, totals.find(" grid")), "layers=" + std::to_string(kObjects + 1) +
                                                       " vertices=" + std::to_string((kObjects + 1) * vertices) +
                                                       " edges=" + std::to_string((kObjects + 1) * edges) +
                                                       " faces=" + std::to_string((kObjects + 1) * faces));
}

TEST_F(TdsTest, CorpusFilesGiveTheirFaceTotals) {
  CORPUS_PATH_OR_SKIP(corpus, "public-samples/3ds");
  const std::filesystem::path root = Corpus_Path("");
  struct Case {
    std::filesystem::path path;
    std::string totals;
  } cases[] = {
      // Nine boxes of twelve faces (the peer's 60 counts five distinct meshes).
      {root / "assimp-test-models/3DS/test1.3ds", "faces=108"},
      {root / "assimp-test-models/3DS/testFormatDetection", "faces="},
      // 3500 face records, of which the weld drops four with a repeated corner.
      {root / "public-samples/3ds/p47d_amiga.3ds", "faces=3496"},
      {root / "public-samples/3ds/furniture_meshlab.3ds", "faces=2184"},
      {root / "public-samples/3ds/I_SHP_3_3dsr3_1993.3DS", "faces="},
      {root / "public-samples/3ds_asc/TESTI.ASC", "layers=3 vertices="},
      {root / "public-samples/3ds_asc/UUSALKU.ASC", "faces="},
  };
  for (const Case& k : cases) {
    const std::string totals = Convert(k.path.string(), "-", 0);
    EXPECT_NE(totals.find(k.totals), std::string::npos) << k.path << ": " << totals;
  }
  EXPECT_NE(Convert((root / "public-samples/3ds_asc/TESTI.ASC").string(), "-", 0).find("faces=9"),
            std::string::npos);
}
