// Softimage dotXSI output: the fixed elements, materials, meshes flat,
// along the layer tree and as one object, safe names, an elevation grid
// streamed through the grid output, and every file checked for structure.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwxsi.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "support/corpus.h"
#include "terrain/grid_fixture.h"
#include "writer_checks.h"
#include "xgl_fixture.h"

namespace {
// Model (0,0,0), (1,0,0), (0,1,0): XGL keeps y up, the model z up.
const char kXsiTriangle[] =
    "<WORLD><OBJECT><NAME>tri</NAME><MESH><MAT ID=\"0\"><DIFF>1,0.5,0</DIFF><ALPHA>0.75</ALPHA></MAT>"
    "<P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,0,-1</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH></OBJECT></WORLD>";

// The square is split along the edge from point 1 to point 3, as triangles 0,1,3 and 1,2,3.
const char kXsiSquare[] =
    "<WORLD><OBJECT><NAME>sq</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">1,1,0</P>"
    "<P ID=\"3\">0,1,0</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>3</PREF></FV3></F>"
    "<F><FV1><PREF>1</PREF></FV1><FV2><PREF>2</PREF></FV2><FV3><PREF>3</PREF></FV3></F></MESH></OBJECT></WORLD>";

// The text of the first template with this head, to its closing brace.
std::string Xsi_Block(const std::string& text, const std::string& head) {
  // The first match counts, so a caller gives enough of the head, up to its brace if need be, to
  // tell it from longer names.
  const size_t at = text.find(head);
  if (at == std::string::npos) return "";
  // On the first line rfind finds no line break and gives npos; adding 1 wraps that to 0, the
  // start of the text.
  const size_t lineStart = text.rfind('\n', at) + 1;
  // The closing brace is sought at the head's own indent. Inner templates are indented deeper, so
  // their braces don't match; this needs indented output and a head that begins its line.
  const std::string close = "\r\n" + text.substr(lineStart, at - lineStart) + "}\r\n";
  const size_t end = text.find(close, at);
  return end == std::string::npos ? "" : text.substr(at, end + close.size() - at);
}

// Line ends and leading blanks are dropped, so the structure check works the same on indented and
// unindented output. Blank lines stay as empty strings because the check needs them as section
// separators.
std::vector<std::string> Lines_Of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    lines.push_back(start == std::string::npos ? "" : line.substr(start));
  }
  return lines;
}

// Reads an index line such as "0,1,2," as 0, 1, 2; the trailing comma adds no item. An item that
// does not start with a number makes stoll throw.
std::vector<long long> Numbers(const std::string& line) {
  std::vector<long long> out;
  std::istringstream in(line);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(std::stoll(item));
  return out;
}

// What a dotXSI loader relies on: every template closes, a template head
// is one name, each shape section holds the entries its count declares,
// each face list holds its polygons, corners and one index group per
// attribute, every index is inside its section, and every material a list
// names is in the library, whose count matches. Empty when sound.
std::string Check_Xsi(const std::string& text) {
  const std::vector<std::string> L = Lines_Of(text);
  if (L.empty() || L[0] != "xsi 0350txt 0032") return "header";
  // Kinds of the templates still open, innermost last; a closing brace pops one, and whatever is
  // left at the end was never closed.
  std::vector<std::string> open;
  std::map<std::string, long long> sections;  // of the shape last read
  std::vector<std::string> materials, named;
  // No list size equals -1, so a file without a material library fails the count test at the end.
  long long libraryCount = -1;
  for (size_t i = 1; i < L.size(); ++i) {
    const std::string& s = L[i];
    if (s == "}") {
      if (open.empty()) return "stray } at line " + std::to_string(i);
      open.pop_back();
      continue;
    }
    // Just lines that open a template are looked at. Their contents are checked by looking ahead
    // with k while i still visits each line, so the inner closing braces also reach the stack.
    if (s.empty() || s.back() != '{') continue;
    const std::string head = s.substr(0, s.size() - 2);
    const size_t blank = head.find(' ');
    const std::string kind = head.substr(0, blank);
    // One blank may part the kind from the name. A name such as "a b" would give a second blank
    // and is reported, as is a quote, brace, comma or semicolon.
    if (blank != std::string::npos && head.find_first_of(" \"{},;", blank + 1) != std::string::npos)
      return "bad head: " + s;
    open.push_back(kind);
    // stoll stops at the first character that is no digit, so the comma after a count does no
    // harm.
    if (kind == "SI_MaterialLibrary") libraryCount = std::stoll(L[i + 1]);
    if (kind == "SI_Material") materials.push_back(head.substr(blank + 1));
    if (kind == "SI_Shape") {
      sections.clear();
      size_t k = i + 3;  // past the list count and "ORDERED"
      // Each pass of the loop below takes one section: a blank line, the entry count, the quoted
      // name, then the entries up to the next blank line or brace.
      const long long lists = std::stoll(L[i + 1]);
      for (long long n = 0; n < lists; ++n) {
        if (k >= L.size() || !L[k].empty()) return "shape section without blank line";
        const long long count = std::stoll(L[k + 1]);
        // Drops the opening quote and the closing quote with its comma: "POSITION", has 11
        // characters, of which 8 are kept from the second on.
        const std::string name = L[k + 2].substr(1, L[k + 2].size() - 3);
        k += 3;
        if (name == "TEX_COORD_UV0") ++k;  // the projection name
        long long found = 0;
        while (k < L.size() && !L[k].empty() && L[k] != "}") ++found, ++k;
        // Entries are counted as lines, so the writer must put one entry on each line and the
        // declared count must equal the lines found.
        if (found != count) return name + " holds " + std::to_string(found) + " of " + std::to_string(count);
        sections[name] = count;
      }
      if (k >= L.size() || L[k] != "}") return "shape has more than its lists";
    }
    if (kind == "SI_PolygonList" || kind == "SI_TriangleList") {
      const bool polygons = kind == "SI_PolygonList";
      const long long count = std::stoll(L[i + 1]);
      // The list's attribute line leaves positions out, yet the first index group is theirs, so
      // POSITION is put in front by hand.
      std::vector<std::string> attributes = {"POSITION"};
      std::string attr = L[i + 2].substr(1, L[i + 2].size() - 3);
      // Splits at the bars: "NORMAL|COLOR" gives NORMAL from 0 to 6, then COLOR from 7 to the end,
      // where npos ends the loop.
      for (size_t at = 0; at != std::string::npos;) {
        const size_t bar = attr.find('|', at);
        attributes.push_back(attr.substr(at, bar == std::string::npos ? bar : bar - at));
        at = bar == std::string::npos ? bar : bar + 1;
      }
      // Kept for the end of the check, so a list may name its material whether or not the library
      // has been read yet.
      named.push_back(L[i + 3].substr(1, L[i + 3].size() - 3));
      size_t k = i + 4;
      // A triangle list gives no sizes, so each entry has 3 corners. A polygon list overwrites
      // these with its own sizes, which follow the total corner count.
      std::vector<long long> sizes(size_t(count), 3);
      if (polygons) {
        const long long corners = std::stoll(L[k++]);
        long long sum = 0;
        // Stores the size of each polygon and adds it up in one step: two quads give 4 and 4,
        // which must match a declared 8.
        for (long long& n : sizes) sum += n = std::stoll(L[k++]);
        if (sum != corners) return "corner count";
      }
      for (size_t g = 0; g < attributes.size(); ++g) {
        // A blank line stands before each index group, except the first group of a triangle list,
        // which follows the material name directly.
        if (g > 0 || polygons) {
          if (!L[k].empty()) return "index group without blank line";
          ++k;
        }
        for (long long p = 0; p < count; ++p, ++k) {
          // Each polygon has its own line in each group, with as many indexes as it has corners.
          const std::vector<long long> idx = Numbers(L[k]);
          if (idx.size() != size_t(sizes[size_t(p)])) return attributes[g] + " group size at line " + std::to_string(k);
          // The limit is the count of the section in the shape read last, so the shape must come
          // before its lists. An attribute without a section gets count 0 from the map, and any
          // index into it is out of range.
          for (long long x : idx)
            if (x < 0 || x >= sections[attributes[g]]) return attributes[g] + " index out of range at line " + std::to_string(k);
        }
      }
      if (L[k] != "}") return kind + " longer than declared at line " + std::to_string(k);
    }
  }
  if (!open.empty()) return "unclosed " + open.back();
  if (libraryCount != (long long)materials.size()) return "library count";
  for (const std::string& m : named)
    if (std::find(materials.begin(), materials.end(), m) == materials.end()) return "unknown material " + m;
  return "";
}
}  // namespace

class XsiTest : public XglTest {
 protected:
  void SetUp() override {
    XglTest::SetUp();
    core->quietMode = 1;
    for (double& s : core->outputScale) s = 1;
    core->exportFileKind = kKindXsi;
    core->set.out.outputType = kOutXsi;
  }
  std::string Save(const std::string& name) { return SaveTo((dir / name).string()); }
  // Takes a whole path, so a test can aim at a missing folder or a device as well as at the test
  // folder.
  std::string SaveTo(const std::string& path) {
    rwxsi->Write_XSI_File(path.c_str(), core->currentModel->firstDXF);
    // Asks for a regular file, not mere existence: /dev/full exists, and reading it gives zeros
    // without end.
    return std::filesystem::is_regular_file(path) ? Slurp(path) : "";
  }
};

TEST_F(XsiTest, OneTriangleFile) {
  Read(kXsiTriangle);
  ASSERT_EQ(Messages(), "");
  for (int k = 0; k < 3; ++k) Face(Chunks()[0], 0)->verts[k] = k;  // the reader stored them 2, 1, 0
  core->set.anim.xsiLights = 0;
  // The quotes must come out with a backslash and the line break must go, or the author's name
  // would end its quoted string early.
  my_strcpy(core->exportAuthorName, sizeof core->exportAuthorName, "Ann \"A\"\r\n");
  // The library is named after the file without its extension, first letter large and the rest
  // small: MY_model gives MATLIB-My_model.
  const std::string text = Save("MY_model.xsi");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Check_Xsi(text), "") << text;
  EXPECT_EQ(text.rfind("xsi 0350txt 0032\r\n\r\nSI_FileInfo {\r\n  \"\",\r\n  \"Ann \\\"A\\\"\",\r\n", 0), 0u) << text;
  // The 0.75 read as ALPHA is the fourth part of the diffuse colour, after 1, 0.5 and 0.
  EXPECT_NE(text.find("  \"Vexamorph 3D\",\r\n}\r\n\r\nSI_Scene {\r\n  \"FRAMES\",\r\n  0,\r\n  0,\r\n  30.0,\r\n}\r\n\r\n"
                      "SI_CoordinateSystem {\r\n  1,\r\n  0,\r\n  1,\r\n  0,\r\n  2,\r\n  5,\r\n}\r\n\r\n"
                      "SI_Angle {\r\n  0,\r\n}\r\n\r\nSI_Ambience {\r\n  0.3, 0.3, 0.3,\r\n}\r\n\r\n"
                      "SI_MaterialLibrary MATLIB-My_model {\r\n  1,\r\n  SI_Material MAT_tri {\r\n"
                      "    1.0;0.5;0;0.75;;\r\n    0;\r\n    0;0;0;;\r\n    0;0;0;;\r\n    1;\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("SI_Light"), std::string::npos);
  // Positions (x, z, -y), flat: no translation; one triangle list.
  const char* model =
      "\r\nSI_Model MDL-tri {\r\n"
      "  SI_Transform SRT-tri {\r\n    1.0, 1.0, 1.0,\r\n    0, 0, 0,\r\n    0, 0, 0,\r\n  }\r\n\r\n"
      "  SI_Mesh MSH-tri {\r\n    SI_Shape SHP-tri-ORG {\r\n      2,\r\n      \"ORDERED\",\r\n\r\n"
      "      3,\r\n      \"POSITION\",\r\n      0, 0, 0,\r\n      1.0, 0, 0,\r\n      0, 0, -1.0,\r\n\r\n"
      "      1,\r\n      \"NORMAL\",\r\n";
  EXPECT_NE(text.find(model), std::string::npos) << text;
  // All three corners lie in one plane and share a single normal, so the second index group is
  // 0,0,0. The position indexes keep the stored corner order.
  EXPECT_NE(text.find("    SI_TriangleList {\r\n      1,\r\n      \"NORMAL\",\r\n      \"MAT_tri\",\r\n      0,1,2,\r\n"
                      "\r\n      0,0,0,\r\n    }\r\n  }\r\n}\r\n"),
            std::string::npos)
      << text;

  // The same model is written again with lights on and indents off; Check_Xsi strips indents, so
  // it holds for this form too.
  core->set.anim.xsiLights = 1;
  core->set.out.noIndent = 1;
  const std::string lit = Save("lit.xsi");
  EXPECT_EQ(Check_Xsi(lit), "") << lit;
  EXPECT_EQ(Count(lit, "SI_Light light"), 4);
  EXPECT_NE(lit.find("SI_Light light1 {\r\n3,\r\n1.0, 1.0, 1.0,\r\n-1.0, 1.0, -1.0,\r\n-135.0, 45.0, 0,\r\n}"),
            std::string::npos)
      << lit;
  // A line break followed by a blank would be an indented line.
  EXPECT_EQ(lit.find("\r\n "), std::string::npos) << "no line is indented";
}

TEST_F(XsiTest, QuadPairIsOnePolygonWithQuadOutput) {
  Read(kXsiSquare);
  Make_Quad_Pair(Chunks()[0]);
  // Both forms are written from one model, so the quad save must also leave the faces fit for the
  // triangle save after it.
  for (int quads : {1, 0}) {
    SCOPED_TRACE(quads);
    core->set.out.quadFace = quads;
    const std::string text = Save("sq.xsi");
    EXPECT_EQ(core->set.out.quadFace, quads) << "given back";
    EXPECT_EQ(Check_Xsi(text), "") << text;
    if (quads) {
      EXPECT_EQ(text.find("SI_TriangleList"), std::string::npos);
      // The numbers are one polygon, four corners in total and a size of 4, then the merged
      // outline 0,1,2,3.
      EXPECT_NE(Xsi_Block(text, "SI_PolygonList {").find("      1,\r\n      \"NORMAL\",\r\n      \"MAT_sq\",\r\n      4,\r\n"
                                                     "      4,\r\n\r\n      0,1,2,3,\r\n"),
                std::string::npos)
          << text;
    } else {
      EXPECT_EQ(text.find("SI_PolygonList"), std::string::npos);
      // The pair is written split along 0-2, as 0,1,2 and 2,3,0, not along 1-3 as in the XGL text.
      EXPECT_NE(Xsi_Block(text, "SI_TriangleList {").find("      2,\r\n      \"NORMAL\",\r\n      \"MAT_sq\",\r\n"
                                                      "      0,1,2,\r\n      2,3,0,\r\n"),
                std::string::npos)
          << text;
    }
  }
}

// Unsafe characters in layer names would split a template head or end a
// quoted reference early; the names that replace them stay unique.
TEST_F(XsiTest, NamesAreMadeSafeAndStayUnique) {
  Read("<WORLD>" + Object("one", 0) + Object("two", 1) + Object("three", 2) + "</WORLD>");
  ASSERT_EQ(Messages(), "");
  // The layer is looked up by its old name while the arguments are worked out, before the copy
  // renames it. "a b" and "a_b" are chosen to meet: once the blank becomes an underscore, both are
  // a_b.
  my_strcpy(Layer("one")->name, sizeof Layer("one")->name, "a b");
  my_strcpy(Layer("two")->name, sizeof Layer("two")->name, "a_b");
  my_strcpy(Layer("three")->name, sizeof Layer("three")->name, "x\"{y},;z");
  const std::string text = Save("names.xsi");
  EXPECT_EQ(Check_Xsi(text), "") << text;
  // Counts by prefix, so it takes in both a_b0 and a_b1, the numbered names checked next.
  EXPECT_EQ(Count(text, "SI_Model MDL-a_b"), 2) << text;
  EXPECT_NE(text.find("SI_Model MDL-a_b0 {"), std::string::npos) << text;
  EXPECT_NE(text.find("SI_Model MDL-a_b1 {"), std::string::npos) << text;
  // Each unsafe character becomes one underscore: the quote and brace give two after x, and the
  // brace, comma and semicolon give three after y.
  EXPECT_NE(text.find("\"MAT_x__y___z\","), std::string::npos) << text;
  EXPECT_STREQ(Layer("a b")->name, "a b") << "the layer keeps its own name";
}

// A layer over two chunks: indexes continue across them, and a chunk
// without colours points its corners at the first colour.
TEST_F(XsiTest, ChunksOfOneLayerContinueTheirIndexes) {
  Read("<WORLD>" + Object("a", 0) + Object("a", 1) + "</WORLD>");
  // Two objects of one name must give two chunks on one shared layer; the rest of the test rests
  // on that.
  ASSERT_EQ(Chunks().size(), 2u);
  ASSERT_EQ(Chunks()[1]->layer, Chunks()[0]->layer);
  tag_CONNECT* f = Face(Chunks()[0], 0);
  f->vColorFlag = 1;
  tag_FACE_COLOURS* x = Face_Colours_Set(Chunks()[0]->faces, 0);
  ASSERT_NE(x, nullptr);
  // Corner colours are red with full alpha: parts 0 and 3 are set to 1. Only the first chunk gets
  // colours.
  for (int k = 0; k < 3; ++k) (*x)[k][0] = (*x)[k][3] = 1.0f;
  Layer("a")->hasVertexColors = 1;
  core->set.out.vertexColorsOut = 1;
  const std::string text = Save("two.xsi");
  EXPECT_EQ(Check_Xsi(text), "") << text;
  EXPECT_NE(text.find("      3,\r\n      \"ORDERED\","), std::string::npos) << "positions, normals, colours";
  EXPECT_NE(text.find("      6,\r\n      \"POSITION\","), std::string::npos) << text;
  // The second chunk's corners 2,1,0 become 5,4,3, moved up by the three positions of the first
  // chunk.
  EXPECT_NE(text.find("      \"NORMAL|COLOR\",\r\n      \"MAT_a\",\r\n      2,1,0,\r\n      5,4,3,\r\n"), std::string::npos)
      << text;
  // The three equal corner colours are written as one entry, so index 0 is the only one the colour
  // group can use.
  EXPECT_NE(text.find("      1,\r\n      \"COLOR\",\r\n      1.0, 0, 0, 1.0,\r\n"), std::string::npos) << text;
  EXPECT_NE(Xsi_Block(text, "SI_Material MAT_a {").find("    5;\r\n"), std::string::npos) << "vertex-colour shading";
}

TEST_F(XsiTest, HierarchyNestsModelsAndSkipsALayerThatIsOff) {
  Read("<WORLD>" + Object("hip", 0) + Object("mid", 1) + Object("leaf", 2) + "</WORLD>");
  Chain_Hip_Mid_Leaf(*core, Layer("hip"), Layer("mid"), Layer("leaf"));
  core->set.out.hierarchyOutput = 1;
  // Values other than zero, so that a centre which the writer cleared and did not restore would
  // show.
  const double centre[3] = {0.5, -0.5, 0.25};
  std::memcpy(core->currentModel->drawingCentre, centre, sizeof centre);
  const std::string text = Save("tree.xsi");
  EXPECT_EQ(Check_Xsi(text), "") << text;
  EXPECT_EQ(core->set.out.hierarchyOutput, 1);
  EXPECT_EQ(std::memcmp(core->currentModel->drawingCentre, centre, sizeof centre), 0);
  // The middle layer gets no model and no material, yet its child is still written, nested inside
  // hip.
  EXPECT_EQ(text.find("MDL-mid"), std::string::npos);
  EXPECT_EQ(Count(text, "SI_Material MAT_"), 2) << text;
  // hip at the top, placed at its pivot (x, z, -y); leaf two levels in,
  // placed from hip's pivot, inside hip's model.
  const size_t h = text.find("\r\nSI_Model MDL-hip {");
  const size_t l = text.find("\r\n    SI_Model MDL-leaf {");
  ASSERT_TRUE(h != std::string::npos && l != std::string::npos && h < l) << text;
  EXPECT_NE(Xsi_Block(text, "SI_Transform SRT-hip {").find("    1.0, 3.0, -2.0,\r\n"), std::string::npos) << text;
  // The offset is the difference of the pivots, (4,5,9) less (1,2,3) = (3,3,6), turned to (x, z,
  // -y) = 3, 6, -3. The leaf's corner (0,0,2) less its own pivot is (-4,-5,-7), written as -4, -7,
  // 5.
  EXPECT_NE(Xsi_Block(text, "SI_Transform SRT-leaf {").find("        3.0, 6.0, -3.0,\r\n"), std::string::npos) << text;
  // The leaf's corners are written from its own pivot (4, 5, 9).
  EXPECT_NE(Xsi_Block(text, "SI_Shape SHP-leaf-ORG {").find("-4.0, -7.0, 5.0,"), std::string::npos) << text;
  // The three braces close the leaf's mesh, the leaf's model and hip's model. A parent stays open
  // until its children are written, so hip's brace ends the file.
  const std::string end = "      }\r\n    }\r\n}\r\n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end) << "leaf, then hip closed after the meshes";

  // One mesh layer is written flat whatever the option says.
  Layer("leaf")->display = 0;
  // With mid and leaf both off, hip is the one mesh layer left although hierarchy output is still
  // on.
  const std::string flat = Save("flat.xsi");
  EXPECT_EQ(Check_Xsi(flat), "") << flat;
  // The line before the closing brace is the translation: zero here, where the tree output had
  // hip's pivot.
  EXPECT_NE(Xsi_Block(flat, "SI_Transform SRT-hip {").find("    0, 0, 0,\r\n  }"), std::string::npos) << flat;
}

TEST_F(XsiTest, OneObjectIsOneModelWithAListPerMaterialRun) {
  Read("<WORLD>" + Object("red", 0) + Object("blue", 1) + "</WORLD>");
  core->set.out.oneObject = 1;
  // Hierarchy and line output are asked for together with one object. The file must still hold a
  // single model, and both options must read 1 again afterwards.
  core->set.out.hierarchyOutput = 1;
  core->set.out.saveLines = 1;
  const std::string text = Save("whole.xsi");
  EXPECT_EQ(Check_Xsi(text), "") << text;
  EXPECT_EQ(Count(text, "SI_Model "), 1) << text;
  // With one object, model and mesh take the file's name instead of a layer's.
  EXPECT_NE(text.find("SI_Model MDL-whole {"), std::string::npos);
  EXPECT_NE(text.find("SI_Mesh MSH-whole {"), std::string::npos);
  EXPECT_NE(text.find("SI_MaterialLibrary MATLIB-Whole {\r\n  2,\r\n"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "SI_TriangleList {"), 2);
  // Each run of one material is a list of its own with one triangle here, and the runs keep the
  // order in which the objects were read.
  const size_t r = text.find("      1,\r\n      \"NORMAL\",\r\n      \"MAT_red\",\r\n");
  const size_t b = text.find("      1,\r\n      \"NORMAL\",\r\n      \"MAT_blue\",\r\n");
  EXPECT_TRUE(r != std::string::npos && b != std::string::npos && r < b) << text;
  EXPECT_EQ(core->set.out.hierarchyOutput, 1);
  EXPECT_EQ(core->set.out.saveLines, 1);
  // No shrunken list may stay hooked to the model after the write.
  EXPECT_EQ(core->currentModel->shrinkDXF, nullptr);
}

// Switched options, the output origin and the lists come back after a good
// write, a failed open and a write onto a full device; only the good write
// takes the file name, and the failed ones are counted.
TEST_F(XsiTest, OptionsComeBackOnEveryWayOut) {
  Read("<WORLD>" + Object("hip", 0) + Object("leg", 1) + "</WORLD>");
  // Puts leg under hip, so that hierarchy output has a tree to work on.
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, Layer("hip")),
                                               Layer("leg"));
  tag_OBJECT_DATA* m = core->currentModel;
  // The second path fails when the file is opened. The third opens, but Linux answers each write
  // to it with "no space left", so the failure comes later. The good way stands first because the
  // loop itself does not clear errorCount.
  const struct {
    const char* name;
    std::string path;
    bool good;
  } ways[] = {{"good", (dir / "ok.xsi").string(), true},
              {"no folder", (dir / "missing/x.xsi").string(), false},
              {"full device", "/dev/full", false}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    core->set.out.quadFace = core->set.out.avatarOut = core->set.out.hierarchyOutput = 1;
    // Set to a kind other than XSI on purpose: the writer must give back the kind it found, not
    // leave its own.
    core->exportFileKind = kKindXaml;
    m->drawingCentre[0] = 5, m->drawingCentre[1] = 6, m->drawingCentre[2] = 7;
    my_strcpy(m->saveName, sizeof m->saveName, "before");
    SaveTo(w.path);
    EXPECT_EQ(core->errorCount == 0, w.good);
    EXPECT_EQ(core->set.out.quadFace + core->set.out.avatarOut + core->set.out.hierarchyOutput, 3);
    EXPECT_EQ(core->exportFileKind, kKindXaml);
    // The weights tell the axes apart: 5 + 60 + 700 = 765, while x and y swapped would give 756.
    EXPECT_EQ(m->drawingCentre[0] + m->drawingCentre[1] * 10 + m->drawingCentre[2] * 100, 765);
    EXPECT_EQ(std::string(m->saveName), w.good ? w.path : "before");
    // The corner normal list is built for the write and must be unhooked from the chunk on the
    // failed ways as well.
    EXPECT_EQ(Chunk_Extra(m->firstDXF).vertNormList, nullptr);
  }
}

TEST_F(XsiTest, NothingToWriteMakesNoFile) {
  Read("<WORLD><OBJECT><NAME>dots</NAME><MESH><P ID=\"0\">0,0,0</P><PT><PV1><PREF>0</PREF></PV1></PT></MESH>"
       "</OBJECT></WORLD>");
  EXPECT_EQ(Save("none.xsi"), "");
  // Save also gives the empty text for an empty file, so the file's absence needs its own test.
  EXPECT_FALSE(std::filesystem::exists(dir / "none.xsi"));
}

TEST_F(XsiTest, ConvertsThroughTheSaveDispatch) {
  const std::string in = Write("sq.xgl", kXsiSquare);
  const std::string out = (dir / "sq.xsi").string();
  std::string totals, error;
  // Runs reading and writing in one call, with the writer chosen by the output type; 0 means
  // success, and the error text is shown otherwise.
  EXPECT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutXsi, &totals, &error), 0) << error;
  const std::string text = Slurp(out);
  EXPECT_EQ(Check_Xsi(text), "") << text;
}

// Public sample models, with quads, texture coordinates and normals asked
// for, come out structurally sound.
TEST_F(XsiTest, CorpusModelsConvertSoundly) {
  for (const char* name : {"OBJ/box.obj", "3DS/test1.3ds", "STL/Spider_ascii.stl"}) {
    SCOPED_TRACE(name);
    CORPUS_PATH_OR_SKIP(in, std::string("assimp-test-models/") + name);
    const std::string out = (dir / "corpus.xsi").string();
    // Set again for each model, so each conversion starts with the same three options whatever the
    // one before left behind.
    core->set.out.quadFace = core->set.out.uvOut = core->set.out.vertexNormalsOut = 1;
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutXsi, &totals, &error), 0) << error;
    const std::string text = Slurp(out);
    // A failure prints just the first 4000 characters, as these files can be long.
    EXPECT_EQ(Check_Xsi(text), "") << text.substr(0, 4000);
    EXPECT_NE(text.find("SI_Mesh MSH-"), std::string::npos);
  }
}

// ---- elevation grids ----

class XsiGridTest : public GridTest {};

TEST_F(XsiGridTest, GridIsOneModelOfQuadsWithCellNormalsAndMatchingTextureIndexes) {
  // 4 columns by 3 rows at step 2: 3 by 2 output vertices, 2 cells.
  MakeGrid(3, 4, 1, 1, [](int r, int c) { return float(r * 10 + c); });
  // The grid's name and texture come from this layer: "land" appears below in the transform,
  // material and image names.
  tag_DXF_LAYER* layer = core->currentModel->currentGrid->proxyLayer;
  my_strcpy(layer->origLD.textureName, sizeof layer->origLD.textureName, "land");
  my_strcpy(layer->origLD.textureExt, sizeof layer->origLD.textureExt, ".png");
  core->exportFileKind = kKindXsi;
  core->set.out.outputType = kOutXsi;
  core->set.out.texturePathOut = 0;
  // A grid is one model whatever this option says, and the option must still be on after the
  // write.
  core->set.out.hierarchyOutput = 1;
  for (int uv : {1, 0}) {
    SCOPED_TRACE(uv);
    core->set.out.uvOut = uv;
    Step(2);
    const std::string path = Out("grid.xsi");
    rwxsi->Write_XSI_File(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(core->set.out.hierarchyOutput, 1);
    // The pass marker must be back at 0, or later grid output would start in the wrong pass.
    EXPECT_EQ(core->TerrainFormats().demNormalsPass, 0);
    const std::string text = Slurp(path);
    EXPECT_EQ(Check_Xsi(text), "") << text;
    EXPECT_EQ(Count(text, "SI_Model "), 1);
    EXPECT_NE(text.find("SI_Transform SRT-land {\r\n    1.0, 1.0, 1.0,\r\n    0, 0, 0,\r\n    0, 0, 0,\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(uv ? "      3,\r\n      \"ORDERED\"," : "      2,\r\n      \"ORDERED\","), std::string::npos);
    EXPECT_NE(text.find("      6,\r\n      \"POSITION\",\r\n      0, 0, 0,\r\n"), std::string::npos) << text;
    // The last vertex is the far corner: column 3, row 2 at height 23.
    EXPECT_NE(text.find("      3.0, 23.0, -2.0,\r\n\r\n      2,\r\n      \"NORMAL\","), std::string::npos) << text;
    const std::string polygons = Xsi_Block(text, "SI_PolygonList {");
    // Two cells of four corners make 8, followed by the size of each cell.
    EXPECT_NE(polygons.find(uv ? "      \"NORMAL|TEX_COORD_UV0\",\r\n      \"MAT_land\",\r\n      8,\r\n      4,\r\n"
                               : "      \"NORMAL\",\r\n      \"MAT_land\",\r\n      8,\r\n      4,\r\n"),
              std::string::npos)
        << polygons;
    // Each cell has one normal, so all four corners of cell 0 point to normal 0 and those of cell
    // 1 to normal 1.
    EXPECT_NE(polygons.find("\r\n      0,0,0,0,\r\n      1,1,1,1,\r\n"), std::string::npos) << polygons;
    // Rows have 3 output vertices, so the second row starts at 3 and the first cell is 1,4,3,0.
    // With texture output the same line comes again in the texture group.
    EXPECT_EQ(Count(polygons, "      1,4,3,0,\r\n"), uv ? 2 : 1) << "texture indexes repeat the vertex indexes";
    if (uv) {
      // The texture section carries one extra line, the projection name, before its entries.
      // substr throws if the section is not there.
      const std::string tex = text.substr(text.find("\"TEX_COORD_UV0\",\r\n      \"Texture_Projection\",\r\n"));
      EXPECT_NE(tex.find("\r\n      1.0, 1.0,\r\n    }"), std::string::npos) << "the far corner last: " << tex;
      // With texturePathOut at 0 the image is the bare name and extension, without a folder.
      EXPECT_NE(Xsi_Block(text, "SI_Material MAT_land {").find("SI_Texture2D {\r\n      \"land.png\";\r\n      4;\r\n"),
                std::string::npos)
          << text;
    }
  }
}

// A 24 KB VRML extrusion that read within the budget made the writer take
// 1.4 GB more: its sorted lists of corner normals hold 40 bytes a corner,
// as much again as the model. They are weighed with the model before any
// file is made; a write they do not fit is refused with its reason.
TEST_F(XsiTest, CornerListsAreWeighedWithTheModelBeforeTheFileIsMade) {
  constexpr int kSide = 100;
  std::string mesh = "<WORLD><OBJECT><NAME>sheet</NAME><MESH>";
  // The third coordinate runs through 0, 2, 4, 1, 3, so the sheet is bumpy and neighbouring faces
  // differ in direction.
  for (int i = 0; i < kSide * kSide; ++i)
    mesh += "<P ID=\"" + std::to_string(i) + "\">" + std::to_string(i % kSide) + "," + std::to_string(i / kSide) +
            "," + std::to_string((i * 7) % 5) + "</P>";
  auto face = [](int a, int b, int c) {
    return "<F><FV1><PREF>" + std::to_string(a) + "</PREF></FV1><FV2><PREF>" + std::to_string(b) +
           "</PREF></FV2><FV3><PREF>" + std::to_string(c) + "</PREF></FV3></F>";
  };
  for (int y = 0; y + 1 < kSide; ++y)
    for (int x = 0; x + 1 < kSide; ++x) {
      // p is one corner of a cell and p + kSide the point one row on; the two triangles share the
      // edge between p + 1 and p + kSide.
      const int p = y * kSide + x;
      mesh += face(p, p + 1, p + kSide) + face(p + 1, p + kSide + 1, p + kSide);
    }
  // Read before any budget is set, so the small budget below weighs on the write alone.
  Read(mesh + "</MESH></OBJECT></WORLD>");
  // 99 * 99 cells * 2 triangles * 3 corners = 58806 corners; at 40 bytes each that is about 2.2
  // MB, which the message gives as 2 MB.
  const int64_t corners = int64_t(2 * (kSide - 1) * (kSide - 1)) * 3;
  for (const int64_t budgetMB : {4, 64}) {
    SCOPED_TRACE(budgetMB);
    // Message and error count are cleared for each budget, so the refusal in the first pass can't
    // be taken for one in the second.
    core->quietMessage[0] = 0;
    core->errorCount = 0;
    const std::string path = (dir / ("sheet" + std::to_string(budgetMB) + ".xsi")).string();
    std::string text;
    {
      // The shift turns megabytes into bytes, 4 into 4194304. The inner braces end the budget
      // before the results are checked.
      TReadBudgetScope budget(budgetMB << 20);
      text = SaveTo(path);
    }
    const bool fits = budgetMB == 64;
    EXPECT_EQ(std::filesystem::exists(path), fits);
    EXPECT_EQ(core->errorCount != 0, !fits);
    const std::string said = core->quietMessage;
    // The refusal starts with the path and one more character, so the sentence is expected at
    // path.size() + 1; when the write fits, it must not appear.
    EXPECT_EQ(said.find("The lists of the " + std::to_string(corners) + " face corners of this model would need "
                        "about 2 MB beside the model's "),
              fits ? std::string::npos : path.size() + 1)
        << said;
    if (fits) {
      EXPECT_EQ(Check_Xsi(text), "") << text.substr(0, 2000);
    }
  }
}
