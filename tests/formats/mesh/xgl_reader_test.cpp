#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "io/read_budget.h"
#include "model/paged.h"
#include "platform/win32/message_pump.h"
#include "support/corpus.h"
#include "xgl_fixture.h"

namespace {
const char kPositions[] =
    "<P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P "
    "ID=\"2\">0,1,0</P><P ID=\"3\">1,2,3</P>\n";

std::string Mat(int id, const char* diff, const char* extra = "") {
  return "<MAT ID=\"" + std::to_string(id) + "\"><DIFF>" + diff + "</DIFF>" + extra + "</MAT>\n";
}
}  // namespace

TEST_F(XglTest, PointsAndCornersChangeToTheModelsAxesAndOrder) {
  Read(std::string("<WORLD><OBJECT><NAME>tri</NAME><MESH>") + kPositions + XglTriangle(0, "0,1,3") +
       "</MESH></OBJECT></WORLD>");
  EXPECT_EQ(Messages(), "");
  auto chunks = Chunks();
  ASSERT_EQ(chunks.size(), 1u);
  tag_DXF_DATA* c = chunks[0];
  ASSERT_EQ(c->vertexCount, 3);
  ASSERT_EQ(c->faceCount, 1);
  EXPECT_EQ(c->edgeCount, 3);
  ASSERT_NE(c->layer, nullptr);
  EXPECT_STREQ(c->layer->name, "tri");
  tag_FVECTOR* p = Vertex(c, 2);  // file (1,2,3)
  EXPECT_DOUBLE_EQ(p->x, 1);
  EXPECT_DOUBLE_EQ(p->y, -3);
  EXPECT_DOUBLE_EQ(p->z, 2);
  tag_CONNECT* f = Face(c, 0);
  EXPECT_EQ(f->verts[0], 2);
  EXPECT_EQ(f->verts[1], 1);
  EXPECT_EQ(f->verts[2], 0);
  tag_EDGE* e = Get_Edge(c->edges, f->edges[0]);
  EXPECT_EQ(e->startVertex, 2);
  EXPECT_EQ(e->endVertex, 1);
}

TEST_F(XglTest, MaterialsGroupFacesIntoChunksOnTheObjectsLayer) {
  std::string mesh = std::string("<MESH>") + Mat(0, "1,0,0", "<ALPHA>0.25</ALPHA><SHINE>64</SHINE>") + Mat(1, "0,1") +
                     Mat(1, "0,0,1") + kPositions + XglTriangle(1) + XglTriangle(0) + XglTriangle(1, "1,2,3") +
                     "</MESH>";
  Read("<WORLD><OBJECT><NAME>two</NAME>" + mesh + "</OBJECT><OBJECT>" + mesh + "</OBJECT></WORLD>");
  EXPECT_EQ(Messages(), "");
  ASSERT_EQ(Chunks().size(), 4u);
  tag_DXF_LAYER* two = Layer("two");
  ASSERT_NE(two, nullptr);
  // The later of two materials with one ID wins; the layer ends with the group
  // built last.
  EXPECT_FLOAT_EQ(two->origLD.diffuseRGB[2], 1.0f);
  // An object without a name gives a layer per group.
  tag_DXF_LAYER* first = Layer("Object_0000");
  tag_DXF_LAYER* second = Layer("Object_0001");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(first->origLD.diffuseRGB[0], 1.0f);
  EXPECT_FLOAT_EQ(first->origLD.transparency1, 0.75f);
  EXPECT_FLOAT_EQ(first->origLD.shininess, 0.5f);
  EXPECT_FLOAT_EQ(second->origLD.diffuseRGB[2], 1.0f);
  int faces = 0;
  for (tag_DXF_DATA* c : Chunks())
    if (c->layer == second) faces += c->faceCount;
  EXPECT_EQ(faces, 2);
}

TEST_F(XglTest, FacesLinesAndPointsBecomeThreeChunksNumberedByTheirIds) {
  Read(
      "<MESH><P ID=\"10\">0,0,0</P><P ID=\"11\">1,0,0</P><P "
      "ID=\"12\">0,1,0</P><P ID=\"12\">5,5,5</P>"
      "<F><FV1><PREF>10</PREF></FV1><FV2><PREF>11</PREF></FV2><FV3><PREF>12</"
      "PREF></FV3></F>"
      "<L><LV1><PREF>10</PREF></LV1><LV2><PREF>12</PREF></LV2></L>"
      "<PT><PV1><PREF>11</PREF></PV1></PT></MESH>");
  EXPECT_EQ(Messages(), "Read XGL File: The point ID 12 was given to more than one point; the last of them was kept.\n");
  int meshes = 0, lines = 0, clouds = 0;
  for (tag_DXF_DATA* c : Chunks()) {
    if (c->faceCount) {
      ++meshes;
      EXPECT_EQ(c->vertexCount, 3);
      EXPECT_DOUBLE_EQ(Vertex(c, 2)->x, 5);  // the later position of ID 12
    } else if (c->edgeCount) {
      ++lines;
      EXPECT_EQ(c->vertexCount, 2);  // positions the line does not use are left out
      tag_EDGE* e = Get_Edge(c->edges, 0);
      EXPECT_EQ(e->endVertex, 1);
    } else {
      ++clouds;
      EXPECT_EQ(c->vertexCount, 1);
    }
  }
  EXPECT_EQ(meshes, 1);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(clouds, 1);
}

// IDs numbered across a file (0, 1, 2 and 100000) were taken as indexes of
// a table: 240 bytes were refused as 800 KB out of memory, and an ID of
// 2^32 + 1 wrapped to 1 and replaced that point without a word. IDs are names.
TEST_F(XglTest, PointIdsAreNamesNotTableIndexes) {
  auto mesh = [](const char* ids[4], const char* normal) {
    std::string m = "<MESH>";
    for (int k = 0; k < 4; ++k)
      m += std::string("<P ID=\"") + ids[k] + "\">" + std::to_string(k) + "," + std::to_string(k * k) + ",0</P>";
    m += std::string("<N ID=\"") + normal + "\">0,0,1</N>";
    for (const auto& f : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{1, 3, 2}}) {
      m += "<F>";
      for (int c = 0; c < 3; ++c)
        m += "<FV" + std::to_string(c + 1) + "><PREF>" + ids[f[size_t(c)]] + "</PREF><NREF>" + normal + "</NREF></FV" +
             std::to_string(c + 1) + ">";
      m += "</F>";
    }
    return m + "</MESH>";
  };
  const char* sparse[4] = {"0", "1", "2", "100000"};
  const char* wrapping[4] = {"0", "1", "2", "4294967297"};
  const char* negative[4] = {"-7", "-2147483649", "9223372036854775807", "3"};
  const char* huge[4] = {"0", "1", "2", "99999999999999999999"};  // past 64 bits: names nothing
  // "1e1" was read as 1 and took the place of the point "+1".
  const char* notWhole[4] = {"0", "+1", "2", "1e1"};
  struct Case {
    const char* what;
    const char** ids;
    const char* normal;
    int faces;
    const char* message;
  } cases[] = {
      {"sparse", sparse, "100000", 2, ""},
      {"past 32 bits", wrapping, "4294967296", 2, ""},
      {"negative and wide", negative, "-1", 2, ""},
      {"past 64 bits", huge, "0", 1,
       "Read XGL File: A face, line or point names a point that is not there; it was left out.\n"},
      {"not a whole number", notWhole, "0", 1,
       "Read XGL File: A face, line or point names a point that is not there; it was left out.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core->Free_Object_Data_Memory();
    ui.messages.clear();
    Read(mesh(c.ids, c.normal));
    EXPECT_EQ(Messages(), c.message);
    ASSERT_EQ(Chunks().size(), 1u);
    tag_DXF_DATA* chunk = Chunks()[0];
    ASSERT_EQ(chunk->faceCount, c.faces);
    EXPECT_EQ(chunk->vertexCount, c.faces + 2);
    // Every point keeps its own place; the file's y is the model's z.
    std::vector<double> zs;
    for (int i = 0; i < chunk->vertexCount; ++i) zs.push_back(Vertex(chunk, i)->z);
    std::sort(zs.begin(), zs.end());
    const std::vector<double> want = c.faces == 2 ? std::vector<double>{0, 1, 4, 9} : std::vector<double>{0, 1, 4};
    EXPECT_EQ(zs, want);
    EXPECT_FLOAT_EQ(Face_Extra_Set(chunk->faces, 0)->normals[0][1], -1.0f);  // the file's +z, turned
  }
}

// Faces, lines and points naming a point the mesh lacks are left out and
// counted once, even when a MESHREF builds the mesh twice.
TEST_F(XglTest, PrimitivesNamingMissingPointsAreLeftOutAndCounted) {
  Read(std::string("<WORLD><MESH ID=\"1\">") + kPositions + XglTriangle(0) + XglTriangle(0, "0,1,9") +
       "<L><LV1><PREF>0</PREF></LV1><LV2><PREF>-1</PREF></LV2></L><PT><PV1><PREF>4</PREF></PV1></PT></MESH>"
       "<OBJECT><NAME>a</NAME><MESHREF>1</MESHREF></OBJECT><OBJECT><NAME>b</NAME><MESHREF>1</MESHREF></OBJECT>"
       "</WORLD>");
  EXPECT_EQ(Messages(), "Read XGL File: 3 faces, lines and points name points that are not there; they were left out.\n");
  EXPECT_EQ(Chunks().size(), 2u);
  EXPECT_EQ(Total(&tag_DXF_DATA::faceCount), 2);
  EXPECT_EQ(Total(&tag_DXF_DATA::vertexCount), 6);
}

// A second point under an ID already used ("1" again, or "+1") replaced the
// first without a word. It still does, and the read says once how many IDs
// were given twice and which point each kept, however often a MESHREF
// builds the mesh.
TEST_F(XglTest, RepeatedPointIdsAreSaidOnceWithThePointKept) {
  const std::string once = std::string("<WORLD><MESH ID=\"1\">") + kPositions + "<P ID=\"+1\">5,0,0</P>" +
                           XglTriangle(0) + "</MESH><OBJECT><NAME>a</NAME><MESHREF>1</MESHREF></OBJECT>" +
                           "<OBJECT><NAME>b</NAME><MESHREF>1</MESHREF></OBJECT></WORLD>";
  Read(once);
  EXPECT_EQ(Messages(), "Read XGL File: The point ID 1 was given to more than one point; the last of them was kept.\n");
  ASSERT_EQ(Chunks().size(), 2u);
  for (tag_DXF_DATA* c : Chunks()) {
    double largest = 0;
    for (int i = 0; i < c->vertexCount; ++i) largest = std::max(largest, Vertex(c, i)->x);
    EXPECT_EQ(largest, 5) << "the later point of ID 1 stands for it";
  }
  core->Free_Object_Data_Memory();
  ui.messages.clear();
  Read(std::string("<MESH>") + kPositions + "<P ID=\"2\">0,7,0</P><P ID=\"2\">0,8,0</P><P ID=\"3\">1,2,4</P>" +
       XglTriangle(0) + "</MESH>");
  EXPECT_EQ(Messages(),
            "Read XGL File: 2 point IDs (the first 2) were each given to more than one point; the last point given "
            "each was kept.\n");
}

// 293 of 354 cuts of an XGL file gave part of its model with no word. A file
// that ends inside an element says so, and keeps what it read.
TEST_F(XglTest, FileCutShortSaysItEndsEarly) {
  const std::string whole = std::string("<WORLD><OBJECT><NAME>a</NAME><MESH>") + kPositions + XglTriangle(0) +
                            XglTriangle(0, "1,3,2") + "</MESH></OBJECT></WORLD>\n";
  const std::string said = "Read XGL File: The file ends inside an element: it was cut short. What comes before that "
                           "was read.\n";
  const std::string saidNothing = "Read XGL File: The file ends inside an element: it was cut short before any face, "
                                  "line or point, and nothing could be read.\n";
  for (size_t cut = 1; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    core->Free_Object_Data_Memory();
    ui.messages.clear();
    Read(whole.substr(0, cut));
    // Before the WORLD tag is whole nothing is open, and nothing is read.
    const bool open = cut >= std::strlen("<WORLD>") && cut < whole.size() - 1;
    EXPECT_EQ(Messages(), !open ? "" : Chunks().empty() ? saidNothing : said);
    EXPECT_LE(Total(&tag_DXF_DATA::faceCount), 2);
    EXPECT_EQ(core->errorCount, 0);
  }
  // A cut ZGL inflates to a cut text.
  core->Free_Object_Data_Memory();
  ui.messages.clear();
  const std::string zgl = Deflate(whole);
  Read(zgl.substr(0, zgl.size() * 2 / 3), "cut.zgl");
  EXPECT_TRUE(Messages().empty() || Messages() == said || Messages() == saidNothing) << Messages();
}

// A cut that left nothing to keep failed the read with the reason "What
// comes before that was read.": only a read that keeps something says so.
TEST_F(XglTest, ACutBeforeAnythingKeptFailsWithoutSayingItWasRead) {
  const std::string cut = "<WORLD><OBJECT><NAME>a</NAME><MESH><P ID=\"0\">0,0";
  std::string totals, error;
  EXPECT_NE(Vexa_Convert(*core, Write("cut.xgl", cut).c_str(), "-", 0, &totals, &error), 0);
  EXPECT_NE(error.find("cut short before any face, line or point, and nothing could be read"), std::string::npos)
      << error;
  EXPECT_EQ(error.find("What comes before that was read"), std::string::npos) << error;
}

TEST_F(XglTest, MeshRefsInstanceDefinitionsUnderTheirObjectsTransforms) {
  Read(std::string("<WORLD><MESH ID=\"5\">") + kPositions + XglTriangle(0) + "</MESH><MESH ID=\"6\">" + kPositions +
       XglTriangle(0) +
       "</MESH>"
       "<OBJECT><NAME>a</NAME><TRANSFORM><FORWARD>1,0,0</FORWARD><UP>0,1,0</"
       "UP><POSITION>0,0,10</POSITION>"
       "</TRANSFORM><MESHREF>5</MESHREF></OBJECT>"
       "<OBJECT><NAME>b</NAME><TRANSFORM><SCALE>1,2</SCALE></"
       "TRANSFORM><MESHREF>5</MESHREF>"
       "<OBJECT><NAME>*</NAME><MESH>" +
       kPositions + XglTriangle(0) + "</MESH></OBJECT></OBJECT></WORLD>");
  EXPECT_EQ(Messages(), "");
  auto chunks = Chunks();
  ASSERT_EQ(chunks.size(),
            2u);  // mesh 6 is never named; the "*" object is removed
  for (tag_DXF_DATA* c : chunks) {
    ASSERT_EQ(c->vertexCount, 3);
    tag_FVECTOR* p1 = Vertex(c, 1);  // file (1,0,0)
    tag_FVECTOR* p2 = Vertex(c, 2);  // file (0,1,0)
    if (std::string(c->layer->name) == "a") {
      // local x goes to -z, then (0,0,10) is added; then the axis change.
      EXPECT_NEAR(p1->x, 0, 1e-12);
      EXPECT_NEAR(p1->y, -9, 1e-12);
      EXPECT_NEAR(p1->z, 0, 1e-12);
    } else {
      EXPECT_STREQ(c->layer->name, "b");
      EXPECT_NEAR(p2->z, 2, 1e-12);  // y scaled by 2, z stays
    }
  }
  EXPECT_NE(Layer("Is_Asterisk"), nullptr);  // its layer stays
}

TEST_F(XglTest, DocumentWithoutWorldOrObjectsBuildsEveryMesh) {
  Read(std::string("<MESH>") + kPositions + XglTriangle(0) + "</MESH><MESH>" + kPositions + XglTriangle(0) + "</MESH>");
  EXPECT_EQ(Chunks().size(), 2u);
  // An unterminated mesh: the parse goes on after its opening tag.
  core->Free_Object_Data_Memory();
  Read(std::string("<WORLD><MESH>") + kPositions);
  EXPECT_EQ(Chunks().size(), 0u);
  EXPECT_NE(Messages().find("The file ends inside an element"), std::string::npos) << Messages();
}

TEST_F(XglTest, HostileSizesAndNestingGiveAMessageNotACrash) {
  Read(
      "<TEXTURE ID=\"0\"><TEXTURERGB WIDTH=\"65536\" "
      "HEIGHT=\"65536\">ff00ff</TEXTURERGB></TEXTURE>"
      "<TEXTURERGBA WIDTH=\"2147483647\" HEIGHT=\"2\">00</TEXTURERGBA>");
  EXPECT_NE(Messages().find("XGL Texture Image"), std::string::npos) << Messages();
  EXPECT_EQ(Chunks().size(), 0u);

  // Nesting past the stack's bound is said to be that, not a lack of memory.
  for (int levels : {900, 120000}) {
    core->Free_Object_Data_Memory();
    ui.messages.clear();
    std::string deep;
    for (int i = 0; i < levels; ++i) deep += "<OBJECT>";
    Read(deep + "<MESH>" + kPositions + XglTriangle(0) + "</MESH>");
    const bool refused = levels > TRwxgl::kMaxStackCapacity;
    EXPECT_EQ(Messages(), refused ? "XGL File Read Aborted: The objects of this XGL document are nested too deeply to be "
                                    "read.\n"
                                  : "Read XGL File: The file ends inside an element: it was cut short. What comes "
                                    "before that was read.\n");
    EXPECT_EQ(Chunks().size(), refused ? 0u : 1u) << levels;
  }
}

// An element left open once made every one around it read the rest of the
// text again: 20,000 open faces in 1.6 KB of ZGL read for minutes. It ends
// where the element around it ends, and the text is read once.
TEST_F(XglTest, UnclosedElementsEndWithTheElementAroundThem) {
  const std::string open = "<F><FV1><PREF>1</PREF></FV1>";
  std::string manyOpen;
  for (int i = 0; i < 20000; ++i) manyOpen += "<F><FV><PREF>1</PREF></FV>";
  struct Case {
    const char* name;
    std::string text;
    size_t chunks;
    int faces;
    const char* layer;  // a layer that must hold a chunk
    bool cut = false;   // the text ends inside an element
  } cases[] = {
      {"a face left open ends with its mesh",
       "<WORLD><MESH>" + std::string(kPositions) + open + "</MESH><MESH>" + kPositions + XglTriangle(0, "1,2,3") +
           "</MESH></WORLD>",
       2, 2, nullptr},
      {"a mesh left open ends with its object",
       "<WORLD><OBJECT><NAME>a</NAME><MESH>" + std::string(kPositions) + XglTriangle(0) +
           "</OBJECT><OBJECT><NAME>b</NAME><MESH>" + kPositions + XglTriangle(0) + "</MESH></OBJECT></WORLD>",
       2, 2, "b"},
      {"a name and a transform left open end with their object",
       "<WORLD><OBJECT><NAME>a<TRANSFORM><SCALE>2</OBJECT><OBJECT><NAME>b</NAME><MESH>" + std::string(kPositions) +
           XglTriangle(0) + "</MESH></OBJECT></WORLD>",
       1, 1, "b"},
      {"open faces to the end of the text are one face", "<WORLD><MESH>" + std::string(kPositions) + manyOpen, 1, 1,
       nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->Free_Object_Data_Memory();
    ui.messages.clear();
    Read(Deflate(c.text), "open.zgl");
    EXPECT_EQ(Messages().find("The file ends inside an element") != std::string::npos, c.cut) << Messages();
    EXPECT_EQ(Chunks().size(), c.chunks);
    EXPECT_EQ(Total(&tag_DXF_DATA::faceCount), c.faces);
    if (c.layer) {
      tag_DXF_LAYER* l = Layer(c.layer);
      ASSERT_NE(l, nullptr);
      int held = 0;
      for (tag_DXF_DATA* k : Chunks()) held += k->layer == l;
      EXPECT_EQ(held, 1);
    }
  }
  EXPECT_LT(Deflate(cases[3].text).size(), 2000u);
}

// A long read shows how far it is and stops on Esc or when the session is to
// end (SIGTERM), leaving nothing and saying nothing.
TEST_F(XglTest, ALongReadStopsOnEscapeOrASessionEnd) {
  std::string text = "<WORLD><MESH>" + std::string(kPositions);
  for (int i = 0; i < 20000; ++i) text += "<F><FV><PREF>1</PREF></FV>";
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Esc" : "session end");
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    ui.status.clear();
    ui.messages.clear();
    bool asked = false;
    SetMessagePump([&] {
      if (asked || ui.status.empty() || ui.status.back().rfind("Percent Read", 0) != 0) return;
      asked = true;
      if (escape)
        PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
      else
        RequestSessionEnd();
    });
    Read(text);
    SetMessagePump(nullptr);
    ClearSessionEnd();
    EXPECT_TRUE(asked);
    EXPECT_NE(core->errorCount, 0);
    EXPECT_EQ(Chunks().size(), 0u);
    EXPECT_EQ(Messages(), "");
  }
  core->errorCount = 0;
}

// Every MESHREF builds its mesh again: what the copies make is weighed before
// the first is built, so a small file of many references is refused at once.
TEST_F(XglTest, MeshRefCopiesAreWeighedBeforeTheBuild) {
  std::string mesh = "<MESH ID=\"1\">" + std::string(kPositions);
  for (int i = 0; i < 100; ++i) mesh += XglTriangle(0);
  mesh += "</MESH>";
  for (int refs : {20, 400}) {
    SCOPED_TRACE(refs);
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    ui.messages.clear();
    std::string text = "<WORLD>" + mesh;
    for (int i = 0; i < refs; ++i) text += "<OBJECT><MESHREF>1</MESHREF></OBJECT>";
    {
      TReadBudgetScope budget(int64_t(8) << 20);
      Read(text + "</WORLD>");
    }
    const bool refused = refs == 400;
    EXPECT_EQ(Total(&tag_DXF_DATA::faceCount), refused ? 0 : 100 * refs);
    EXPECT_EQ(core->errorCount != 0, refused);
    EXPECT_EQ(Messages().find("copies by MESHREF would need") != std::string::npos, refused) << Messages();
  }
  core->errorCount = 0;
}

TEST_F(XglTest, ZglIsReadAsTheSameTextAndNonZlibGivesNothing) {
  std::string text =
      std::string("<WORLD><OBJECT><NAME>z</NAME><MESH>") + kPositions + XglTriangle(0) + "</MESH></OBJECT></WORLD>";
  Read(Deflate(text), "t.ZGL");
  ASSERT_EQ(Chunks().size(), 1u);
  EXPECT_STREQ(Chunks()[0]->layer->name, "z");
  core->Free_Object_Data_Memory();
  Read(text, "plain.zgl");
  EXPECT_EQ(Chunks().size(), 0u);
  EXPECT_EQ(Messages(), "");
}

TEST_F(XglTest, CorpusFilesRead) {
  CORPUS_PATH_OR_SKIP(folder, "assimp-test-models/XGL");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".xgl" && ext != ".zgl") continue;
    ++files;
    core->Free_Object_Data_Memory();
    ui.messages.clear();
    rwxgl->Read_XGL_File(entry.path().string().c_str());
    EXPECT_EQ(core->errorCount, 0) << entry.path();
    EXPECT_EQ(Messages(), "") << entry.path();
    EXPECT_GT(Total(&tag_DXF_DATA::faceCount), 0) << entry.path();
  }
  EXPECT_GE(files, 4);
}

TEST_F(XglTest, InlinePicturesBecomeEmbeddedTexturesOfFacesWithCoordinates) {
  std::string face =
      "<F><TEXTUREREF>%T</TEXTUREREF><FV1><PREF>0</PREF><TC>0,0.25</TC></FV1><FV2><PREF>1</PREF><TC>1,0</TC></FV2>"
      "<FV3><PREF>2</PREF><TC>0,1</TC></FV3></F>";
  auto faceWith = [&](int t) {
    std::string f = face;
    f.replace(f.find("%T"), 2, std::to_string(t));
    return f;
  };
  Read(std::string("<WORLD>") +
       "<TEXTURE ID=\"0\"><TEXTURERGB WIDTH=\"2\" HEIGHT=\"1\">FF0010a0B0c0</TEXTURERGB><REPLACE/></TEXTURE>"
       "<TEXTURE ID=\"1\"><TEXTURERGB WIDTH=\"2\" HEIGHT=\"1\">\nFF0010a0B0c0</TEXTURERGB></TEXTURE>"
       "<TEXTURERGBA ID=\"7\" WIDTH=\"1\" HEIGHT=\"1\">0102zz04</TEXTURERGBA>"
       "<TEXTURE ID=\"2\"><TEXTURERGBAREF>7</TEXTURERGBAREF><TEXTURERGB WIDTH=\"1\" HEIGHT=\"1\">ffffff</TEXTURERGB>"
       "</TEXTURE>"
       "<OBJECT><NAME>a</NAME><MESH>" +
       kPositions + faceWith(0) + "</MESH></OBJECT><OBJECT><NAME>b</NAME><MESH>" + kPositions + faceWith(1) +
       "</MESH></OBJECT><OBJECT><NAME>c</NAME><MESH>" + kPositions + faceWith(2) +
       "</MESH></OBJECT><OBJECT><NAME>d</NAME><MESH>" + kPositions + XglTriangle(0) + "</MESH></OBJECT></WORLD>");
  EXPECT_EQ(Messages(), "");
  EXPECT_STREQ(Layer("a")->origLD.textureName, "uv_image_1");
  EXPECT_STREQ(Layer("a")->origLD.textureExt, ".png");
  EXPECT_STREQ(Layer("b")->origLD.textureName, "");  // a line break before the pixels: no picture
  EXPECT_STREQ(Layer("c")->origLD.textureName, "uv_image_2");
  EXPECT_STREQ(Layer("d")->origLD.textureName, "");  // no coordinates, no texture
  TMy_Pointer_List& images = core->currentModel->embeddedImages;
  ASSERT_EQ(images.GetCount(), 2);
  auto* rgb = static_cast<tag_EMBEDDED_IMAGE_FILE*>(images.GetItem(0));
  ASSERT_NE(rgb->bitmap, nullptr);
  ASSERT_EQ(rgb->bitmap->GetWidth(), 2);
  const uint8_t* row = rgb->bitmap->GetScanLine(0);
  EXPECT_EQ(row[0], 0x10);  // blue, green, red
  EXPECT_EQ(row[2], 0xFF);
  EXPECT_EQ(row[3], 0xC0);
  EXPECT_EQ(row[5], 0xA0);
  auto* rgba = static_cast<tag_EMBEDDED_IMAGE_FILE*>(images.GetItem(1));
  ASSERT_EQ(rgba->bitmap->GetPixelFormat(), pf32bit);
  row = rgba->bitmap->GetScanLine(0);
  EXPECT_EQ(row[0], 0x00);  // a character that is no digit counts 0
  EXPECT_EQ(row[2], 0x01);
  EXPECT_EQ(row[3], 0x04);
  // Texture coordinates are turned upside down with the axis change.
  tag_DXF_DATA* c = nullptr;
  for (tag_DXF_DATA* k : Chunks())
    if (k->layer == Layer("a")) c = k;
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).uv[2][1], 0.75f);  // the file's first corner is now the last
}

// A zlib stream whose header asks for a preset dictionary made inflating spin
// for ever (found by fuzzing).
TEST_F(XglTest, ZglAskingForAPresetDictionaryIsRefusedNotSpun) {
  const std::string needsDictionary = std::string("\x78\x20", 2) + std::string("\0\0\0\0", 4) + "zglzglzg";
  Read(needsDictionary, "dict.zgl");
  EXPECT_EQ(Chunks().size(), 0u);
}
