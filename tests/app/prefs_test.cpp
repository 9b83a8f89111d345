// The preferences file: round trips, the golden default image, hostile and
// cut-short files, the place it lives in and saves that must not lose it.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "app/app_settings.h"
#include "app/prefs_bytes.h"
#include "app/prefs_part.h"
#include "formats/kit/output_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "io/byte_writer.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "mainwindow/window_settings.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "render/render_settings.h"
#include "support/core_test.h"
#include "support/files.h"
#include "support/rlimits.h"
#include "textures/textures_part.h"
#include "ui/look_settings.h"
#include "view/view_settings.h"

namespace {
// Big-endian bytes, as the file holds them.
struct Be_Bytes {
  Be_Bytes() = default;
  // A copy's writer would still append to the source's string, so copying is forbidden. The order
  // of the members matters too: bytes must exist before out is bound to it.
  Be_Bytes(const Be_Bytes&) = delete;
  std::string bytes;
  TByteWriter out{bytes, TByteWriter::kBigEndian};
};
namespace fs = std::filesystem;
using namespace std::string_literals;
const char kName[] = "vexa(x64)_2017_0.prefs";

// Layout of one chunk: a 4-byte id, a 4-byte size, the payload, then one pad byte when the payload
// length is odd. The size does not count the pad, so a payload of 11 bytes is stored as 8 + 11 + 1
// = 20 bytes with the size 11.
std::string Chunk(const char* id, const std::string& payload) {
  Be_Bytes o;
  size_t at = o.out.Begin_Chunk(Prefs_Id(id));
  o.out.Bytes(payload.data(), payload.size());
  o.out.End_Chunk(at, TByteWriter::kPadOdd);
  return o.bytes;
}
std::string Be(std::initializer_list<int32_t> values) {
  Be_Bytes o;
  for (int32_t v : values) o.out.I32(v);
  return o.bytes;
}
// Twelve bytes, which is why a walk over the chunks of an image starts at offset 12. The version
// is a parameter so that a test can make files the loader must refuse.
std::string Header(uint32_t version = 3) {
  Be_Bytes o;
  o.out.Bytes("VEXA", 4);
  o.out.U32(version);
  o.out.Bytes("PREF", 4);
  return o.bytes;
}
// The closing chunk every complete file ends with.
std::string Tail() { return Chunk("MNAM", Be({0})); }
std::string File(const std::string& chunks, uint32_t version = 3) { return Header(version) + chunks + Tail(); }
// A chunk of n int32 values v(i) behind the count n.
std::string Ints(const char* id, int n, const std::function<int32_t(int)>& v, int count = -1) {
  // With count left at -1 the chunk is honest. Any count from 0 up is written as given while still
  // n values follow, which makes a chunk whose count contradicts its size.
  Be_Bytes o;
  o.out.I32(count < 0 ? n : count);
  for (int i = 0; i < n; ++i) o.out.I32(v(i));
  return Chunk(id, o.bytes);
}
// Where two images part, in words; empty when they are the same.
std::string Diff(const std::string& a, const std::string& b) {
  if (a == b) return "";
  // When one image is a prefix of the other, the loop stops at the shorter length, and that length
  // is the byte reported.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "images of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes differ at byte " +
         std::to_string(i);
}
// An ATTR chunk sits inside the payload of a PRFB chunk: the attribute's number as an int32, then
// its value.
std::string Attr(int attr, const std::string& payload) { return Chunk("ATTR", Be({attr}) + payload); }

// Each test runs against its own scratch configuration folder, so no run reads or overwrites the
// preferences of the user. Tests either go through the file, with Save_Prefs and Restart, or hand
// bytes straight to the loader with Load.
class PrefsTest : public CoreTest {
 protected:
  void SetUp() override {
    dir = Make_Scratch_Dir("prefs_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Set before the base class sets up, so that the core already finds the scratch folder while
    // it starts.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    CoreTest::SetUp();
    // Taken before the test body changes a setting; later images are compared with it.
    defaults = core->Prefs().Build_Prefs_Data();
  }
  void TearDown() override {
    // The core goes first, while the variable and the folder still exist, because closing a core
    // can write the preferences file.
    CoreTest::TearDown();
    unsetenv("XDG_CONFIG_HOME");
    Remove_Scratch_Dir(dir);
  }
  fs::path Folder() const { return dir / "vexamorph"; }
  fs::path PrefsFile() const { return Folder() / kName; }
  // A fresh core, as the program starts: constructed, then reading the file.
  void Restart(bool read = true) {
    // Closing comes before the new core is made: a core that read its settings with
    // Initial_Prefs_Load can save them here, and the next one then reads that file. Messages are
    // cleared in between, so what ui.messages holds afterwards comes from the new core alone.
    core->Close_vexabase();
    delete core;
    ui.messages.clear();
    core = new TVexaBase;
    // The old work area went with the old core, so m has to be fetched again, as does any other
    // pointer or reference into the core that a test holds.
    m = core->currentModel;
    // Without reading, the core keeps the defaults of its constructor, which is what tests that
    // call Load themselves start from.
    if (read) core->Prefs().Initial_Prefs_Load();
  }
  // Returns whether the image was used at all. The text in why says what made the loader refuse
  // it, and dropped names what was left out of an image that was otherwise used.
  bool Load(const std::string& bytes, std::string* why = nullptr, std::string* dropped = nullptr) {
    return core->Prefs().Load_Prefs_Data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why, dropped);
  }
  fs::path dir;
  std::string defaults;  // the image of a fresh core
};

TEST_F(PrefsTest, DefaultImageMatchesGoldenFile) {
  const std::string image = core->Prefs().Build_Prefs_Data();
  const std::string golden = Read_File(fs::path(VEXA_SOURCE_DIR) / "tests/app/data/prefs_default.bin");
  EXPECT_EQ(image.size(), golden.size());
  if (image != golden) {
    // The new image is left in the working directory, so an intended change of the defaults can be
    // compared with the golden file and then replace it.
    Write_File("prefs_default.actual.bin", image);
    ADD_FAILURE() << "the default preferences image changed; the new one is in prefs_default.actual.bin";
  }
  // Follows from the 12-byte header and the padding of odd chunks; an odd size means a pad byte
  // was left out.
  EXPECT_EQ(image.size() % 2, 0u);
  // The closing chunk begins 252 bytes before the end: 8 bytes of id and size and 244 bytes after
  // them.
  EXPECT_EQ(image.substr(image.size() - 252, 4), "MNAM");
}

// Every stored value set off its default comes back from a saved file, and
// the reloaded core writes the same bytes again.
TEST_F(PrefsTest, EverySettingSurvivesSaveAndRestart) {
  // Settings in this set are not moved by the loop below. A setting that does not come back from a
  // file as it was stored belongs here, or the comparison after the restart fails on it.
  const std::set<int> forced = {7, 8, 31, 34, 193, 315, 316, 317, 318, 319, 325, 228, 439};
  for (int i = 0; i < TVexaBase::kFlagCount; ++i)
    if (!forced.count(i)) *core->FlagAt(i) += 1;
  // These assignments come after the loop so that they win over its step of 1. The pen must be one
  // the loader accepts: 9 comes back as 9, whereas a stored 300 is turned into 7.
  core->set.io.isfStartupReset = core->set.out.resetOsf = 0;
  core->set.win.tbLayout = 3;
  core->set.io.dxfDefaultPen = 9;
  // The step grows with the index, so two doubles that change places in the file are noticed.
  // Setting 34 moves by 34.5.
  for (int i = 0; i < TVexaBase::kDoubleCount; ++i) *core->DoubleAt(i) += 0.5 + i;
  TVexaBase& c = *core;
  c.Prefs().carriedPen = 5;
  // Pens stay inside the colour map of 335 entries, as the loader would clamp larger ones and the
  // image would differ; the highest here is 25 * 7 = 175.
  for (int i = 0; i < 26; ++i) c.drawPens[i] = (i * 7) % 335;
  c.arcSegments[1][3] = 99;
  c.Prefs().arcReserved[0][5] = 0xAB;
  my_strcpy(c.customColors[2], 16, "ColorC=12AB34");
  c.colorMap[334][1] = 1;
  c.demColorMap[255][2] = 2;
  c.vsColorMap[63][0] = 3;
  c.Prefs().vsPaletteTable[4][2] = 11;
  c.Prefs().palettes[3][15] = 0x123;
  my_strcpy(c.Io().openPatterns[51], 40, "*.abc;*.def");
  my_strcpy(c.Io().savePatterns[0], 20, "*.xyz");
  my_strcpy(c.Io().attributePatterns[1], 20, "*.att");
  my_strcpy(c.Io().inFolders[3], 260, "/data/in/");
  my_strcpy(c.Io().outFolders[51], 260, "/data/out/");
  my_strcpy(c.Prefs().otherFolders[14], 260, "/data/clip/");
  my_strcpy(c.Textures().clipMapObjectPath, 260, "/data/objects/");
  my_strcpy(c.Textures().clipMapCopyPath, 260, "/data/copies/");
  c.Io().inTypeShown[54] = 0;
  c.Io().outTypeShown[5] = 0;
  c.inputScale = 2.5;
  c.outputScale[2] = 3.5;
  c.outputScaleSetTo = 0.25;
  c.unitFactors[1] = 4.0;
  c.seqScale[1] = 0.5;
  c.triToQuadAngles[1] = 120.0;
  for (const char* f : {"/fonts/a/", "/fonts/b/"}) {
    auto* p = new tag_MY_FILE_PATH{};
    my_strcpy(p->path, 260, f);
    // Each folder is put in front, so the list ends up as b, then a. The check after the restart
    // that the second entry is a proves that loading keeps this order.
    p->next = c.fontFolders;
    c.fontFolders = p;
  }
  auto* t = new tag_MY_FILE_PATH{};
  my_strcpy(t->path, 260, "/textures/");
  c.Textures().textureFolders = t;
  my_strcpy(c.exportAuthorName, 80, "Somebody");
  c.lights.light[3].position[1] = 7.0f;
  c.lights.twoSided = 0;
  c.dialogFont->SetName("DejaVu Sans");
  c.dialogFont->SetSize(12);
  c.set.look.accentUnderline = 1;
  c.accentColour = 0x00112233;
  c.dxfTextFontName = "Dxf Font";
  c.vrmlTypewriterFontName = "Mono";
  c.rwxNameList->Add("first comment");
  c.rwxNameList->Add("second comment");
  c.clipMapObjectSize[0] = 6.0;
  c.clipMapValues[8] = 0.25;
  my_strcpy(c.clipMapSuffix, 80, "_mask");
  c.Io().thumbKinds[50] = 1;
  my_strcpy(c.thumbPrefix, 80, "th_");
  for (int L = 0; L < 5; ++L)
    for (int b = 0; b < 111; ++b)
      if (b != 13) c.Prefs().tbButtons[L][b][0] = (b + L) % 7, c.Prefs().tbButtons[L][b][1] = b % 3, c.Prefs().tbButtons[L][b][2] = L;
  // Button 13 is left out of the loop because the loader puts it at 6 whatever the file says;
  // another value here would not survive the restart.
  for (int L = 0; L < 5; ++L) c.Prefs().tbButtons[L][13][0] = 6;
  c.toolbarLayoutNames[2] = "Mine";
  c.batchLayerPrefs.specularRGB[1] = 0.75f;
  c.batchLayerPrefs.useTransparencyFalloff = 1;
  c.batchLayerPrefs.lsLuminance = 12;
  c.batchLayerPrefs.vsColor = 9;
  c.batchLayerPrefs.scTexture = 4;
  c.batchLayerPrefs.glossiness = 0.125f;
  c.batchApply[41] = 1;
  c.prefPageVisible[14] = 0;
  my_strcpy(c.defaultObjectName, 11, "Thing");
  my_strcpy(c.directxMaterialPrefix, 80, "M_");
  my_strcpy(c.Materials().lastTexturePath, 260, "/pictures/wood grain.png");
  my_strcpy(c.Materials().lastMaskPath, 260, "/pictures/mask.tga");

  const std::string image = core->Prefs().Build_Prefs_Data();
  EXPECT_NE(Diff(image, defaults), "");
  core->Prefs().Save_Prefs();
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Diff(Read_File(PrefsFile()), image), "");

  // The values are copied out because Restart deletes the core they live in. The reference c dies
  // with it too, so every check below goes through core.
  std::vector<int32_t> flags(TVexaBase::kFlagCount);
  for (int i = 0; i < TVexaBase::kFlagCount; ++i) flags[i] = *core->FlagAt(i);
  Restart();
  EXPECT_TRUE(ui.messages.empty());
  for (int i = 0; i < TVexaBase::kFlagCount; ++i) EXPECT_EQ(*core->FlagAt(i), flags[i]) << "setting " << i;
  // The default 1.0 plus the step of double number 34, which is 35.5. This ties the index to a
  // named member, which the loop over the indexes cannot do.
  EXPECT_EQ(core->set.view.moveTurnStep, 1.0 + 0.5 + 34);
  EXPECT_STREQ(core->fontFolders->next->path, "/fonts/a/");
  EXPECT_EQ(core->rwxNameList->GetCount(), 2);
  EXPECT_EQ(core->batchLayerPrefs2.glossiness, 0.125f);  // the temporary copy follows
  EXPECT_STREQ(core->Materials().lastTexturePath, "/pictures/wood grain.png");
  EXPECT_STREQ(core->Materials().lastMaskPath, "/pictures/mask.tga");
  // The clip-map dialog's folders and its last picture.
  EXPECT_STREQ(core->Textures().clipMapObjectPath, "/data/objects/");
  EXPECT_STREQ(core->Textures().clipMapCopyPath, "/data/copies/");
  // Nothing above set clipMapLastPath itself; the value was stored as otherFolders[14], and
  // loading hands it on.
  EXPECT_STREQ(core->Textures().clipMapLastPath, "/data/clip/");
  // The widest check: a value that is stored but not read back, or altered while loading, shows up
  // here even if no line above names it.
  EXPECT_EQ(Diff(core->Prefs().Build_Prefs_Data(), image), "");
}

// What the lights window changes is stored whole: the lighting block is one
// chunk of 828 bytes, read back after a restart.
TEST_F(PrefsTest, LightsChunkIsTheWholeBlockAfterARestart) {
  core->lights.light[1].enabled = 1;
  core->lights.light[1].diffuse[0] = 0.25f;
  core->lights.globalAmbient[2] = 0.5f;
  core->Prefs().Save_Prefs();
  Restart();
  EXPECT_EQ(core->lights.light[1].enabled, 1);
  EXPECT_EQ(core->lights.light[1].diffuse[0], 0.25f);
  EXPECT_EQ(core->lights.globalAmbient[2], 0.5f);
  // Saved again from the reloaded core, so the size checked below is that of a block that has been
  // through a load.
  core->Prefs().Save_Prefs();
  const std::string file = Read_File(PrefsFile());
  const size_t at = file.find("LITE");
  ASSERT_NE(at, std::string::npos);
  ASSERT_GE(file.size(), at + 8);
  // The size follows the 4-byte id, high byte first. Going through uint8_t keeps a byte of 0x80 or
  // more from being sign-extended and spoiling the upper bits.
  const uint32_t size = uint32_t(uint8_t(file[at + 4])) << 24 | uint32_t(uint8_t(file[at + 5])) << 16 |
                        uint32_t(uint8_t(file[at + 6])) << 8 | uint8_t(file[at + 7]);
  EXPECT_EQ(size, 828u);
}

TEST_F(PrefsTest, FirstStartHasDefaultsAndMakesAPrivateFolder) {
  // There is no file yet: closing the core made by SetUp leaves none, and the pending intro below
  // shows that this start found nothing to read.
  Restart();
  EXPECT_EQ(core->Prefs().helpIntroPending, 1);
  EXPECT_EQ(core->Prefs().toolbarIntroState, 1);
  EXPECT_EQ(Diff(core->Prefs().Build_Prefs_Data(), defaults), "");
  struct stat st;
  ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
  // The mask drops the file-type bits and leaves the permissions: access for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  Restart();  // the close wrote the file; this start reads it
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(core->Prefs().helpIntroPending, 0);
  EXPECT_EQ(Diff(core->Prefs().Build_Prefs_Data(), defaults), "");
}

TEST_F(PrefsTest, RelativeConfigHomeFallsBackToHomeConfig) {
  const char* oldHome = std::getenv("HOME");
  // Copied into a string because the pointer from getenv may no longer be valid after setenv
  // replaces the variable. HOME is put back here since TearDown only handles XDG_CONFIG_HOME.
  std::string saved = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_HOME", "relative/place", 1);
  setenv("HOME", dir.c_str(), 1);
  EXPECT_EQ(core->Prefs().Prefs_Folder(), (dir / ".config/vexamorph/").string());
  if (oldHome)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(PrefsTest, LongFolderPathIsNotCut) {
  fs::path deep = dir;
  // Eight parts of 40 characters and their slashes add 328 characters, more than the 260 of the
  // fixed path fields used elsewhere, while each part stays within the usual limit for one name.
  // None of these folders exists, so saving also has to create the whole chain.
  for (int i = 0; i < 8; ++i) deep /= std::string(40, char('a' + i));
  setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
  core->Prefs().Save_Prefs();
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_TRUE(fs::exists(deep / "vexamorph" / kName));
  EXPECT_GT(core->Prefs().prefsPath.size(), 260u);
}

// The check takes the core as a parameter because the table is built once, while every case runs
// on a core made after it; a captured core would be gone by then.
struct ChunkCase {
  const char* what;
  std::string chunks;
  std::function<void(TVexaBase&)> check;
};

TEST_F(PrefsTest, ChunkTestsTakeOrSkipEachChunk) {
  auto pensFrom = [](int n) { return Ints("DPEN", n, [](int i) { return 100 + i; }); };
  Be_Bytes dmap;
  dmap.out.I32(100);
  for (int i = 0; i < 300; ++i) dmap.out.U8(uint8_t(200));
  Be_Bytes dmapBig;
  // One entry more than the colour map holds. The chunk's count and size agree, so only the number
  // of entries can make the loader skip it.
  dmapBig.out.I32(336);
  for (int i = 0; i < 336 * 3; ++i) dmapBig.out.U8(1);
  Be_Bytes ipat;
  ipat.out.I32(2);
  ipat.out.Field("*.a,*.b;", 40);
  ipat.out.Field("", 40);
  Be_Bytes fdir;
  // The count promises five paths, but the payload has room for one of 260 bytes.
  fdir.out.I32(5);
  fdir.out.Field("/one/", 260);
  Be_Bytes auth;
  // Fills the whole 80-byte field, so the loader has to give up the last character for the
  // terminator, leaving 79.
  for (int i = 0; i < 80; ++i) auth.out.U8('x');
  Be_Bytes dbls;
  dbls.out.I32(2);
  dbls.out.F64(NAN);
  dbls.out.F64(INFINITY);
  Be_Bytes mcmo96;
  // The size tells the two layouts apart: 8 + 4 + 4 + 80 = 96 bytes with a gamma, and 8 + 4 + 80 =
  // 92 without one in the chunk below.
  mcmo96.out.F64(8.0);
  mcmo96.out.F32(2.0f);
  mcmo96.out.F32(0.75f);
  mcmo96.out.Field("_x", 80);
  Be_Bytes mcmo92;
  mcmo92.out.F64(5.0);
  mcmo92.out.F32(0.5f);
  mcmo92.out.Field("_y", 80);
  Be_Bytes tqa;
  tqa.out.F64(9.0);
  Be_Bytes dcp;
  for (double v : {1.0, 2.0, 3.0}) dcp.out.F64(v);
  Be_Bytes btn;
  // Four values for each button. Button 20 gets a row far too large, and the last value is
  // negative for all of them, so both ends of the clamping are reached.
  for (int b = 0; b < 100; ++b)
    for (int32_t v : {b, 3, b == 20 ? 1 << 30 : 1, -5}) btn.out.I32(v);
  Be_Bytes font;
  // A length of 40000 with only 16 bytes behind it.
  font.out.I32(40000);
  font.out.Field("Big", 16);

  // Some numbers behind the cases. The count 0x40000001 times 4 wraps to 4 in 32 bits; with the 4
  // bytes of the count that makes 8, exactly the payload size, so a 32-bit size check would accept
  // it. In the IUSE case positions 54 and 55 both belong to type 54 and the later one wins, so the
  // 0 at position 55 hides type 54 while type 55 stays shown. Without DBLS, 65536 in 16.16 form is
  // 1.0.
  const std::vector<ChunkCase> cases = {
      {"DPEN with 20 values changes pens 0 to 19", pensFrom(20),
       [](TVexaBase& c) { EXPECT_EQ(c.drawPens[19], 119); EXPECT_EQ(c.drawPens[20], 3); }},
      {"DPEN with 30 values sets the 26 pens", pensFrom(30), [](TVexaBase& c) { EXPECT_EQ(c.drawPens[25], 125); }},
      {"DPEN beyond the colour map is clamped", Ints("DPEN", 1, [](int) { return 9999; }),
       [](TVexaBase& c) { EXPECT_EQ(c.drawPens[0], 334); }},
      {"a negative count that wraps to the size is refused",
       Chunk("DPEN", Be({int32_t(0x40000001), 77})), [](TVexaBase& c) { EXPECT_EQ(c.drawPens[0], 2); }},
      {"DMAP with 100 entries replaces those", Chunk("DMAP", dmap.bytes),
       [](TVexaBase& c) { EXPECT_EQ(c.colorMap[99][0], 200); EXPECT_EQ(c.colorMap[100][0], c.defaultColorMap[100][0]); }},
      {"DMAP with 336 entries is skipped", Chunk("DMAP", dmapBig.bytes),
       [](TVexaBase& c) { EXPECT_EQ(c.colorMap[1][0], 255); }},
      {"LMAP with 255 entries is skipped", Chunk("LMAP", Be({255}) + std::string(765, '\1')),
       [](TVexaBase& c) { EXPECT_EQ(c.demColorMap[0][2], 248); }},
      {"VCLR with 16 entries is skipped", Chunk("VCLR", Be({16}) + std::string(128, '\1')),
       [](TVexaBase& c) { EXPECT_EQ(c.Prefs().vsPaletteTable[16][0], -1); }},
      {"IPAT commas become semicolons, one trailing semicolon goes", Chunk("IPAT", ipat.bytes),
       [](TVexaBase& c) { EXPECT_STREQ(c.Io().openPatterns[0], "*.a;*.b"); EXPECT_STREQ(c.Io().openPatterns[1], ""); }},
      {"FDIR reads no more paths than its size holds", Chunk("FDIR", fdir.bytes),
       [](TVexaBase& c) {
         // A failed ASSERT leaves only this lambda, which is enough to keep the next lines from
         // following a null pointer.
         ASSERT_TRUE(c.fontFolders);
         EXPECT_STREQ(c.fontFolders->path, "/one/");
         EXPECT_FALSE(c.fontFolders->next);
       }},
      {"AUTH without a NUL is terminated", Chunk("AUTH", auth.bytes),
       [](TVexaBase& c) { EXPECT_EQ(std::strlen(c.exportAuthorName), 79u); }},
      {"IUSE positions past the map are ignored", Ints("IUSE", 60, [](int i) { return i < 57 ? 1 : 0; }),
       [](TVexaBase& c) { EXPECT_EQ(c.Io().inTypeShown[0], 1); }},
      {"IUSE stores type 54 twice", Ints("IUSE", 57, [](int i) { return i == 55 ? 0 : 1; }),
       [](TVexaBase& c) { EXPECT_EQ(c.Io().inTypeShown[54], 0); EXPECT_EQ(c.Io().inTypeShown[55], 1); }},
      {"FLGS with 60 values keeps the rest", Ints("FLGS", 60, [](int) { return 0; }),
       [](TVexaBase& c) { EXPECT_EQ(c.set.out.outputType, 0); EXPECT_EQ(c.set.render.useOgl, 1); EXPECT_EQ(c.set.app.runState, 1); }},
      {"FLGS with 600 values drops those past the settings", Ints("FLGS", 600, [](int i) { return i == 506 ? 0 : 1; }),
       [](TVexaBase& c) { EXPECT_EQ(c.set.look.noBeepEnterKey, 0); EXPECT_EQ(c.set.io.dxfDefaultPen, 1); }},
      {"without DBLS the 16.16 copies give the doubles",
       Ints("FLGS", 507, [](int i) { return i == 179 ? 65536 : i == 440 ? 300 : 0; }),
       [](TVexaBase& c) { EXPECT_EQ(c.set.vrml.vrmlConeCreaseAngle, 1.0); EXPECT_EQ(c.set.io.dxfDefaultPen, 7); }},
      {"non-finite doubles keep their defaults", Chunk("DBLS", dbls.bytes),
       [](TVexaBase& c) { EXPECT_EQ(c.set.vrml.vrmlConeCreaseAngle, 0.25); EXPECT_EQ(c.set.vrml.vrmlCylinderCreaseAngle, 0.3); }},
      {"TQA0 of 8 bytes sets the normals angle alone", Chunk("TQA0", tqa.bytes),
       [](TVexaBase& c) { EXPECT_EQ(c.triToQuadAngles[0], 9.0); EXPECT_EQ(c.triToQuadAngles[1], 130.0); }},
      {"DCP0 goes to the current work area", Chunk("DCP0", dcp.bytes),
       [](TVexaBase& c) { EXPECT_EQ(c.currentModel->outputCentre[2], 3.0); }},
      {"MCMO of 96 bytes sets height, gamma, intensity and suffix", Chunk("MCMO", mcmo96.bytes),
       [](TVexaBase& c) {
         // The first float is the gamma and the second the intensity, which lands in
         // clipMapValues[1]; entry 0 must stay untouched.
         EXPECT_EQ(c.clipMapObjectSize[0], 8.0); EXPECT_EQ(c.clipMapGamma, 2.0);
         EXPECT_EQ(c.clipMapValues[1], 0.75); EXPECT_STREQ(c.clipMapSuffix, "_x");
         EXPECT_EQ(c.clipMapValues[0], 0.0);
       }},
      {"MCMO of 92 bytes sets height, intensity and suffix", Chunk("MCMO", mcmo92.bytes),
       [](TVexaBase& c) {
         EXPECT_EQ(c.clipMapObjectSize[0], 5.0); EXPECT_EQ(c.clipMapValues[1], 0.5);
         EXPECT_STREQ(c.clipMapSuffix, "_y"); EXPECT_EQ(c.clipMapGamma, 0.4545454);  // the default
       }},
      {"BTN2 with 100 entries: the rest in bar 0, the notice, button 13 parked, rows clamped",
       Chunk("BTN2", btn.bytes),
       [](TVexaBase& c) {
         EXPECT_EQ(c.Prefs().toolbarIntroState, 2);
         // The second stored value, 3, lands in slot 0, and the -5 stored last becomes 0 in slot
         // 2.
         EXPECT_EQ(c.Prefs().tbButtons[2][50][0], 3); EXPECT_EQ(c.Prefs().tbButtons[2][50][2], 0);
         EXPECT_EQ(c.Prefs().tbButtons[2][20][1], 110);
         // The file gave button 13 the values 3 and 1 like its neighbours, yet it ends at 6 and 0.
         EXPECT_EQ(c.Prefs().tbButtons[2][13][0], 6); EXPECT_EQ(c.Prefs().tbButtons[2][13][1], 0);
       }},
      {"FONT with a huge length is skipped", Chunk("FONT", font.bytes),
       [](TVexaBase& c) { EXPECT_STREQ(c.dialogFont->GetName().c_str(), "Microsoft Sans Serif"); }},
      {"an odd chunk's pad byte is passed", Chunk("DNAM", "Crate\0\0\0\0\0\0"s) + Chunk("CPEN", Be({8})),
       [](TVexaBase& c) { EXPECT_STREQ(c.defaultObjectName, "Crate"); EXPECT_EQ(c.Prefs().carriedPen, 8); }},
      {"PRFB of size 0 changes nothing, the next chunk is read", Chunk("PRFB", "") + Chunk("CPEN", Be({4})),
       [](TVexaBase& c) { EXPECT_EQ(c.Prefs().carriedPen, 4); EXPECT_EQ(c.batchLayerPrefs.colorNumber, 7); }},
      {"PRFB: 10 trailing bytes skipped, ATTR 29 accepted, 42 skipped",
       Chunk("PRFB", Attr(29, "\0\1"s) + Attr(19, Be({42})) + Attr(42, Be({1})) + std::string(10, '\7')) +
           Chunk("CPEN", Be({6})),
       [](TVexaBase& c) {
         // Attribute 19 is taken although the attribute before it has a 2-byte payload, and the
         // temporary copy follows. The pen on the next line shows that reading went on at the end
         // of PRFB, not inside its 10 leftover bytes.
         EXPECT_EQ(c.batchLayerPrefs.colorNumber, 42); EXPECT_EQ(c.batchLayerPrefs2.colorNumber, 42);
         EXPECT_EQ(c.Prefs().carriedPen, 6);
       }},
      {"unknown chunks are skipped", Chunk("ZZZZ", "abc") + Chunk("MAXS", Be({1})) + Chunk("CPEN", Be({9})),
       [](TVexaBase& c) { EXPECT_EQ(c.Prefs().carriedPen, 9); EXPECT_EQ(c.set.vrml.vrmlConeCreaseAngle, 0.25); }},
  };
  for (const ChunkCase& k : cases) {
    SCOPED_TRACE(k.what);
    // A new core for every case, so a setting changed by one chunk cannot make a later check pass.
    Restart(false);
    std::string why;
    // Every case must load: a chunk that cannot be used is skipped and does not make the loader
    // refuse the file.
    EXPECT_TRUE(Load(File(k.chunks), &why)) << why;
    k.check(*core);
  }
}

TEST_F(PrefsTest, BadFilesChangeNothing) {
  // Among these four values is the output type, so a refused file that was applied after all would
  // turn it from its default 1 into 5.
  const std::string flags = Ints("FLGS", 4, [](int) { return 5; });
  // In the "runs past" case the only chunk announces 300 bytes and has 192 left after the cut (200
  // less its 8 bytes of header). With no whole chunk before it there is nothing to keep, so the
  // file is refused, not read in part.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {File(flags, 2), "version 2"},
      {File(flags, 4), "made by a newer version"},
      {"PREF" + File(flags).substr(4), "not a preferences file"},
      {Header(), "holds no chunk"},
      {Header() + Chunk("MNAM", std::string(300, '\0')).substr(0, 200), "runs past"},
      {"VEXA", "too short"},
  };
  for (const auto& [bytes, reason] : cases) {
    SCOPED_TRACE(reason);
    std::string why;
    EXPECT_FALSE(Load(bytes, &why));
    EXPECT_NE(why.find(reason), std::string::npos) << why;
    EXPECT_EQ(core->set.out.outputType, 1);
  }
}

// A file one byte short lost every setting, though all but its last chunk
// were whole; cut anywhere, a file keeps each whole chunk before the cut.
TEST_F(PrefsTest, ACutFileKeepsEveryWholeChunk) {
  core->set.out.outputType = 5;
  const std::string image = core->Prefs().Build_Prefs_Data();
  // Where each chunk ends; the integer settings (the output type among them) are "FLGS".
  std::vector<size_t> ends;
  size_t flagsEnd = 0;
  for (size_t at = 12; at < image.size();) {
    const uint32_t id = uint32_t(uint8_t(image[at])) << 24 | uint32_t(uint8_t(image[at + 1])) << 16 |
                        uint32_t(uint8_t(image[at + 2])) << 8 | uint8_t(image[at + 3]);
    const uint32_t n = uint32_t(uint8_t(image[at + 4])) << 24 | uint32_t(uint8_t(image[at + 5])) << 16 |
                       uint32_t(uint8_t(image[at + 6])) << 8 | uint8_t(image[at + 7]);
    // Steps over id, size, payload and pad, so each end recorded is where the next chunk begins.
    at += 8 + n + (n & 1);
    ends.push_back(at);
    if (id == Prefs_Id("FLGS")) flagsEnd = at;
  }
  ASSERT_GT(flagsEnd, 0u);
  std::set<size_t> cuts;
  // The bytes around each chunk's end are where an off-by-one would show; the stride of 97 below
  // adds cuts inside the header, the chunk headers and the payloads.
  for (size_t e : ends)
    for (size_t k : {e - 1, e, e + 1}) cuts.insert(k);
  for (size_t k = 0; k < image.size(); k += 97) cuts.insert(k);
  Restart(false);
  for (size_t k : cuts) {
    // The complete image drops nothing, and the last end plus one lies beyond it.
    if (k >= image.size()) continue;
    // One core serves all the cuts, so a 5 left by a longer cut has to be wiped out before the
    // next load.
    core->set.out.outputType = 1;
    std::string why, dropped;
    const bool used = Load(image.substr(0, k), &why, &dropped);
    EXPECT_EQ(used, k >= ends.front()) << "cut at " << k << ": " << why;
    EXPECT_EQ(core->set.out.outputType, k >= flagsEnd ? 5 : 1) << "cut at " << k;
    // Holds for a cut exactly between two chunks as well: every chunk present is whole there, but
    // the missing end of the file is still reported.
    if (used) { EXPECT_FALSE(dropped.empty()) << "cut at " << k; }
  }
  // One byte short: only the last chunk is lost, and it is named.
  Restart(false);
  std::string why, dropped;
  ASSERT_TRUE(Load(image.substr(0, image.size() - 1), &why, &dropped)) << why;
  EXPECT_EQ(dropped, "chunk \"MNAM\" runs past the end of the file and was not used; the " +
                         std::to_string(ends.size() - 1) + " whole chunks before it were read");
  EXPECT_EQ(core->set.out.outputType, 5);
  // In the window, said once; the file stays where it is.
  fs::create_directories(Folder());
  // The third argument leaves off the last byte, giving the same cut as above but now as a file
  // for the start of the program to find.
  ASSERT_TRUE(Write_File(PrefsFile(), image, image.size() - 1));
  Restart();
  EXPECT_EQ(core->set.out.outputType, 5);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("was read in part: chunk \"MNAM\""), std::string::npos) << ui.messages[0].text;
  EXPECT_TRUE(fs::exists(PrefsFile()));
}

// An integer-settings chunk whose count disagrees with its size was dropped
// without a word.
TEST_F(PrefsTest, AnIntegerSettingsChunkNotUsedIsNamed) {
  std::string why, dropped;
  // Six values would need 4 + 6 * 4 = 28 bytes; the chunk has 4 + 4 * 4 = 20.
  EXPECT_TRUE(Load(File(Ints("FLGS", 4, [](int) { return 5; }, 6)), &why, &dropped)) << why;
  EXPECT_EQ(dropped, "chunk \"FLGS\" was not used: its count of 6 values disagrees with its size of 20 bytes, so its "
                     "integer settings keep their defaults");
  EXPECT_EQ(core->set.out.outputType, 1);
  EXPECT_TRUE(Load(File(Ints("FLGS", 4, [](int) { return 5; })), &why, &dropped));
  // The same string was filled by the load before, so this also checks that a load with nothing to
  // report empties it.
  EXPECT_EQ(dropped, "");
}

// A damaged file is kept beside under a name not taken; a quiet run, which
// never writes the settings, moves nothing; a newer version's file is left
// in place and not saved over.
TEST_F(PrefsTest, DamagedFileIsKeptAsBadWithOneNote) {
  fs::create_directories(Folder());
  // The file as a run finds it (the last run's close has saved its own).
  auto start = [&](const std::string& bytes, bool quiet) {
    // The restart has to come before the write, since closing the previous core could save over
    // the bytes under test. The quiet flag in turn must be set before the file is read, because it
    // decides whether a damaged file is moved.
    Restart(false);
    ASSERT_TRUE(Write_File(PrefsFile(), bytes));
    core->Prefs().prefsReadOnly = quiet ? 1 : 0;
    core->Prefs().Initial_Prefs_Load();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(PrefsFile().string()), std::string::npos);
  };
  start("first damaged file", false);
  EXPECT_NE(ui.messages[0].text.find("was not used: "), std::string::npos);
  EXPECT_EQ(Read_File(PrefsFile().string() + ".bad"), "first damaged file");
  EXPECT_FALSE(fs::exists(PrefsFile()));
  start("second damaged file", false);
  EXPECT_EQ(Read_File(PrefsFile().string() + ".bad"), "first damaged file");
  // The plain .bad name is taken by the first file, which must not be overwritten, so the second
  // gets a number.
  EXPECT_EQ(Read_File(PrefsFile().string() + ".2.bad"), "second damaged file");

  start("third damaged file", true);
  EXPECT_NE(ui.messages[0].text.find("was not used: "), std::string::npos);
  // Nothing was moved, so the note must not speak of a kept copy.
  EXPECT_EQ(ui.messages[0].text.find(".bad"), std::string::npos) << ui.messages[0].text;
  EXPECT_EQ(Read_File(PrefsFile()), "third damaged file");

  const std::string newer = File(Ints("FLGS", 4, [](int) { return 5; }), 4);
  for (bool quiet : {true, false}) {
    start(newer, quiet);
    EXPECT_NE(ui.messages[0].text.find("was made by a newer version, not used."), std::string::npos);
    // An explicit save must leave the newer file alone in a normal run just as in a quiet one.
    core->Prefs().Save_Prefs();
    EXPECT_EQ(Read_File(PrefsFile()), newer);
  }
  Restart(false);
  EXPECT_EQ(Read_File(PrefsFile()), newer) << "not saved over at the close either";
  // The name the next damaged file would have been given; a newer file must not be moved there.
  EXPECT_FALSE(fs::exists(PrefsFile().string() + ".3.bad"));
}

TEST_F(PrefsTest, FileThatCannotBeOpenedIsNamedAndLeftAlone) {
  // A write-only kernel setting is a regular file that not even root may read.
  const fs::path writeOnly = "/proc/sys/vm/compact_memory";
  if (::access(writeOnly.c_str(), F_OK) != 0 || ::access(writeOnly.c_str(), R_OK) == 0)
    GTEST_SKIP() << "no file here that cannot be read";
  fs::create_directories(Folder());
  // The link lets the preferences name lead to the unreadable file. Afterwards it must still be a
  // link, neither renamed nor replaced.
  fs::create_symlink(writeOnly, PrefsFile());
  Restart();
  EXPECT_EQ(core->Prefs().helpIntroPending, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(PrefsFile().string()), std::string::npos);
  EXPECT_NE(ui.messages[0].text.find("could not be opened"), std::string::npos) << ui.messages[0].text;
  EXPECT_TRUE(fs::is_symlink(PrefsFile()));
  EXPECT_FALSE(fs::exists(PrefsFile().string() + ".bad"));
}

TEST_F(PrefsTest, OlderFileIsOfferedAndTheCurrentNameWritten) {
  core->set.out.outputType = 6;
  const std::string image = core->Prefs().Build_Prefs_Data();
  fs::create_directories(Folder());
  const fs::path older = Folder() / "vexa(x64)_2014_2.prefs";
  ASSERT_TRUE(Write_File(older, image));
  // Queued before the restart, because the question comes up while the new core loads.
  ui.answers = {6};
  Restart();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("vexa(x64)_2014_2.prefs"), std::string::npos);
  EXPECT_EQ(core->set.out.outputType, 6);
  // Settings taken from an older file still count as a first start for the current name.
  EXPECT_EQ(core->Prefs().helpIntroPending, 1);
  core->Prefs().Save_Prefs();
  EXPECT_TRUE(fs::exists(PrefsFile()));
  EXPECT_EQ(Diff(Read_File(older), image), "");
}

TEST_F(PrefsTest, FailedSaveKeepsTheOldFile) {
  core->set.out.outputType = 7;
  core->Prefs().Save_Prefs();
  const std::string old = Read_File(PrefsFile());
  ASSERT_FALSE(old.empty());
  core->set.out.outputType = 8;

  // A full disk: writes stop part way. (First, so the message box has been
  // made once before the sanitizers' own checks are left without descriptors.)
  {
    // The image is larger than 1000 bytes, so the write fails part way. The block ends before the
    // checks so that they run with the limit lifted.
    TScopedLimit full(RLIMIT_FSIZE, 1000);
    core->Prefs().Save_Prefs();
  }
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_EQ(Diff(Read_File(PrefsFile()), old), "");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("could NOT be saved"), std::string::npos);

  // No staged file can be made: no descriptor is left to open one.
  ui.messages.clear();
  {
    // dup returns the lowest free descriptor. With that number as the limit, new descriptors must
    // be below it, and all of those are in use: if 5 is the lowest free one, 0 to 4 are taken and
    // 5 is no longer allowed.
    const int free = ::dup(0);
    ASSERT_GE(free, 0);
    ::close(free);
    TScopedLimit noFiles(RLIMIT_NOFILE, rlim_t(free));
    core->Prefs().Save_Prefs();
  }
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_EQ(Diff(Read_File(PrefsFile()), old), "");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("could NOT be saved"), std::string::npos);
  // No staged file is left beside it.
  for (const auto& e : fs::directory_iterator(PrefsFile().parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".vexa-"), std::string::npos) << e.path();
}

// Only one of rgb and ir counts in a case, depending on which chart file it writes.
struct ChartCase {
  const char* file;
  const char* text;
  int count;
  int index;
  const char* name;
  std::array<int, 3> rgb;
  float ir;
};

TEST_F(PrefsTest, ChartLinesTable) {
  // What the rows pin down: a file that is empty or starts with a blank line gives the built-in
  // chart, and a later blank line ends the list, so D is not read. A lone carriage return ends a
  // line too. Colours are clamped to 0 to 255 (300 gives 255, -5 gives 0) and missing ones are 0.
  // Names are cut to 27 characters. Values in vexa.ir are kept within 1.0 and 3.55, and a missing
  // or non-numeric one gives 1.0.
  const std::vector<ChartCase> cases = {
      {"vexa.rgb", "", 30, 29, "Yellow 3", {255, 255, 0}, 0},
      {"vexa.rgb", "\nRed,1,2,3\n", 30, 0, "Black 1", {0, 0, 0}, 0},
      {"vexa.rgb", "A,1\r\nB,2\rC,3\n\nD,4\n", 3, 2, "C", {3, 0, 0}, 0},
      {"vexa.rgb", "Red,300,-5", 1, 0, "Red", {255, 0, 0}, 0},
      {"vexa.rgb", "Grey", 1, 0, "Grey", {0, 0, 0}, 0},
      {"vexa.rgb", "Light Blue, 173, 216, 230, 9, 9", 1, 0, "Light Blue", {173, 216, 230}, 0},
      {"vexa.rgb", "0123456789012345678901234567890123456789,1,2,3", 1, 0, "012345678901234567890123456", {1, 2, 3}, 0},
      {"vexa.ir", "", 16, 15, "Hematite", {}, 3.22f},
      {"vexa.ir", "Water,1.33", 1, 0, "Water", {}, 1.33f},
      {"vexa.ir", "Lead,0.5", 1, 0, "Lead", {}, 1.0f},
      {"vexa.ir", "Unobtainium,9", 1, 0, "Unobtainium", {}, 3.55f},
      {"vexa.ir", "Nothing", 1, 0, "Nothing", {}, 1.0f},
      {"vexa.ir", "Text,abc", 1, 0, "Text", {}, 1.0f},
  };
  fs::create_directories(Folder());
  for (const ChartCase& k : cases) {
    SCOPED_TRACE(std::string(k.file) + ": " + k.text);
    // Both are removed so that a chart left by the case before cannot be read in this one.
    fs::remove(Folder() / "vexa.rgb");
    fs::remove(Folder() / "vexa.ir");
    ASSERT_TRUE(Write_File(Folder() / k.file, k.text));
    // The charts are filled even without Initial_Prefs_Load, so the file must be in place before
    // the core is made.
    Restart(false);
    // Character 5 is the first after the dot: r for vexa.rgb, i for vexa.ir.
    if (k.file[5] == 'r') {
      // An ASSERT, since the index on the next line is valid only if the count is right.
      ASSERT_EQ(core->Prefs().rgbChartCount, k.count);
      const auto* e = core->Prefs().rgbChart[k.index];
      EXPECT_STREQ(e->name, k.name);
      EXPECT_EQ((std::array<int, 3>{e->red, e->green, e->blue}), k.rgb);
    } else {
      ASSERT_EQ(core->Prefs().irChartCount, k.count);
      EXPECT_STREQ(core->Prefs().irChart[k.index]->name, k.name);
      EXPECT_FLOAT_EQ(core->Prefs().irChart[k.index]->value, k.ir);
    }
  }
  // A file that does not exist differs from an empty one: there is no chart at all, where an empty
  // vexa.ir gives the 16 built-in entries.
  fs::remove(Folder() / "vexa.ir");
  Restart(false);
  EXPECT_EQ(core->Prefs().irChartCount, 0);
  EXPECT_EQ(core->Prefs().irChart, nullptr);
}
}  // namespace
