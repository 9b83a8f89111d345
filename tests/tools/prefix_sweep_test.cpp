// Every built reader, fed cut-short copies of small valid files: each prefix
// must read as a smaller model or be refused cleanly (no crash, no hang, no
// sanitizer report, nothing left in the work area).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/attributes_file.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/jnt_file.h"
#include "avatars/rwseq.h"
#include "extrude/extrude_part.h"
#include "extrude/rttf.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "support/fake_ui.h"
#include "support/foreign_metafile.h"
#include "support/ttf_fixture.h"
#include "layers/replacement_names.h"
#include "sweep_support.h"
#include "textures/textures_part.h"

namespace fs = std::filesystem;

namespace {
// Files of formats that have no writer, or that the writers never produce.
const char* kTecplot =
    "TITLE     = \"t\"\nVARIABLES = \"X\"\n\"Y\"\n\"Z\"\n"
    "ZONE T=\"wing\"\nNodes=3, Elements=1, ZONETYPE=FETriangle\nDATAPACKING=POINT\n0 0 0\n1 0 0\n0 1 0\n1 2 3\n"
    "ZONE T=\"q\"\nNodes=4, Elements=1, ZONETYPE=FEQuadrilateral\nDATAPACKING=POINT\n"
    "0 0 1\n1 0 1\n1 1 1\n0 1 1\n1 2 3 4\n"
    "ZONE T=\"cloud\"\nI=2, J=1, ZONETYPE=Ordered\nDATAPACKING=POINT\n1 2 3\n4 5 6\n";
// One small object with several spellings a reader may meet: relative indices, where -5 to -2 name
// the first four of the five vertices read so far, corners without a texture index (1//1), an
// exponent (1e0), a face carried over a line end by a backslash, and a line element.
const char* kObj =
    "o part\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 0.5 1e0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n"
    "g a b\nusemtl red\nf 1/1/1 2/2/1 3/3/1\nf -5 -4 -3 -2\ns 1\nf 1//1 3//1 \\\n5//1\nl 1 2\n";
// The prototype's quad is defined outside the clump and placed by ProtoInstance under the
// translation and rotation. The clump then has five vertices of its own, so the indices of Polygon
// and Triangle count from its own first vertex.
const char* kRwx =
    "ModelBegin\nProtoBegin leg\nVertex 0 0 0 UV 0 0\nVertex 1 0 0 UV 1 0\nVertex 1 1 0 UV 1 1\n"
    "Vertex 0 1 0 UV 0 1\nQuad 1 2 3 4\nProtoEnd\nClumpBegin\nColor 1 0 0\nSurface 0.5 0.5 0.2\n"
    "TransformBegin\nTranslate 2 0 0\nRotate 0 0 1 45\nProtoInstance leg\nTransformEnd\n"
    "Vertex 0 0 1\nVertex 2 0 1\nVertex 2 2 1\nVertex 1 3 1\nVertex 0 2 1\n"
    "Polygon 5 1 2 3 4 5\nTriangle 1 2 3\nClumpEnd\nModelEnd\n";
// Group codes and values on alternating lines. The INSERT asks for 2 columns and 2 rows spaced 3
// apart from (5, 0), so block B's face lands at (5, 0), (8, 0), (5, 3) and (8, 3). The POLYLINE
// with flag 64 is a polyface mesh: its vertices with flag 192 hold positions, and the one with
// flag 128 holds the face 1 2 3.
const char* kDxf =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWALL\n62\n3\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n"
    "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nWALL\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n39\n2\n"
    "0\nINSERT\n8\nI\n2\nB\n10\n5\n20\n0\n30\n0\n70\n2\n71\n2\n44\n3\n45\n3\n"
    "0\nLWPOLYLINE\n8\nP\n90\n3\n70\n1\n10\n0\n20\n0\n42\n0.5\n10\n2\n20\n0\n10\n2\n20\n2\n"
    "0\nPOLYLINE\n8\nF\n66\n1\n70\n64\n0\nVERTEX\n8\nF\n10\n0\n20\n0\n30\n0\n70\n192\n"
    "0\nVERTEX\n8\nF\n10\n1\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n8\nF\n10\n1\n20\n1\n30\n0\n70\n192\n"
    "0\nVERTEX\n8\nF\n70\n128\n71\n1\n72\n2\n73\n3\n0\nSEQEND\n"
    "0\nCIRCLE\n8\nC\n10\n0\n20\n0\n30\n0\n40\n1\n0\nENDSEC\n0\nEOF\n";

// Both card layouts are mixed: GRID and CQUAD4 in fixed columns of eight, CTRIA3 in
// comma-separated free format. The 1.5-1 of the last point is the format's exponent without its
// letter, 0.15, so the column widths and that missing E must survive any edit.
const char* kNastran =
    "BEGIN BULK\nGRID    1               0.      0.      0.\nGRID    2               1.      0.      0.\n"
    "GRID    3               1.      1.      0.\nGRID    4               0.      1.      1.5-1\n"
    "CQUAD4  1       1       1       2       3       4\nCTRIA3,2,1,2,3,4\nENDDATA\n";
// A 4 by 3 grid with one cell set to the NODATA value, so the gap in the surface is read as well
// as whole and fractional heights.
const char* kArcInfo =
    "ncols 4\nnrows 3\nxllcorner 10\nyllcorner 20\ncellsize 30\nNODATA_value -9999\n"
    "1 2 3 4\n5 -9999 7 8\n9.5 10.25 11 12\n";
// Bare numbers with no header to recognise, which is why the table below picks its input type by
// hand.
const char* kAsciiGrid = "1 2 3\n4 5 6\n7 8 9\n";
// Covers a PROTO whose field reaches a node through IS, an Extrusion left wholly to its defaults,
// DEF followed by USE, and a ROUTE between names that the text never defines.
const char* kVrml2 =
    "#VRML V2.0 utf8\nPROTO P [ field SFVec3f t 0 0 0 ] { Transform { translation IS t children [ Shape {\n"
    "appearance Appearance { material Material { diffuseColor 1 0 0 } texture PixelTexture { image 1 1 3 0xFF } }\n"
    "geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 2 -1 ] } } ] } }\n"
    "P { t 1 0 0 } Shape { geometry Extrusion { } } Shape { geometry ElevationGrid { xDimension 2 zDimension 2\n"
    "height [ 0 1 2 3 ] } } DEF S Shape { geometry Sphere { } } Transform { children USE S } ROUTE a.b TO c.d\n";
// Leans on the older version's defaults and loose ends: whichChild -1 selects no child, so the
// Cube is parsed but not shown, the line set has no closing -1, and the PointSet has no fields.
const char* kVrml1 =
    "#VRML V1.0 ascii\nSeparator { Material { diffuseColor [ 1 0 0 ] } Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n"
    "IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } Translation { translation 1 0 0 } Cone { parts SIDES }\n"
    "Switch { whichChild -1 Cube { } } IndexedLineSet { coordIndex [ 0 1 2 ] } PointSet { } }\n";
// A LAS 1.2 file of three format-2 points, red, green and blue.
const char kLas[] =
    "\x4c\x41\x53\x46\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x01\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xe3\x00"
    "\xe3\x00\x00\x00\x00\x00\x00\x00\x02\x1a\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x7b\x14\xae\x47\xe1\x7a\x84\x3f\x7b\x14\xae\x47\xe1"
    "\x7a\x84\x3f\x7b\x14\xae\x47\xe1\x7a\x84\x3f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\x00\x00\x00\x64\x00\x00\x00\x00\x00\x00\x00\x32\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\x00\x00\x00\x00\x00\x64\x00\x00\x00\x64"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff";

// A MICRODEM grid of 2 x 2 samples; SRTM and GTOPO30 tiles of 3 x 3.
const char kMicrodem[] =
    "*MICRODEM DEM\n60 Offset to Header\n120 Offset to DEM\n*END\n   "
    "\x02\x00\x02\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00";
// The one tile serves two rows of the table, SrtmHand and Gtopo30Hand: only the picked input type
// tells the readers apart. Its 18 bytes are 9 samples of two bytes.
const char kHeightTile[] = "\x00\x01\x00\x02\x00\x03\x00\x04\x80\x00\x00\x06\xd8\xf1\x00\x08\x00\x09";
// Anonymous blocks of outlines: a square round a hole, and two coaxial circles.
const char* kDxfRegions =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n*U1\n70\n1\n10\n0\n20\n0\n30\n0\n"
    "0\nPOLYLINE\n8\nR\n66\n1\n70\n1\n0\nVERTEX\n8\nR\n10\n0\n20\n0\n30\n0\n"
    "0\nVERTEX\n8\nR\n10\n10\n20\n0\n30\n0\n0\nVERTEX\n8\nR\n10\n10\n20\n10\n30\n0\n"
    "0\nVERTEX\n8\nR\n10\n0\n20\n10\n30\n0\n0\nSEQEND\n"
    "0\nCIRCLE\n8\nR\n10\n5\n20\n5\n30\n0\n40\n2\n0\nENDBLK\n"
    "0\nBLOCK\n8\n0\n2\n*U2\n70\n1\n10\n0\n20\n0\n30\n0\n"
    "0\nCIRCLE\n8\nR\n10\n0\n20\n0\n30\n0\n40\n5\n0\nCIRCLE\n8\nR\n10\n0\n20\n0\n30\n10\n40\n5\n"
    "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n8\nI\n2\n*U1\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\nI\n2\n*U2\n10\n20\n20\n0\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// The lines end in CR LF, so a cut can also fall between the two characters. Nine points match the
// 3 rows of 3 columns the header promises.
const char* kXyzMesh =
    "VEXA_XYZ V01.00 Mesh A\r\nRows 3\r\nColumns 3\r\nOrder By_Row\r\nAxisSystem  LHS\r\nData\r\n"
    "0 0 1\r\n1 0 2\r\n2 0 3\r\n0 1 4\r\n1 1 5\r\n2 1 6\r\n0 2 7\r\n1 2 8\r\n2 2 9\r\n";
// A scan gives no rows or columns. Its twelve points run back and forth, x going 0 to 3, then 3 to
// 0, then 0 to 3, so the order of the points is the only sign of where a row ends.
const char* kXyzScan =
    "VEXA_XYZ V01.00 Scan A\nData\n0 0 1\n1 0 2\n2 0 3\n3 0 4\n3 1 5\n2 1 6\n1 1 7\n0 1 8\n0 2 9\n1 2 9\n2 2 9\n3 2 9\n";

// The OBJECT_START line promises 4 vertices, no normals, 4 texture coordinates and 2 polygons, and
// the body must keep to those counts. Polygon indices start at zero here.
const char* kRtg =
    "HEADER_TITLE Alias Rtg Output\nNUMBER_OF_OBJECTS 1\nMATERIAL_LIST 1\nMATERIAL 0\nNAME m\nDIFFUSE 1 0 0\n"
    "END_MATERIAL_LIST\nOBJECT_START box v4 n0 t4 p2\nUSES_MATERIAL 0 m\nVERTEX\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "TEXCOORD\n0 0\n1 0\n1 1\n0 1\nPOLYGON\nv 0 1 2 t 0 1 2\nv 0 2 3 t 0 2 3\nOBJECT_END\n";

// One row of the reader table. A row either gives `text`, with `writtenAs` -1, or leaves `text`
// null and names a writer. The last two members have defaults, so most rows can stop early.
struct Fixture {
  // Becomes part of the test's name and of its scratch folder's name, so it has to be unique and
  // made of letters, digits or underscores only.
  const char* name;
  const char* ext;
  int writtenAs;     // output type the sample model is written in; -1: `text`
  const char* text;
  size_t length = 0;    // bytes of `text`; 0: up to its first zero byte
  int inputType = -1;   // the type picked in the open box; -1: the file decides
};
// A new row needs a whole file that reads without error and yields at least one vertex, since the
// sweep checks that before it cuts. Binary text must give its length as sizeof minus 1, which
// drops the zero that ends the literal.
const Fixture kFixtures[] = {
    {"SculptWritten", ".scene", 7, nullptr},
    {"WavefrontWritten", ".obj", 12, nullptr},
    {"WavefrontHand", ".obj", -1, kObj},
    {"StlAsciiWritten", ".stl", 13, nullptr},
    {"StlBinaryWritten", ".stl", 14, nullptr},
    {"RwxWritten", ".rwx", 24, nullptr},
    {"RwxHand", ".rwx", -1, kRwx},
    {"XglWritten", ".xgl", 34, nullptr},
    {"ZglWritten", ".zgl", 36, nullptr},
    {"TecplotHand", ".dat", -1, kTecplot},
    {"TdsWritten", ".3ds", 8, nullptr},
    {"TdsAsciiWritten", ".asc", 9, nullptr},
    {"ImagineWritten", ".iob", 1, nullptr},
    {"Imagine2Written", ".iob", 2, nullptr},
    {"TurboSilverWritten", ".iob", 3, nullptr},
    {"TrueSpaceWritten", ".cob", kOutTrueSpace, nullptr},
    {"TrueSpaceAsciiWritten", ".coa", kOutTrueSpaceAscii, nullptr},
    {"MetafileWritten", ".3dmf", kOut3dmf, nullptr},
    {"MetafileTextWritten", ".3dmf", kOut3dmfAscii, nullptr},
    {"MetafileForeignHand", ".3dmf", -1, kForeignMetafile},
    {"ArcInfoGridHand", ".asc", -1, kArcInfo, 0, kInArcInfoGrid},
    {"AsciiGridHand", ".txt", -1, kAsciiGrid, 0, kInAsciiToDem},
    {"LasHand", ".las", -1, kLas, sizeof kLas - 1},
    {"MicrodemHand", ".dem", -1, kMicrodem, sizeof kMicrodem - 1},
    {"SrtmHand", ".hgt", -1, kHeightTile, sizeof kHeightTile - 1, kInSrtm},
    {"Gtopo30Hand", ".dem", -1, kHeightTile, sizeof kHeightTile - 1, kInGtopo30},
    {"ColladaWritten", ".dae", 41, nullptr},
    {"KmzWritten", ".kmz", 46, nullptr},
    {"LwobWritten", ".lwo", 4, nullptr},
    {"Lwo2Written", ".lwo", 5, nullptr},
    {"VideoScapeWritten", ".geo", 6, nullptr},
    {"DxfHand", ".dxf", -1, kDxf},
    {"DxfRegionsHand", ".dxf", -1, kDxfRegions},
    {"XyzMeshHand", ".xyz", -1, kXyzMesh},
    {"XyzScanHand", ".xyz", -1, kXyzScan},
    {"XyzNoMeshWritten", ".xyz", kOutXyz, nullptr, 0, kInXyzNoMesh},
    {"NastranHand", ".bdf", -1, kNastran},
    {"StkWritten", ".mdl", kOutStk, nullptr},
    {"CableModWritten", ".xml", kOutCableMod, nullptr},
    {"LightscapeWritten", ".lp", kOutLightscape, nullptr},
    {"RealiMationWritten", ".rbs", kOutRealiMation, nullptr},
    {"Vrml2Hand", ".wrl", -1, kVrml2},
    {"Vrml1Hand", ".wrl", -1, kVrml1},
    {"RtgHand", ".rtg", -1, kRtg},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Fixture. Without it a failure would print the struct as raw bytes.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

// Every length for small files; for larger ones the first bytes and an even spread.
std::vector<size_t> Cut_Points(size_t size) {
  std::vector<size_t> cuts;
  // Cuts stop at size - 1: the whole file is the caller's baseline and not a cut.
  if (size <= 3000) {
    for (size_t k = 0; k < size; ++k) cuts.push_back(k);
    return cuts;
  }
  for (size_t k = 0; k < 64; ++k) cuts.push_back(k);
  // The division comes last so that the spread stays even. For 6064 bytes the step is 10, giving
  // 64, 74 and so on up to 6054, and the largest cut stays below the size. With the 64 short ones
  // that makes 664 reads instead of thousands.
  for (size_t i = 0; i < 600; ++i) cuts.push_back(64 + (size - 64) * i / 600);
  return cuts;
}

// The scratch folder is made and removed in SetUp and TearDown and not in the body, because an
// ASSERT leaves the body at once while TearDown still runs.
class PrefixSweep : public ::testing::TestWithParam<Fixture> {
protected:
  void SetUp() override { dir = Make_Scratch_Dir(std::string("prefix_") + GetParam().name); }
  void TearDown() override { Remove_Scratch_Dir(dir); }
  fs::path dir;
};

// Works in three steps: get the bytes, from the row's text or by writing the sample model; read
// them whole as the baseline; then read each cut and compare it with that baseline. Reads pass "-"
// as the output, so nothing is converted further.
TEST_P(PrefixSweep, EveryPrefixReadsSmallerOrIsRefused) {
  const Fixture& fx = GetParam();
  std::string bytes;
  // The choice hangs on `text`, not on `writtenAs`: a row with neither would go on to the writer
  // with type -1.
  if (fx.text) {
    // The length matters for binary rows: built from the pointer alone, the string would end at
    // the first zero byte.
    bytes = fx.length ? std::string(fx.text, fx.length) : std::string(fx.text);
  } else {
    const fs::path written = dir / (std::string("whole") + fx.ext);
    SweepResult w = Sweep_Convert(std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj",
                                  written.string(), fx.writtenAs);
    ASSERT_EQ(w.status, 0) << w.error;
    bytes = Read_File(written);
  }
  // With no bytes there would be no cut points, and the loop below would pass without testing
  // anything.
  ASSERT_FALSE(bytes.empty());

  // Written files are stored again from memory too, so both kinds of row go through the same path
  // and the baseline holds exactly the bytes that are cut.
  const fs::path whole = dir / (std::string("full") + fx.ext);
  ASSERT_TRUE(Write_File(whole, bytes)) << whole;
  const SweepResult full = Sweep_Convert(whole.string(), "-", 0, fx.inputType);
  // These two ASSERTs keep the sweep honest: if the whole file were refused, every refusal of a
  // prefix would look right, and the face limit would mean nothing.
  ASSERT_EQ(full.status, 0) << "the whole file must read: " << full.error;
  ASSERT_GT(full.vertices, 0);

  // The cut copy keeps the extension, so identification picks the same reader.
  const fs::path cut = dir / (std::string("cut") + fx.ext);
  for (size_t k : Cut_Points(bytes.size())) {
    // Writes the first k bytes over the previous cut. The sweep starts with k = 0, so an empty
    // file is among the inputs.
    ASSERT_TRUE(Write_File(cut, bytes, k)) << cut;
    const SweepResult r = Sweep_Convert(cut.string(), "-", 0, fx.inputType);
    if (r.status == 0) {
      // Only the faces must not grow: a cut number ("1.25" read as "1.2", an
      // index "10" as "1") can keep corners from welding, so the corner count may.
      EXPECT_LE(r.faces, full.faces) << fx.name << " cut at " << k << ": " << r.totals;
    } else {
      EXPECT_FALSE(r.error.empty()) << fx.name << " cut at " << k;
      EXPECT_FALSE(r.leftModel) << fx.name << " cut at " << k << " was refused but left a model behind";
    }
    // The EXPECTs above do not end the loop, so without this break one broken reader could repeat
    // its message for thousands of cuts.
    if (HasFailure()) break;  // one cut that fails says enough
  }
}

// The generator gives the row's own name instead of a number, so a single reader can be run with a
// filter on, say, StlBinaryWritten, and inserting a row renames no other test.
INSTANTIATE_TEST_SUITE_P(Readers, PrefixSweep, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& i) { return std::string(i.param.name); });

// The program's own bevel file has a reader of its own: every prefix of a
// saved file loads the steps it holds whole and leaves the others as they were.
TEST(PrefixSweepOwnFiles, BevelFile) {
  const fs::path dir = Make_Scratch_Dir("prefix_bevel");
  TVexaBase core;
  // The global is pointed at the local core before any work and cleared only after Close_vexabase,
  // so it never outlives the object it points to.
  vexa = &core;
  tag_IFF_EXTRUSION* set = &core.currentModel->extrusionSettings[0];
  // The allocating call is given no count, so the number of bevels has to be in the set before it.
  set->TotalBevels = 8;
  core.Extrude().aka_AllocInside_IFF_Extrude(set);
  // Entries count from 1 and hold two sides of eight steps, 1 to 8 and 9 to 16. A width equals its
  // own index, so a value found after loading tells which entry of the file it came from.
  for (int k = 1; k <= 16; ++k) set->StepWidth[k] = k, set->StepHeight[k] = -k;
  const std::string whole = (dir / "whole.bvl").string(), cut = (dir / "cut.bvl").string();
  ASSERT_EQ(core.Extrude().Save_Bevel_File(whole.c_str(), set), 1);
  const std::string bytes = Read_File(whole);
  // 40 bytes plus 32 for a bevel, 296 for the eight saved here. A change to the saved layout shows
  // up at this line first.
  ASSERT_EQ(bytes.size(), 40u + 32 * 8);
  for (size_t k = 0; k < bytes.size(); ++k) {
    ASSERT_TRUE(Write_File(cut, bytes, k));
    tag_IFF_EXTRUSION* into = core.Extrude().aka_Make_New_Bevel_Set();
    ASSERT_NE(into, nullptr);
    // The receiving set starts with six bevels against the file's eight, so a load has to cope
    // with a different count. Its 12 entries are filled with 0.5, a width the file never holds,
    // which marks what the load left alone.
    core.Extrude().aka_ReAllocInside_IFF_Extrude(into, 6);
    for (int i = 1; i <= 12; ++i) into->StepWidth[i] = into->StepHeight[i] = 0.5;
    core.Extrude().Load_Bevel_File(cut.c_str(), into);
    EXPECT_EQ(core.errorCount, 0) << "cut at " << k;
    // Six means the cut came before the count could be applied, eight that it was taken from the
    // file. The entry checks below follow whichever count is in force.
    EXPECT_TRUE(into->TotalBevels == 6 || into->TotalBevels == 8) << "cut at " << k;
    const int n = into->TotalBevels;
    for (int i = 1; i <= 2 * n; ++i) {
      // Maps an entry of the loaded set to its index in the file, where the second side begins
      // after 8 steps. With n = 6, entry 9 is side 1, step 3, so the file's entry 11; with n = 8,
      // entry 11 maps to 11.
      const int side = i > n ? 1 : 0, step = i - side * n, source = side * 8 + step;
      // A width may be the old 0.5, zero, or the exact saved number. Anything else would be a
      // value put together from a part of its bytes or stored in the wrong place.
      EXPECT_TRUE(into->StepWidth[i] == 0.5 || into->StepWidth[i] == 0 || into->StepWidth[i] == source)
          << "cut at " << k << " entry " << i;
    }
    EXPECT_GE(into->UpperCount, 1);
    // A new set is made for each cut, so it is freed here, after its last check.
    core.aka_Free_IFF_Extrude(into);
    if (HasFailure()) break;
  }
  core.Close_vexabase();
  vexa = nullptr;
  Remove_Scratch_Dir(dir);
}

// A TrueType font in a font folder: every prefix is either refused with a
// message, building nothing, or read whole.
TEST(PrefixSweepOwnFiles, TrueTypeFont) {
  const fs::path dir = Make_Scratch_Dir("prefix_ttf");
  // Declared before the core and therefore destroyed after it.
  FakeUi ui;
  TVexaBase core;
  vexa = &core;
  core.quietMode = 1;
  core.fontFolders = new tag_MY_FILE_PATH{};
  // The reader is given no path: the text names a font, and the file is looked for in this folder
  // list, so cut.ttf must lie in the folder entered here.
  my_strcpy(core.fontFolders->path, sizeof core.fontFolders->path, (dir.string() + "/").c_str());
  const TtfFixture font = Ttf_Fixture();
  const std::string bytes(font.bytes.begin(), font.bytes.end()), cut = (dir / "cut.ttf").string();
  // Unlike the reader sweep this one includes the whole file, so success is tested too. If the
  // fixture had 100 bytes, cuts 0 to 97 would have to be refused and 98, 99 and 100 would have to
  // build.
  for (size_t k = 0; k <= bytes.size(); ++k) {
    ASSERT_TRUE(Write_File(cut, bytes, k));
    // The model is emptied and the text settings are reset before each read; otherwise objects
    // built from an earlier cut would make firstDXF non-null and hide a refusal.
    core.Model().Clear_Memory();
    rttf->text = tag_TTF_TEXT_SETTINGS{};
    rttf->text.FontName = "Fixture Sans";
    rttf->text.TextEdit = "ABC";
    const bool built = rttf->Read_TTF_File();
    // The return value and the model must agree both ways: no objects after a refusal, and no
    // success without objects.
    EXPECT_EQ(built, core.currentModel->firstDXF != nullptr) << "cut at " << k;
    EXPECT_TRUE(built || !rttf->lastMessage.empty()) << "cut at " << k;
    // Only the padding after the last table may go.
    EXPECT_EQ(built, k + 2 >= bytes.size()) << "cut at " << k;
    if (HasFailure()) break;
  }
  core.Close_vexabase();
  vexa = nullptr;
  Remove_Scratch_Dir(dir);
}

// The UV projection file: a prefix that ends between layer chunks reads the
// layers it holds whole; any other is refused and changes no layer.
TEST(PrefixSweepOwnFiles, UvProjectionFile) {
  const fs::path dir = Make_Scratch_Dir("prefix_auv");
  FakeUi ui;
  TVexaBase core;
  vexa = &core;
  const char* names[3] = {"Cube", "Sphere", "A much longer layer name"};
  tag_DXF_LAYER* layers[3];
  for (int i = 0; i < 3; ++i) {
    // Find_Layer takes its name from currentLayerName, so the name is copied first. The pointers
    // it returns are kept, and the checks below read the layers through them.
    my_strcpy(core.currentModel->dxfCommon.currentLayerName, 80, names[i]);
    layers[i] = core.Layers().Find_Layer(0);
  }
  // Gives the layers two states that can be told apart. Base 0.5 sets centres 0.5, 1.5, 2.5,
  // projections 1, 2, 3 and flags 2, 4, 8; base 0 sets centres 0, 1, 2 and clears the rest. Halves
  // and small whole numbers are exact in a float, so the checks may compare with ==.
  auto setAll = [&](float base) {
    for (int i = 0; i < 3; ++i) {
      layers[i]->textureCenter0 = base + float(i);
      layers[i]->uvProjection = int16_t(base > 0 ? 1 + i : 0);
      layers[i]->planarFlags = base > 0 ? 2 << i : 0;
    }
  };
  setAll(0.5f);
  const std::string whole = (dir / "whole.auv").string(), cut = (dir / "cut.auv").string();
  ASSERT_EQ(core.Textures().Save_Auv_File(whole.c_str()), 1);
  const std::string bytes = Read_File(whole);
  for (size_t k = 0; k < bytes.size(); ++k) {
    ASSERT_TRUE(Write_File(cut, bytes, k));
    // Puts the layers back to the cleared state, so whatever matches the saved values after the
    // read came from this cut.
    setAll(0);
    const int read = core.Textures().Read_Auv_File(cut.c_str());
    int changed = 0;
    for (int i = 0; i < 3; ++i) {
      const bool fromFile = layers[i]->textureCenter0 == 0.5f + float(i) && layers[i]->uvProjection == 1 + i &&
                            layers[i]->planarFlags == 2 << i;
      const bool untouched = layers[i]->textureCenter0 == float(i) && layers[i]->uvProjection == 0;
      // A layer must be wholly as saved or as it was before the read; a new centre beside an old
      // projection satisfies neither.
      EXPECT_TRUE(fromFile || untouched) << "cut at " << k << " layer " << i;
      changed += fromFile;
      // Layers arrive in file order: if the third one was read, the second must have a projection
      // as well.
      EXPECT_TRUE(i == 0 || !fromFile || layers[i - 1]->uvProjection) << "cut at " << k << ": layers out of order";
    }
    if (!read) {
      // A refused file may not have changed even the layers that were complete in it, so a reader
      // has to check the file to its end before it applies anything, or undo what it did.
      EXPECT_EQ(changed, 0) << "cut at " << k;
    }
    if (HasFailure()) break;
  }
  core.Close_vexabase();
  vexa = nullptr;
  Remove_Scratch_Dir(dir);
}

// The layer replacement names file: every prefix of a saved file is refused
// (no header yet) or reads as the names it holds whole, in order, and a name
// cut short at the end is at most the start of the next one.
TEST(PrefixSweepOwnFiles, LayerReplacementNamesFile) {
  const fs::path dir = Make_Scratch_Dir("prefix_names");
  TReplacementNames names;
  // The names start with five different characters, so a name cut short can match only one of
  // them. The last is 79 characters long.
  for (const std::string& n : {std::string("wheel"), std::string("Axle"), std::string("door_2"),
                               std::string("$cab-1"), std::string(79, 'n')})
    names.Add(n);
  const std::string whole = (dir / "whole.txt").string(), cut = (dir / "cut.txt").string();
  int why = 0;
  ASSERT_TRUE(Save_Replacement_Names_File(whole.c_str(), names, &why));
  const std::string bytes = Read_File(whole);
  for (size_t k = 0; k < bytes.size(); ++k) {
    ASSERT_TRUE(Write_File(cut, bytes, k));
    TReplacementNames back;
    // Marks the list's earlier content. A refusal must leave exactly this name, while a good read
    // must replace it: "kept" begins none of the saved names, so the prefix check below would
    // catch it.
    back.Add("kept");
    if (!Read_Replacement_Names_File(cut.c_str(), &back)) {
      EXPECT_EQ(back.Names(), std::vector<std::string>{"kept"}) << "cut at " << k;
      continue;
    }
    for (const std::string& n : back.Names()) {
      bool ok = false;
      // Compares n with as many leading characters of a saved name: "whe" passes against "wheel".
      // A name longer than the saved one fails, since compare then sees the shorter text.
      for (const std::string& full : names.Names()) ok = ok || full.compare(0, n.size(), n) == 0;
      EXPECT_TRUE(ok) << "cut at " << k << ": " << n;
    }
    EXPECT_LE(back.Names().size(), names.Names().size()) << "cut at " << k;
    if (HasFailure()) break;
  }
  Remove_Scratch_Dir(dir);
}
}  // namespace

namespace {
// Builds an IFF chunk: id, four-byte length with the high byte first, data, and a zero byte after
// odd data. The length leaves the padding out: 5 bytes of data give length 5 but 14 bytes in all.
// Calls nest from the inside out, so a parent's length does count its children's padding.
std::string Attr_Chunk(const std::string& id, const std::string& data) {
  const uint32_t n = uint32_t(data.size());
  std::string out = id + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + data;
  if (n & 1) out += '\0';
  return out;
}
// The sub-chunk form used inside SURF: the same layout, but with a length of two bytes. Two bytes
// of data take 8 in all.
std::string Attr_Sub(const std::string& id, const std::string& data) {
  const uint16_t n = uint16_t(data.size());
  return id + std::string{char(n >> 8), char(n)} + data + (n & 1 ? std::string(1, '\0') : std::string());
}
}  // namespace

// Attributes files (the surfaces of Imagine and old LightWave objects) have a
// reader of their own: every prefix applies what it holds whole, or nothing,
// and leaves every value in its range.
TEST(PrefixSweepOwnFiles, AttributesFile) {
  using namespace std::string_literals;
  const fs::path dir = Make_Scratch_Dir("prefix_attributes");
  TVexaBase core;
  vexa = &core;
  // One file of each kind, a LWOB with a surface and a TDDD with an object's description. The s
  // suffix makes the literals std::string with their zero bytes kept; as plain literals they would
  // end at the first zero and the lengths would come out wrong.
  const std::string files[2] = {
      Attr_Chunk("FORM", "LWOB" + Attr_Chunk("PNTS", std::string(12, '\0')) +
                             Attr_Chunk("SURF", "skin\0\0"s + Attr_Sub("COLR", "\x80\x40\x20\0"s) +
                                                    Attr_Sub("FLAG", "\1\4"s) + Attr_Sub("DIFF", "\0\x80"s) +
                                                    Attr_Sub("SPEC", "\0\x40"s) + Attr_Sub("GLOS", "\0\x40"s) +
                                                    Attr_Sub("TRAN", "\0\x20"s) + Attr_Sub("RIND", "\x3f\xc0\0\0"s))),
      Attr_Chunk("FORM", "TDDD" + Attr_Chunk("OBJ ", Attr_Chunk("DESC", Attr_Chunk("COLR", "\0\xff\x80\0"s) +
                                                                            Attr_Chunk("REFL", "\0\x10\x20\x30"s) +
                                                                            Attr_Chunk("TRAN", "\0\x40\x40\x40"s) +
                                                                            Attr_Chunk("SPC1", "\0\xff\xff\xff"s) +
                                                                            Attr_Chunk("PRP1", "\1\2\3\4\x32\1\1\0"s)) +
                                                           Attr_Chunk("TOBJ", ""))),
  };
  // Both files use this one name, so the LWOB one has to be recognised by its content and not by
  // its extension.
  const std::string cut = (dir / "cut.iob").string();
  for (const std::string& bytes : files) {
    for (size_t k = 0; k <= bytes.size(); ++k) {
      ASSERT_TRUE(Write_File(cut, bytes, k));
      // A fresh copy of the defaults for each cut, so values applied from an earlier prefix cannot
      // pass for this one's.
      tag_LAYERDATA d = core.defaultLayerPrefs[0];
      const int result = Read_Attributes_File(core, cut.c_str(), &d);
      EXPECT_TRUE(result >= -1 && result <= 1) << "cut at " << k;
      // The id FORM, its length and the type take 4 + 4 + 4 = 12 bytes, so nothing shorter can be
      // recognised as either format.
      if (k < 12) { EXPECT_EQ(result, -1) << "cut at " << k; }
      if (k == bytes.size()) { EXPECT_EQ(result, 1); }
      EXPECT_EQ(core.errorCount, 0) << "cut at " << k;
      // Checked after refusals too: whatever the reader did, the material must hold a refraction
      // and colours within range.
      EXPECT_TRUE(d.refraction >= 1.0f && d.refraction <= 3.55f) << "cut at " << k;
      for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(d.diffuseRGB[c] >= 0 && d.diffuseRGB[c] <= 1 && d.specularRGB[c] >= 0 && d.specularRGB[c] <= 1)
            << "cut at " << k;
      // Leaves only the inner loop. HasFailure stays true for the rest of the test, so the second
      // file then stops after its first cut.
      if (HasFailure()) break;
    }
  }
  core.Close_vexabase();
  vexa = nullptr;
  Remove_Scratch_Dir(dir);
}

// The avatar's SEQ files, binary and text: every prefix reads, or is refused
// with a message and leaves the animation as it was.
TEST(PrefixSweepOwnFiles, SeqAnimationFiles) {
  const fs::path dir = Make_Scratch_Dir("prefix_seq");
  FakeUi ui;
  TVexaBase core;
  vexa = &core;
  core.quietMode = 1;
  tag_OBJECT_DATA* m = core.currentModel;
  // Appends the low `bytes` bytes of v, highest first: a value of 12 in 2 bytes becomes 00 0C.
  auto be = [](std::string& s, uint32_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) s += char(uint8_t(v >> (8 * k)));
  };
  std::string binary;
  be(binary, 0x7F7F7F7A, 4), be(binary, 12, 2), be(binary, 2, 4);
  // A name is stored as a two-byte length that counts the closing zero, then the name with that
  // zero: "walk" has length 5 and takes 7 bytes.
  auto str = [&](const char* name) {
    be(binary, uint32_t(std::strlen(name) + 1), 2);
    binary.append(name, std::strlen(name) + 1);
  };
  str("walk"), str("pelvis");
  // The count of 2 written before the inner loop must match the two records it writes, for frames
  // 1 and 12. A record is 20 bytes: the frame and four more values of four bytes.
  for (const char* name : {"pelvis", "rtshoulder"}) {
    str(name);
    be(binary, 16, 4), be(binary, 2, 4);
    for (uint32_t f : {1u, 12u}) {
      be(binary, f, 4), be(binary, 0x3f800000, 4);
      for (int c = 0; c < 3; ++c) be(binary, 0, 4);
    }
  }
  be(binary, 4, 4), be(binary, 4, 4), be(binary, 1, 4), be(binary, 3, 4), be(binary, 0x3f800000, 4);
  be(binary, 4, 4), be(binary, 0, 4), be(binary, 4, 4), be(binary, 0, 4), be(binary, 16, 4), be(binary, 0, 4);
  const std::string text =
      "AWSQ Version=1 Limbs=2 Duration=400\r\npelvis frames=2\r\n0 1 0 0 10 1 2 3\r\n400 0 1 0 20 1 0 0\r\n"
      "rtshoulder frames=1\r\n200 0 0 1 30.5 0 0 0\r\n";
  const std::string cut = (dir / "cut.seq").string();
  // Gives each cut a new animation of 300 frames. The total is set before the allocation. The key
  // set on frame 7 is the witness that a refused file left the old animation in place.
  auto fresh = [&] {
    core.Avatars().Free_AvatarFrames();
    core.Avatars().SetNew_avActionStackTotal(300);
    core.Avatars().Alloc_AvatarFrames();
    static_cast<tag_AV_ACTION*>(m->avActionStack)[7].jointKey = 1;
  };
  for (const std::string& bytes : {binary, text}) {
    for (size_t k = 0; k <= bytes.size(); ++k) {
      ASSERT_TRUE(Write_File(cut, bytes, k));
      fresh();
      // Cleared before the read, so a message found afterwards belongs to this cut.
      core.quietMessage[0] = 0;  // a quiet run keeps the last message here
      const bool read = rwseq->Read_SEQ_File(cut.c_str());
      if (k == bytes.size()) {
        EXPECT_TRUE(read) << core.quietMessage;
      }
      if (!read) {
        EXPECT_NE(core.quietMessage[0], 0) << "cut at " << k;
        // An ASSERT, because the next line reads through the pointer and a refusal that freed the
        // stack would crash the test instead of failing it.
        ASSERT_NE(m->avActionStack, nullptr);
        EXPECT_EQ(static_cast<tag_AV_ACTION*>(m->avActionStack)[7].jointKey, 1) << "cut at " << k;
      }
      EXPECT_LE(m->avActionStackSize, kAvMaxFrames);
      if (HasFailure()) break;
    }
  }
  // The frames of the last cut are still allocated here, and they are freed while the core is
  // open.
  core.Avatars().Free_AvatarFrames();
  core.Close_vexabase();
  vexa = nullptr;
  Remove_Scratch_Dir(dir);
}

// The joints file: every prefix leaves keys only where the whole file has them.
TEST(PrefixSweepOwnFiles, JointsFile) {
  const fs::path dir = Make_Scratch_Dir("prefix_jnt");
  FakeUi ui;
  TVexaBase core;
  vexa = &core;
  tag_OBJECT_DATA* m = core.currentModel;
  core.Avatars().SetNew_avActionStackTotal(300);
  core.Avatars().Alloc_AvatarFrames();
  // Valid only until the frames are freed: the loop below allocates them anew for each cut and
  // fetches the pointer again.
  auto* stack = static_cast<tag_AV_ACTION*>(m->avActionStack);
  stack[2].jointKey = stack[45].jointKey = 1;
  stack[8].locationXKey = 1, stack[8].locationX = 1.5;
  stack[9].altitudeKey = stack[10].facingKey = 1;
  // Frames count from zero, so 46 takes in the key on frame 45.
  m->avFrameTotal = 46;
  const std::string whole = (dir / "whole.jnt").string(), cut = (dir / "cut.jnt").string();
  ASSERT_TRUE(Jnt_Save_File(core, whole.c_str()));
  const std::string bytes = Read_File(whole);
  // Where the whole file's chunks end: a prefix cut anywhere else is said.
  std::set<size_t> ends{12};
  // Walks the chunks after the 12-byte header: a four-byte id, a four-byte length, then the data.
  // A chunk at 12 with 20 bytes of data ends at 12 + 8 + 20 = 40. The loop condition keeps the
  // length's bytes inside the file.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    // The casts to uint8_t come first because char may be signed: a byte of 0x80 or more would
    // otherwise widen to a huge size_t.
    const size_t size = size_t(uint8_t(bytes[at + 4])) << 24 | size_t(uint8_t(bytes[at + 5])) << 16 |
                        size_t(uint8_t(bytes[at + 6])) << 8 | uint8_t(bytes[at + 7]);
    at += 8 + size;
    ends.insert(at);
  }
  for (size_t k = 0; k <= bytes.size(); ++k) {
    ASSERT_TRUE(Write_File(cut, bytes, k));
    core.Avatars().Free_AvatarFrames();
    // Room for 600 frames against the 300 the file was saved from, so the loop below also looks
    // for stray keys in frames that the saved animation did not have.
    core.Avatars().SetNew_avActionStackTotal(600);
    core.Avatars().Alloc_AvatarFrames();
    ui.messages.clear();
    Jnt_Read_File(core, cut.c_str(), 1);
    // Holds both ways: a cut inside a chunk or the header must give a message, and a cut at a
    // chunk's end, or right after the header at 12, must give none, since such a file looks
    // complete.
    EXPECT_EQ(ui.messages.empty(), ends.count(k) > 0) << "cut at " << k;
    const auto* a = static_cast<const tag_AV_ACTION*>(m->avActionStack);
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < m->avActionStackSize; ++i) {
      EXPECT_TRUE(!a[i].jointKey || i == 2 || i == 45) << "cut at " << k << " frame " << i;
      EXPECT_TRUE(!a[i].locationXKey || (i == 8 && a[i].locationX == 1.5)) << "cut at " << k;
    }
    if (k == bytes.size()) {
      // The checks in the loop only forbid keys, so an animation left empty would pass them. This
      // one proves that the whole file does bring its keys in.
      EXPECT_EQ(a[10].facingKey, 1);
    }
    if (HasFailure()) break;
  }
  core.Avatars().Free_AvatarFrames();
  core.Close_vexabase();
  vexa = nullptr;
  Remove_Scratch_Dir(dir);
}
