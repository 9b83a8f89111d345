// 3D Metafile reading and writing: text and binary forms in both byte
// orders, the primitives, round trips of every geometry form, textures and
// hostile input.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/picture_part.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rw3dmf.h"
#include "formats/scene/scene_settings.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "scene_fixture.h"
#include "support/corpus.h"
#include "support/foreign_metafile.h"
#include "ui/my_bitmap.h"

namespace {

// Binary objects in either byte order: the code and every number reversed
// for the little-endian form.
struct Bin {
  bool little = false;
  TByteWriter::Order Order() const { return little ? TByteWriter::kLittleEndian : TByteWriter::kBigEndian; }
  std::string U32(int64_t v) const {
    std::string s;
    TByteWriter(s, Order()).U32(uint32_t(v));
    return s;
  }
  std::string U16(int v) const {
    std::string s;
    TByteWriter(s, Order()).U16(uint16_t(v));
    return s;
  }
  std::string F(float f) const {
    std::string s;
    TByteWriter(s, Order()).F32(f);
    return s;
  }
  std::string Fs(std::initializer_list<float> fs) const {
    std::string s;
    for (float f : fs) s += F(f);
    return s;
  }
  std::string Obj(const char* code, const std::string& data, int64_t size = -1) const {
    std::string c(code, 4);
    if (little) std::reverse(c.begin(), c.end());
    return c + U32(size < 0 ? int64_t(data.size()) : size) + data;
  }
  std::string Head() const { return Obj("3DMF", U16(1) + U16(5) + U32(0) + U32(0) + U32(0)); }
  std::string Material(float r, float g, float b) const {
    return Obj("cntr", Obj("attr", "") + Obj("kdif", Fs({r, g, b})));
  }
};

std::string Text(const std::string& body) { return "3DMetafile ( 1 5 Normal toc> )\n" + body; }

}  // namespace

class DmfTest : public SceneTest {
protected:
  void Read(const std::string& bytes, const char* name = "in.3dmf") {
    Clear();
    ui.messages.clear();
    rw3dmf->Read_3DMF_File(Write(name, bytes).c_str());
  }
  std::string Messages() const {
    std::string s;
    for (const auto& m : ui.messages) s += m.text + "\n";
    return s;
  }
  std::string Save(int type, const char* name) {
    std::string error;
    const std::string path = (dir / name).string();
    EXPECT_EQ(Vexa_Save(*core, path.c_str(), type, &error), 0) << error;
    return Slurp(path);
  }
  // Every vertex of the model, rounded, and the face total.
  std::set<std::tuple<long, long, long>> Points() {
    std::set<std::tuple<long, long, long>> out;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        out.insert({std::lround(p->x * 1000), std::lround(p->y * 1000), std::lround(p->z * 1000)});
      }
    return out;
  }
  int Faces() { return FaceTotal(); }
};

TEST_F(DmfTest, TextFormMapsAxesReversesFacesAndMakesALayerPerMaterial) {
  Read(Text(
      "Container ( Triangle ( 1 2 3 4 5 6 7 8 9 )\n"
      "  Container ( AttributeSet ( ) DiffuseColor ( 1.5 0 0 ) TransparencyColor ( 0.75 0.75 0.75 ) ) )\n"
      "# a comment ( with brackets\n"
      "Container(Line(0 0 0 1 0 0))\n"
      "Container ( PolyLine ( 3 1 1 1 2 2 2 3 3 3 ) )\n"
      "Triangle ( 9 9 9 9 9 9 9 9 9 )\n"));
  ASSERT_EQ(Messages(), "");
  const auto layers = Layers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].name, "Object_0");
  EXPECT_EQ(layers[1].name, "Object_1");
  EXPECT_EQ(layers[0].faces, 1);
  // The Line and the PolyLine of one material: one chunk of 5 points and 3 edges.
  EXPECT_EQ(layers[1].vertices, 5);
  EXPECT_EQ(layers[1].edges, 3);
  tag_DXF_LAYER* red = LayerNamed("Object_0");
  EXPECT_FLOAT_EQ(red->origLD.diffuseRGB[0], 1.0f);  // clamped
  EXPECT_NEAR(red->origLD.transparency1, 0.25f, 1e-6);
  EXPECT_FLOAT_EQ(LayerNamed("Object_1")->origLD.transparency1, 0.0f);
  tag_DXF_DATA* c = ChunkOf(red);
  const tag_CONNECT* f = Get_Connect(c->faces, 0);
  // The file's third corner comes first; (x, y, z) becomes (x, -z, y).
  const tag_FVECTOR* p = Get_Vertex(c->vertexs, f->verts[0]);
  EXPECT_DOUBLE_EQ(p->x, 7);
  EXPECT_DOUBLE_EQ(p->y, -9);
  EXPECT_DOUBLE_EQ(p->z, 8);
  p = Get_Vertex(c->vertexs, f->verts[2]);
  EXPECT_DOUBLE_EQ(p->x, 1);
  EXPECT_DOUBLE_EQ(p->y, -3);
  EXPECT_DOUBLE_EQ(p->z, 2);
}

TEST_F(DmfTest, LittleAndBigEndianBinariesGiveOneModel) {
  std::vector<LayerSummary> got[2];
  std::set<std::tuple<long, long, long>> points[2];
  for (bool little : {false, true}) {
    const Bin b{little};
    // A quad Mesh, a two-triangle TriMesh with 1-byte indexes, a Box, and a group.
    const std::string mesh = b.U32(4) + b.Fs({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}) + b.U32(1) + b.U32(0) + b.U32(4) +
                             b.U32(0) + b.U32(1) + b.U32(2) + b.U32(3);
    std::string tri = b.U32(2) + b.U32(0) + b.U32(0) + b.U32(0) + b.U32(4) + b.U32(0);
    tri += std::string("\0\1\2\0\2\3", 6);
    tri += b.Fs({0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 1, 5}) + b.Fs({0, 0, 5, 1, 1, 5}) + b.U32(0);
    const std::string file = b.Head() + b.Obj("bgng", b.Obj("dspg", "")) +
                             b.Obj("cntr", b.Obj("mesh", mesh) + b.Material(1, 0, 0)) +
                             b.Obj("cntr", b.Obj("tmsh", tri) + b.Material(0, 1, 0)) + b.Obj("endg", "") +
                             b.Obj("cntr", b.Obj("box ", "") + b.Material(0, 0, 1) + std::string(5, '\0'));
    Read(file);
    ASSERT_EQ(Messages(), "") << little;
    got[little] = Layers();
    points[little] = Points();
  }
  ASSERT_EQ(got[0].size(), 3u);
  EXPECT_EQ(got[0][0].faces, 2);
  EXPECT_EQ(got[0][1], (LayerSummary{"Object_1", 1, 4, 6, 2}));  // TriMesh edges are not shared
  EXPECT_EQ(got[0][2], (LayerSummary{"Object_2", 1, 8, 18, 12}));
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(points[0], points[1]);
  // The default Box is the unit cube, turned into the program's axes.
  EXPECT_TRUE(points[0].count({1000, -1000, 1000}));
}

TEST_F(DmfTest, PrimitivesHaveTheirFixedCounts) {
  struct Case {
    const char* body;
    int vertices, edges, faces;
  } cases[] = {
      {"Container ( Cone ( ) Caps ( Bottom ) )", 34, 96, 64},
      {"Container ( Cone ( ) )", 33, 64, 32},
      {"Container ( Cylinder ( ) Caps ( Top | Bottom ) )", 66, 192, 128},
      {"Container ( Disk ( 1 0 0 0 1 0 0 0 0 0 0.5 ) )", 33, 64, 32},
      {"Container ( Ellipse ( ) )", 32, 32, 0},
  };
  for (const Case& k : cases) {
    Read(Text(k.body));
    const auto layers = Layers();
    ASSERT_EQ(layers.size(), 1u) << k.body;
    EXPECT_EQ(layers[0], (LayerSummary{"Object", 1, k.vertices, k.edges, k.faces})) << k.body;
  }
  // The default ellipse is 2 along the file's x and 1 along its y (the model's z).
  std::set<long> xs, zs;
  for (const auto& [x, y, z] : Points()) xs.insert(x), zs.insert(z);
  EXPECT_EQ(*xs.rbegin(), 2000);
  EXPECT_EQ(*zs.rbegin(), 1000);
  // An ellipsoid's hemispheres share their equator once welded.
  Read(Text("Container ( Ellipsoid ( ) )"));
  ASSERT_EQ(Layers().size(), 1u);
  EXPECT_EQ(Layers()[0].vertices, 2 * 221 - 40);
  EXPECT_EQ(Layers()[0].faces, 800);
}

// One model of two materials: a textured quad made of two triangles and a
// triangle of its own, through every form and both encodings.
TEST_F(DmfTest, RoundTripsKeepFacesMaterialsAndCoordinates) {
  const std::string model = Text(
      "Container ( Mesh ( 4 0 0 0 2 0 0 2 0 2 0 0 2 1 0 4 0 1 2 3 )\n"
      "  Container ( AttributeSet ( ) DiffuseColor ( 1 0 0 ) AmbientCoefficient ( 0.5 ) ) )\n"
      "Container ( Triangle ( 5 5 5 6 5 5 5 6 5 )\n"
      "  Container ( AttributeSet ( ) DiffuseColor ( 0 0 1 ) TransparencyColor ( 0.5 0.5 0.5 ) ) )\n");
  Read(model);
  ASSERT_EQ(Messages(), "");
  const auto before = Points();
  ASSERT_EQ(Faces(), 3);
  for (int form = 0; form < 4; ++form)
    for (int type : {kOut3dmfAscii, kOut3dmf}) {
      Read(model);
      core->set.scene.tdmfGeometryType = form;
      const std::string name = "out" + std::to_string(form) + std::to_string(type) + ".3dmf";
      const std::string file = Save(type, name.c_str());
      if (form == 2 && type == kOut3dmfAscii) { EXPECT_NE(file.find("Polygon ("), std::string::npos); }
      Read(file, "back.3dmf");
      const std::string what = "form " + std::to_string(form) + " type " + std::to_string(type);
      ASSERT_EQ(Messages(), "") << what;
      EXPECT_EQ(Faces(), 3) << what;
      EXPECT_EQ(Points(), before) << what;
      ASSERT_EQ(Layers().size(), 2u) << what;
      // The text form's labels name the layers in their own case (they came
      // back object_0); the binary form holds no names.
      ASSERT_TRUE(LayerNamed("Object_0")) << what;
      const tag_LAYERDATA& red = LayerNamed("Object_0")->origLD;
      EXPECT_FLOAT_EQ(red.diffuseRGB[0], 1) << what;
      EXPECT_FLOAT_EQ(red.ambient1, 0.5f) << what;
      ASSERT_TRUE(LayerNamed("Object_1")) << what;
      EXPECT_NEAR(LayerNamed("Object_1")->origLD.transparency1, 0.5f, 1e-6) << what;
    }
}

// The labels the text form names its geometry by were passed over: the
// layers came back Object_0, Object_1, ... and two labelled geometries of
// one material became one layer.
TEST_F(DmfTest, LabelsNameTheLayersAndKeepTheirGeometriesApart) {
  const std::string red = "  Container ( AttributeSet ( ) DiffuseColor ( 1 0 0 ) ) )\n";
  Read(Text("wall:\nContainer ( Triangle ( 0 0 0 1 0 0 0 1 0 )\n" + red +
            "floor:\nContainer ( Triangle ( 0 0 1 1 0 1 0 1 1 )\n" + red +
            "Container ( Triangle ( 0 0 2 1 0 2 0 1 2 )\n" + red +
            "Container ( Triangle ( 0 0 3 1 0 3 0 1 3 )\n  Container ( AttributeSet ( ) DiffuseColor ( 0 0 1 ) ) )\n"));
  ASSERT_EQ(Messages(), "");
  const auto layers = Layers();
  ASSERT_EQ(layers.size(), 3u);
  std::map<std::string, int> faces;
  for (const auto& l : layers) faces[l.name] = l.faces;
  // The unlabelled red triangle joins the first labelled geometry of its material.
  EXPECT_EQ(faces, (std::map<std::string, int>{{"wall", 2}, {"floor", 1}, {"Object_2", 1}}));
}

TEST_F(DmfTest, TextFileLayoutAndTableOfContents) {
  Read(Text("Container ( Triangle ( 1 2 3 4 5 6 7 8 9 ) )"));
  core->set.scene.tdmfGeometryType = 0;
  const std::string file = Save(kOut3dmfAscii, "t.3dmf");
  EXPECT_EQ(file.substr(0, 45), "3DMetafile ( 1 5 Normal tableofcontents0> )\r\n");
  EXPECT_NE(file.find("BeginGroup ( DisplayGroup ( ) )\r\n  BackfacingStyle ( Culled )\r\n"), std::string::npos);
  // Points go out as (x, z, -y) of the model, which read them as (x, -z, y).
  std::string point;
  for (double d : {7.0, 8.0, 9.0}) {
    char text[40];
    core->Io().FormatOutFloat(text, sizeof text, core->vertOutFormatStr, d);
    point += std::string(text) + " ";
  }
  EXPECT_NE(file.find(point + "#"), std::string::npos) << point << "\n" << file;
  EXPECT_NE(file.find("0 # nContours"), std::string::npos);
  EXPECT_NE(file.find("1 # reference seed\r\n"), std::string::npos);
  EXPECT_NE(file.find("0 # nEntries\r\n"), std::string::npos);
  const std::string bin = Save(kOut3dmf, "t.bin.3dmf");
  EXPECT_EQ(bin.substr(0, 24), std::string("3DMF\0\0\0\x10\0\x01\0\x05", 12) + std::string(12, '\0'));
}

TEST_F(DmfTest, TriMeshIndexWidthFollowsThePointCount) {
  for (const auto& [points, width] : std::vector<std::pair<int, int>>{{254, 1}, {255, 2}, {65534, 2}, {65535, 4}}) {
    Clear();
    tag_OBJECT_DATA* m = core->currentModel;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Grid");
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->display = l->used = 1;
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = points, c->edgeCount = 3, c->faceCount = 1;
    core->Storage().Alloc_Vertexs(c), core->Storage().Alloc_Edges(c), core->Storage().Alloc_Connects(c);
    for (int i = 0; i < points; ++i) Get_Vertex(c->vertexs, i)->x = i;
    Mesh_Triangle(c, 0, 0, 0, 1, 2);
    core->set.scene.tdmfGeometryType = 3;
    core->set.out.saveLines = 0;
    const std::string file = Save(kOut3dmf, "w.3dmf");
    const size_t at = file.find("tmsh");
    ASSERT_NE(at, std::string::npos);
    TByteReader be(file.data(), file.size(), TByteReader::kBigEndian);
    const int64_t written = be.U32_At(at + 8 + 16);
    EXPECT_EQ(int64_t(be.U32_At(at + 4)), 24 + 3 * width + 12 * written + 28) << points;
    EXPECT_EQ(written, points);
    rw3dmf->Read_3DMF_File((dir / "w.3dmf").string().c_str());
    EXPECT_EQ(Faces(), 2) << points;  // the model kept, the file's triangle added
  }
}

// A picture that could not be read was written as a made-up 8 x 8 pixmap,
// read back as the model's own: it is left out now, and said; the texture
// coordinates stay.
TEST_F(DmfTest, TexturesGoInsideTheFileAsPixmaps) {
  // A 2 x 1 white 24-bit BMP.
  std::string bmp = "BM";
  auto le32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) bmp.push_back(char(v >> (8 * k)));
  };
  le32(62), le32(0), le32(54), le32(40), le32(2), le32(1);
  bmp += std::string("\1\0\x18\0", 4);
  le32(0), le32(8), le32(0), le32(0), le32(0), le32(0);
  bmp += std::string(6, '\xff') + std::string(2, '\0');
  Write("white.bmp", bmp);
  struct Case {
    const char* texture;
    int pixel;
    const char* line;
  } cases[] = {
      {"white", 0, "2 1 4 16 RGB16 BigEndian BigEndian\r\n      0x7fff7fff\r\n"},
      {"white", 1, "2 1 8 24 RGB24 BigEndian BigEndian\r\n      0xffffffffffff0000\r\n"},
      {"missing", 2, nullptr},
  };
  for (const Case& k : cases) {
    Read(Text("Container ( Triangle ( 0 0 0 1 0 0 0 1 0 ) )"));
    tag_DXF_LAYER* l = core->currentModel->firstLayer;
    my_strcpy(l->origLD.textureDir, sizeof l->origLD.textureDir, (dir.string() + "/").c_str());
    my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, k.texture);
    my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".bmp");
    l->hasTexels = 1;
    tag_DXF_DATA* c = ChunkOf(l);
    tag_CONNECT* f = Get_Connect(c->faces, 0);
    f->uvFlag = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, 0);
    ASSERT_NE(x, nullptr);
    x->uv[1][0] = 1, x->uv[2][1] = 1;
    core->set.out.uvOut = 1;
    core->set.scene.tdmfPixelDepth = k.pixel;
    core->set.scene.tdmfGeometryType = 0;
    core->quietMessage[0] = 0;
    const std::string file = Save(kOut3dmfAscii, "tex.3dmf");
    EXPECT_NE(file.find("SurfaceUV ( "), std::string::npos);
    EXPECT_EQ(core->set.out.uvOut, 1);
    if (k.line) {
      EXPECT_NE(file.find(k.line), std::string::npos) << k.texture << k.pixel << "\n" << file;
      EXPECT_NE(file.find("1 textureshader1>"), std::string::npos);
      continue;
    }
    EXPECT_EQ(file.find("PixmapTexture"), std::string::npos) << file;
    EXPECT_EQ(file.find("textureshader"), std::string::npos) << file;
    EXPECT_EQ(std::string(core->quietMessage),
              "1 picture could not be found or read and was left out: " + dir.string() + "/missing.bmp (not found).");
  }
  // In binary neither: no pixmap, and the triangle reads back.
  const std::string bin = Save(kOut3dmf, "tex.bin.3dmf");
  EXPECT_EQ(bin.find("txpm"), std::string::npos);
  Read(bin, "back.3dmf");
  EXPECT_EQ(Faces(), 1);
}

// The file carried SurfaceUV attributes, arrays and the picture, and the
// reader dropped them: every form, in both encodings, keeps them now.
TEST_F(DmfTest, MetafileRoundTripKeepsUVsAndItsPicture) {
  std::string bmp = "BM";  // a 2 x 1 24-bit picture, one white and one red pixel
  auto le32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) bmp.push_back(char(v >> (8 * k)));
  };
  le32(62), le32(0), le32(54), le32(40), le32(2), le32(1);
  bmp += std::string("\1\0\x18\0", 4);
  le32(0), le32(8), le32(0), le32(0), le32(0), le32(0);
  bmp += std::string("\xff\xff\xff\0\0\xff\0\0", 8);
  Write("pic.bmp", bmp);
  const std::string model = Text("Container ( Mesh ( 4 0 0 0 2 0 0 2 0 2 0 0 2 1 0 4 0 1 2 3 ) )\n");
  // u and v follow the point, so a corner's coordinate is known wherever it lands.
  auto uv = [](const tag_FVECTOR* p) { return std::pair<float, float>(float(p->x / 2), float(-p->y / 2)); };
  for (int form = 0; form < 4; ++form)
    for (int type : {kOut3dmfAscii, kOut3dmf}) {
      const std::string what = "form " + std::to_string(form) + " type " + std::to_string(type);
      Read(model);
      tag_DXF_LAYER* l = core->currentModel->firstLayer;
      my_strcpy(l->origLD.textureDir, sizeof l->origLD.textureDir, (dir.string() + "/").c_str());
      my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, "pic");
      my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".bmp");
      l->hasTexels = 1;
      for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
        for (int i = 0; i < c->faceCount; ++i) {
          tag_CONNECT* f = Get_Connect(c->faces, i);
          f->uvFlag = 1;
          tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
          ASSERT_NE(x, nullptr);
          for (int k = 0; k < 3; ++k) std::tie(x->uv[k][0], x->uv[k][1]) = uv(Get_Vertex(c->vertexs, f->verts[k]));
        }
      core->set.out.uvOut = 1;
      core->set.scene.tdmfPixelDepth = 1;
      core->set.scene.tdmfGeometryType = form;
      Read(Save(type, "uv.3dmf"), "back.3dmf");
      ASSERT_EQ(Messages(), "") << what;
      ASSERT_EQ(Faces(), 2) << what;
      for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
        for (int i = 0; i < c->faceCount; ++i) {
          const tag_CONNECT* f = Get_Connect(c->faces, i);
          EXPECT_EQ(f->uvFlag, 1) << what;
          const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
          for (int k = 0; k < 3 && f->uvFlag; ++k) {
            const auto want = uv(Get_Vertex(c->vertexs, f->verts[k]));
            EXPECT_NEAR(x.uv[k][0], want.first, 1e-4) << what;
            EXPECT_NEAR(x.uv[k][1], want.second, 1e-4) << what;
          }
        }
      // The layer names the picture the file carried, which reads back whole.
      const tag_LAYERDATA& back = core->currentModel->firstLayer->origLD;
      const std::string picture = std::string(back.textureDir) + back.textureName + back.textureExt;
      EXPECT_EQ(picture, "c:\\vexa_embedded_image\\uv_image_1.png") << what;
      TMy_Bitmap read(1);
      ASSERT_EQ(core->Pictures().Read_Bitmap(picture.c_str(), &read), 1) << what;
      EXPECT_EQ(read.GetWidth(), 2) << what;
      EXPECT_EQ(read.GetPixel(1, 0) & 0xffffff, 0x0000ffu) << what;
    }
}

TEST_F(DmfTest, HostileFilesGiveAMessageNotACrash) {
  core->quietMode = 0;  // the messages go to the message box
  const Bin b;
  // 100,000 containers, each the only object of the one around it.
  const std::string point = b.Obj("pnt ", b.Fs({0, 0, 0}));
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "cntr" + b.U32(int64_t(100000 - 1 - i) * 8 + int64_t(point.size()));
  deep += point;
  std::string deepText;
  for (int i = 0; i < 100000; ++i) deepText += "Container (\n";
  const std::string quad = b.Fs({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  } cases[] = {
      {"binary header of the wrong size", b.Obj("3DMF", b.U16(1) + b.U16(5) + b.U32(0)) + b.Material(1, 0, 0),
       "first object is not a 3D Metafile header"},
      {"binary header cut short", std::string("3DMF\0\0", 6), "first object is not a 3D Metafile header"},
      {"nested binary", b.Head() + deep, "nests its objects"},
      {"nested text", Text(deepText), "nests its objects"},
      {"Mesh count larger than its object",
       b.Head() + b.Obj("cntr", b.Obj("mesh", b.U32(100000000) + quad)), "more than its object holds"},
      {"Mesh face count larger than its object",
       b.Head() + b.Obj("cntr", b.Obj("mesh", b.U32(4) + quad + b.U32(0x7fffffff) + b.U32(0))),
       "more than its object holds"},
      {"TriMesh two bytes short",
       b.Head() + b.Obj("cntr", b.Obj("tmsh", b.U32(1) + b.U32(0) + b.U32(0) + b.U32(0) + b.U32(300) + b.U32(0) +
                                                  std::string(4 + 3600 + 28, '\0'))),
       "do not match its size"},
      {"text TriMesh count past the file", Text("Container ( TriMesh ( 1000000000 0 0 0 3 0 0 1 2 ) )"),
       "more than the file holds"},
      {"polygon of two", Text("Container ( Polygon ( 2 0 0 0 1 0 0 ) )"), "too few points"},
      {"stray bracket", Text(") Container ( )"), "never opened"},
      {"corner index 1000", Text("Container ( Mesh ( 3 0 0 0 1 0 0 0 1 0 2 0 3 0 1 2 3 0 1 1000 ) )"),
       "1 faces name points"},
      {"TriMesh index past its points", Text("Container ( TriMesh ( 1 0 0 0 3 0 0 1 7 0 0 0 1 0 0 0 1 0 ) )"),
       "1 faces name points"},
      // Found by fuzzing: the two counts once overflowed when added.
      {"Mesh counts that add past 64 bits",
       Text("Container ( Mesh ( 3 0 0 0 1 0 0 0 1 0 9223372036854775807 888 3 0 1 2 ) )"), "more than the file holds"},
  };
  for (const Case& k : cases) {
    Read(k.file);
    EXPECT_NE(Messages().find(k.message), std::string::npos) << k.what << ": " << Messages();
  }
  // The good face of the Mesh stays.
  Read(cases[10].file);
  EXPECT_EQ(Faces(), 1);
  // Found by fuzzing: zero bytes made an empty word, read before its start.
  Read(Text("Container ( Polygon ( 3 0 0 0 1 0 0 0 1 0 ) )" + std::string(4, '\0')));
  EXPECT_EQ(Faces(), 1);
}

// Objects that other libraries write and our table lacks (lights, render
// modes) are passed over with all they hold; what we know still reads.
TEST_F(DmfTest, ObjectsWithoutARowArePassedOverWhole) {
  core->quietMode = 0;
  std::string lf = kForeignMetafile;
  std::erase(lf, '\r');
  for (const std::string& file : {std::string(kForeignMetafile), lf}) {
    Read(file);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(Faces(), 2);
    const auto layers = Layers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_FLOAT_EQ(LayerNamed(layers[0].name.c_str())->origLD.diffuseRGB[0], 0.8f);
  }
  const std::string triangle = "Container ( Triangle ( 0 0 0 1 0 0 0 1 0 ) )\n";
  std::string deep = "Foo";
  for (int i = 0; i <= TRw3dmf::kMaxDepth; ++i) deep += " (";
  struct Case {
    const char* what;
    std::string file;
    int faces;
    const char* message;  // "" for none
  } cases[] = {
      {"nested, at the top level", Text("Foo ( 1 ( 2 ) x ) " + triangle), 1, ""},
      {"inside a geometry's container", Text("Container ( Triangle ( 0 0 0 1 0 0 0 1 0 ) Foo ( ( ) ) )"), 1, ""},
      {"cut short by the end of the file", Text(triangle + "Foo ( 1 ( 2"), 1, ""},
      {"nested past the limit", Text(deep + triangle), 0, "nests its objects"},
      // Only a name opens an object: a bracket after a number or a label is refused.
      {"after a number", Text("Container ( 5 ( 1 ) ) " + triangle), 0, "follows no object name"},
      {"after a label", Text("Container ( shape: ( 1 ) ) " + triangle), 0, "follows no object name"},
      // A mesh that comes to nothing leaves no empty layer.
      {"mesh of no usable face", Text("Foo ( ) Container ( Mesh ( 3 0 0 0 1 0 0 0 1 0 1 0 3 0 1 7 ) )"), 0,
       "name points that are not there"},
      {"mesh cut in its only face", Text("Container ( Mesh ( 4 0 0 0 1 0 0 1 1 0 0 1 0 1 0 4 0 1"), 0, ""},
  };
  for (const Case& k : cases) {
    Read(k.file);
    EXPECT_EQ(Faces(), k.faces) << k.what;
    EXPECT_EQ(Layers().size(), k.faces ? 1u : 0u) << k.what;
    if (k.message[0])
      EXPECT_NE(Messages().find(k.message), std::string::npos) << k.what << ": " << Messages();
    else
      EXPECT_EQ(Messages(), "") << k.what;
  }
}

// Found by fuzzing: a TriMesh edge count near the 64-bit limit overflowed
// when its four numbers an edge were counted.
TEST_F(DmfTest, TriMeshEdgeCountOverflow) {
  core->quietMode = 0;
  Read(Text("Container ( TriMesh ( 1 0 9223372036854775807 0 3 0 0 1 2 0 0 0 1 0 0 0 1 0 ) )"));
  EXPECT_NE(Messages().find("more than the file holds"), std::string::npos) << Messages();
  EXPECT_EQ(Faces(), 0);
}

TEST_F(DmfTest, CorpusFilesRead) {
  core->quietMode = 0;
  struct Case {
    const char* file;
    bool faces;
    const char* message;
  } cases[] = {
      {"F18_binary.3dmf", true, ""},
      {"TriMesh-fancy_text.3dmf", true, ""},
      {"references_toc_text.3dmf", true, ""},
      {"nurb_binary.3DMF", false, "not read here (NURBCurve); it was left out"},
  };
  for (const Case& k : cases) {
    CORPUS_PATH_OR_SKIP(path, std::string("public-samples/3dmf/") + k.file);
    Read(Slurp(path), "corpus.3dmf");
    EXPECT_EQ(Faces() > 0, k.faces) << k.file << " " << Messages();
    if (k.message[0])
      EXPECT_NE(Messages().find(k.message), std::string::npos) << Messages();
    else
      EXPECT_EQ(Messages(), "") << k.file;
  }
}

// The text form reports progress at line 100 and then every 499 lines (or
// every 1/400 of the file); the binary form reports none.
TEST_F(DmfTest, TextReadReportsProgressByLines) {
  std::string body;
  for (int i = 0; i < 1000; ++i) body += "# a comment line\n";
  body += "Container ( Triangle ( 0 0 0 1 0 0 0 1 0 ) )\n";
  ui.status.clear();
  Read(Text(body));
  EXPECT_EQ(Faces(), 1);
  const std::vector<int> p = Percents();
  ASSERT_EQ(p.size(), 2u);  // lines 100 and 599
  EXPECT_EQ(p[0], 9);
  EXPECT_EQ(p[1], 59);
}
