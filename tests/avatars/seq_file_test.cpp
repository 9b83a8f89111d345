// SEQ animation files and the joints file on a small tagged figure: the
// text and binary readers, the writer, round trips, and hostile files that
// must be refused at once without touching the animation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/dialog_globals.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/jnt_file.h"
#include "avatars/rwseq.h"
#include "avatars/seq_page.h"
#include "formats/animation/animation_settings.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "mesh_fixture.h"
#include "model/mystring.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "platform/win32/messages.h"
#include "ui/wrappers.h"

namespace {
// Big-endian bytes for hand-made files.
struct SeqBe {
  std::string s;
  SeqBe& U16(uint32_t v) { return s += char(v >> 8), s += char(v), *this; }
  SeqBe& I32(int64_t v) {
    for (int k = 3; k >= 0; --k) s += char(uint8_t(uint64_t(v) >> (8 * k)));
    return *this;
  }
  SeqBe& F32(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return I32(b);
  }
  SeqBe& F64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return I32(int64_t(b >> 32)).I32(int64_t(b & 0xffffffffu));
  }
  SeqBe& Id(const char* four) { return s.append(four, 4), *this; }
  SeqBe& Str(const std::string& t) { return U16(uint32_t(t.size()) + 1), s += t, s += '\0', *this; }
};

// A binary SEQ of `frames` frames whose joints each carry (frame, w x y z) keys.
struct SeqJointKeys {
  std::string name;
  std::vector<std::pair<int, std::vector<float>>> keys;
};
SeqBe Seq_Binary(int frames, const std::vector<SeqJointKeys>& joints) {
  SeqBe b;
  b.I32(0x7F7F7F7A).U16(uint32_t(frames)).I32(int64_t(joints.size())).Str("walk").Str("pelvis");
  for (const SeqJointKeys& j : joints) {
    b.Str(j.name).I32(16).I32(int64_t(j.keys.size()));
    for (const auto& [f, q] : j.keys) b.I32(f).F32(q[0]).F32(q[1]).F32(q[2]).F32(q[3]);
  }
  return b;
}
}  // namespace

class SeqFileTest : public MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    const char* obj =
        "g Pelvis\nusemtl Pelvis\nv 0 9 0\nv 1 9 0\nv 0 10 0\nf 1 2 3\n"
        "g Torso\nusemtl Torso\nv 0 10 0\nv 1 10 0\nv 0 13 0\nf 4 5 6\n"
        "g RU_Arm\nusemtl RU_Arm\nv 1 12 0\nv 2 12 0\nv 1 13 0\nf 7 8 9\n"
        "g LU_Arm\nusemtl LU_Arm\nv -1 12 0\nv -2 12 0\nv -1 13 0\nf 10 11 12\n";
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, Write("figure.obj", obj).c_str(), "-", 0, &totals, &error), 0) << error;
    if (!core->Layers().LayersTree()->GetFirstNode()) core->Layers().LayerTreeDlg_Build_LayersTree();
    Av_Set_Tags(*core);
    ASSERT_EQ(Av_Make_Tree(*core), 1);
    Av_Fill_Node_List(*core);
    m = core->currentModel;
    // Messages reach the fake window side; the joint dialog is answered there.
    core->quietMode = core->unattendedRun = 0;
  }
  void TearDown() override {
    core->Avatars().Free_AvatarFrames();
    MeshTest::TearDown();
  }
  // Empty stores of `frames` frames.
  void Stores(int frames) {
    core->Avatars().Free_AvatarFrames();
    core->Avatars().SetNew_avActionStackTotal(frames);
    core->Avatars().Alloc_AvatarFrames();
    ASSERT_NE(m->avActionStack, nullptr);
  }
  tag_AV_ACTION* Action(int f) { return static_cast<tag_AV_ACTION*>(m->avActionStack) + f; }
  tag_AV_FRAME* Frame(const char* layer, int f) {
    return static_cast<tag_AV_FRAME*>(LayerNamed(layer)->avFrames) + f;
  }
  // A joint key at frame f: the layer's angles and the action's flag.
  void Key(const char* layer, int f, double x, double y, double z) {
    tag_AV_FRAME* fr = Frame(layer, f);
    fr->rotation[0] = x, fr->rotation[1] = y, fr->rotation[2] = z;
    const tag_EULERANGLES e{x, y, z};
    fr->rotationQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
    Action(f)->jointKey = 1;
  }
  bool Read(const std::string& bytes, const char* name = "in.seq") {
    ui.messages.clear();
    return rwseq->Read_SEQ_File(Write(name, bytes).c_str());
  }
  std::string LastMessage() const { return ui.messages.empty() ? "" : ui.messages.back().text; }
  tag_OBJECT_DATA* m = nullptr;
};

TEST_F(SeqFileTest, JointNamesMatchTagsThroughEverySpelling) {
  const struct {
    const char* name;
    int tag;
  } cases[] = {{"R_Hand", 8}, {"r_HAND", 8}, {"rwrist", 8}, {"RTWrist", 8}, {"rtopshould", 5}, {"rtopshoulder", 5},
               {"pelvis", 1}, {"tail01", 25}, {"Unassigned", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(rwseq->Match_Joint_Tag(c.name), c.tag) << c.name;
}

TEST_F(SeqFileTest, ContentTestAndBadHeadersAreRefusedWithTheirMessages) {
  Stores(300);
  Key("Torso", 4, 10, 0, 0);
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"AWSQ Version=2 Limbs=1 Duration=100\r\n", "Is NOT an SEQ file."},
      {"hello\n", "Is NOT an SEQ file."},
      // Each refusal says which field is wrong.
      {"AWSQ Version=1 Limbs=0 Duration=100\r\n", "Error reading SEQ file.\nIts header gives 0 limbs; a SEQ has at least one."},
      {"AWSQ Version=1 Limbs=-3 Duration=100\r\nback frames=1\r\n0 1 0 0 10\r\n",
       "Error reading SEQ file.\nIts header gives -3 limbs; a SEQ has at least one."},
      {"AWSQ Version=1 Limbs=1 Duration=0\r\nback frames=1\r\n0 1 0 0 10\r\n",
       "Error reading SEQ file.\nIts header gives a duration of 0 ms; it must be above 0."},
      {"AWSQ Version=1 Limbs=1 Duration=100\r\nback\r\n0 1 0 0 10\r\n",
       "Error reading SEQ file.\nLimb 1 of 1 has no line \"name frames=N\"."},
      {"AWSQ Version=1 Limbs=1 Duration=100\r\nback frames=3\r\n0 1 0 0 10\r\n",
       "Error reading SEQ file.\nThe file ends inside limb back: it gives 3 frames and holds 1."},
      // Counts far beyond the bytes present.
      {"AWSQ Version=1 Limbs=2000000000 Duration=100\r\nback frames=1\r\n0 1 0 0 10\r\n",
       "Error reading SEQ file.\nIts header gives 2000000000 limbs, more than the 27 bytes after it can hold."},
      {"AWSQ Version=1 Limbs=1 Duration=100\r\nback frames=2147483647\r\n0 1 0 0 10\r\n",
       "Error reading SEQ file.\nLimb back gives 2147483647 frames, more than the 12 bytes after it can hold."},
      {"AWSQ Version=1 Limbs=1 Duration=100\r\nback frames=-4\r\n0 1 0 0 10\r\n",
       "Error reading SEQ file.\nLimb back gives -4 frames; a limb has at least one."},

      {Seq_Binary(0, {{"back", {{1, {1, 0, 0, 0}}}}}).s, "Error reading SEQ file.\nIts header gives 0 frames."},
      {SeqBe().I32(0x7F7F7F7A).U16(10).I32(0x7fffffff).s,
       "Error reading SEQ file.\nIts header gives 2147483647 joints, more than the 0 bytes after it can hold."},
      {SeqBe().I32(0x7F7F7F7A).U16(10).I32(-5).Str("a").Str("b").s,
       "Error reading SEQ file.\nIts header gives -5 joints; a SEQ has at least one."},
      {SeqBe().I32(0x7F7F7F7A).U16(10).I32(1).Str("a").Str("b").Str("back").I32(16).I32(0x7fffffff).s,
       "Error reading SEQ file.\nJoint back gives 2147483647 keys, more than the 0 bytes after it can hold."},
      // A joint key size other than 16, a name longer than the file.
      {SeqBe().I32(0x7F7F7F7A).U16(10).I32(1).Str("a").Str("b").Str("back").I32(12).I32(0).s,
       "Error reading SEQ file.\nJoint back gives a key size of 12; it must be 16."},
      {SeqBe().I32(0x7F7F7F7A).U16(10).I32(1).Str("a").Str("b").U16(65535).s,
       "Error reading SEQ file.\nThe file ends inside joint 1 of 1."},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Read(c.bytes)) << c.bytes.substr(0, 40);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(LastMessage(), c.message) << c.bytes.substr(0, 40);
    // The animation is as it was.
    ASSERT_EQ(m->avActionStackSize, 300);
    EXPECT_EQ(Action(4)->jointKey, 1);
    EXPECT_DOUBLE_EQ(Frame("Torso", 4)->rotation[0], 10);
  }
}

// A SEQ past a limit said only "Error reading SEQ file.": it says which one,
// and the animation stays as it was.
TEST_F(SeqFileTest, ASeqPastALimitSaysWhichLimit) {
  const std::string big = Write("big.seq", "AWSQ Version=1 Limbs=1 Duration=100\r\n");
  std::filesystem::resize_file(big, (uint64_t(512) << 20) + 1);  // sparse: nothing is written
  core->set.avatar.seqInFrameRate = 30;
  const struct {
    const char* name;
    std::string path;
    const char* message;
  } cases[] = {
      {"a key past the last frame",
       Write("long.seq", "AWSQ Version=1 Limbs=1 Duration=100\r\nback frames=1\r\n2190000 1 0 0 10\r\n"),
       "Error reading SEQ file.\nAt 30 frames a second its animation is longer than 65700 frames."},
      {"a file over 512 MB", big, "Error reading SEQ file.\nThe file is larger than 512 MB."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stores(300);
    Key("Torso", 4, 10, 0, 0);
    ui.messages.clear();
    EXPECT_FALSE(rwseq->Read_SEQ_File(c.path.c_str()));
    EXPECT_EQ(LastMessage(), c.message);
    ASSERT_EQ(m->avActionStackSize, 300);
    EXPECT_EQ(Action(4)->jointKey, 1);
  }
  // A time just inside the last frame is read.
  Stores(300);
  EXPECT_TRUE(Read("AWSQ Version=1 Limbs=1 Duration=100\r\nback frames=1\r\n2189966 1 0 0 10\r\n")) << LastMessage();
  EXPECT_EQ(m->avActionStackSize, 65700);
  // Inserted into an animation already at the limit, it would pass it.
  Stores(65700);
  int current = 0;
  const std::string one = Write("one.seq", "AWSQ Version=1 Limbs=1 Duration=100\r\nback frames=1\r\n0 1 0 0 10\r\n");
  ui.messages.clear();
  EXPECT_FALSE(Av_Read_Seq(*core, one.c_str(), 1, &current));
  EXPECT_EQ(LastMessage(), "Error reading SEQ file.\nWith its frames inserted the animation would be longer than 65700 frames.");
  EXPECT_EQ(m->avActionStackSize, 65700);
}

// A SEQ was read whole before anything was weighed: a sparse file whose
// header asks for billions of joints, or that passes the read's budget, was
// read to its end first. The header and the file's size are weighed first.
TEST_F(SeqFileTest, SeqIsWeighedFromItsHeaderBeforeItIsRead) {
  auto sparse = [&](const char* name, const std::string& head, uint64_t mb) {
    const std::string path = Write(name, head);
    std::filesystem::resize_file(path, mb << 20);  // nothing past the head is written
    return path;
  };
  const struct {
    const char* name;
    std::string path;
    int64_t budgetMb;
    const char* message;
  } cases[] = {
      {"binary joints", sparse("joints.seq", SeqBe().I32(0x7F7F7F7A).U16(10).I32(0x7fffffff).s, 300), 0,
       "Error reading SEQ file.\nIts header gives 2147483647 joints, more than the 314572790 bytes after it can hold."},
      {"text limbs", sparse("limbs.seq", "AWSQ Version=1 Limbs=2000000000 Duration=100\r\n", 300), 0,
       "Error reading SEQ file.\nIts header gives 2000000000 limbs, more than the 314572754 bytes after it can hold."},
      {"past the budget", sparse("budget.seq", "AWSQ Version=1 Limbs=1 Duration=100\r\nback frames=1\r\n0 1 0 0 10\r\n", 100),
       64, "Error reading SEQ file.\nIt would need about 101 MB; one read may use 64 MB, set from this computer's "
       "memory, and 64 MB of it are left."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stores(300);
    Key("Torso", 4, 10, 0, 0);
    ui.messages.clear();
    {
      std::unique_ptr<TReadBudgetScope> budget;
      if (c.budgetMb) budget = std::make_unique<TReadBudgetScope>(c.budgetMb << 20);
      EXPECT_FALSE(rwseq->Read_SEQ_File(c.path.c_str()));
    }
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_TRUE(rwseq->inBuffer.empty());
    ASSERT_EQ(m->avActionStackSize, 300);
    EXPECT_EQ(Action(4)->jointKey, 1);
  }
  // Within the budget the same file reads.
  Stores(300);
  TReadBudgetScope budget(int64_t(256) << 20);
  EXPECT_TRUE(rwseq->Read_SEQ_File(cases[2].path.c_str())) << LastMessage();
}

// Times become frames at the reading rate; keys land on their joints'
// layers, and a joint keyed at frames 1 and 11 is filled in at 6, where
// another joint has a key, but not elsewhere.
TEST_F(SeqFileTest, TextTimesBecomeFramesAndKeysAreFilledBetween) {
  core->set.avatar.seqInFrameRate = 25;
  ASSERT_TRUE(Read("AWSQ Version=1 Limbs=3 Duration=400\r\n"
                   "# a comment line\n"
                   "RU_Arm frames=2\r\n0 1 0 0 0 0 0 0\r\n. skipped\r\n400 1 0 0 90 1 2 3\r\n"
                   "\tlu_arm, frames=1\r"
                   "200 0 1 0 30\r\n"
                   "Torso frames=4\n0 0 0 1 10\n19 0 0 1 20\n40 0 0 1 30\n80 0 0 1 40\n",
                   "walk.seq"))
      << LastMessage();
  EXPECT_STREQ(m->avSeqFileName, "walk.seq");
  // At 25 frames a second, to the nearest frame: 0, 19 -> frame 1; 40 -> 2; 80 -> 3; 200 -> 6; 400 -> 11.
  EXPECT_EQ(Frame("Torso", 0)->seqKey, 1);
  EXPECT_EQ(Frame("Torso", 1)->seqKey, 1);
  EXPECT_EQ(Frame("Torso", 2)->seqKey, 1);
  EXPECT_EQ(Frame("Torso", 3)->seqKey, 0);
  EXPECT_NEAR(std::fabs(Frame("Torso", 0)->rotation[1]), 10, 1e-6);  // the first of two keys at one frame wins
  EXPECT_EQ(Frame("LU_Arm", 5)->seqKey, 1);
  EXPECT_EQ(Frame("RU_Arm", 10)->seqKey, 1);
  EXPECT_EQ(Action(10)->jointKey, 1);
  EXPECT_EQ(Action(3)->jointKey, 0);
  // The arm's translation: file (1, 2, 3) x 10 becomes (X, -Z, Y).
  EXPECT_NEAR(Frame("RU_Arm", 10)->translation[0], 10, 1e-5);
  EXPECT_NEAR(Frame("RU_Arm", 10)->translation[1], -30, 1e-5);
  EXPECT_NEAR(Frame("RU_Arm", 10)->translation[2], 20, 1e-5);
  // Filled at frame 5 (t = 0.5), not at 6 where nothing else is keyed.
  EXPECT_EQ(Frame("RU_Arm", 5)->seqKey, 0);
  EXPECT_NEAR(Frame("RU_Arm", 5)->translation[0], 5, 1e-5);
  EXPECT_NEAR(std::fabs(Frame("RU_Arm", 5)->rotation[0]), 45, 1e-4);
  EXPECT_EQ(Frame("RU_Arm", 6)->translation[0], 0);
}

// Esc while the file is parsed, or once the joints are chosen while the new
// frames are made: the animation held stays.
TEST_F(SeqFileTest, EscapeStopsAReadAndKeepsTheAnimationHeld) {
  const std::string walk = "AWSQ Version=1 Limbs=1 Duration=400\r\nTorso frames=2\n0 0 0 1 10\n400 0 0 1 40\n";
  ASSERT_TRUE(Read(walk, "walk.seq")) << LastMessage();
  for (bool placing : {false, true}) {
    SCOPED_TRACE(placing ? "placing" : "parsing");
    auto escape = [](const std::string&) { PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0); };
    if (placing) ui.duringModal = escape;
    else escape("");
    EXPECT_FALSE(Read("AWSQ Version=1 Limbs=1 Duration=900\r\nTorso frames=2\n0 0 0 1 90\n900 0 0 1 20\n", "other.seq"));
    ui.duringModal = nullptr;
    EXPECT_EQ(LastMessage(), "");
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_STREQ(m->avSeqFileName, "walk.seq");
    EXPECT_EQ(LayerNamed("Torso")->avFrameCount, m->avActionStackSize);
    EXPECT_NEAR(std::fabs(Frame("Torso", 0)->rotation[1]), 10, 1e-6);
    EXPECT_NEAR(std::fabs(Frame("Torso", 12)->rotation[1]), 40, 1e-4);
  }
  EXPECT_TRUE(Read(walk, "again.seq")) << LastMessage();
}

TEST_F(SeqFileTest, BinaryKeysFramesAndStageTracks) {
  const float half = float(std::sqrt(0.5));
  SeqBe b = Seq_Binary(
      12, {{"rtshoulder", {{0, {half, half, 0, 0}}, {99, {0, 1, 0, 0}}, {-3, {1, 0, 0, 0}}, {7, {half, 0, half, 0}}}},
           {"nobody", {{2, {0, 1, 0, 0}}}}});
  SeqBe stage = b;
  stage.I32(4).I32(4).I32(1).I32(3).F32(2.5f).I32(4).I32(0).I32(4).I32(1).I32(5).F32(-1).I32(16).I32(0);
  core->seqScale[0] = 2;
  ASSERT_TRUE(Read(stage.s)) << LastMessage();
  // Frames 0, 99 and -3 lie outside 1 to 12: left out, never moved, and said.
  EXPECT_EQ(LastMessage(), "in.seq\n3 keys lay outside frames 1 to 12; they were left out (the first: joint "
                           "rtshoulder, key 1, at frame 0).");
  EXPECT_EQ(Frame("RU_Arm", 0)->seqKey, 0);
  EXPECT_EQ(Frame("RU_Arm", 6)->seqKey, 1);
  EXPECT_EQ(Action(1)->jointKey, 0);  // only an unmatched joint keys frame 2
  EXPECT_EQ(Action(2)->locationXKey, 1);
  EXPECT_DOUBLE_EQ(Action(2)->locationX, 5);
  EXPECT_DOUBLE_EQ(Action(4)->locationY, -2);
  EXPECT_EQ(Action(4)->altitudeKey, 0);

  // Three stage tracks: joints only. An altitude key size of 8: refused.
  SeqBe three = b, eight = b;
  three.I32(3).I32(4);
  eight.I32(4).I32(4).I32(0).I32(8).I32(0);
  ASSERT_TRUE(Read(three.s));
  EXPECT_EQ(Action(2)->locationXKey, 0);
  EXPECT_FALSE(Read(eight.s));
  EXPECT_EQ(LastMessage(), "Error reading SEQ file.\nIts altitude track gives a key size of 8; it must be 4.");
}

// Long files keep all joints' keys in one reserved span: every joint, the
// last one too, must read the same values as from a short file with the same
// keys at a few frames.
TEST_F(SeqFileTest, LongFilesReadTheSameKeysAsShortOnes) {
  const char* joints[] = {"RU_Arm", "LU_Arm", "Torso"};
  const int checked[] = {1, 777, 4321};
  auto angle = [](int j, int f) { return float((f * 7 + j * 40) % 360 - 180); };
  for (int text = 0; text < 2; ++text) {
    const int frames = text ? 12000 : 50000;
    auto file = [&](bool all) {
      if (!text) {
        std::vector<SeqJointKeys> keys;
        for (int j = 0; j < 3; ++j) {
          keys.push_back({joints[j], {}});
          for (int f = 1; f <= frames; ++f) {
            if (!all && f != frames && std::find(std::begin(checked), std::end(checked), f) == std::end(checked))
              continue;
            const double h = angle(j, f) * M_PI / 360;
            keys.back().keys.push_back({f, {float(std::cos(h)), 0, float(std::sin(h)), 0}});
          }
        }
        return Seq_Binary(frames, keys).I32(0).I32(4).s;  // no stage tracks
      }
      std::string s = "AWSQ Version=1 Limbs=3 Duration=" + std::to_string((frames - 1) * 1000 / 30) + "\r\n";
      for (int j = 0; j < 3; ++j) {
        std::string lines;
        int n = 0;
        for (int f = 1; f <= frames; ++f) {
          if (!all && f != frames && std::find(std::begin(checked), std::end(checked), f) == std::end(checked))
            continue;
          char line[120];
          std::snprintf(line, sizeof line, "%d 0 1 0 %.1f %d.5 -%d 0.25\r\n",
                        int(std::ceil((f - 1) * 1000.0 / 30)), angle(j, f), f % 9, j);
          lines += line, ++n;
        }
        s += std::string(joints[j]) + " frames=" + std::to_string(n) + "\r\n" + lines;
      }
      return s;
    };
    core->set.avatar.seqInFrameRate = 30;
    ASSERT_TRUE(Read(file(false))) << LastMessage();
    std::vector<tag_AV_FRAME> want;
    for (const char* j : joints)
      for (int f : checked) want.push_back(*Frame(j, f - 1));
    ASSERT_TRUE(Read(file(true))) << LastMessage();
    ASSERT_GE(m->avActionStackSize, frames);
    size_t k = 0;
    for (const char* j : joints)
      for (int f : checked) {
        const tag_AV_FRAME& got = *Frame(j, f - 1);
        const tag_AV_FRAME& w = want[k++];
        EXPECT_EQ(got.seqKey, 1) << text << " " << j << " " << f;
        for (int c = 0; c < 3; ++c) {
          EXPECT_EQ(got.rotation[c], w.rotation[c]) << text << " " << j << " " << f;
          EXPECT_EQ(got.translation[c], w.translation[c]) << text << " " << j << " " << f;
        }
      }
    // The values themselves: the last joint's turn about the file's y axis.
    EXPECT_NEAR(std::fabs(Frame("Torso", 4320)->rotation[2]), std::fabs(angle(2, 4321)), 1e-3) << text;
  }
}

// Text times are whole milliseconds and come back on the nearest frame:
// at 30 frames a second frame 20 starts at 633.3 ms, written as 633.
TEST_F(SeqFileTest, TextTimesComeBackOnTheirFrames) {
  struct Case {
    int fps, ms, frame;
  };
  const Case cases[] = {{30, 0, 1}, {30, 16, 1}, {30, 17, 2}, {30, 33, 2}, {30, 633, 20},
                        {30, 666, 21}, {25, 39, 2}, {24, 2042, 50}, {100, 10, 2}};
  for (const Case& k : cases) {
    core->set.avatar.seqInFrameRate = k.fps;
    const std::string line = std::to_string(k.ms) + " 0 0 1 10\r\n";
    ASSERT_TRUE(Read("AWSQ Version=1 Limbs=1 Duration=5000\r\nTorso frames=1\r\n" + line)) << LastMessage();
    int keyed = 0;
    for (int f = 0; f < m->avActionStackSize; ++f)
      if (Frame("Torso", f)->seqKey) keyed = f + 1;
    EXPECT_EQ(keyed, k.frame) << k.fps << " fps, " << k.ms << " ms";
  }
  // The text writer's own file: a key at frame 20 comes back at 20.
  Stores(300);
  Key("Torso", 0, 0, 0, 0);
  Key("Torso", 19, 0, 0, 90);
  core->set.avatar.awSeqOut = 1;
  core->set.avatar.seqOutFrameRate = core->set.avatar.seqInFrameRate = 30;
  const std::string path = Write("turn.seq", "");
  ASSERT_TRUE(rwseq->Write_SEQ_File(path.c_str()));
  const std::string bytes = Read_File(path);
  EXPECT_NE(bytes.find("\r\n633 "), std::string::npos);
  Stores(300);
  ASSERT_TRUE(Read(bytes)) << LastMessage();
  EXPECT_EQ(Frame("Torso", 19)->seqKey, 1);
  EXPECT_EQ(Frame("Torso", 18)->seqKey, 0);
  EXPECT_NEAR(std::fabs(Frame("Torso", 19)->rotation[2]), 90, 1e-3);
}

// Written and read back: rotations within the written decimals, the stage,
// and the layout of each form.
TEST_F(SeqFileTest, BothFormsRoundTrip) {
  for (int text = 0; text < 2; ++text) {
    Stores(300);
    Key("Pelvis", 0, 0, 0, 0);
    Key("RU_Arm", 0, 20, -35, 50);
    Key("RU_Arm", 9, -60, 10, 5);
    Key("LU_Arm", 9, 0, 0, 120);
    Action(3)->altitudeKey = 1, Action(3)->altitude = 4;
    Action(9)->locationXKey = Action(9)->locationYKey = 1;
    Action(9)->locationX = 2, Action(9)->locationY = -6;
    core->set.avatar.awSeqOut = text;
    core->set.avatar.awOutName = 1;
    core->set.avatar.seqOutFrameRate = core->set.avatar.seqInFrameRate = 30;
    core->seqScale[0] = core->seqScale[1] = 1;
    const std::string path = Write("out.seq", "old");
    ASSERT_TRUE(rwseq->Write_SEQ_File(path.c_str()));
    const std::string bytes = Read_File(path);
    if (text) {
      EXPECT_EQ(bytes.substr(0, bytes.find('\r')), "AWSQ Version=1 Limbs=4 Duration=300");
      EXPECT_NE(bytes.find("rtshoulder frames=2\r\n0 "), std::string::npos);
    } else {
      ASSERT_GT(bytes.size(), 6u);
      EXPECT_EQ(bytes.substr(0, 6), std::string("\x7F\x7F\x7F\x7A\x00\x0a", 6));
    }
    Stores(300);
    ASSERT_TRUE(Read(bytes)) << LastMessage();
    const double want[3][2] = {{20, -60}, {-35, 10}, {50, 5}};
    for (int f : {0, 9})
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Frame("RU_Arm", f)->rotation[c], want[c][f ? 1 : 0], 0.02) << text << " frame " << f << " " << c;
    EXPECT_EQ(Frame("RU_Arm", 9)->seqKey, 1) << text;
    EXPECT_EQ(Frame("LU_Arm", 9)->seqKey, 1) << text;
    EXPECT_EQ(Frame("LU_Arm", 0)->seqKey, 1) << text;  // every joint is written at every joint key
    if (!text) {
      EXPECT_EQ(Action(3)->altitudeKey, 1);
      EXPECT_NEAR(Action(3)->altitude, 4, 1e-6);
    }
    EXPECT_NEAR(Action(9)->locationX, 2, 1e-4) << text;
    EXPECT_NEAR(Action(9)->locationY, -6, 1e-4) << text;
  }
}

// Two layers of one name each write their own frames; no key at all gives
// duration 0; beyond 65,535 frames the binary form refuses and keeps the old file.
TEST_F(SeqFileTest, WriterMendsSameNamesEmptyDurationAndFrameLimit) {
  Stores(300);
  core->Layers().Rename_Layer(LayerNamed("LU_Arm"), "RU_Arm");
  tag_DXF_LAYER* first = m->firstLayer;
  while (std::strcmp(first->name, "RU_Arm") != 0) first = first->next;
  tag_DXF_LAYER* second = first->next;
  while (std::strcmp(second->name, "RU_Arm") != 0) second = second->next;
  Action(0)->jointKey = 1;
  static_cast<tag_AV_FRAME*>(second->avFrames)[0].rotation[2] = 90;
  core->set.avatar.awSeqOut = 1;
  core->set.avatar.awOutName = 0;
  const std::string path = Write("two.seq", "");
  ASSERT_TRUE(rwseq->Write_SEQ_File(path.c_str()));
  const std::string text = Read_File(path);
  const size_t a = text.find("ru_arm frames=1\r\n"), b = text.find("ru_arm frames=1\r\n", a + 1);
  ASSERT_NE(b, std::string::npos) << text;
  EXPECT_NE(text.substr(a, b - a), text.substr(b, b - a)) << text;

  Stores(65700);
  Action(65600)->jointKey = 1;
  core->set.avatar.awSeqOut = 0;
  const std::string big = Write("big.seq", "kept");
  ui.messages.clear();
  EXPECT_FALSE(rwseq->Write_SEQ_File(big.c_str()));
  EXPECT_NE(LastMessage().find("65535"), std::string::npos);
  EXPECT_EQ(Read_File(big), "kept");
}

// A text SEQ of stage keys and no joint key wrote frames=0 for every limb:
// the text form holds the stage only in the pelvis's keys, so the pelvis is
// keyed at the stage's frames.
TEST_F(SeqFileTest, TextDurationCountsStageKeysAndIsNeverNegative) {
  Stores(300);
  Action(4)->altitudeKey = 1, Action(4)->altitude = 2.5;
  core->set.avatar.awSeqOut = 1;
  core->seqScale[1] = 1;
  const std::string path = Write("stage.seq", "");
  ASSERT_TRUE(rwseq->Write_SEQ_File(path.c_str()));
  const std::string text = Read_File(path);
  EXPECT_EQ(text.substr(0, text.find('\r')), "AWSQ Version=1 Limbs=4 Duration=133");
  EXPECT_NE(text.find("pelvis frames=1\r\n133 1.0 0 0 0 0 0.25 0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("back frames=0\r\n"), std::string::npos) << text;
  Stores(300);
  ASSERT_TRUE(rwseq->Write_SEQ_File(path.c_str()));
  const std::string none = Read_File(path);
  EXPECT_EQ(none.substr(0, none.find('\r')), "AWSQ Version=1 Limbs=4 Duration=0");
}

// The text form holds the stage only in the pelvis's lines: a facing key
// keyed the pelvis there and turned it with the figure, untested. Keys at
// frames 0 and 6 of a quarter turn about the up axis: the pelvis has a line
// at each, the second turned a quarter about that axis; unticked, none.
TEST_F(SeqFileTest, TextFacingKeysTurnThePelvisAtTheirFrames) {
  Stores(300);
  Action(0)->facingKey = 1;
  Action(6)->facingKey = 1, Action(6)->facing[2] = 90;
  core->set.avatar.awSeqOut = 1;
  core->seqScale[1] = 1;
  const std::string path = Write("facing.seq", "");
  ASSERT_TRUE(rwseq->Write_SEQ_File(path.c_str()));
  const std::string text = Read_File(path);
  const size_t at = text.find("pelvis frames=2\r\n");
  ASSERT_NE(at, std::string::npos) << text;
  double k[2][8] = {};
  ASSERT_EQ(std::sscanf(text.c_str() + at + 17, "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf",
                        &k[0][0], &k[0][1], &k[0][2], &k[0][3], &k[0][4], &k[0][5], &k[0][6], &k[0][7], &k[1][0],
                        &k[1][1], &k[1][2], &k[1][3], &k[1][4], &k[1][5], &k[1][6], &k[1][7]),
            16)
      << text;
  EXPECT_EQ(k[0][0], 0);
  EXPECT_EQ(k[0][4], 0) << "no turn at the first key";
  EXPECT_EQ(k[1][0], 200);
  // A quarter turn about the file's up axis, Y (the page's third facing angle).
  EXPECT_EQ(std::vector<double>(k[1] + 1, k[1] + 8), (std::vector<double>{0, -1, 0, 90, 0, 0, 0})) << text;
  EXPECT_NE(text.find("back frames=0\r\n"), std::string::npos) << text;
  // Facing unticked in the joint dialog: the pelvis is keyed by nothing.
  const int quiet = core->quietMode;
  core->quietMode = 0;
  ui.duringModal = [&](const std::string& name) {
    if (name == "SeqInOutDlg") core->Avatars().seqStageFacing = 0;
  };
  ASSERT_TRUE(rwseq->Write_SEQ_File(path.c_str()));
  ui.duringModal = nullptr;
  core->quietMode = quiet;
  EXPECT_NE(Read_File(path).find("pelvis frames=0\r\n"), std::string::npos);
}

// ---- the joints file ---------------------------------------------------------------------------

TEST_F(SeqFileTest, JointsFileRoundTripsAndReadsOnlyActionsOnRequest) {
  Stores(300);
  LayerNamed("Torso")->jointValues[2] = 10.25;
  Key("Torso", 2, 5, 6, 7);
  Key("Torso", 45, -5, 0, 1);
  Action(7)->facingKey = 1, Action(7)->facing[1] = 30;
  Action(8)->locationXKey = 1, Action(8)->locationX = 1.5, Action(8)->locationY = -2;
  m->avFrameTotal = 46;
  const std::string path = Write("a.jnt", "");
  ASSERT_TRUE(Jnt_Save_File(*core, path.c_str()));
  const std::string bytes = Read_File(path);
  EXPECT_EQ(bytes.substr(0, 16), std::string("VEXA\0\0\0\2JNTSJNT ", 16));
  Stores(600);
  LayerNamed("Torso")->jointValues[2] = 0;
  Jnt_Read_File(*core, path.c_str(), 0);
  EXPECT_EQ(LayerNamed("Torso")->jointValues[2], 0);  // actions only
  EXPECT_EQ(m->avActionStackSize, 300);                // the total 46 rounds up to 300
  EXPECT_EQ(m->avFrameTotal, 46);
  EXPECT_DOUBLE_EQ(Frame("Torso", 45)->rotation[0], -5);
  EXPECT_EQ(Action(2)->jointKey, 1);
  EXPECT_EQ(Action(7)->facingKey, 1);
  EXPECT_DOUBLE_EQ(Action(8)->locationY, -2);
  Jnt_Read_File(*core, path.c_str(), 1);
  EXPECT_EQ(LayerNamed("Torso")->jointValues[2], 10.25);
}

// Esc while the joint positions are read, or once the new stores are made
// and the rotations come: the avatar keeps its stores, keys, joint places and
// frame total exactly.
TEST_F(SeqFileTest, EscapeStopsAJointsFileReadAndKeepsTheAnimation) {
  Stores(300);
  Key("Torso", 2, 5, 6, 7);
  LayerNamed("Torso")->jointValues[2] = 10.25;
  m->avFrameTotal = 3;
  const std::string path = Write("esc.jnt", "");
  ASSERT_TRUE(Jnt_Save_File(*core, path.c_str()));
  for (int withJoints : {1, 0}) {
    SCOPED_TRACE(withJoints ? "joint positions" : "rotations");
    Stores(600);
    Key("Torso", 9, 1, 2, 3);
    LayerNamed("Torso")->jointValues[2] = -4;
    m->avFrameTotal = 10;
    const void* stack = m->avActionStack;
    const void* frames = LayerNamed("Torso")->avFrames;
    PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    Jnt_Read_File(*core, path.c_str(), withJoints);
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(m->avActionStack, stack);
    EXPECT_EQ(m->avActionStackSize, 600);
    EXPECT_EQ(LayerNamed("Torso")->avFrames, frames);
    EXPECT_EQ(LayerNamed("Torso")->avFrameCount, 600);
    EXPECT_EQ(m->avFrameTotal, 10);
    EXPECT_EQ(Action(9)->jointKey, 1);
    EXPECT_EQ(Action(2)->jointKey, 0);
    EXPECT_DOUBLE_EQ(Frame("Torso", 9)->rotation[2], 3);
    EXPECT_EQ(LayerNamed("Torso")->jointValues[2], -4);
  }
  // Without Esc the same file reads whole.
  Jnt_Read_File(*core, path.c_str(), 1);
  EXPECT_EQ(m->avActionStackSize, 300);
  EXPECT_DOUBLE_EQ(Frame("Torso", 2)->rotation[1], 6);
  EXPECT_EQ(LayerNamed("Torso")->jointValues[2], 10.25);
}

TEST_F(SeqFileTest, JointsFileVersionOneAndHostileChunks) {
  const int torso = LayerNamed("Torso")->origLD.avTag;
  auto header = [](int version) { return SeqBe().Id("VEXA").I32(version).Id("JNTS"); };
  // Version 1: 3 joints by 5 frames, size 92 whatever the frame count.
  SeqBe v1 = header(1);
  v1.Id("JNTR").I32(92).I32(3).I32(5);
  for (int f = 0; f < 5; ++f)
    for (int t : {torso, 200, 0}) v1.I32(t).F64(f).F64(0).F64(0);
  v1.Id("STGA").I32(20).I32(1).I32(5).I32(1).F64(9);  // skipped in version 1
  Stores(300);
  Jnt_Read_File(*core, Write("v1.jnt", v1.s).c_str(), 1);
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(Action(f)->jointKey, 1);
    EXPECT_DOUBLE_EQ(Frame("Torso", f)->rotation[0], f);
  }
  EXPECT_EQ(Action(1)->altitudeKey, 0);
  EXPECT_EQ(m->avFrameTotal, 5);

  const struct {
    const char* what;
    std::string bytes;
  } hostile[] = {
      // 4 + 28n wraps to 16 in 32 bits.
      {"wrapped size", header(2).Id("JNT ").I32(16).I32(0x24924925).I32(torso).F64(1).s},
      {"endless frames", header(1).Id("JNTR").I32(36).I32(1).I32(0x7fffffff).I32(torso).F64(1).F64(2).F64(3).s},
      {"huge total", header(2).Id("JNTR").I32(12).I32(0).I32(0).I32(0x7fffffff).s},
      {"negative total", header(2).Id("STGL").I32(8).I32(0).I32(-5).s},
      {"tag out of range", header(2).Id("JNT ").I32(32).I32(1).I32(0x7fffff00).F64(1).F64(2).F64(3).s},
      {"cut chunk", header(2).Id("JNTR").I32(200).I32(1).I32(1).I32(30).I32(torso).s},
      {"odd chunk", header(2).Id("ODD!").I32(3).s + std::string("abc\0", 4) + header(2).s.substr(0, 0)},
  };
  for (const auto& h : hostile) {
    Stores(300);
    Key("Torso", 3, 1, 2, 3);
    LayerNamed("Torso")->jointValues[0] = 7;
    const auto start = std::chrono::steady_clock::now();
    Jnt_Read_File(*core, Write("h.jnt", h.bytes).c_str(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << h.what;
    EXPECT_EQ(m->avActionStackSize, 300) << h.what;
    EXPECT_EQ(Action(3)->jointKey, 1) << h.what;
    EXPECT_EQ(LayerNamed("Torso")->jointValues[0], 7) << h.what;
  }
}

// Animation files that lie were read as other data: a joint with no key at
// another joint's key frame snapped to rest (binary form), keys off the
// header's frames were moved or dropped, NaN read as 0, a joints value of
// 1e300 or NaN was taken, and counts that lie or a cut file loaded without a
// word. Each is read as far as it is sound and what was left out is said, or
// the file is refused naming what is wrong; nothing is moved.
TEST_F(SeqFileTest, FilesThatLieAreSaidOrRefusedAndNothingIsMoved) {
  const int torso = LayerNamed("Torso")->origLD.avTag;
  const float half = float(std::sqrt(0.5));
  const float kNan = std::nanf("");
  const std::vector<float> none{1, 0, 0, 0}, quarterZ{half, 0, 0, half};  // w x y z: 90 degrees about file z
  auto jnt = [] { return SeqBe().Id("VEXA").I32(2).Id("JNTS"); };
  // A binary SEQ with three stage tracks: its joints alone.
  auto Joints_Only = [](int frames, const std::vector<SeqJointKeys>& keys) {
    SeqBe b = Seq_Binary(frames, keys);
    return b.I32(3).I32(4).s;
  };
  // A version-2 joints file whose "JNT " chunk gives the Torso joint (x, y, z).
  auto joints = [&](double x, double y, double z) {
    return jnt().Id("JNT ").I32(32).I32(1).I32(torso).F64(x).F64(y).F64(z).s;
  };
  std::string thirteen = jnt().Id("JNT ").I32(4 + 28 * 13).I32(1000).s;
  for (int i = 0; i < 13; ++i) thirteen += SeqBe().I32(torso).F64(1).F64(2).F64(3).s;
  std::string rotations = jnt().Id("JNTR").I32(12 + 2 * (4 + 28)).I32(2).I32(1).I32(50).s;
  rotations += SeqBe().I32(torso).I32(4).F64(10).F64(20).F64(30).I32(LayerNamed("RU_Arm")->origLD.avTag).I32(4).F64(kNan).F64(0).F64(0).s;
  const std::string cut = (joints(1, 2, 3) + rotations.substr(12)).substr(0, 70);
  const struct {
    const char* what;
    bool seq;
    std::string bytes;
    std::string said;  // the whole message, or its start up to the first reason
    std::function<void()> check;
  } rows[] = {
      {"binary gap between keys", true,
       Joints_Only(40, {{"Torso", {{10, none}, {30, quarterZ}}}, {"RU_Arm", {{5, none}, {20, none}, {40, none}}}}), "",
       [&] {
         // Between its keys the torso turns half way; before them it holds its first, after them its last.
         EXPECT_EQ(Frame("Torso", 19)->seqKey, 0);
         EXPECT_NEAR(std::fabs(Frame("Torso", 19)->rotation[1]) + std::fabs(Frame("Torso", 19)->rotation[2]), 45, 1e-3);
         EXPECT_NEAR(Frame("Torso", 4)->rotation[2] + Frame("Torso", 4)->rotation[1], 0, 1e-9);
         EXPECT_NEAR(std::fabs(Frame("Torso", 39)->rotation[1]) + std::fabs(Frame("Torso", 39)->rotation[2]), 90, 1e-3);
       }},
      {"header frame count that lies", true, Joints_Only(20, {{"Torso", {{10, none}, {30, quarterZ}, {30, none}}}}),
       "in.seq\n2 keys lay outside frames 1 to 20; they were left out (the first: joint Torso, key 2, at frame 30).",
       [&] { EXPECT_EQ(Frame("Torso", 9)->seqKey, 1); }},
      {"frames -5 and 2^31-1", true, Joints_Only(12, {{"Torso", {{-5, quarterZ}, {2147483647, quarterZ}, {3, none}}}}),
       "in.seq\n2 keys lay outside frames 1 to 12; they were left out (the first: joint Torso, key 1, at frame -5).",
       [&] {
         EXPECT_EQ(Frame("Torso", 0)->seqKey, 0);  // never moved to frame 1
         EXPECT_EQ(Frame("Torso", 2)->seqKey, 1);
       }},
      {"binary NaN", true, Joints_Only(12, {{"Torso", {{2, {kNan, 0, 0, 1}}, {3, none}}}}),
       "in.seq\n1 key held a value that is no number; it was left out (the first: joint Torso, key 1, holds a value "
       "that is no number).",
       [&] { EXPECT_EQ(Frame("Torso", 1)->seqKey, 0); }},
      {"text negative time", true, "AWSQ Version=1 Limbs=2 Duration=400\r\nTorso frames=1\r\n0 0 0 1 10\r\n"
       "RU_Arm frames=2\r\n0 1 0 0 10\r\n-33 1 0 0 20\r\n",
       "Error reading SEQ file.\nLine 6 gives key 2 of limb RU_Arm the time -33 ms; a time is at least 0.", nullptr},
      {"text NaN", true, "AWSQ Version=1 Limbs=1 Duration=400\r\nTorso frames=2\r\n0 0 0 1 10\r\n100 nan 0 1 20\r\n",
       "in.seq\n1 key held a value that is no number; it was left out (the first: limb Torso, key 2, holds a value "
       "that is no number).",
       [&] { EXPECT_EQ(Frame("Torso", 3)->seqKey, 0); }},
      {"text limb count that lies", true,
       "AWSQ Version=1 Limbs=1 Duration=400\r\nTorso frames=1\r\n0 0 0 1 10\r\nRU_Arm frames=1\r\n0 1 0 0 10\r\n",
       "in.seq\nThe file goes on past its header's 1 limb: 2 lines from line 4 on (1 more limb) were left out.",
       [&] { EXPECT_EQ(Frame("Torso", 0)->seqKey, 1); }},
      {"text angle 1e300", true, "AWSQ Version=1 Limbs=1 Duration=400\r\nTorso frames=2\r\n0 0 0 1 10\r\n100 0 0 1 1e300\r\n",
       "in.seq\n1 key turned or moved further than a pose can; it was left out (the first: limb Torso, key 2, turns "
       "1e+300 degrees).",
       [&] { EXPECT_EQ(Frame("Torso", 3)->seqKey, 0); }},
      {"text time 1e300", true, "AWSQ Version=1 Limbs=1 Duration=400\r\nTorso frames=2\r\n0 0 0 1 10\r\n1e300 0 0 1 20\r\n",
       "Error reading SEQ file.\nLine 4 gives key 2 of limb Torso the time 1e300 ms; a time is a number of at most "
       "2147483647 ms.", nullptr},
      {"text time 1e3 is 1000 ms", true, "AWSQ Version=1 Limbs=1 Duration=1000\r\nTorso frames=2\r\n0 0 0 1 10\r\n1e3 0 0 1 20\r\n",
       "", [&] { EXPECT_EQ(Frame("Torso", 30)->seqKey, 1); }},
      {"joints 1e300", false, joints(1, 1e300, 3), "h.jnt\n1 record holds a value that is no number or lies far "
       "outside the model (the first: joint " + std::to_string(torso) + " in chunk \"JNT \"); they are not read.",
       [&] { EXPECT_EQ(LayerNamed("Torso")->jointValues[1], 7); }},
      {"joints NaN", false, joints(1, kNan, 3), "h.jnt\n1 record holds a value that is no number",
       [&] { EXPECT_EQ(LayerNamed("Torso")->jointValues[1], 7); }},
      {"joints count that lies", false, thirteen,
       "h.jnt\nIts chunk \"JNT \" gives 1000 joints in 368 bytes: the chunk is not read.",
       [&] { EXPECT_EQ(LayerNamed("Torso")->jointValues[1], 7); }},
      {"joints rotation NaN", false, rotations, "h.jnt\n1 record holds a value that is no number or lies far outside "
       "the model (the first: joint " + std::to_string(LayerNamed("RU_Arm")->origLD.avTag) + ", frame 4 in chunk \"JNTR\")",
       [&] {
         EXPECT_DOUBLE_EQ(Frame("Torso", 4)->rotation[1], 20);
         EXPECT_EQ(Frame("RU_Arm", 4)->rotation[0], 0);
       }},
      {"cut joints file", false, cut, "h.jnt\nThe file ends inside its chunk \"JNTR\" (at byte 52 of 70): nothing from "
       "there on is read.",
       [&] { EXPECT_DOUBLE_EQ(LayerNamed("Torso")->jointValues[1], 2); }},
      {"no joints file", false, std::string("VEXA\0\0\0\3JNTS", 12), "h.jnt\nIt is no joints file", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Stores(300);
    Key("Torso", 5, 1, 2, 3);
    LayerNamed("Torso")->jointValues[1] = 7;
    ui.messages.clear();
    bool read = true;
    if (row.seq)
      read = Read(row.bytes);
    else
      Jnt_Read_File(*core, Write("h.jnt", row.bytes).c_str(), 1);
    const std::string said = LastMessage();
    const std::string shown = said.substr(said.find_last_of('/') == std::string::npos ? 0 : said.find_last_of('/') + 1);
    if (row.said.empty())
      EXPECT_EQ(said, "");
    else
      EXPECT_EQ(shown.substr(0, row.said.size()), row.said);
    EXPECT_EQ(read, row.check != nullptr || !row.seq);
    if (row.check) {
      row.check();
    } else if (row.seq) {
      // Refused: the animation as it was.
      EXPECT_EQ(m->avActionStackSize, 300);
      EXPECT_DOUBLE_EQ(Frame("Torso", 5)->rotation[0], 1);
    }
  }
}

// ---- the page's insert --------------------------------------------------------------------------

// An animation keyed 0..9 takes a file keyed 0..4 at frame 3: old 0-2 stay,
// the file fills 3-7, old 3-9 follow at 8-14. At 0 and past the end alike;
// a cancelled insert changes nothing.
TEST_F(SeqFileTest, InsertPlacesTheFileAtTheCurrentFrame) {
  // The inserted file: Torso keyed at frames 1..5 with angle 100 + frame.
  SeqJointKeys torso{"back", {}};
  for (int f = 1; f <= 5; ++f) {
    const double h = (100.0 + f) * M_PI / 360.0;
    torso.keys.push_back({f, {float(std::cos(h)), 0, 0, float(std::sin(h))}});
  }
  SeqBe file = Seq_Binary(5, {torso});
  file.I32(3).I32(4);
  const std::string path = Write("ins.seq", file.s);
  auto old = [&] {
    Stores(300);
    for (int f = 0; f < 10; ++f) Key("Torso", f, 0, f, 0);
    m->avFrameTotal = 10;
  };
  const struct {
    int at;
    std::vector<int> layout;  // the old frame (>= 0) or inserted frame (-1 - k) at 0, 1, ...
  } cases[] = {
      {3, {0, 1, 2, -1, -2, -3, -4, -5, 3, 4, 5, 6, 7, 8, 9}},
      {0, {-1, -2, -3, -4, -5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3, -4, -5, 9}},  // the last key is kept after the block
      {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -100, -100, -1, -2, -3, -4, -5}},
  };
  for (const auto& c : cases) {
    old();
    int current = c.at;
    ASSERT_TRUE(Av_Read_Seq(*core, path.c_str(), 1, &current));
    EXPECT_EQ(current, c.at);
    EXPECT_EQ(m->avFrameTotal, int(c.layout.size())) << c.at;
    for (size_t i = 0; i < c.layout.size(); ++i) {
      const int want = c.layout[i];
      const tag_AV_FRAME* fr = Frame("Torso", int(i));
      if (want == -100) {
        EXPECT_EQ(Action(int(i))->jointKey, 0) << c.at << " at " << i;
      } else if (want >= 0) {
        EXPECT_NEAR(fr->rotation[1], want, 1e-9) << c.at << " at " << i;
      } else {
        EXPECT_EQ(fr->seqKey, 1) << c.at << " at " << i;
        EXPECT_EQ(Action(int(i))->jointKey, 1) << c.at << " at " << i;
      }
    }
  }
  old();
  int current = 4;
  EXPECT_FALSE(Av_Read_Seq(*core, nullptr, 1, &current));
  EXPECT_EQ(current, 4);
  EXPECT_EQ(m->avFrameTotal, 10);
  EXPECT_NEAR(Frame("Torso", 9)->rotation[1], 9, 1e-9);
}

// A SEQ read onto the figure is written by the DirectX writer as an
// AnimationSet with a key per joint key frame. VEXA_SEQ_X keeps the file
// for scripts/check/seq_directx_assimp.sh.
TEST_F(SeqFileTest, ReadAnimationIsWrittenAsDirectXAnimationSet) {
  ASSERT_TRUE(Read("AWSQ Version=1 Limbs=2 Duration=400\r\n"
                   "RU_Arm frames=3\r\n0 1 0 0 0\r\n200 1 0 0 45\r\n400 1 0 0 90\r\n"
                   "back frames=2\r\n0 0 0 1 0\r\n400 0 0 1 30\r\n"))
      << LastMessage();
  m->avFrameTotal = m->avActionStackSize;
  core->Avatars().Set_avKeyframePointers();
  EXPECT_EQ(m->avFrameTotal, 13);
  AvatarDlg = new WAvatarDialog();
  core->set.out.avatarOut = core->set.anim.writeAnim = 1;
  for (double& s : core->outputScale) s = 1;
  const std::string x = (dir / "walk.x").string();
  std::string error;
  const int rc = Vexa_Save(*core, x.c_str(), kOutDirectXAscii, &error);
  delete AvatarDlg;
  AvatarDlg = nullptr;
  ASSERT_EQ(rc, 0) << error;
  const std::string text = Slurp(x);
  EXPECT_NE(text.find("AnimationSet"), std::string::npos);
  if (const char* keep = std::getenv("VEXA_SEQ_X"))
    std::filesystem::copy_file(x, keep, std::filesystem::copy_options::overwrite_existing);
}
