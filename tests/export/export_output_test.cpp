// Each option "Save With Options" offers for Sculpt, Wavefront, STL,
// RenderWare, XGL and ZGL, set in the dialog and saved by its "Save"
// button, changes the written file.
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/conversion.h"
#include "export_fixture.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "io/iotypes.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// zlib's uncompress needs the whole output buffer up front, so its size is a guess of 20 times the
// input plus 4096 bytes: 1000 bytes in gives room for 24096. Data that inflates to more than this
// gives "not inflated", just as damaged data does.
std::string InflateAll(const std::string& data) {
  std::string out(data.size() * 20 + 4096, '\0');
  // In and out: the room in the buffer before the call, the bytes really written after it.
  uLongf size = uLongf(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 uLong(data.size())) != Z_OK)
    return "not inflated";
  out.resize(size);
  return out;
}

// Starts at the highest byte and shifts down, so 01 02 00 00 gives 513 on a host of either byte
// order. The uint8_t cast keeps bytes from 0x80 up from being sign-extended. The caller must know
// that four bytes are there.
uint32_t Le32(const std::string& s, size_t at) {
  uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = u << 8 | uint8_t(s[at + size_t(k)]);
  return u;
}
// The same with the first byte as the highest: 00 00 02 01 gives 513.
uint32_t Be32(const std::string& s, size_t at) {
  uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u = u << 8 | uint8_t(s[at + size_t(k)]);
  return u;
}

// A binary STL as text: "facets n", then "v x y z" per corner.
std::string DecodeStl(const std::string& s) {
  // An 80-byte header and the 4-byte facet count come before the first facet.
  if (s.size() < 84) return "short";
  const uint32_t n = Le32(s, 80);
  std::string text = "facets " + std::to_string(n) + "\n";
  // The count comes from the file, so the second test ends the loop at the last whole facet. A
  // facet takes 50 bytes: a 12-byte normal, three 12-byte corners and 2 bytes of attributes.
  for (uint32_t f = 0; f < n && 84 + 50 * size_t(f + 1) <= s.size(); ++f)
    for (int c = 0; c < 3; ++c) {
      text += "v";
      for (int k = 0; k < 3; ++k) {
        // The 12 skips the normal. Facet 1, corner 2, y is read at 84 + 50 + 12 + 24 + 4 = 174.
        const uint32_t bits = Le32(s, 84 + 50 * size_t(f) + 12 + 12 * size_t(c) + 4 * size_t(k));
        float x;
        std::memcpy(&x, &bits, 4);
        // Thousandths as integers keep the expected text free of float formatting: 0.5 becomes
        // 500, and a negative zero prints as 0.
        text += " " + std::to_string(int(std::lround(x * 1000)));
      }
      text += "\n";
    }
  return text;
}

// A Sculpt scene as text: "points n", "edges n", then "v x y z" per point.
std::string DecodeSculpt(const std::string& s) {
  if (s.size() < 20) return "short";
  // The field at 16 holds a length in bytes and a point is three 4-byte integers, so 108 bytes
  // mean 9 points.
  const uint32_t p = Be32(s, 16) / 12;
  std::string text = "points " + std::to_string(p) + "\n";
  for (uint32_t i = 0; i < p; ++i) {
    text += "v";
    // The cast brings back the sign: FFFFFFFF prints as -1.
    for (int k = 0; k < 3; ++k) text += " " + std::to_string(int32_t(Be32(s, 20 + 12 * size_t(i) + 4 * size_t(k))));
    text += "\n";
  }
  // The edge block follows the last point, with its byte length 4 bytes in and 8 bytes to an edge.
  // With 9 points it starts at 128 and the length is read at 132. A file that ends sooner gets no
  // "edges" line.
  const size_t edge = 20 + 12 * size_t(p);
  if (s.size() >= edge + 8) text += "edges " + std::to_string(Be32(s, edge + 4) / 8) + "\n";
  return text;
}

}  // namespace

// The base SetUp calls Build_Model before it works out the model's extents, so the override below
// replaces the default model in time for them.
class ExportOutputTest : public ExportTest {
protected:
  // A triangle (layer A) and a quad (B) as a Wavefront file gives them, a
  // line (C), and texture coordinates on the quad.
  void Build_Model() override {
    // Reading Wavefront turns the axes, the reverse of writing: file (x, y, z) becomes model (x,
    // -z, y). The quad's first corner, 0 0 1 here, is (0, -1, 0) in the model, which is why the
    // Sculpt cases expect y values of -1.
    const std::string obj = Write("model.obj",
                                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                                  "usemtl A\nf 1 2 3\nusemtl B\nf 4 5 6 7\n");
    // Run for the model it leaves in the core, which the code below extends.
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, obj.c_str(), "-", kOutObj, &totals, &error), 0) << error;
    core->quietMode = core->unattendedRun = 0;
    // Given in model axes, unlike the text above. Its two ends raise the point count from 7 to 9,
    // and as vertices 8 and 9 they give the Wavefront cases their "f 8 8 9 9".
    Add_Chunk(*core, Add_Layer(*core, "C"), {{{0, 0, 2}, {1, 0, 2}}, {}, {{0, 1}}, {}});
    core->Storage().Get_Layer_Totals(m->firstDXF);
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!c->layer || std::strcmp(c->layer->name, "B") != 0 || !c->faces) continue;
      c->layer->hasTexels = 1;
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        f->uvFlag = 1;
        tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
        ASSERT_NE(x, nullptr);
        // Every corner gets the same pair, so one "vt 0.25 0.75" is enough to look for.
        for (int k = 0; k < 3; ++k) x->uv[k][0] = 0.25f, x->uv[k][1] = 0.75f;
      }
    }
  }
  // Saves through the dialog's "Save" button and reads the file back as text.
  std::string SaveAs(int type, const std::function<void()>& options, const std::string& name) {
    // A new form for each save; the type is picked before the options run, so they act on the form
    // as it stands for that format.
    Open();
    Choose(type);
    options();
    const char* ext = type == kOutSculpt ? ".scene"
                      : type == kOutObj ? ".obj"
                      : type == kOutRwx ? ".rwx"
                      : type == kOutXgl ? ".xgl"
                      : type == kOutZgl ? ".zgl"
                                        : ".stl";
    const std::string path = (dir / name).string() + ext;
    // The answer must be queued before the click, because the save box asks for it while the click
    // is handled. An empty queue afterwards proves that the box was opened.
    ui.saveAnswers.push_back(path);
    Click("Write");
    EXPECT_EQ(core->errorCount, 0) << name;
    EXPECT_TRUE(ui.saveAnswers.empty()) << "no save box for " << name;
    const std::string bytes = Slurp(path);
    // Formats that are not plain text are decoded first, so that each case can be checked by a
    // text search.
    if (type == kOutStlBinary) return DecodeStl(bytes);
    if (type == kOutZgl) return InflateAll(bytes);
    if (type == kOutSculpt) return DecodeSculpt(bytes);
    return bytes;
  }
};

TEST_F(ExportOutputTest, EveryOfferedOptionReachesTheFile) {
  // Both marks are searched for literally. "NO MARK" fills the second column where a row only
  // needs its first text to be found.
  struct Case {
    int type;
    const char* what;
    std::function<void(ExportOutputTest&)> options;
    const char* present;  // in the file with the option
    const char* absent;
  } cases[] = {
      // Sculpt keeps whole units: scale and centre show in the integers.
      {kOutSculpt, "plain", [](ExportOutputTest&) {}, "v 0 0 1\n", "v 2 0 0\n"},
      {kOutSculpt, "scale", [](ExportOutputTest& t) { t.Type("OsfX", "2"); }, "v 2 -1 0\n", "v 1 -1 0\n"},
      {kOutSculpt, "centre",
       [](ExportOutputTest& t) {
         // The centre is subtracted: the origin moves to z = -1, and (0, -1, 1) becomes (0, -1,
         // 0), so its old text must be gone.
         t.Type("DcpZ", "1");
         t.Tick("AdjustCenterPoint", true);
       },
       "v 0 0 -1\n", "v 0 -1 1\n"},
      {kOutSculpt, "lines", [](ExportOutputTest&) {}, "points 9\n", "points 7\n"},
      {kOutSculpt, "no lines", [](ExportOutputTest& t) { t.Tick("SaveLines", false); }, "points 7\n", "points 9\n"},
      // Wavefront: model (x, y, z) is written as (x, z, -y).
      {kOutObj, "plain", [](ExportOutputTest&) {}, "\nv 1.0 0 0\r\n", "v 2.0"},
      {kOutObj, "scale", [](ExportOutputTest& t) { t.Type("OsfX", "2"); }, "\nv 2.0 0 0\r\n", "\nv 1.0 0 0\r\n"},
      {kOutObj, "centre",
       [](ExportOutputTest& t) {
         // The x values 0 and 1 become -1 and 0, which leaves no vertex at x = 1.
         t.Type("DcpX", "1");
         t.Tick("AdjustCenterPoint", true);
       },
       "\nv -1.0 0 0\r\n", "\nv 1.0 0 0\r\n"},
      {kOutObj, "precision",
       [](ExportOutputTest& t) {
         // A scale with more digits than the precision allows: x = 1 becomes 0.123456 and must be
         // written as 0.12, with "0.123" nowhere in the file.
         t.Type("OsfX", "0.123456");
         t.Type("VertOutPrecision", "2");
       },
       "\nv 0.12 0 0\r\n", "0.123"},
      {kOutObj, "drop zeros", [](ExportOutputTest& t) { t.Tick("DropZerosOut", true); }, "\nv 1 0 0\r\n", "v 1.0"},
      {kOutObj, "lines", [](ExportOutputTest&) {}, "\nf 8 8 9 9", "NO MARK"},
      {kOutObj, "no lines", [](ExportOutputTest& t) { t.Tick("SaveLines", false); }, "\nv ", "\nf 8 8 9 9"},
      {kOutObj, "quads", [](ExportOutputTest&) {}, "# 1 faces\r\n\r\nv 0 2.0", "NO MARK"},
      {kOutObj, "no quads", [](ExportOutputTest& t) { t.Tick("QuadFace", false); }, "# 2 faces", "NO MARK"},
      {kOutObj, "uv", [](ExportOutputTest&) {}, "\nvt 0.25 0.75", "NO MARK"},
      {kOutObj, "no uv", [](ExportOutputTest& t) { t.Tick("UV", false); }, "\nv ", "\nvt "},
      {kOutObj, "normals", [](ExportOutputTest& t) { t.Tick("VertexNormals", true); }, "\nvn ", "NO MARK"},
      {kOutObj, "no normals", [](ExportOutputTest&) {}, "\nv ", "\nvn "},
      {kOutObj, "group names", [](ExportOutputTest& t) { t.Tick("ObjGroupName", true); }, "\ng ", "NO MARK"},
      {kOutObj, "no material file", [](ExportOutputTest& t) { t.Tick("WriteMaterialFile", false); }, "\nv ",
       "mtllib"},
      // STL, ASCII and binary, written as (x, z, -y) too.
      {kOutStlAscii, "scale", [](ExportOutputTest& t) { t.Type("OsfZ", "3"); }, "vertex 0 3.0 0", "NO MARK"},
      {kOutStlAscii, "centre",
       [](ExportOutputTest& t) {
         // The origin's y becomes -1, which is written third and negated, hence 1.0.
         t.Type("DcpY", "1");
         t.Tick("AdjustCenterPoint", true);
       },
       "vertex 0 0 1.0", "NO MARK"},
      {kOutStlAscii, "objects", [](ExportOutputTest&) {}, "solid b", "NO MARK"},
      {kOutStlAscii, "one object", [](ExportOutputTest& t) { t.Tick("OneObject", true); }, "solid", "solid b"},
      {kOutStlBinary, "scale", [](ExportOutputTest& t) { t.Type("OsfX", "0.5"); }, "v 500 0 0\n", "v 1000 0 0\n"},
      {kOutStlBinary, "one object", [](ExportOutputTest& t) { t.Tick("OneObject", true); }, "facets 3\n", "NO MARK"},
      // RenderWare.
      {kOutRwx, "comments",
       [](ExportOutputTest& t) {
         // The box decides whether the memo is written: the "no comments" row fills the memo too
         // but leaves the box alone, and its text must stay out.
         t.Tick("RwxCommentsFlag", true);
         t.Get<TMemo>("RwxMemo")->Lines()->SetText("made by us\n\nfor you");
       },
       "made by us", "NO MARK"},
      {kOutRwx, "no comments",
       [](ExportOutputTest& t) { t.Get<TMemo>("RwxMemo")->Lines()->SetText("made by us"); }, "Vertex", "made by us"},
      {kOutRwx, "title comment", [](ExportOutputTest& t) { t.Tick("RwxTitleComment", true); }, "#", "NO MARK"},
      {kOutRwx, "scale", [](ExportOutputTest& t) { t.Type("OsfX", "4"); }, "Vertex 4.0 ", "NO MARK"},
      {kOutRwx, "quads", [](ExportOutputTest&) {}, "Quad ", "NO MARK"},
      {kOutRwx, "no quads", [](ExportOutputTest& t) { t.Tick("QuadFace", false); }, "Triangle ", "Quad "},
      // XGL and ZGL.
      {kOutXgl, "plain", [](ExportOutputTest&) {}, "<WORLD>\r\n", "NO MARK"},
      {kOutXgl, "no return", [](ExportOutputTest& t) { t.Tick("XglNoReturn", true); }, "<WORLD>", "\n"},
      {kOutXgl, "scale", [](ExportOutputTest& t) { t.Type("OsfX", "5"); }, ">5.0,0,0<", "NO MARK"},
      {kOutXgl, "normals", [](ExportOutputTest& t) { t.Tick("VertexNormals", true); }, "<N ", "NO MARK"},
      {kOutXgl, "no normals", [](ExportOutputTest& t) { t.Tick("VertexNormals", false); }, "<P ", "<N "},
      {kOutXgl, "lines", [](ExportOutputTest&) {}, "<L>", "NO MARK"},
      {kOutXgl, "no lines", [](ExportOutputTest& t) { t.Tick("SaveLines", false); }, "<P ", "<L>"},
      {kOutZgl, "scale", [](ExportOutputTest& t) { t.Type("OsfX", "5"); }, ">5.0,0,0<", "NO MARK"},
      {kOutZgl, "drop zeros", [](ExportOutputTest& t) { t.Tick("DropZerosOut", true); }, ">1,0,0<", ">1.0,"},
  };
  // Numbers the files out0, out1 and so on, so no case reads back what another one saved.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " type " + std::to_string(c.type));
    const std::string text = SaveAs(c.type, [&] { c.options(*this); }, "out" + std::to_string(n++));
    EXPECT_NE(text.find(c.present), std::string::npos) << text.substr(0, 1500);
    EXPECT_EQ(text.find(c.absent), std::string::npos) << text.substr(0, 1500);
    // Options stay in the core: put back the defaults the next case expects.
    for (double& f : core->outputScale) f = 1;
    for (double& d : m->outputCentre) d = 0;
    // A row that sets an option not listed here needs its reset added, or the value carries over
    // into the rows after it.
    core->set.out.adjustCenterPoint = core->set.out.dropZerosOut = core->set.out.vertexNormalsOut = core->set.out.objGroupName = 0;
    // These four start switched on, which is why their rows untick them and the "plain" rows rely
    // on them.
    core->set.out.saveLines = core->set.out.quadFace = core->set.out.uvOut = core->set.out.writeMaterialFile = 1;
    core->set.mesh.xglNoReturn = core->set.mesh.rwxComments = core->set.out.oneObject = core->set.mesh.rwxTitleComment = 0;
    core->set.out.vertOutPrecision = 6;
  }
}

TEST_F(ExportOutputTest, OneFilePerLayer) {
  for (int type : {kOutObj, kOutStlAscii, kOutXgl}) {
    SCOPED_TRACE(type);
    // A folder for each type, so the count below sees only the files of this save.
    const std::string folder = (dir / std::to_string(type)).string();
    std::filesystem::create_directories(folder);
    Open();
    Choose(type);
    Tick("WriteOneLayerPerFile", true);
    const char* ext = type == kOutObj ? ".obj" : type == kOutStlAscii ? ".stl" : ".xgl";
    ui.saveAnswers.push_back(folder + "/bridge" + ext);  // the name proposed: the files are "bridge-<layer>"
    Click("Write");
    EXPECT_EQ(core->errorCount, 0);
    int files = 0;
    // rfind at position 0 tests for a prefix and adds 1 or 0. A plain "bridge.obj" has no dash and
    // is not counted.
    for (auto& e : std::filesystem::directory_iterator(folder)) files += e.path().filename().string().rfind("bridge-", 0) == 0;
    // The model has layers A, B and C, but C holds just a line; two files are enough, whether or
    // not a format writes one for it.
    EXPECT_GE(files, 2);
    // The setting outlives the form. Left at 1, the next type could find the box already ticked,
    // and Tick would then not click it.
    core->set.out.writeOneLayerPerFile = 0;
  }
}
