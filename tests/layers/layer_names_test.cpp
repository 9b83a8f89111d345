// Layer names as the user gave them: a read keeps every layer a file names
// apart, a writer that must change names keeps them apart, and every name
// changed on the way is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "support/core_test.h"
#include "support/files.h"
#include "support/zip_entries.h"

namespace fs = std::filesystem;

namespace {
// Names that differ only in a blank, a letter's case, a non-ASCII letter, a
// leading digit, their last characters past 78, 80 and 100 characters, and
// their first characters where a writer keeps the last 17.
const std::string kLong78 = "Level_2_east_wing_conference_room_north_partition_with_glazing_panels_floor_01";
const std::vector<std::string> kGivenNames = {
    "a b", "a_b", "Wall", "wall", "K\xC3\xA4se", "K\xC3\xA9se", kLong78, kLong78.substr(0, 76) + "02",
    std::string(79, 'Q') + "a", std::string(79, 'Q') + "b", std::string(99, 'P') + "a", std::string(99, 'P') + "b",
    "North_wall_section_01", "South_wall_section_01", "3D", "_3D"};

// One triangle a layer, layer i's of legs 1 + i/2 (its area tells it from
// the others wherever a writer moves or turns it), its colour number i + 1.
std::string Names_Dxf() {
  std::string s = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n" + std::to_string(kGivenNames.size()) + "\n";
  for (size_t i = 0; i < kGivenNames.size(); ++i)
    s += "0\nLAYER\n2\n" + kGivenNames[i] + "\n70\n0\n62\n" + std::to_string(i + 1) + "\n6\nCONTINUOUS\n";
  s += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (size_t i = 0; i < kGivenNames.size(); ++i) {
    const std::string leg = std::to_string(1 + 0.5 * double(i));
    s += "0\n3DFACE\n8\n" + kGivenNames[i] + "\n10\n0\n20\n0\n30\n0\n11\n" + leg + "\n21\n0\n31\n0\n12\n0\n22\n" + leg +
         "\n32\n0\n13\n0\n23\n" + leg + "\n33\n0\n";
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

struct Layer_Seen {
  std::string name;
  float rgb[3] = {};
  int colorNumber = 0;
};

// The layers that hold faces, by the triangle each holds (-1: a layer of
// several or of none of them).
std::map<int, std::vector<Layer_Seen>> Layers_By_Triangle(tag_OBJECT_DATA* m) {
  std::map<int, std::vector<Layer_Seen>> seen;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    int which = -2;
    int faces = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (c->layer != l || !c->faces) continue;
      for (int f = 0; f < c->faceCount; ++f) {
        tag_CONNECT* t = Get_Connect(c->faces, f);
        const tag_FVECTOR* p[3];
        for (int k = 0; k < 3; ++k) p[k] = Get_Vertex(c->vertexs, t->verts[k]);
        const double a[3] = {p[1]->x - p[0]->x, p[1]->y - p[0]->y, p[1]->z - p[0]->z};
        const double b[3] = {p[2]->x - p[0]->x, p[2]->y - p[0]->y, p[2]->z - p[0]->z};
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double leg = std::sqrt(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
        const int i = int(std::lround((leg - 1) * 2));
        which = which == -2 || which == i ? i : -1;
        ++faces;
      }
    }
    if (!faces) continue;
    Layer_Seen s;
    s.name = l->name;
    for (int k = 0; k < 3; ++k) s.rgb[k] = l->origLD.colorRGB[k];
    s.colorNumber = l->origLD.colorNumber;
    seen[which].push_back(s);
  }
  return seen;
}

class LayerNamesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    dir = Make_Scratch_Dir("layer_names");
  }
  void TearDown() override {
    CoreTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  // Reads the file; what the read said goes into `said`.
  bool Read(const std::string& path, std::string* said) {
    std::string totals, error;
    testing::internal::CaptureStderr();
    const int failed = Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error);
    *said += testing::internal::GetCapturedStderr();
    m = core->currentModel;
    return failed == 0;
  }
  bool Save(const std::string& path, int type, std::string* said) {
    std::string error;
    testing::internal::CaptureStderr();
    const int failed = Vexa_Save(*core, path.c_str(), type, &error);
    *said += testing::internal::GetCapturedStderr();
    return failed == 0;
  }
  fs::path dir;
};

// What a format keeps of a layer: its colour, and its name as written or
// behind a prefix of the format's own (a RealiMation material "MAT_wall").
struct Names_Writer {
  int type;
  bool colours;
  const char* prefix;
};

// The writers whose files this program reads back.
const Names_Writer kReadBackWriters[] = {
    {kOutDxf, true, ""},          {kOutImagine1, true, ""},     {kOutImagine2, true, ""},
    {kOutTurboSilver, true, ""},  {kOutLightWave1, true, ""},   {kOutLightWave2, true, ""},
    {kOut3ds, true, ""},          {kOut3dsAscii, false, ""},    {kOutTrueSpace, true, ""},
    {kOutTrueSpaceAscii, true, ""}, {kOutObj, true, ""},        {kOutStlAscii, false, ""},
    {kOutVrml1, true, ""},        {kOutVrml2, true, ""},        {kOutRealiMation, true, "MAT_"},
    {kOutLightscape, true, ""},   {kOutRwx, true, ""},          {kOut3dmfAscii, true, ""},
    {kOutXgl, true, ""},          {kOutZgl, true, ""},          {kOutCollada, true, ""},
    {kOutStk, true, ""},          {kOutCableMod, false, ""},    {kOutModo, true, ""},
    {kOutKmz, true, ""}};

// The writers whose files this program does not read, and the prefix of
// the format's own before each name.
struct Names_Written {
  int type;
  const char* prefix;
};
const Names_Written kNotReadBackWriters[] = {
    {kOutPov, ""},           {kOutViewpoint, "NAMES28-"}, {kOutMayaMa, ""},
    {kOutDirectXAscii, "Frame_"}, {kOutDirectX, "Frame_"},   {kOutXsi, "MDL-"},
    {kOutX3d, ""},            {kOutOpenInventor, ""},    {kOutKerkythea, ""}};

// The model writers whose files hold no layer name (points, binary
// triangles, formats without object names); the grid and picture writers
// are told by their rows.
const int kNamelessWriters[] = {kOutVideoScape, kOutSculpt, kOutStlBinary, kOut3dmf, kOutXaml, kOutLas};

std::string Saved_Extension(int type) {
  const tag_OUTPUT_ROW& row = Output_Row(type);
  const char* pattern = row.fixedPattern ? row.fixedPattern : Kind_Row(row.kind).savePattern;
  const std::string p = pattern ? pattern : "";
  return p.size() > 2 ? p.substr(1, p.find(';') - 1) : "";
}

void Expect_Said(const std::string& said, const std::string& name) {
  EXPECT_NE(said.find(name), std::string::npos) << name << " is not said in:\n" << said;
}

// The layers read back from a save, each against the layer it was written
// from: one layer a triangle, its colour, and a name as written or said.
void Expect_Layers_Back(const std::map<int, std::vector<Layer_Seen>>& written,
                        const std::map<int, std::vector<Layer_Seen>>& back, const Names_Writer& w,
                        const std::string& said) {
  ASSERT_EQ(back.count(-1), 0u) << "a layer holds several of the triangles";
  ASSERT_EQ(back.size(), written.size());
  for (const auto& [i, layers] : written) {
    SCOPED_TRACE(layers[0].name);
    ASSERT_EQ(back.count(i), 1u);
    ASSERT_EQ(back.at(i).size(), 1u) << "the triangle is on " << back.at(i).size() << " layers";
    const Layer_Seen& a = back.at(i)[0];
    const Layer_Seen& b = layers[0];
    if (w.colours) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.rgb[k], b.rgb[k], 0.02) << k;
    }
    const std::string kept = w.prefix + b.name;
    if (my_stricmp(a.name.c_str(), kept.c_str()) != 0) {
      Expect_Said(said, "\"" + b.name + "\" as ");
      Expect_Said(said, a.name.substr(std::string(w.prefix).size()));
    }
  }
}

// The read of the drawing itself: a layer for each name, each with its
// colour, and the names the rules changed said, each with the name it got.
TEST_F(LayerNamesTest, TheDxfReaderKeepsEveryLayerItNamesApart) {
  const std::string source = (dir / "names.dxf").string();
  ASSERT_TRUE(Write_File(source, Names_Dxf()));
  std::string said;
  ASSERT_TRUE(Read(source, &said));
  const auto seen = Layers_By_Triangle(m);
  ASSERT_EQ(seen.count(-1), 0u);
  ASSERT_EQ(seen.size(), kGivenNames.size());
  std::vector<std::string> names;
  for (const auto& [i, layers] : seen) {
    SCOPED_TRACE(kGivenNames[size_t(i)]);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].colorNumber, i + 1);
    EXPECT_FALSE(layers[0].name.empty());
    EXPECT_LE(layers[0].name.size(), 79u);
    if (layers[0].name != kGivenNames[size_t(i)]) Expect_Said(said, "\"" + kGivenNames[size_t(i)] + "\" as " + layers[0].name);
    names.push_back(layers[0].name);
  }
  // Names the rules keep stay as given; the later of two names made alike
  // takes the number.
  const std::vector<std::string> expected = {
      "a_b_1", "a_b", "Wall", "wall_1", "K__se", "K__se_1", kLong78, kLong78.substr(0, 76) + "02",
      std::string(79, 'Q'), std::string(77, 'Q') + "_1", std::string(79, 'P'), std::string(77, 'P') + "_1",
      "North_wall_section_01", "South_wall_section_01", "3D", "_3D"};
  EXPECT_EQ(names, expected);
}

// Materials of an OBJ file named as the drawing's layers (a leading '_' is
// no part of a material's name there), each its own MTL colour: one layer a
// material, the later of two names made alike numbered, and said.
TEST_F(LayerNamesTest, TheObjReaderKeepsEveryMaterialItNamesApart) {
  std::string obj = "mtllib names.mtl\n", mtl;
  const size_t n = kGivenNames.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    const std::string leg = std::to_string(1 + 0.5 * double(i)), k = std::to_string(3 * i);
    obj += "v 0 0 0\nv " + leg + " 0 0\nv 0 " + leg + " 0\nusemtl " + kGivenNames[i] + "\n";
    obj += "f " + std::to_string(3 * i + 1) + " " + std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
    mtl += "newmtl " + kGivenNames[i] + "\nKd " + std::to_string(double(i) / double(n)) + " 0.5 " +
           std::to_string(1 - double(i) / double(n)) + "\n";
  }
  ASSERT_TRUE(Write_File(dir / "names.mtl", mtl));
  const std::string path = (dir / "names.obj").string();
  ASSERT_TRUE(Write_File(path, obj));
  std::string said;
  ASSERT_TRUE(Read(path, &said));
  const auto seen = Layers_By_Triangle(m);
  ASSERT_EQ(seen.count(-1), 0u);
  ASSERT_EQ(seen.size(), n);
  for (const auto& [i, layers] : seen) {
    SCOPED_TRACE(kGivenNames[size_t(i)]);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_NEAR(layers[0].rgb[0], float(i) / float(n), 0.01);
    EXPECT_FALSE(layers[0].name.empty());
    if (layers[0].name != kGivenNames[size_t(i)]) Expect_Said(said, "\"" + kGivenNames[size_t(i)] + "\" as " + layers[0].name);
  }
}

// Written by every writer whose file this program reads, and read back: as
// many layers as written, each with its colour where the format keeps one,
// and each name the writer or the read changed said.
TEST_F(LayerNamesTest, EveryWriterKeepsTheLayersApartAndSaysTheNamesItChanged) {
  const std::string source = (dir / "names.dxf").string();
  ASSERT_TRUE(Write_File(source, Names_Dxf()));
  for (const Names_Writer& w : kReadBackWriters) {
    SCOPED_TRACE(Output_Row(w.type).label);
    std::string said, back;
    ASSERT_TRUE(Read(source, &said));
    const auto written = Layers_By_Triangle(m);
    said.clear();
    const std::string out = (dir / ("names" + std::to_string(w.type) + Saved_Extension(w.type))).string();
    ASSERT_TRUE(Save(out, w.type, &said)) << said;
    ASSERT_TRUE(Read(out, &said)) << said;
    Expect_Layers_Back(written, Layers_By_Triangle(m), w, said);
  }
}
}  // namespace
namespace {
// ASCII letters in capitals, every byte kept (a binary file's too).
std::string Folded(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

bool Name_Char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '-'; }
// Whether `name` stands in `text` as a whole name.
bool Holds_Name(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    if ((at == 0 || !Name_Char(text[at - 1])) && (at + name.size() >= text.size() || !Name_Char(text[at + name.size()])))
      return true;
  return false;
}
// The names a save said it wrote otherwise: "\"a_b\" as a_b0" lines.
std::map<std::string, std::string> Written_Otherwise(const std::string& said) {
  std::map<std::string, std::string> out;
  size_t at = 0;
  while ((at = said.find("\n\"", at)) != std::string::npos) {
    const size_t close = said.find("\" as ", at + 2), end = said.find('\n', at + 2);
    if (close == std::string::npos || (end != std::string::npos && close > end)) break;
    const size_t from = close + 5;
    out[said.substr(at + 2, close - at - 2)] = said.substr(from, (end == std::string::npos ? said.size() : end) - from);
    at = close;
  }
  return out;
}

// The writers whose files this program does not read: each layer's name,
// or the name the save said it wrote instead, stands in the file whole
// (behind the format's own prefix), and no two layers share one.
TEST_F(LayerNamesTest, WritersOfFilesNotReadBackWriteEveryNameApart) {
  const std::string source = (dir / "names.dxf").string();
  ASSERT_TRUE(Write_File(source, Names_Dxf()));
  for (const Names_Written& w : kNotReadBackWriters) {
    SCOPED_TRACE(Output_Row(w.type).label);
    std::string said;
    ASSERT_TRUE(Read(source, &said));
    said.clear();
    const std::string out = (dir / ("names" + std::to_string(w.type) + Saved_Extension(w.type))).string();
    ASSERT_TRUE(Save(out, w.type, &said)) << said;
    const std::string folded = Folded(Read_File(out));
    const auto otherwise = Written_Otherwise(said);
    std::set<std::string> written;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      const auto it = otherwise.find(l->name);
      const std::string name = w.prefix + (it == otherwise.end() ? std::string(l->name) : it->second);
      EXPECT_TRUE(Holds_Name(folded, Folded(name))) << name;
      EXPECT_TRUE(written.insert(Folded(name)).second) << name << " is written twice";
    }
  }
}
}  // namespace

namespace {
// A writer added later is in one of the tables, or said to hold no names.
TEST(LayerNameTables, EveryWriterIsInOneTable) {
  std::map<int, int> tables;
  for (const Names_Writer& w : kReadBackWriters) ++tables[w.type];
  for (const Names_Written& w : kNotReadBackWriters) ++tables[w.type];
  for (int type : kNamelessWriters) ++tables[type];
  for (int type = 0; type < kOutputTypes; ++type) {
    const tag_OUTPUT_ROW& row = Output_Row(type);
    if (row.kind < 0 || !Kind_Row(row.kind).writer) continue;
    const int expected = row.flags & kNotModelOutput ? 0 : 1;
    EXPECT_EQ(tables[type], expected) << row.label;
  }
}
}  // namespace

namespace {
// ---- readers ----------------------------------------------------------------------------
// The names a reader is given, one triangle each (of legs 1 + i/2): the
// writers' set, with "3Dx" for "3D" so that every name has a stand-in of
// its own length. A format whose names end at a blank is given "a+b" for
// "a b"; one whose names hold fewer characters is given only the names
// that fit, the others left empty.
std::vector<std::string> Reader_Given(const char* blank, size_t width) {
  std::vector<std::string> given;
  for (std::string name : kGivenNames) {
    if (name == "a b") name = blank;
    if (name == "3D" || name == "_3D") name += "x";
    given.push_back(width == 0 || name.size() <= width ? name : std::string());
  }
  return given;
}

// The stand-in a writer writes for given name i: of the same length up to
// the 79 characters a layer's name holds, so that a binary file stays whole
// when one is swapped for the other.
std::string Stand_In(size_t i, size_t length) {
  return "Zq" + std::string(1, char('A' + i)) + std::string(std::min<size_t>(length, 79) - 3, 'x');
}

struct Names_Reader {
  int input;
  // The writer whose file, its stand-ins swapped for the given names, is
  // the fixture; -1: `make` makes it.
  int output;
  std::string (*make)(const std::vector<std::string>& names);
  const char* extension;  // of a made file
  const char* blank;      // the given name the rules change into "a_b"
  // The most characters a name holds in the file (0: any); 79 for a binary
  // file of a writer, whose stand-ins are at most that long.
  size_t width;
  const char* prefix;     // the format's own before each layer name
  // How the file writes a name's leading '_' (OBJ drops one).
  const char* underscore = "_";
};

std::string Written_As(const Names_Reader& r, const std::string& name) {
  return name[0] == '_' ? r.underscore + name.substr(1) : name;
}

std::string Leg(size_t i) { return std::to_string(1 + 0.5 * double(i)); }

std::string Binary_Stl(const std::vector<std::string>& names) {
  std::string s;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    std::string header = names[i];
    header.resize(80, '\0');
    s += header;
    const uint32_t one = 1;
    s.append(reinterpret_cast<const char*>(&one), 4);
    const float l = float(1 + 0.5 * double(i));
    const float facet[12] = {0, 0, 1, 0, 0, 0, l, 0, 0, 0, l, 0};
    s.append(reinterpret_cast<const char*>(facet), sizeof facet);
    s.append(2, '\0');
  }
  return s;
}

std::string Tecplot(const std::vector<std::string>& names) {
  std::string s = "TITLE = \"t\"\nVARIABLES = \"X\", \"Y\", \"Z\"\n";
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty())
      s += "ZONE T=\"" + names[i] + "\"\nNodes=3, Elements=1, ZONETYPE=FETriangle\nDATAPACKING=POINT\n0 0 0\n" + Leg(i) +
         " 0 0\n0 " + Leg(i) + " 0\n1 2 3\n";
  return s;
}

std::string Maya_Rtg(const std::vector<std::string>& names) {
  std::string s = "HEADER_TITLE Alias|Wavefront Rtg Output\nNUMBER_OF_OBJECTS " + std::to_string(names.size()) + "\n";
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty())
      s += "OBJECT_START " + names[i] + " v3 n0 t0 p1\nVERTEX\n0 0 0\n" + Leg(i) + " 0 0\n0 " + Leg(i) +
         " 0\nPOLYGON\nv 0 1 2 0\nOBJECT_END\n";
  return s;
}

const Names_Reader kNameReaders[] = {
    {kInDxf, kOutDxf, nullptr, "", "a b", 0, ""},
    {kInImagine, kOutImagine1, nullptr, "", "a b", 17, ""},
    {kInLightWave, kOutLightWave1, nullptr, "", "a b", 79, ""},
    {kInLightWave, kOutLightWave2, nullptr, "", "a b", 79, ""},
    {kIn3ds, kOut3ds, nullptr, "", "a b", 10, ""},
    {kIn3ds, kOut3dsAscii, nullptr, "", "a b", 10, ""},
    {kInTrueSpace, kOutTrueSpace, nullptr, "", "a b", 79, ""},
    {kInTrueSpace, kOutTrueSpaceAscii, nullptr, "", "a b", 0, ""},
    {kInObj, kOutObj, nullptr, "", "a b", 0, "", "__"},
    {kInStl, kOutStlAscii, nullptr, "", "a b", 0, ""},
    {kInStl, -1, Binary_Stl, ".stl", "a b", 80, ""},
    {kInVrml, kOutVrml1, nullptr, "", "a+b", 0, ""},
    {kInVrml, kOutVrml2, nullptr, "", "a+b", 0, ""},
    {kInRealiMation, kOutRealiMation, nullptr, "", "a b", 74, "MAT_"},
    {kInLightscape, kOutLightscape, nullptr, "", "a b", 0, ""},
    {kInRwx, kOutRwx, nullptr, "", "a+b", 0, ""},
    {kIn3dmf, kOut3dmfAscii, nullptr, "", "a+b", 0, ""},
    {kInMayaRtg, -1, Maya_Rtg, ".rtg", "a+b", 0, ""},
    {kInXgl, kOutXgl, nullptr, "", "a b", 0, ""},
    {kInCollada, kOutCollada, nullptr, "", "a b", 0, ""},
    {kInTecplot, -1, Tecplot, ".dat", "a b", 0, ""},
    {kInStk, kOutStk, nullptr, "", "a+b", 31, ""},
    {kInCableMod, kOutCableMod, nullptr, "", "a+b", 0, ""},
    {kInModo, kOutModo, nullptr, "", "a b", 79, ""},
    {kInKmz, kOutKmz, nullptr, "", "a b", 0, ""},
};

// The readers that give their layers names of their own (a default name, a
// point cloud's, a picture's, a grid's after its file), or keep the drawing
// as records; a Scenery Animator grid's name has a test of its own.
const int kNamelessReaders[] = {
    kInDxfToDxf, kInVideoScape,  kInSculpt,    kInXyz,        kInXyzNoMesh,   kInDxfPointCloud,
    kInNastran,  kInLas,         kInMaxNcProbe, kInShopBotProbe, kInIffTo3d,    kInBmpTo3d,
    kInBitmapTo3d, kInSceneryAnimator, kInVistaPro, kInBinaryToDem, kInUsgsDem, kInGtopo30,
    kInIffToDem, kInBmpToDem,    kInAsciiToDem, kInSdts,       kInMicroDem,    kInSrtm,
    kInCded,     kInArcInfoGrid, kInBitmapToDem, kInOsDtm,     kInGeoGratis};

// Every occurrence of `from`, in any letter case, made `to`.
std::string Swapped(std::string text, const std::string& from, const std::string& to) {
  const std::string folded = Folded(text);
  std::string out;
  size_t at = 0;
  for (size_t hit = folded.find(Folded(from)); hit != std::string::npos; hit = folded.find(Folded(from), hit + 1)) {
    out += text.substr(at, hit - at) + to;
    at = hit + from.size();
  }
  return out + text.substr(at);
}

class ReaderNamesTest : public LayerNamesTest {
 protected:
  // The row's fixture read: one layer a triangle, a name the rules keep
  // as given unless an earlier given name took it, every name apart, and
  // each changed name said.
  void Check(const Names_Reader& r, const fs::path& folder, const std::string& source) {
    const std::vector<std::string> given = Reader_Given(r.blank, r.width);
    fs::create_directories(folder);
    std::string path, said;
    std::map<int, std::vector<Layer_Seen>> written;  // by a writer, each layer's colour
    if (r.output < 0) {
      path = (folder / (std::string("names") + r.extension)).string();
      ASSERT_TRUE(Write_File(path, r.make(given)));
    } else {
      ASSERT_TRUE(Read(source, &said));
      // Only the triangles of names the format holds are written.
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        size_t i = 0;
        while (i < given.size() && (given[i].empty() || Folded(l->name) != Folded(Stand_In(i, given[i].size())))) ++i;
        l->display = i < given.size();
      }
      written = Layers_By_Triangle(m);
      path = (folder / ("names" + Saved_Extension(r.output))).string();
      ASSERT_TRUE(Save(path, r.output, &said)) << said;
      bool seen[64] = {};
      const auto swap = [&](std::string text) {
        for (size_t i = 0; i < given.size(); ++i) {
          if (given[i].empty()) continue;
          const std::string swapped = Swapped(text, Stand_In(i, given[i].size()), Written_As(r, given[i]));
          seen[i] = seen[i] || swapped != text;
          text = swapped;
        }
        return text;
      };
      for (const auto& f : fs::directory_iterator(folder)) {
        const std::string text = Read_File(f.path());
        if (text.compare(0, 4, "PK\x03\x04") != 0) {
          ASSERT_TRUE(Write_File(f.path(), swap(text)));
          continue;
        }
        Zip_Entries entries = Unzip(f.path().string());
        ASSERT_FALSE(entries.empty());
        for (auto& e : entries) e = {swap(e.first), swap(e.second)};
        ASSERT_TRUE(Zip_Archive(f.path().string(), entries));
      }
      for (size_t i = 0; i < given.size(); ++i)
        if (!given[i].empty()) {
          EXPECT_TRUE(seen[i]) << Stand_In(i, given[i].size()) << " is not written whole";
        }
    }
    said.clear();
    ASSERT_TRUE(Read(path, &said)) << said;
    const auto back = Layers_By_Triangle(m);
    ASSERT_EQ(back.count(-1), 0u) << "a layer holds several of the triangles";
    ASSERT_EQ(back.size(), size_t(std::count_if(given.begin(), given.end(), [](auto& g) { return !g.empty(); })));
    const std::string prefix = r.prefix;
    std::set<std::string> names, keptSoFar;
    for (size_t i = 0; i < given.size(); ++i) {
      if (given[i].empty()) continue;
      const std::string wanted = prefix + given[i];
      SCOPED_TRACE(wanted);
      ASSERT_EQ(back.count(int(i)), 1u);
      ASSERT_EQ(back.at(int(i)).size(), 1u);
      const std::string name = back.at(int(i))[0].name;
      EXPECT_FALSE(name.empty());
      EXPECT_LE(name.size(), 79u);
      EXPECT_TRUE(names.insert(Folded(name)).second) << name << " names two layers";
      const bool rulesKeep = wanted.size() <= 79 && std::all_of(wanted.begin(), wanted.end(), Name_Char);
      if (rulesKeep && keptSoFar.insert(Folded(wanted)).second) {
        EXPECT_EQ(Folded(name), Folded(wanted));
      }
      if (Folded(name) != Folded(wanted)) Expect_Said(Folded(said), Folded("\"" + wanted + "\" as " + name));
      // Each layer keeps its own colour, where the writer's format holds one.
      const auto w = std::find_if(std::begin(kReadBackWriters), std::end(kReadBackWriters),
                                  [&r](const Names_Writer& n) { return n.type == r.output; });
      if (w != std::end(kReadBackWriters) && w->colours && written.count(int(i))) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.at(int(i))[0].rgb[k], written.at(int(i))[0].rgb[k], 0.02) << k;
      }
    }
  }
};

// Each reader given names that the rules make alike, names alike but for
// a letter's case, and names longer than a layer's name holds: a name the
// rules keep stays, the others take the first free number, and each
// change is said.
TEST_F(ReaderNamesTest, EveryReaderKeepsTheNamesItIsGivenApartAndSaysWhichItChanged) {
  const std::string source = (dir / "stand_ins.dxf").string();
  const std::vector<std::string> all = Reader_Given("a b", 0);
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (size_t i = 0; i < all.size(); ++i)
    s += "0\n3DFACE\n8\n" + Stand_In(i, all[i].size()) + "\n62\n" + std::to_string(i + 1) + "\n10\n0\n20\n0\n30\n0\n11\n" +
         Leg(i) + "\n21\n0\n31\n0\n12\n0\n22\n" + Leg(i) + "\n32\n0\n13\n0\n23\n" + Leg(i) + "\n33\n0\n";
  ASSERT_TRUE(Write_File(source, s + "0\nENDSEC\n0\nEOF\n"));
  int row = 0;
  for (const Names_Reader& r : kNameReaders) {
    SCOPED_TRACE(std::string(Input_Row(r.input).label) +
                 (r.output >= 0 ? std::string(" from ") + Output_Row(r.output).label : std::string()));
    Check(r, dir / std::to_string(row++), source);
  }
}

// Maya RTG objects whose names differ only in case are placed each by the
// node of its own name.
TEST_F(LayerNamesTest, RtgObjectsNamedAlikeButForCaseTakeTheirOwnNodesMatrix) {
  std::string s = "HEADER_TITLE Alias|Wavefront Rtg Output\nNUMBER_OF_OBJECTS 2\nHIERARCHY_LIST\n";
  for (const char* node : {"0 P Wall\nltm0: 1 0 0 10\n", "0 P wall\nltm0: 1 0 0 20\n"})
    s += std::string(node) + "ltm1: 0 1 0 0\nltm2: 0 0 1 0\nltm3: 0 0 0 1\n";
  s += "END_HIERARCHY_LIST\n";
  for (const char* name : {"Wall", "wall"})
    s += std::string("OBJECT_START ") + name + " v3 p1\nVERTEX local\n1 2 3\n4 5 6\n7 8 10\nPOLYGON\nv 0 1 2\nOBJECT_END\n";
  const std::string path = (dir / "nodes.rtg").string();
  ASSERT_TRUE(Write_File(path, s));
  std::string said;
  ASSERT_TRUE(Read(path, &said)) << said;
  std::map<std::string, double> leastX;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->layer || !c->vertexs) continue;
    double& x = leastX.try_emplace(c->layer->name, 1e9).first->second;
    for (int i = 0; i < c->vertexCount; ++i) x = std::min(x, double(Get_Vertex(c->vertexs, i)->x));
  }
  EXPECT_EQ(leastX, (std::map<std::string, double>{{"Wall", 11}, {"wall_1", 21}}));
}

// A reader added later that reads names is in the table, or said to read none.
TEST(LayerNameTables, EveryReaderIsInOneTable) {
  std::map<int, int> readers, nameless;
  for (const Names_Reader& r : kNameReaders) readers[r.input] = 1;
  for (int type : kNamelessReaders) ++nameless[type];
  for (int type = 0; type < kInputTypes; ++type) {
    const tag_INPUT_ROW& row = Input_Row(type);
    if (row.kind < 0 || !Kind_Row(row.kind).reader || Kind_Reads(row.kind, kReadNotSupported)) continue;
    EXPECT_EQ(readers[type] + nameless[type], 1) << row.label << " (" << type << ")";
  }
}
}  // namespace
