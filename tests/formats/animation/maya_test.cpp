// Maya ASCII output: the scene graph, materials and connections, the
// ranged value lists, faces in edge-loop form, textures, point clouds and
// grids. Every file also passes a check that needs no Maya: statements
// end with ";", quotes balance, each ranged list holds what its range
// declares and every face and edge number is in range.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwmaya.h"
#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "terrain/grid_fixture.h"
#include "writer_checks.h"
#include "xgl_fixture.h"

namespace {

// What a reader of the scene relies on, checked without one. Empty when
// the text is sound, else the first fault.
std::string Check_Ma(const std::string& text) {
  // First the text is cut into statements. One may span several lines and ends with the line whose
  // last character is ";", so a semicolon in the middle of a line does not split it.
  std::vector<std::string> statements;
  std::string cur;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.back() != '\r') return "line without CR LF: " + line;
    line.pop_back();
    // Comment lines are skipped between statements only. Within an open statement such a line is
    // kept as part of it.
    if (cur.empty() && line.rfind("//", 0) == 0) continue;
    cur += line + "\n";
    if (!line.empty() && line.back() == ';') {
      statements.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) return "statement without ';': " + cur;
  // The counts declared for the current mesh, with -1 for none yet. The seen values below are the
  // index at which the next range of each list must start, which is also how many entries have
  // been read.
  long long vertices = -1, edges = -1, faces = -1, uvs = -1;
  long long seenV = 0, seenE = 0, seenF = 0, seenUv = 0;
  for (const std::string& s : statements) {
    int quotes = 0;
    // A quote right after a backslash belongs to the string and is not counted, so an odd total
    // means a string was left open.
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == '"' && (i == 0 || s[i - 1] != '\\')) ++quotes;
    if (quotes % 2) return "unbalanced quotes: " + s;
    long long n, a, b;
    // A count statement, matched whole.
    auto count = [&](const char* attr, long long* out) {
      // Takes the single word after the number, semicolon included, so ".vt" cannot be mistaken
      // for another attribute that merely begins alike. A statement that does not match leaves the
      // count as it was.
      char tail[64] = {};
      if (std::sscanf(s.c_str(), "\tsetAttr -s %lld %63s", &n, tail) != 2 || std::string(tail) != attr) return;
      *out = n;
    };
    // A count that changes starts its list again at 0. A new mesh sets the counts back to -1, so
    // declaring the same size as the mesh before still registers as a change.
    long long was[4] = {vertices, edges, faces, uvs};
    count("\".vt\";", &vertices);
    count("\".ed\";", &edges);
    count("\".fc\";", &faces);
    count("\".uvst[0].uvsp\";", &uvs);
    if (vertices != was[0]) seenV = 0;
    if (edges != was[1]) seenE = 0;
    if (faces != was[2]) seenF = 0;
    if (uvs != was[3]) seenUv = 0;
    // Reads the rest of the statement as numbers, dropping a closing semicolon. The start must lie
    // past the header, since std::stod throws on a word such as -type.
    auto numbers = [&](size_t from) {
      std::vector<double> out;
      std::istringstream words(s.substr(from));
      for (std::string w; words >> w;) {
        if (w.back() == ';') w.pop_back();
        if (!w.empty()) out.push_back(std::stod(w));
      }
      return out;
    };
    const size_t close = s.find("]\"");
    // Both ends of a range are included, and it must begin where the last one stopped. [0:2] is
    // three vertices and so needs (2 - 0 + 1) * 3 = 9 numbers.
    if (std::sscanf(s.c_str(), "\tsetAttr \".vt[%lld:%lld]\"", &a, &b) == 2) {
      const auto v = numbers(close + 2);
      if (a != seenV || static_cast<long long>(v.size()) != (b - a + 1) * 3) return "vertex range: " + s;
      seenV = b + 1;
    } else if (std::sscanf(s.c_str(), "\tsetAttr \".ed[%lld:%lld]\"", &a, &b) == 2) {
      const auto v = numbers(close + 2);
      if (a != seenE || static_cast<long long>(v.size()) != (b - a + 1) * 3) return "edge range: " + s;
      // An edge is three numbers, of which the first two are its end vertices. They must exist and
      // differ; the third is not looked at.
      for (size_t i = 0; i < v.size(); i += 3)
        if (v[i] < 0 || v[i] >= vertices || v[i + 1] < 0 || v[i + 1] >= vertices || v[i] == v[i + 1])
          return "edge end out of range: " + s;
      seenE = b + 1;
    } else if (std::sscanf(s.c_str(), "\tsetAttr \".uvst[0].uvsp[%lld:%lld]\"", &a, &b) == 2) {
      // This header has a type after the range, so reading starts behind float2 and its closing
      // quote, seven characters in all.
      const auto v = numbers(s.find("float2\"") + 7);
      if (a != seenUv || static_cast<long long>(v.size()) != (b - a + 1) * 2) return "uv range: " + s;
      seenUv = b + 1;
    } else if (std::sscanf(s.c_str(), "\tsetAttr \".fc[%lld:%lld]\"", &a, &b) == 2) {
      if (a != seenF) return "face range start: " + s;
      long long count = 0;
      // Works line by line because the leading word decides the meaning: "f" lists a face's edges,
      // "mu" its UV indices, and other lines, the header among them, are passed over.
      std::istringstream lines(s);
      for (std::string l; std::getline(lines, l);) {
        std::istringstream w(l);
        std::string tag;
        long long k;
        w >> tag;
        if (tag != "f" && tag != "mu") continue;
        // A "mu" line has one more number ahead of its count: in "mu 0 3 1 2 0" the 0 is dropped
        // and 3 is the count.
        if (tag == "mu") w >> k;
        w >> k;
        for (long long i = 0; i < k; ++i) {
          std::string x;
          if (!(w >> x)) return "short face: " + l;
          if (x.back() == ';') x.pop_back();
          const long long e = std::stoll(x);
          // A negative number is an edge walked backwards, with -1 standing for edge 0 because 0
          // has no sign. With 3 edges, -3 means edge 2 and passes, while -4 would mean edge 3 and
          // fails.
          if (tag == "f" && (e >= edges || -e - 1 >= edges)) return "face edge out of range: " + l;
          if (tag == "mu" && (e < 0 || e >= uvs)) return "face uv out of range: " + l;
        }
        // UV lines belong to the face above them and must not raise the number of faces.
        if (tag == "f") ++count;
      }
      if (count != b - a + 1) return "face range count: " + s;
      seenF = b + 1;
    }
    // These statements come after a mesh's lists, so the lists must be complete here. The light
    // linker does this for the last mesh, which has no other mesh behind it.
    if (s.find("\".vn\"") != std::string::npos || s.find("createNode mesh") != std::string::npos ||
        s.find("createNode lightLinker") != std::string::npos) {
      // An undeclared count of -1 is taken as 0, so a transform without mesh data, or the first
      // mesh of the file, passes.
      if (seenV != std::max(vertices, 0LL) || seenE != std::max(edges, 0LL) || seenF != std::max(faces, 0LL))
        return "list shorter than declared before: " + s;
      if (uvs >= 0 && seenUv != uvs) return "uv list shorter than declared before: " + s;
      // Cleared after the checks above, which still need the numbers of the mesh before. A ".vn"
      // statement leaves them alone, as its mesh goes on.
      if (s.find("createNode mesh") != std::string::npos) vertices = edges = faces = uvs = -1, seenV = seenE = seenF = seenUv = 0;
    }
  }
  return "";
}

std::string Strip(int n, double y = 0) {
  // n vertices in a zig-zag, n - 2 triangles.
  std::string s = "<OBJECT><NAME>strip</NAME><MESH>";
  // Vertex i lies at x = i / 2 in whole numbers and z = i % 2. Four vertices give (0, 0), (0, 1),
  // (1, 0) and (1, 1).
  for (int i = 0; i < n; ++i)
    s += "<P ID=\"" + std::to_string(i) + "\">" + std::to_string(i / 2) + "," + std::to_string(y) + "," +
         std::to_string(i % 2) + "</P>";
  // Triangle i uses vertices i, i + 1 and i + 2, so neighbours share an edge. The loop adds 2 to i
  // instead of taking 2 from n, and a strip of fewer than three vertices simply has no faces.
  for (int i = 0; i + 2 < n; ++i)
    s += XglTriangle(0, (std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2)).c_str());
  // The WORLD element is left to the caller, which can then put further objects beside the strip.
  return s + "</MESH></OBJECT>";
}

const char kMaTriangle[] =
    "<WORLD><OBJECT><NAME>tri</NAME><MESH><MAT ID=\"0\"><DIFF>1,0,0</DIFF></MAT>"
    "<P ID=\"0\">1,3,-2</P><P ID=\"1\">2,3,-2</P><P ID=\"2\">1,3,-1</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH></OBJECT></WORLD>";
}  // namespace

class MayaTest : public XglTest {
 protected:
  void SetUp() override {
    XglTest::SetUp();
    core->quietMode = 1;
    // A scale of 1 lets the tests compare the coordinates written with those of the source text.
    for (double& s : core->outputScale) s = 1;
    core->exportFileKind = kKindMayaMa;
    core->set.out.outputType = kOutMayaMa;
  }
  // Writes the whole model, starting from its first layer, and returns the file's text for the
  // checks.
  std::string Save(const std::string& name) {
    const std::string path = (dir / name).string();
    rwmaya->Write_MA_File(path.c_str(), core->currentModel->firstDXF);
    return Slurp(path);
  }
};

TEST_F(MayaTest, OneTriangleLayer) {
  Read(kMaTriangle);
  ASSERT_EQ(Messages(), "");
  // Corners 0, 1, 2 and edges 0-1, 1-2, 2-0.
  tag_DXF_DATA* c = Chunks()[0];
  // Corners and edges are set by hand so that the edge numbers expected below are fixed. Edge k
  // runs from corner k to the next, and the remainder brings the last one back from 2 to 0.
  for (int k = 0; k < 3; ++k) {
    Face(c, 0)->verts[k] = k;
    Face(c, 0)->edges[k] = k;
    Get_Edge(c->edges, k)->startVertex = k;
    Get_Edge(c->edges, k)->endVertex = (k + 1) % 3;
  }
  // These two choices must come out as "film" and "inch" in the currentUnit line.
  core->set.anim.mayaTimeUnits = 5;
  core->set.anim.mayaLinearUnits = 4;
  const std::string text = Save("one.ma");
  EXPECT_EQ(Check_Ma(text), "");
  // The comparison stops before the time of saving, which differs from run to run.
  EXPECT_EQ(text.rfind("//Maya ASCII 6.0 scene\r\n//Name: one.ma\r\n//Last modified: ", 0), 0u) << text;
  EXPECT_NE(text.find("requires maya \"6.0\";\r\ncurrentUnit -l inch -a degree -t film;\r\n"), std::string::npos);
  // No root transform for one object; the layer's transform has no parent.
  EXPECT_NE(text.find("currentUnit -l inch -a degree -t film;\r\ncreateNode transform -n \"tri\";\r\n"
                      "createNode mesh -n \"tri_Shape\" -p \"tri\";\r\n"),
            std::string::npos)
      << text;
  // The face reads -2 -1 -3, that is edges 1, 0 and 2 walked backwards: 2 to 1, 1 to 0, 0 to 2.
  // The loop goes round the corners as 2, 1, 0, opposite to the order in which they were read.
  const char* lists =
      "\tsetAttr -s 3 \".vt\";\r\n"
      "\tsetAttr \".vt[0:2]\"  1.0 3.0 -2.0\r\n"
      "\t\t2.0 3.0 -2.0 1.0 3.0 -1.0;\r\n"
      "\tsetAttr -s 3 \".ed\";\r\n"
      "\tsetAttr \".ed[0:2]\"  0 1 0\r\n"
      "\t\t1 2 0 2 0 0;\r\n"
      "\tsetAttr -s 1 \".fc\";\r\n"
      "\tsetAttr \".fc[0:0]\" -type \"polyFaces\"\r\n"
      "\t\tf 3 -2 -1 -3;\r\n";
  EXPECT_NE(text.find(lists), std::string::npos) << text;
  for (const char* count : {"setAttr -s 3 \".lnk\";", "setAttr -s 3 \".st\";", "setAttr -s 3 \".s\";",
                            "setAttr -s 4 \".dsm\";", "setAttr -s 4 \".gn\";"})
    EXPECT_NE(text.find(count), std::string::npos) << count;
  EXPECT_NE(text.find("\tsetAttr \".c\" -type \"float3\" 1.0 0 0;\r\n"), std::string::npos);
  EXPECT_NE(text.find("connectAttr \"tri_Shape.iog\" \"tri_ShadeEngine.dsm\" -na;\r\n"), std::string::npos);
  // The closing comment is 18 characters long with its CR LF, and taking the text from there to
  // the end proves that nothing follows it.
  EXPECT_EQ(text.substr(text.size() - 18), "// End of one.ma\r\n");
  // Saving also records the full path in the model.
  EXPECT_EQ(core->currentModel->saveName, (dir / "one.ma").string());
}

TEST_F(MayaTest, LongListsSplitIntoRanges) {
  struct Case {
    int vertices;
    std::vector<std::string> heads;
  };
  // Sizes on both sides of the range limits: 166 entries for vertices and edges, 500 for faces. A
  // strip of n vertices has n - 2 faces and here 3 * (n - 2) edges, shared ones written twice. So
  // 503 vertices give 501 faces and 1503 edges, and the last edge range starts at 9 * 166 = 1494.
  const Case cases[] = {
      {166, {"\".vt[0:165]\"", "\".fc[0:163]\" -type \"polyFaces\""}},
      {167, {"\".vt[0:165]\"", "\".vt[166:166]\"", "\".fc[0:164]\" -type"}},
      {502, {"\".fc[0:499]\" -type \"polyFaces\"\r\n"}},
      {503, {"\".fc[0:499]\" -type \"polyFaces\"\r\n", "\tsetAttr \".fc[500:500]\"\r\n", "\".ed[1494:1502]\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertices);
    // Drops the strip of the previous case, so that the file holds the new one alone.
    core->Free_Object_Data_Memory();
    Read("<WORLD>" + Strip(c.vertices) + "</WORLD>");
    const std::string text = Save("strip.ma");
    EXPECT_EQ(Check_Ma(text), "");
    for (const std::string& h : c.heads) EXPECT_NE(text.find(h), std::string::npos) << h;
    // 502 vertices make exactly 500 faces and still fit one range; 503 make 501 and need a second,
    // whose header has no type.
    EXPECT_EQ(Count(text, "\tsetAttr \".fc["), c.vertices - 2 > 500 ? 2 : 1);
  }
}

TEST_F(MayaTest, QuadPairIsOneFourSidedFaceWithoutItsDiagonal) {
  Read("<WORLD>" + Strip(4) + "</WORLD>");
  // Joins the two triangles into a pair in the model. Whether they are written as one face still
  // depends on quadFace, so the same model serves both rounds.
  Make_Quad_Pair(Chunks()[0]);
  for (int quads : {0, 1}) {
    SCOPED_TRACE(quads);
    core->set.out.quadFace = quads;
    const std::string text = Save("quad.ma");
    EXPECT_EQ(Check_Ma(text), "");
    // The export must hand the user's setting back as it found it.
    EXPECT_EQ(core->set.out.quadFace, quads);
    // Two separate triangles bring three edges apiece, the diagonal twice, which makes 6. The
    // joined face keeps the 4 of its outline.
    EXPECT_NE(text.find(quads ? "\tsetAttr -s 4 \".ed\";" : "\tsetAttr -s 6 \".ed\";"), std::string::npos) << text;
    if (quads)
      EXPECT_NE(text.find("\t\tf 4 -4 -3 -2 -1;\r\n"), std::string::npos) << text;
    else
      EXPECT_EQ(Count(text, "\t\tf 3 "), 2);
  }
}

TEST_F(MayaTest, TextureCornersAndPathsAreWrittenSafely) {
  Read(kMaTriangle);
  tag_DXF_DATA* c = Chunks()[0];
  tag_DXF_LAYER* l = Layer("tri");
  l->hasTexels = 1;
  my_strcpy(l->origLD.textureDir, sizeof l->origLD.textureDir, "C:\\maps\\");
  // A name with quotes and a line break must stay inside one quoted string, or its rest would be
  // read as a statement of the scene. The line break is dropped, the quotes get a backslash, and
  // the backslashes of the folder become slashes.
  my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, "wo\"od\r\nsystem(\"rm\")");
  my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".bmp");
  // One pair per corner. The indices expected below number them by u and then v: (0, 0) is 0, (0,
  // 1) is 1 and (1, 0) is 2.
  const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, 0);
  // Stops the test here if there is no corner record, since the copy below writes into it.
  ASSERT_NE(x, nullptr);
  std::memcpy(x->uv, uv, sizeof uv);
  Face(c, 0)->uvFlag = 1;
  core->set.out.uvOut = 1;
  core->set.out.texturePathOut = 1;
  const std::string text = Save("tex.ma");
  EXPECT_EQ(Check_Ma(text), "");
  // Corners 2, 1, 0 carry (0, 1), (1, 0), (0, 0): distinct UVs 1, 2, 0.
  EXPECT_NE(text.find("\t\tf 3 -2 -1 -3\r\n\t\tmu 0 3 1 2 0;\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("setAttr \".ftn\" -type \"string\" \"C:/maps/wo\\\"odsystem(\\\"rm\\\").bmp\";\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("connectAttr -f tri_File.outColor tri_Material.color;"), std::string::npos);
}

TEST_F(MayaTest, RootNamesAndTheHierarchy) {
  Read("<WORLD>" + Strip(3) + "<OBJECT><NAME>arm</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P>"
       "<P ID=\"2\">0,0,1</P>" + XglTriangle(0) + "</MESH></OBJECT></WORLD>");
  // With two objects there is a root transform, named after the file without its extension.
  // Characters that do not fit a name become underscores, a leading digit gets one in front, and
  // the first letter is made a capital, even after the digit: "3dmodel" gives "_3Dmodel".
  for (const auto& [file, root] : {std::pair<const char*, const char*>{"car-2.ma", "Car_2"}, {"3dmodel.ma", "_3Dmodel"},
                                   {"my\"evil.ma", "My_evil"}}) {
    const std::string text = Save(file);
    EXPECT_EQ(Check_Ma(text), "") << file;
    EXPECT_NE(text.find(std::string("createNode transform -n \"") + root + "\";\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("createNode transform -n \"strip\" -p \"") + root + "\";"), std::string::npos);
  }
  // Along the tree: arm under strip, placed from strip's pivot (x, z, -y).
  tag_DXF_LAYER* strip = Layer("strip");
  tag_DXF_LAYER* arm = Layer("arm");
  // The strip's pivot (1, 2, 3) is written as 1, 3, -2. The arm's is taken relative to it, (2, 4,
  // 5) - (1, 2, 3) = (1, 2, 2), and written as 1, 2, -2.
  const double ps[3] = {1, 2, 3}, pa[3] = {2, 4, 5};
  std::memcpy(strip->jointValues, ps, sizeof ps);
  std::memcpy(arm->jointValues, pa, sizeof pa);
  // The inner call puts the strip at the top of the tree and returns its node, which the outer
  // call needs as the arm's parent.
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, strip), arm);
  core->set.out.hierarchyOutput = 1;
  const std::string text = Save("tree.ma");
  EXPECT_EQ(Check_Ma(text), "");
  EXPECT_EQ(core->set.out.hierarchyOutput, 1);
  EXPECT_NE(text.find("createNode transform -n \"strip\" -p \"Tree\";\r\n\tsetAttr \".t\" -type \"double3\" 1.0 3.0 -2.0;"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("createNode transform -n \"arm\" -p \"strip\";\r\n\tsetAttr \".t\" -type \"double3\" 1.0 2.0 -2.0;"),
            std::string::npos)
      << text;
}

TEST_F(MayaTest, OnePointCloudPoint) {
  Read("<WORLD><OBJECT><NAME>dots</NAME><MESH><P ID=\"0\">1,2,3</P><PT><PV1><PREF>0</PREF></PV1></PT></MESH>"
       "</OBJECT></WORLD>");
  core->set.out.savePointCloud = 1;
  core->set.out.vColorDivide = 0;
  const std::string text = Save("dots.ma");
  EXPECT_EQ(Check_Ma(text), "");
  // The list begins with its number of entries, so the first 1 is the count and the point's
  // coordinates follow.
  EXPECT_NE(text.find("\tsetAttr \".pos0\" -type \"vectorArray\" 1 1.0 2.0 3.0;\r\n"), std::string::npos) << text;
  for (const char* list : {"\".vel0\" -type \"vectorArray\" 1 0 0 0;\r\n", "\".mas0\" -type \"doubleArray\" 1 1;\r\n",
                           "\".id0\" -type \"doubleArray\" 1 0;\r\n", "\".ag0\" -type \"doubleArray\" 1 0;\r\n"})
    EXPECT_NE(text.find(list), std::string::npos) << list;
  EXPECT_NE(text.find("connectAttr \":time1.o\" \"dots_particleShape.cti\";"), std::string::npos);
  core->set.out.savePointCloud = 0;
  // The layer has a point but no faces, so with point clouds switched off there is nothing to
  // write and the text is empty.
  EXPECT_EQ(Save("none.ma"), "");
}

class MayaGridTest : public GridTest {};

TEST_F(MayaGridTest, GridIsOneShapeFedByTheGridOutput) {
  MakeGrid(3, 4, 1, 1, [](int r, int c) { return float(r + c); });
  tag_DXF_LAYER* layer = core->currentModel->currentGrid->proxyLayer;
  my_strcpy(layer->origLD.textureName, sizeof layer->origLD.textureName, "land");
  core->exportFileKind = kKindMayaMa;
  core->set.out.outputType = kOutMayaMa;
  for (int uv : {0, 1}) {
    SCOPED_TRACE(uv);
    core->set.out.uvOut = uv;
    // The counts below fit 2 by 3 points: rows 0 and 2, columns 0, 2 and 3, the last column kept
    // although the step would pass it. That is 6 vertices, 4 + 3 = 7 edges and 2 four-sided faces,
    // with the edge between the faces written once.
    Step(2);
    const std::string path = Out("grid.ma");
    rwmaya->Write_MA_File(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0);
    const std::string text = Slurp(path);
    EXPECT_EQ(Check_Ma(text), "");
    // The grid gets a single transform, without a root above it.
    EXPECT_EQ(Count(text, "createNode transform"), 1);
    EXPECT_NE(text.find("\tsetAttr -s 6 \".vt\";"), std::string::npos) << text;
    EXPECT_NE(text.find("\tsetAttr -s 7 \".ed\";"), std::string::npos) << text;
    EXPECT_NE(text.find("\tsetAttr -s 2 \".fc\";"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "\t\tmu 0 4 "), uv ? 2 : 0);
    // The texture's file node depends on UV output: the layer has a texture name in both rounds,
    // but the node may appear in the second one only. The loop value doubles as the expected
    // count.
    EXPECT_EQ(Count(text, "createNode file"), uv);
  }
}
