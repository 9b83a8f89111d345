// DirectX ".x" output: the text and binary encodings, names, frames flat,
// along the layer tree and as one object, materials and textures, and an
// elevation grid streamed through the grid output.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwdirectx.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "layers/layertree.h"
#include "model/mystring.h"
#include "terrain/grid_fixture.h"
#include "ui/wrappers.h"
#include "writer_checks.h"
#include "xgl_fixture.h"

namespace {
const char kDxTriangle[] =
    "<WORLD><OBJECT><NAME>tri</NAME><MESH><MAT ID=\"0\"><DIFF>1,0,0</DIFF><ALPHA>0.75</ALPHA><SHINE>64</SHINE></MAT>"
    "<P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,1,0</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH></OBJECT></WORLD>";

// A square of two triangles on one layer.
const char kSquare[] =
    "<WORLD><OBJECT><NAME>sq</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">1,1,0</P>"
    "<P ID=\"3\">0,1,0</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>3</PREF></FV3></F>"
    "<F><FV1><PREF>1</PREF></FV1><FV2><PREF>2</PREF></FV2><FV3><PREF>3</PREF></FV3></F></MESH></OBJECT></WORLD>";



// A reader of the binary token stream that checks what a loader relies on:
// braces balance, every list holds the count it declares, strings end with
// their semicolon. Collects names and lists in order.
struct Tokens {
  bool ok = true;
  std::string why;
  std::vector<std::string> names;
  std::vector<std::vector<uint32_t>> ints;
  std::vector<std::vector<float>> floats;
  std::vector<std::string> strings;
};
uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
  return v;
}
Tokens Parse_Binary(const std::string& b) {
  Tokens t;
  auto fail = [&](const std::string& why) {
    t.ok = false;
    t.why = why;
    return t;
  };
  if (b.compare(0, 16, "xof 0303bin 0032") != 0) return fail("header");
  size_t at = 16;
  int depth = 0;
  while (at < b.size()) {
    if (at + 2 > b.size()) return fail("cut token");
    const uint16_t token = uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
    at += 2;
    auto count = [&](size_t unit, uint32_t* n) {
      if (at + 4 > b.size()) return false;
      *n = Le32(b, at);
      at += 4;
      return at + size_t(*n) * unit <= b.size();
    };
    uint32_t n = 0;
    switch (token) {
      case 1:
      case 2:
        if (!count(1, &n)) return fail("cut text");
        (token == 1 ? t.names : t.strings).push_back(b.substr(at, n));
        at += n;
        if (token == 2) {
          if (at + 2 > b.size() || b[at] != 20 || b[at + 1] != 0) return fail("string without semicolon");
          at += 2;
        }
        break;
      case 6: {
        if (!count(4, &n)) return fail("cut integer list");
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < n; ++i, at += 4) v.push_back(Le32(b, at));
        t.ints.push_back(v);
        break;
      }
      case 7: {
        if (!count(4, &n)) return fail("cut float list");
        std::vector<float> v;
        for (uint32_t i = 0; i < n; ++i, at += 4) {
          uint32_t u = Le32(b, at);
          float f;
          std::memcpy(&f, &u, 4);
          v.push_back(f);
        }
        t.floats.push_back(v);
        break;
      }
      case 10: ++depth; break;
      case 11:
        if (--depth < 0) return fail("unbalanced close");
        break;
      default: return fail("token " + std::to_string(token));
    }
  }
  if (depth != 0) return fail("unclosed block");
  return t;
}
}  // namespace

class DirectxTest : public XglTest {
 protected:
  void SetUp() override {
    XglTest::SetUp();
    core->quietMode = 1;
    for (double& s : core->outputScale) s = 1;
    core->exportFileKind = kKindDirectX;
  }
  std::string Save(const std::string& name, int outputType = kOutDirectXAscii) {
    const std::string path = (dir / name).string();
    core->set.out.outputType = outputType;
    rwdirectx->Write_DirectX_File(path.c_str(), core->currentModel->firstDXF);
    return path;
  }
  // The text between a block's head and its closing brace at the same indent.
  static std::string Block(const std::string& text, const std::string& head) {
    const size_t at = text.find(head);
    if (at == std::string::npos) return "";
    const size_t lineStart = text.rfind('\n', at) + 1;
    const std::string close = "\r\n" + text.substr(lineStart, at - lineStart) + "}\r\n";
    const size_t end = text.find(close, at);
    return end == std::string::npos ? "" : text.substr(at, end + close.size() - at);
  }
};

TEST_F(DirectxTest, OneTriangleAsText) {
  Read(kDxTriangle);
  ASSERT_EQ(Messages(), "");
  const std::string text = Slurp(Save("one.x"));
  EXPECT_EQ(core->errorCount, 0);
  const char* expected =
      "xof 0303txt 0032\r\n"
      "\r\n"
      "Header {\r\n"
      "  1;\r\n"
      "  0;\r\n"
      "  1;\r\n"
      "}\r\n"
      "\r\n"
      "Frame Frame_one {\r\n"
      "  FrameTransformMatrix {\r\n"
      "    1.0, 0, 0, 0,\r\n"
      "    0, 1.0, 0, 0,\r\n"
      "    0, 0, 1.0, 0,\r\n"
      "    0, 0, 0, 1.0;;\r\n"
      "  }\r\n"
      "\r\n"
      "\r\n"
      "  Frame Frame_tri {\r\n"
      "    FrameTransformMatrix {\r\n"
      "      1.0, 0, 0, 0,\r\n"
      "      0, 1.0, 0, 0,\r\n"
      "      0, 0, 1.0, 0,\r\n"
      "      0, 0, 0, 1.0;;\r\n"
      "    }\r\n"
      "\r\n"
      "    Mesh tri {\r\n"
      "      3;\r\n";
  EXPECT_EQ(text.substr(0, std::strlen(expected)), expected) << text;
  // Faces keep their stored corner order (the reader stored this one as
  // 2, 1, 0); one material for the one layer.
  EXPECT_NE(text.find("      1;\r\n      3;2,1,0;;\r\n\r\n      MeshMaterialList {\r\n        1;\r\n        1;\r\n"
                      "        0;\r\n\r\n        Material Mat_tri {\r\n          1.0;0;0;0.75;;\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("          64.0;\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 17), "    }\r\n  }\r\n\r\n}\r\n");
  EXPECT_EQ(Count(text, "{"), Count(text, "}"));
}

TEST_F(DirectxTest, QuadPairIsOneFourCornerFaceWithQuadOutput) {
  Read(kSquare);
  Make_Quad_Pair(Chunks()[0]);
  for (int quads : {1, 0}) {
    SCOPED_TRACE(quads);
    core->set.out.quadFace = quads;
    core->set.out.vertexNormalsOut = 1;
    const std::string text = Slurp(Save("sq.x"));
    EXPECT_EQ(core->set.out.quadFace, quads) << "given back";
    const std::string mesh = Block(text, "Mesh sq {");
    if (quads) {
      EXPECT_NE(mesh.find("      1;\r\n      4;3,0,1,2;;\r\n"), std::string::npos) << mesh;
      EXPECT_NE(Block(text, "MeshNormals {").find("4;"), std::string::npos) << text;
    } else {
      EXPECT_NE(mesh.find("      2;\r\n      3;0,1,2;,\r\n      3;2,3,0;;\r\n"), std::string::npos) << mesh;
    }
    // The normals and material lists carry one entry per written face.
    EXPECT_NE(Block(text, "MeshMaterialList {").find(quads ? "        1;\r\n        0;\r\n"
                                                           : "        2;\r\n        0,\r\n        0;\r\n"),
              std::string::npos)
        << text;
  }
}

TEST_F(DirectxTest, BinaryFileIsWellFormedTokens) {
  Read(kSquare);
  core->set.out.vertexNormalsOut = 1;
  const std::string bytes = Slurp(Save("sq.x", kOutDirectX));
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(bytes.substr(0, 16), "xof 0303bin 0032");
  const Tokens t = Parse_Binary(bytes);
  ASSERT_TRUE(t.ok) << t.why;
  const std::vector<std::string> names = {"Header", "Frame", "Frame_sq", "FrameTransformMatrix", "Frame", "Frame_sq",
                                          "FrameTransformMatrix", "Mesh", "sq", "MeshNormals", "MeshMaterialList",
                                          "Material", "Mat_sq"};
  EXPECT_EQ(t.names, names);
  ASSERT_GE(t.ints.size(), 4u);
  EXPECT_EQ(t.ints[0], (std::vector<uint32_t>{1, 0, 1}));
  EXPECT_EQ(t.ints[1], (std::vector<uint32_t>{4}));  // vertices
  // Face list: the count, then 3 and three corners for each face.
  EXPECT_EQ(t.ints[2], (std::vector<uint32_t>{2, 3, 3, 1, 0, 3, 3, 2, 1}));
  ASSERT_GE(t.floats.size(), 3u);
  EXPECT_EQ(t.floats[0].size(), 16u);
  EXPECT_EQ(t.floats[2].size(), 12u);
  EXPECT_FLOAT_EQ(t.floats[2][3], 1.0f);
  // Material list: 1 material, 2 faces, index 0 each.
  EXPECT_EQ(t.ints.back(), (std::vector<uint32_t>{1, 2, 0, 0}));
  EXPECT_EQ(t.floats.back().size(), 11u);
}

TEST_F(DirectxTest, NamesTakePrefixesOrAnUnderscore) {
  Read("<WORLD>" + Object("7up", 0) + Object("-dash", 1) + Object("$cash", 2) + "</WORLD>");
  ASSERT_EQ(Messages(), "");
  struct Case {
    int prefixes;
    const char* frameText;
  };
  core->directxFramePrefix[0] = 0;  // an empty prefix becomes the default and stays so
  core->set.anim.xFramePrefixUse = core->set.anim.xMaterialPrefixUse = 1;
  std::string text = Slurp(Save("names.x"));
  EXPECT_STREQ(core->directxFramePrefix, "Frame_");
  EXPECT_STREQ(core->directxMaterialPrefix, "Mat_");
  for (const char* head : {"Frame Frame_7up {", "Mesh _7up {", "Material Mat_7up {", "Frame Frame_-dash {",
                           "Mesh -dash {", "Frame Frame_$cash {", "Mesh $cash {", "Frame Frame_names {"})
    EXPECT_NE(text.find(head), std::string::npos) << head << "\n" << text;
  core->set.anim.xFramePrefixUse = core->set.anim.xMaterialPrefixUse = 0;
  text = Slurp(Save("names.x"));
  for (const char* head : {"Frame _7up {", "Mesh _7up {", "Material _7up {", "Frame _-dash {", "Mesh -dash {",
                           "Material _-dash {", "Frame _$cash {", "Mesh $cash {", "Frame names {"})
    EXPECT_NE(text.find(head), std::string::npos) << head << "\n" << text;
}

TEST_F(DirectxTest, HierarchyNestsFramesAndSkipsALayerThatIsOff) {
  Read("<WORLD>" + Object("hip", 0) + Object("mid", 1) + Object("leaf", 2) + Object("lines", 3) + "</WORLD>");
  Chain_Hip_Mid_Leaf(*core, Layer("hip"), Layer("mid"), Layer("leaf"));
  Layer("lines")->display = 0;
  core->set.out.hierarchyOutput = 1;
  const double centre[3] = {0.5, -0.5, 0.25};
  std::memcpy(core->currentModel->drawingCentre, centre, sizeof centre);
  const std::string text = Slurp(Save("tree.x"));
  EXPECT_EQ(core->set.out.hierarchyOutput, 1);
  EXPECT_EQ(std::memcmp(core->currentModel->drawingCentre, centre, sizeof centre), 0);
  EXPECT_EQ(text.find("Frame_mid"), std::string::npos);
  // hip under the root, leaf two levels below hip, placed from hip's pivot (x, z, y).
  const size_t h = text.find("\r\n  Frame Frame_hip {");
  const size_t l = text.find("\r\n      Frame Frame_leaf {");
  ASSERT_TRUE(h != std::string::npos && l != std::string::npos && h < l) << text;
  EXPECT_NE(text.find("      1.0, 3.0, 2.0, 1.0;;", h), std::string::npos) << text;
  EXPECT_NE(text.find("        3.0, 6.0, 3.0, 1.0;;", l), std::string::npos) << text;
  // The leaf's corners are written from its own pivot.
  EXPECT_NE(Block(text, "Mesh leaf {").find("-4.0; -7.0; -5.0;,"), std::string::npos) << Block(text, "Mesh leaf {");
  EXPECT_EQ(Count(text, "{"), Count(text, "}"));
}

TEST_F(DirectxTest, OneObjectHasOneFrameAndAMaterialPerLayer) {
  Read("<WORLD>" + Object("red", 0) + Object("blue", 1) + "</WORLD>");
  core->set.out.oneObject = 1;
  core->set.out.hierarchyOutput = 1;
  core->set.out.saveLines = 1;
  core->set.out.savePointCloud = 1;
  const std::string text = Slurp(Save("whole.x"));
  EXPECT_EQ(Count(text, "Frame "), 1) << text;
  EXPECT_NE(text.find("\r\nFrame Frame_whole {"), std::string::npos) << text;
  EXPECT_NE(text.find("Mesh whole {"), std::string::npos);
  EXPECT_NE(text.find("Material Mat_red {"), std::string::npos);
  EXPECT_NE(text.find("Material Mat_blue {"), std::string::npos);
  EXPECT_NE(Block(text, "MeshMaterialList {").find("      2;\r\n      2;\r\n      0,\r\n      1;\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(core->set.out.hierarchyOutput, 1);
  EXPECT_EQ(core->set.out.saveLines, 1);
  EXPECT_EQ(core->set.out.savePointCloud, 1);
  EXPECT_EQ(core->currentModel->shrinkDXF, nullptr);
}

TEST_F(DirectxTest, TextureNamesAreQuotedSafely) {
  Read(kDxTriangle);
  tag_DXF_DATA* c = Chunks()[0];
  tag_DXF_LAYER* l = Layer("tri");
  l->hasTexels = 1;
  my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, "a\"b\\c");
  my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".png");
  tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, 0);
  ASSERT_NE(x, nullptr);
  for (int i = 0; i < 3; ++i) x->uv[i][0] = float(i) * 0.5f;
  Face(c, 0)->uvFlag = 1;
  core->set.out.uvOut = 1;
  core->set.out.texturePathOut = 0;
  const std::string text = Slurp(Save("tex.x"));
  EXPECT_NE(text.find("TextureFilename {\r\n            \"a\\\"b\\\\c.png\";\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MeshTextureCoords  {\r\n        3;\r\n"), std::string::npos) << text;
  const Tokens t = Parse_Binary(Slurp(Save("tex.x", kOutDirectX)));
  ASSERT_TRUE(t.ok) << t.why;
  EXPECT_EQ(t.strings, std::vector<std::string>{"a\"b\\c.png"});
}

TEST_F(DirectxTest, NothingToWriteMakesNoFile) {
  Read("<WORLD><OBJECT><NAME>dots</NAME><MESH><P ID=\"0\">0,0,0</P><PT><PV1><PREF>0</PREF></PV1></PT></MESH>"
       "</OBJECT></WORLD>");
  core->set.out.savePointCloud = 1;
  EXPECT_FALSE(std::filesystem::exists(Save("none.x")));
}

// Formats that are identified but not read: the refusal is shown in a box,
// and in a quiet run it goes to stderr and becomes the conversion's error.
TEST_F(DirectxTest, IdentifiedFormatsAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    const char* text;
    int inputType;  // as picked in the open box, or -1
    int identified;
    const char* said;
  };
  const Case cases[] = {
      {"in.x", "xof 0303txt 0032\r\nHeader { 1; 0; 1; }\r\n", -1, kInDirectX, "Read DirectX File: Not currently supported."},
      {"in.xsi", "xsi 0350txt 0032\r\n", -1, kInXsi, "Read XSI File: Not currently supported."},
      {"in.xaml", "<Page xmlns=\"x\"></Page>\r\n", kInXaml, kInXaml, "Reading XAML files: Not currently supported."},
      {"in.x3d", "<X3D><Scene/></X3D>\n", kInX3d, kInX3d, "Reading X3D files: Not currently supported."},
      {"in.iv", "#Inventor V2.0 ascii\n", kInOpenInventor, kInOpenInventor,
       "Reading Open Inventor files: Not currently supported."},
  };
  core->quietMode = 0;
  Reader_For_Kind(kKindDirectX)(*core, "in.x");
  EXPECT_EQ(Messages(), "Read DirectX File: Not currently supported.\n");
  core->quietMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = Write(c.name, c.text);
    std::string totals, error;
    testing::internal::CaptureStderr();
    EXPECT_NE(Vexa_Convert(*core, in.c_str(), (dir / "o.stl").string().c_str(), kOutStlAscii, &totals, &error,
                           c.inputType),
              0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(core->set.io.inputType, c.identified) << error;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(error.find("Not currently supported."), std::string::npos) << error;
  }
}

TEST_F(DirectxTest, ConvertsThroughTheSaveDispatch) {
  const std::string in = Write("sq.xgl", kSquare);
  for (int type : {kOutDirectXAscii, kOutDirectX}) {
    std::string totals, error;
    const std::string out = (dir / (type == kOutDirectX ? "b.x" : "t.x")).string();
    EXPECT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), type, &totals, &error), 0) << error;
    const std::string bytes = Slurp(out);
    EXPECT_EQ(bytes.substr(0, 16), type == kOutDirectX ? "xof 0303bin 0032" : "xof 0303txt 0032");
  }
}

// ---- elevation grids ----

class DirectxGridTest : public GridTest {};

TEST_F(DirectxGridTest, GridIsOneMeshOfQuadsWithMatchingTextureCoordinates) {
  // 4 columns by 3 rows at step 2: the walk also takes the last column.
  MakeGrid(3, 4, 1, 1, [](int r, int c) { return float(r * 10 + c); });
  tag_DXF_LAYER* layer = core->currentModel->currentGrid->proxyLayer;
  my_strcpy(layer->origLD.textureName, sizeof layer->origLD.textureName, "land");
  my_strcpy(layer->origLD.textureExt, sizeof layer->origLD.textureExt, ".png");
  core->exportFileKind = kKindDirectX;
  core->set.out.texturePathOut = 0;
  core->set.out.uvOut = 0;  // a textured grid takes its coordinates whatever the option says
  core->set.out.hierarchyOutput = 1;
  for (int type : {kOutDirectXAscii, kOutDirectX}) {
    SCOPED_TRACE(type);
    Step(2);
    core->set.out.outputType = type;
    const std::string path = Out("grid.x");
    rwdirectx->Write_DirectX_File(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(core->set.out.hierarchyOutput, 1);
    const std::string bytes = Slurp(path);
    if (type == kOutDirectX) {
      const Tokens t = Parse_Binary(bytes);
      ASSERT_TRUE(t.ok) << t.why;
      // Header, frame, mesh, texture coordinates and material: no root frame.
      EXPECT_EQ(t.names.front(), "Header");
      EXPECT_EQ(t.names[2], "Frame_land");
      ASSERT_GE(t.ints.size(), 4u);
      EXPECT_EQ(t.ints[1], std::vector<uint32_t>{6});
      EXPECT_EQ(t.floats[1].size(), 18u);
      EXPECT_EQ(t.ints[2].size(), 1u + 2 * 5);
      EXPECT_EQ(t.ints[3], std::vector<uint32_t>{6});
      EXPECT_EQ(t.floats[2].size(), 12u);
      EXPECT_EQ(t.strings, std::vector<std::string>{"land.png"});
      continue;
    }
    EXPECT_EQ(Count(bytes, "Frame "), 1) << bytes;
    EXPECT_EQ(bytes.find("MeshNormals"), std::string::npos);
    EXPECT_NE(bytes.find("  Mesh land {\r\n    6;\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(Count(bytes, "\r\n    4;"), 2) << bytes;
    EXPECT_NE(bytes.find(";;\r\n"), std::string::npos);
    const std::string uv = bytes.substr(bytes.find("MeshTextureCoords  {"));
    EXPECT_NE(uv.find("{\r\n      6;\r\n      0; 1.0;,\r\n"), std::string::npos) << uv;
    // The last pair is the far corner (u 1, v 0), as the last vertex is.
    EXPECT_NE(uv.find("      1.0; 0;;\r\n"), std::string::npos) << uv;
    EXPECT_EQ(Count(bytes, "{"), Count(bytes, "}"));
  }
}

// ---- avatar key frames ----

namespace {
// Every "AnimationKey" block of a text file: its type, the count it
// declares, and its keys; checks that the keys fill the count, their times
// ascend, only the last ends with ";;;", and no value is a whole number that
// a reader taking ',' for a decimal point would join with the next.
struct TextKeys {
  int type = -1, declared = -1;
  std::vector<long long> times;
  std::vector<std::string> lines;
};
std::vector<TextKeys> Parse_Text_Keys(const std::string& text, std::string* why) {
  std::vector<TextKeys> all;
  for (size_t at = text.find("AnimationKey {"); at != std::string::npos; at = text.find("AnimationKey {", at + 1)) {
    TextKeys k;
    size_t pos = text.find("\r\n", at) + 2;
    auto next_line = [&] {
      const size_t end = text.find("\r\n", pos);
      std::string line = text.substr(pos, end - pos);
      pos = end + 2;
      return line.substr(line.find_first_not_of(' '));
    };
    k.type = std::stoi(next_line());
    k.declared = std::stoi(next_line());
    for (std::string line = next_line(); line != "}"; line = next_line()) {
      k.times.push_back(std::stoll(line));
      k.lines.push_back(line);
    }
    if (int(k.lines.size()) != k.declared) *why += "count " + std::to_string(k.declared) + " keys " +
                                                   std::to_string(k.lines.size()) + "; ";
    for (size_t i = 0; i < k.lines.size(); ++i) {
      if (i && k.times[i] <= k.times[i - 1]) *why += "times not ascending; ";
      const bool last = i + 1 == k.lines.size();
      if (k.lines[i].substr(k.lines[i].size() - 3) != (last ? ";;;" : ";;,")) *why += "key end " + k.lines[i] + "; ";
      const std::string values = k.lines[i].substr(k.lines[i].find(';', k.lines[i].find(';') + 1) + 1);
      for (size_t v = 0, end; v < values.size() && values[v] != ';'; v = end + 1) {
        end = values.find_first_of(",;", v);
        if (values.find('.', v) > end) *why += "whole number " + values.substr(v, end - v) + " in " + k.lines[i] + "; ";
      }
    }
    all.push_back(k);
  }
  return all;
}
}  // namespace

// A figure of three joints: pelvis, thigh below it, shin below that, with
// key frames 0 (joints), 2 (joints and stage location) and 4 (altitude).
class DirectxAnimTest : public DirectxTest {
 protected:
  void SetUp() override {
    DirectxTest::SetUp();
    Read(Figure_Xgl());
    pelvis = Layer("pelvis"), thigh = Layer("thigh"), shin = Layer("shin");
    Rig_Figure(*core, pelvis, thigh, shin, kFrames);
    Action(0).jointKey = 1;
    Action(2).jointKey = Action(2).locationXKey = 1;
    Action(2).locationX = 2, Action(2).locationY = 3;
    Action(4).altitudeKey = 1;
    Action(4).altitude = 0.5;
    Frame(thigh, 2).rotation[0] = 90;
    const tag_EULERANGLES turn{90, 0, 0};
    Frame(thigh, 2).rotationQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &turn);
    Frame(shin, 2).translation[2] = 0.25;
    AvatarDlg = new WAvatarDialog();
    core->set.out.avatarOut = core->set.anim.writeAnim = 1;
    core->set.anim.xFramePrefixUse = 1;
    core->directxAnimFrames = 30;
    core->set.anim.directxRotationPrecision = 3;
    core->set.anim.directxTranslationPrecision = 2;
    my_strcpy(core->directxAnimName, sizeof core->directxAnimName, "walk");
  }
  void TearDown() override {
    delete AvatarDlg;
    AvatarDlg = nullptr;
    DirectxTest::TearDown();
  }
  tag_AV_ACTION& Action(int i) { return static_cast<tag_AV_ACTION*>(core->currentModel->avActionStack)[i]; }
  static tag_AV_FRAME& Frame(tag_DXF_LAYER* l, int i) { return static_cast<tag_AV_FRAME*>(l->avFrames)[i]; }
  std::string Keys_Of(const std::string& text, const char* joint) {
    const size_t ref = text.find(std::string("{ Frame_") + joint + " }");
    const size_t start = text.rfind("Animation {", ref);
    return ref == std::string::npos ? "" : text.substr(start, ref - start);
  }

  static constexpr int kFrames = 300;
  tag_DXF_LAYER *pelvis = nullptr, *thigh = nullptr, *shin = nullptr;
};

TEST_F(DirectxAnimTest, TextKeysForEachJoint) {
  const std::string text = Slurp(Save("walk.x"));
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(text, "{"), Count(text, "}"));
  std::string why;
  const std::vector<TextKeys> keys = Parse_Text_Keys(text, &why);
  EXPECT_EQ(why, "") << text;
  ASSERT_EQ(keys.size(), 6u) << text;
  const size_t set = text.find("\r\nAnimationSet walk {\r\n");
  ASSERT_NE(set, std::string::npos) << text;
  EXPECT_LT(text.rfind("Frame Frame_shin {"), set);  // after the frames
  // Rotations: the joint key frames 0 and 2 at 160 ticks a frame; the thigh
  // turned about x only has y and z written as 0.0 (not a bare 0 before a comma).
  EXPECT_NE(Keys_Of(text, "thigh").find("    AnimationKey {\r\n      0;\r\n      2;\r\n      0;4;1.0,0.0,0.0,0.0;;,\r\n"
                                        "      320;4;0.707,-0.707,0.0,0.0;;;\r\n    }\r\n"),
            std::string::npos)
      << text;
  // The pelvis gets the stage keys, each the whole stage place of its frame
  // added to its frame offset (its pivot stands 1 above the ground): frame
  // 2 is raised as the page raises it before the altitude key, and frame 4
  // keeps the location of frame 2.
  EXPECT_NE(Keys_Of(text, "pelvis").find("      2;\r\n      2;\r\n      320;3;2.0,1.5,3.0;;,\r\n"
                                         "      640;3;2.0,1.5,3.0;;;\r\n"),
            std::string::npos)
      << Keys_Of(text, "pelvis");
  // The thigh never moves: two fixed keys at 0 and at the last key frame.
  EXPECT_NE(Keys_Of(text, "thigh").find("      2;\r\n      2;\r\n      0;3;0.0,-0.5,0.0;;,\r\n"
                                        "      640;3;0.0,-0.5,0.0;;;\r\n"),
            std::string::npos)
      << Keys_Of(text, "thigh");
  // The shin moves: its joint keys add the frame's translation.
  EXPECT_NE(Keys_Of(text, "shin").find("      0;3;0.0,-0.5,0.0;;,\r\n      320;3;0.0,-0.25,0.0;;;\r\n"),
            std::string::npos)
      << Keys_Of(text, "shin");
  EXPECT_EQ(core->Avatars().seqDialogMode, 3);
  EXPECT_EQ(core->Avatars().jointRowCount, 0);
  EXPECT_EQ(core->Avatars().jointRows, nullptr);
}

TEST_F(DirectxAnimTest, SettingsAreCorrectedAndStoredBack) {
  struct Case {
    int fps, rotation, translation;
    const char* name;
    int storedFps, storedRotation, storedTranslation, ticks;
    const char* head;
  };
  const Case cases[] = {
      {0, -3, 20, "", 1, 3, 15, 4800, "\r\nAnimationSet {\r\n"},
      {-5, 0, 2, "run", 1, 0, 2, 4800, "\r\nAnimationSet run {\r\n"},
      {30, 3, 2, "walk", 30, 3, 2, 160, "\r\nAnimationSet walk {\r\n"},
      // A name as typed cannot end the name or the block early.
      {30, 3, 2, "run fast {x};\r\n", 30, 3, 2, 160, "\r\nAnimationSet run_fast__x____ {\r\n"},
      {30, 3, 2, "2nd", 30, 3, 2, 160, "\r\nAnimationSet _2nd {\r\n"},
      {9600, 3, 2, "", 9600, 3, 2, 1, "\r\nAnimationSet {\r\n"},
  };
  for (const Case& c : cases) {
    core->directxAnimFrames = c.fps;
    core->set.anim.directxRotationPrecision = c.rotation;
    core->set.anim.directxTranslationPrecision = c.translation;
    my_strcpy(core->directxAnimName, sizeof core->directxAnimName, c.name);
    const std::string text = Slurp(Save("set.x"));
    EXPECT_EQ(core->directxAnimFrames, c.storedFps);
    EXPECT_EQ(core->set.anim.directxRotationPrecision, c.storedRotation);
    EXPECT_EQ(core->set.anim.directxTranslationPrecision, c.storedTranslation);
    EXPECT_NE(text.find(c.head), std::string::npos) << c.fps;
    EXPECT_NE(Keys_Of(text, "thigh").find("\r\n      " + std::to_string(2 * c.ticks) + ";4;"), std::string::npos)
        << c.fps << "\n" << Keys_Of(text, "thigh");
  }
  // Precision 0 rounds the quaternion to whole numbers: 0.707 becomes 1.
  core->set.anim.directxRotationPrecision = 0;
  const std::string p0 = Keys_Of(Slurp(Save("p0.x")), "thigh");
  EXPECT_NE(p0.find("\r\n      2;4;1.0,-1.0,0.0,0.0;;;\r\n"), std::string::npos) << p0;
}

TEST_F(DirectxAnimTest, PelvisWithoutLocationKeepsAltitudeKeysOnly) {
  Action(2).locationXKey = 0;
  const std::string text = Slurp(Save("alt.x"));
  std::string why;
  Parse_Text_Keys(text, &why);
  EXPECT_EQ(why, "");
  EXPECT_NE(Keys_Of(text, "pelvis").find("      2;\r\n      1;\r\n      640;3;0.0,1.5,0.0;;;\r\n"), std::string::npos)
      << Keys_Of(text, "pelvis");
  // No stage key at all: the pelvis gets the two fixed keys.
  Action(4).altitudeKey = 0;
  const std::string still = Slurp(Save("still.x"));
  EXPECT_NE(Keys_Of(still, "pelvis").find("      2;\r\n      2;\r\n      0;3;0.0,1.0,0.0;;,\r\n"
                                          "      320;3;0.0,1.0,0.0;;;\r\n"),
            std::string::npos)
      << Keys_Of(still, "pelvis");
}

// No joint's keys run past the last key frame: the position keys of a still
// joint ended one frame after it, lengthening the animation by a frame. A
// single key frame gives a still joint one key.
TEST_F(DirectxAnimTest, PositionKeysEndedOneFramePastTheLastKeyFrame) {
  for (int last : {4, 0}) {
    SCOPED_TRACE(last);
    if (last == 0) Action(2) = Action(4) = tag_AV_ACTION{};
    const std::string text = Slurp(Save("end.x"));
    std::string why;
    const std::vector<TextKeys> keys = Parse_Text_Keys(text, &why);
    EXPECT_EQ(why, "");
    ASSERT_EQ(keys.size(), 6u);
    long long end = 0;
    for (const TextKeys& k : keys) {
      EXPECT_LE(k.times.back(), last * 160) << k.lines.back();
      end = std::max(end, k.times.back());
    }
    EXPECT_EQ(end, last * 160);
    if (last == 0) {
      EXPECT_NE(Keys_Of(text, "thigh").find("      2;\r\n      1;\r\n      0;3;0.0,-0.5,0.0;;;\r\n"), std::string::npos)
          << Keys_Of(text, "thigh");
    }
  }
}

TEST_F(DirectxAnimTest, BinaryKeyCountsMatchTheKeysThatFollow) {
  const Tokens t = Parse_Binary(Slurp(Save("walk.x", kOutDirectX)));
  ASSERT_TRUE(t.ok) << t.why;
  const std::vector<std::string> tail = {"AnimationSet", "walk",         "Animation",    "AnimationKey", "AnimationKey",
                                         "Frame_pelvis", "Animation",    "AnimationKey", "AnimationKey", "Frame_thigh",
                                         "Animation",    "AnimationKey", "AnimationKey", "Frame_shin"};
  ASSERT_GE(t.names.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(t.names.end() - long(tail.size()), t.names.end()), tail);
  // After each key header {type, n} come n pairs of {time, size} and a float
  // list of that size: 4 for rotations, 3 for positions.
  size_t i = 0;
  while (i < t.ints.size() && !(t.ints[i].size() == 2 && t.ints[i][0] == 0)) ++i;
  int blocks = 0;
  std::vector<std::vector<uint32_t>> rest(t.ints.begin() + long(i), t.ints.end());
  for (size_t k = 0; k < rest.size(); ++blocks) {
    const uint32_t type = rest[k][0], n = rest[k][1];
    ASSERT_TRUE(type == 0 || type == 2) << k;
    for (uint32_t j = 1; j <= n; ++j) {
      ASSERT_LT(k + j, rest.size());
      EXPECT_EQ(rest[k + j][1], type == 0 ? 4u : 3u);
      if (j > 1) {
        EXPECT_GT(rest[k + j][0], rest[k + j - 1][0]);
      }
    }
    k += n + 1;
  }
  EXPECT_EQ(blocks, 6);
}

TEST_F(DirectxAnimTest, NoAnimationWithoutItsPreconditions) {
  const std::string plain = [&] {
    core->set.anim.writeAnim = 0;
    return Slurp(Save("plain.x"));
  }();
  EXPECT_EQ(plain.find("AnimationSet"), std::string::npos);
  core->set.anim.writeAnim = 1;
  // A joint whose layer is off has no frame, so no animation names it.
  thigh->display = 0;
  std::string text = Slurp(Save("off.x"));
  EXPECT_EQ(text.find("Frame_thigh"), std::string::npos) << text;
  EXPECT_NE(text.find("{ Frame_shin }"), std::string::npos);
  thigh->display = 1;
  // With animation, the file is the one without it plus the animation set.
  text = Slurp(Save("plain.x"));
  EXPECT_EQ(text.substr(0, plain.size()), plain);
  // The avatar page closed: the work area still holds the animation.
  delete AvatarDlg;
  AvatarDlg = nullptr;
  EXPECT_EQ(Slurp(Save("plain.x")), text);
  AvatarDlg = new WAvatarDialog();
  // No key frame, or no frame records on the first joint: nothing added.
  auto same = [&](const char* what) { EXPECT_EQ(Slurp(Save("plain.x")), plain) << what; };
  for (int i : {0, 2, 4}) std::memset(&Action(i), 0, sizeof(tag_AV_ACTION));
  same("no key frame");
  Action(0).jointKey = 1;
  Model_Free(pelvis->avFrames);
  pelvis->avFrames = nullptr;
  same("no frame records");
}

// The stage keys put the avatar at the origin between location keys (each
// key wrote only the part its frame keyed), and the facing was dropped.
// Location keys at 5 (x 20) and 15 (x 40), an altitude key at 10 (3), the
// facing keyed 0 at frame 0 and 90 degrees about the up axis at 12, joint
// keys at 0, 6 and 20: every key holds the page's place and turn at its frame.
// VEXA_STAGE_X keeps the file for scripts/check/stage_keys_assimp.sh.
TEST_F(DirectxAnimTest, EveryKeyHoldsThePagesPlaceAndFacingAtItsFrame) {
  for (int i : {0, 2, 4}) Action(i) = tag_AV_ACTION{};
  for (int i : {0, 6, 20}) Action(i).jointKey = 1;
  Action(5).locationXKey = Action(5).locationYKey = 1, Action(5).locationX = 20;
  Action(15).locationXKey = Action(15).locationYKey = 1, Action(15).locationX = 40;
  Action(10).altitudeKey = 1, Action(10).altitude = 3;
  Action(0).facingKey = 1;
  Action(12).facingKey = 1, Action(12).facing[2] = 90;
  // The thigh turned about the up axis by 45 and 90 degrees: the keys a
  // joint so turned gets are what the facing must give the pelvis.
  Frame(thigh, 6).rotation[2] = 45;
  Frame(thigh, 20).rotation[2] = 90;
  const std::string stage = Save("stage.x");
  if (const char* keep = std::getenv("VEXA_STAGE_X"))
    std::filesystem::copy_file(stage, keep, std::filesystem::copy_options::overwrite_existing);
  const std::string text = Slurp(stage);
  std::string why;
  Parse_Text_Keys(text, &why);
  EXPECT_EQ(why, "") << text;
  const std::string pelvisKeys = Keys_Of(text, "pelvis"), thighKeys = Keys_Of(text, "thigh");
  // Positions at the location and altitude frames, x 20, 30, 40, raised by 3.
  EXPECT_NE(pelvisKeys.find("      2;\r\n      3;\r\n      800;3;20.0,4.0,0.0;;,\r\n      1600;3;30.0,4.0,0.0;;,\r\n"
                            "      2400;3;40.0,4.0,0.0;;;\r\n"),
            std::string::npos)
      << pelvisKeys;
  // Rotations at the joint and facing frames 0, 6, 12 and 20: the facing
  // slerped to 45 at frame 6, then 90.
  auto value = [](const std::string& keys, long long time) {
    const size_t at = keys.find("      " + std::to_string(time) + ";4;");
    return at == std::string::npos ? std::string("(none)") : keys.substr(at, keys.find(";;", at) - at).substr(keys.find(";4;", at) - at + 3);
  };
  EXPECT_NE(pelvisKeys.find("      0;\r\n      4;\r\n"), std::string::npos) << pelvisKeys;
  EXPECT_EQ(value(pelvisKeys, 0), "1.0,0.0,0.0,0.0");
  EXPECT_EQ(value(pelvisKeys, 960), value(thighKeys, 960));
  EXPECT_EQ(value(pelvisKeys, 1920), value(thighKeys, 3200));
  EXPECT_EQ(value(pelvisKeys, 3200), value(thighKeys, 3200));
  EXPECT_NE(value(thighKeys, 960), "1.0,0.0,0.0,0.0");
  // Facing unticked in the joint dialog: the pelvis keeps its own turns.
  core->quietMode = 0;
  ui.duringModal = [&](const std::string& name) {
    if (name == "SeqInOutDlg") core->Avatars().seqStageFacing = 0;
  };
  const std::string unticked = Keys_Of(Slurp(Save("unticked.x")), "pelvis");
  EXPECT_NE(unticked.find("      0;\r\n      3;\r\n      0;4;1.0,0.0,0.0,0.0;;,\r\n      960;4;1.0,0.0,0.0,0.0;;,\r\n"),
            std::string::npos)
      << unticked;
}

// Quiet runs have no avatar page: asking for key frames changes nothing.
TEST_F(DirectxTest, QuietConversionWithKeyFramesOnWritesTheSameFile) {
  const std::string in = Write("sq.xgl", kSquare);
  std::string files[2];
  for (int anim : {0, 1}) {
    core->set.out.avatarOut = 1;
    core->set.anim.writeAnim = anim;
    const std::string out = (dir / "q.x").string();
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutDirectXAscii, &totals, &error), 0) << error;
    files[anim] = Slurp(out);
  }
  EXPECT_EQ(files[1], files[0]);
  EXPECT_EQ(files[1].find("Animation"), std::string::npos);
}

TEST_F(DirectxAnimTest, DialogsRunUnlessQuietAndAnUntickedJointIsLeftOut) {
  Slurp(Save("quiet.x"));
  EXPECT_TRUE(ui.shownModal.empty());
  core->quietMode = 0;
  ui.duringModal = [&](const std::string& name) {
    if (name == "SeqInOutDlg" && core->Avatars().jointRowCount == 3) core->Avatars().jointRows[1].selected = 0;
  };
  const std::string text = Slurp(Save("picked.x"));
  EXPECT_EQ(ui.shownModal, (std::vector<std::string>{"DirectxAnimDlg", "SeqInOutDlg"}));
  EXPECT_EQ(Keys_Of(text, "thigh"), "");
  EXPECT_NE(Keys_Of(text, "shin"), "") << text;
}
