// Material values from Imagine and LightWave attribute files.
#include <functional>

#include "app/attributes_file.h"
#include "app/prefs_bytes.h"
#include "io/byte_writer.h"
#include "support/core_file_test.h"

namespace {
using namespace std::string_literals;

// IFF sizes are stored with the high byte first, so 18 becomes 00 00 00 12.
std::string Be32(uint32_t v) {
  std::string s;
  TByteWriter(s, TByteWriter::kBigEndian).U32(v);
  return s;
}
// An IFF chunk with a 32-bit size and its pad byte.
std::string Iff(const char* id, const std::string& payload) {
  // Exactly four characters of the id are taken, so shorter names need trailing blanks, as in "OBJ
  // ". The size leaves out the pad byte: a 3-byte payload says 3 but takes up 12 bytes with its
  // header and pad.
  std::string s = std::string(id, 4) + Be32(uint32_t(payload.size())) + payload;
  if (payload.size() & 1) s += '\0';
  return s;
}
// Wraps one description the way an Imagine object file nests it: FORM, OBJ, DESC, then an empty
// TOBJ to close.
std::string Tddd(const std::string& desc) {
  return Iff("FORM", "TDDD" + Iff("OBJ ", Iff("DESC", desc) + Iff("TOBJ", "")));
}
// A LightWave sub-chunk: 16-bit size.
std::string Sub(const char* id, const std::string& data) {
  // The size is high byte first here too, and again does not count the pad.
  std::string s = std::string(id, 4) + char(data.size() >> 8) + char(data.size() & 0xFF) + data;
  if (data.size() & 1) s += '\0';
  return s;
}
std::string Surf(const std::string& name, const std::string& subs) {
  // The name carries its terminating zero and is padded to an even length before the sub-chunks
  // start: "a" takes 2 bytes and "bb" takes 4. The pad counts in the size of the SURF chunk.
  std::string n = name + '\0';
  if (n.size() & 1) n += '\0';
  return Iff("SURF", n + subs);
}
std::string Lwob(const std::string& chunks) { return Iff("FORM", "LWOB" + chunks); }

// One row of the table: a label for failure messages, the whole file as bytes, and the checks on
// the values read from it.
struct AttrCase {
  const char* what;
  std::string file;
  std::function<void(const tag_LAYERDATA&)> check;
};

class AttributesTest : public CoreFileTest {};

TEST_F(AttributesTest, SurfaceChunksTable) {
  // The rows build on simple sums. MTTR value 20 gives 1 + 20 / 100 = 1.2, and DIFF 0x0080 gives
  // 128 / 256 = 0.5. RIND holds the float 4.0, above the limit of 3.55. GLOS 16 and 17 sit on
  // either side of a step, 0.2 and 0.4. The last row is spelt by hand because its sub-chunk claims
  // 65535 bytes in a surface of 8, which Sub cannot produce.
  const std::vector<AttrCase> cases = {
      {"DESC: other descriptions skipped, COLR sets base and diffuse",
       Tddd(Iff("NAME", std::string(18, 'n')) + Iff("SHAP", "\0\2\0\0"s) + Iff("POSI", std::string(12, '\0')) +
            Iff("COLR", "\0\xff\0\0"s)),
       [](const tag_LAYERDATA& d) {
         // The first of the four COLR bytes is not a colour; red is the second one, and 255
         // becomes 1.0.
         EXPECT_FLOAT_EQ(d.colorRGB[0], 1.0f); EXPECT_FLOAT_EQ(d.colorRGB[1], 0.0f);
         EXPECT_FLOAT_EQ(d.diffuseRGB[0], 1.0f); EXPECT_FLOAT_EQ(d.diffuse1, 1.0f);
       }},
      {"PRP1 byte 4 = 50 gives 1.5", Tddd(Iff("PRP1", "\0\0\0\0\x32\1\1\0"s)),
       [](const tag_LAYERDATA& d) {
         // Byte 4 is 0x32, which is 50, and 1 + 50 / 100 = 1.5. By the same sum the next row's 255
         // ends at 3.55.
         EXPECT_FLOAT_EQ(d.refraction, 1.5f); EXPECT_EQ(d.iobQuickdraw, 1); EXPECT_EQ(d.lwSmoothing, 1);
         EXPECT_EQ(d.iobGenlock, 0);
       }},
      {"PRP1 byte 4 = 255 is limited", Tddd(Iff("PRP1", "\0\0\0\0\xff\0\0\0"s)),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.refraction, 3.55f); }},
      {"PRP1 of a wrong size is skipped", Tddd(Iff("PRP1", "\0\0\0\0\x32\0\0"s) + Iff("MTTR", "\2\0"s)),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.refraction, 1.67f); }},
      {"MTTR type 7 value 20", Tddd(Iff("MTTR", "\7\x14"s)),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.refraction, 1.2f); }},
      {"PRP0 byte 3 = 0 smooths", Tddd(Iff("PRP0", "\0\0\0\0\1\0"s)),
       [](const tag_LAYERDATA& d) { EXPECT_EQ(d.lwSmoothing, 1); EXPECT_FLOAT_EQ(d.shininess, 1.0f); }},
      {"PRP0 byte 3 = 1 does not", Tddd(Iff("PRP0", "\0\0\0\1\0\0"s)),
       [](const tag_LAYERDATA& d) { EXPECT_EQ(d.lwSmoothing, 0); EXPECT_FLOAT_EQ(d.shininess, 0.0f); }},
      {"SPEC colour and hardness", Tddd(Iff("SPEC", "\x10\xff"s)),
       [](const tag_LAYERDATA& d) {
         // s = 272: blue 16, t = 17: red 0, green 17.
         EXPECT_FLOAT_EQ(d.specularRGB[2], 16 / 255.0f); EXPECT_FLOAT_EQ(d.specularRGB[1], 17 / 255.0f);
         // The second byte, 255 out of 255, gives the full hardness.
         EXPECT_FLOAT_EQ(d.hardness, 1.0f);
       }},
      {"two surfaces: the later wins; odd and unknown sub-chunks before COLR",
       Lwob(Iff("PNTS", std::string(12, '\0')) + Surf("a", Sub("COLR", "\xff\0\0\0"s)) +
            Surf("bb", Sub("XXXX", "abc") + Sub("YYYY", "ab") + Sub("COLR", "\0\xff\0\0"s))),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.colorRGB[0], 0.0f); EXPECT_FLOAT_EQ(d.colorRGB[1], 1.0f); }},
      {"FLAG 0x0104", Lwob(Surf("s", Sub("FLAG", "\1\4"s))),
       [](const tag_LAYERDATA& d) {
         // 0x0104 has just bits 2 and 8 set, so two fields come on and the other five must be off.
         EXPECT_EQ(d.lwSmoothing, 1); EXPECT_EQ(d.twoSided, 1); EXPECT_EQ(d.lwLuminous, 0);
         EXPECT_EQ(d.lwOutline, 0); EXPECT_EQ(d.lwColorHighlights, 0); EXPECT_EQ(d.lwColorFilter, 0);
         EXPECT_EQ(d.lwSharpTerminator, 0);
       }},
      {"GLOS 16", Lwob(Surf("s", Sub("GLOS", "\0\x10"s))),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.glossiness, 0.2f); }},
      {"GLOS 17", Lwob(Surf("s", Sub("GLOS", "\0\x11"s))),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.glossiness, 0.4f); }},
      {"GLOS 300", Lwob(Surf("s", Sub("GLOS", "\1\x2c"s))),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.glossiness, 0.8f); }},
      {"DIFF stored directly, RIND limited", Lwob(Surf("s", Sub("DIFF", "\0\x80"s) + Sub("RIND", "\x40\x80\0\0"s))),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.diffuse1, 0.5f); EXPECT_FLOAT_EQ(d.refraction, 3.55f); }},
      {"a sub-chunk size past the surface is cut, not followed", Lwob(Surf("s", Sub("GLOS", "\0\x10"s)) + "SURF\0\0\0\x08s\0GLOS\xff\xff"s),
       [](const tag_LAYERDATA& d) { EXPECT_FLOAT_EQ(d.glossiness, 0.2f); }},
  };
  for (const AttrCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from a fresh copy of the defaults, so no value can leak in from the row
    // before.
    tag_LAYERDATA d = core->defaultLayerPrefs[0];
    // The return value 1 means that attributes were read. Each row writes its file under the same
    // name.
    EXPECT_EQ(Read_Attributes_File(*core, Write("attr.iob", c.file).c_str(), &d), 1);
    c.check(d);
  }
  // Checked once after all the rows: neither the skipped chunks nor the cut one may bring up a
  // message.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AttributesTest, OtherFilesChangeNothing) {
  const tag_LAYERDATA before = core->defaultLayerPrefs[0];
  // The same copy goes through all four calls, so the comparisons at the end cover every one of
  // them.
  tag_LAYERDATA d = before;
  // A picture: the user is told.
  EXPECT_EQ(Read_Attributes_File(*core, Write("p.bmp", "BM" + std::string(60, '\0')).c_str(), &d), -1);
  // An ASSERT, because the lines after it index the first message.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Attributes File");
  EXPECT_NE(ui.messages[0].text.find("File is NOT an Attributes file"), std::string::npos);
  // A valid IFF of another kind counts like the bitmap: it returns -1 and adds the second message.
  EXPECT_EQ(Read_Attributes_File(*core, Write("i.iff", Iff("FORM", "ILBM")).c_str(), &d), -1);
  // An Imagine file without its object description, a missing file: silently nothing.
  EXPECT_EQ(Read_Attributes_File(*core, Write("t.iob", Iff("FORM", "TDDD" + Iff("DESC", ""))).c_str(), &d), 0);
  EXPECT_EQ(Read_Attributes_File(*core, (dir / "none.iob").c_str(), &d), 0);
  // Still two, so the two calls that returned 0 were silent.
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_FLOAT_EQ(d.colorRGB[0], before.colorRGB[0]);
  EXPECT_FLOAT_EQ(d.refraction, before.refraction);
}
}  // namespace
