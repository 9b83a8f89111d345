// The avatar model on figures read from OBJ files: tags from names, the tree
// under the pelvis, joint presets, moves, and the scene writers' frames.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "av_figure.h"
#include "avatars/avatar_model.h"
#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "scene_fixture.h"

namespace {

// A standing figure, z up, right side at +x; Head_1 is an untagged part of the head.
const std::vector<AvBox> kFigure = {
    {"Pelvis", {-1, -0.5, 9}, {1, 0.5, 10}},      {"Torso", {-1, -0.5, 10}, {1, 0.5, 13}},
    {"Neck", {-0.2, -0.2, 13}, {0.2, 0.2, 13.5}}, {"Head", {-0.5, -0.5, 13.5}, {0.5, 0.5, 14.5}},
    {"Head_1", {-0.1, -0.7, 14}, {0.1, -0.5, 14.2}},
    {"RU_Arm", {1, -0.2, 10.5}, {1.4, 0.2, 13}}, {"RL_Arm", {1, -0.2, 8}, {1.4, 0.2, 10.5}},
    {"LU_Arm", {-1.4, -0.2, 10.5}, {-1, 0.2, 13}}, {"LL_Arm", {-1.4, -0.2, 8}, {-1, 0.2, 10.5}},
    {"RU_Leg", {0.2, -0.3, 4.5}, {0.8, 0.3, 9}},  {"RL_Leg", {0.2, -0.3, 0}, {0.8, 0.3, 4.5}},
    {"LU_Leg", {-0.8, -0.3, 4.5}, {-0.2, 0.3, 9}}, {"LL_Leg", {-0.8, -0.3, 0}, {-0.2, 0.3, 4.5}},
};

// Each frame's enclosing frame in a DirectX text file, by the braces.
std::map<std::string, std::string> Dx_Frame_Parents(const std::string& text) {
  // Braces are matched by whitespace-separated words. For "Frame Frame_Torso { Mesh { } Frame
  // Frame_Neck {" the Mesh entry is gone when Neck is read, so Neck gets Torso.
  std::map<std::string, std::string> out;
  std::vector<std::string> open;  // one entry per open brace: a frame's name or ""
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    if (word == "Frame") {
      std::string name;
      in >> name;
      if (name.rfind("Frame_", 0) == 0) name = name.substr(6);
      std::string parent;
      // Searches from the innermost open brace outwards and skips the unnamed ones, so a frame
      // inside some other block still finds its nearest enclosing frame. With no named one open
      // the parent stays "".
      for (auto it = open.rbegin(); it != open.rend() && parent.empty(); ++it) parent = *it;
      out[name] = parent;
      // The name goes on the stack only after the parent search, or the frame would find itself.
      // Its brace is then read here, so that the loop does not push a second entry for it.
      open.push_back(name);
      in >> word;  // its brace
    } else if (word.find('{') != std::string::npos) {
      open.push_back("");
    } else if (word.find('}') != std::string::npos && !open.empty()) {
      open.pop_back();
    }
  }
  return out;
}

}  // namespace

class AvatarModelTest : public SceneTest {
 protected:
  // Puts the boxes through the real OBJ reader and makes sure there is a layer tree for Parents()
  // to walk. A failed ASSERT returns from Read alone; the calling test runs on.
  void Read(const std::vector<AvBox>& boxes) {
    const std::string path = Write("figure.obj", Obj_Of(boxes));
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
    if (!core->Layers().LayersTree()->GetFirstNode()) core->Layers().LayerTreeDlg_Build_LayersTree();
  }
  // Each layer's parent in the tree by name ("" at the top level).
  std::map<std::string, std::string> Parents() {
    std::map<std::string, std::string> out;
    TLayerTree* t = core->Layers().LayersTree();
    // Nodes without a layer are left out, and a part whose parent node has no layer counts as top
    // level.
    for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
      if (n->data) out[n->data->name] = n->parent && n->parent->data ? n->parent->data->name : "";
    return out;
  }
  // Goes through the vertices themselves, not the joint matrices, so a move shows here only once
  // it is baked. A layer without vertices gives 1e9.
  double Lowest_Z(const char* name) {
    double z = 1e9;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->layer == LayerNamed(name))
        for (int i = 0; i < c->vertexCount; ++i) z = std::min(z, Get_Vertex(c->vertexs, i)->z);
    return z;
  }
};

// Three rules are checked: known names and "tag" plus a number give a tag and keep their spelling;
// AW names are renamed and tagged when AW_PELVIS is among them; without it the same AW names stay
// as they are, with tag 0.
TEST_F(AvatarModelTest, SetTagsFollowsNamesAndTheAwConvention) {
  struct Case {
    std::vector<std::string> names, after;
    std::vector<int> tags;
  } const cases[] = {
      {{"Pelvis", "pelvis", "TAG1", "tag23", "Right Sternum", "R_Sternum"},
       {"Pelvis", "pelvis", "TAG1", "tag23", "Right Sternum", "R_Sternum"},
       {1, 1, 1, 23, 0, 5}},
      {{"AW_PELVIS", "aw_rtelbow", "AW_LFHIP"}, {"Pelvis", "RL_Arm", "LU_Leg"}, {1, 7, 19}},
      {{"AW_CHEST", "aw_rtelbow", "AW_LFHIP"}, {"AW_CHEST", "aw_rtelbow", "AW_LFHIP"}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> placeholders;
    // All placeholders are made before any box: a box keeps only a pointer to the name's
    // characters, which a later push_back could move.
    for (size_t i = 0; i < k.names.size(); ++i) placeholders.push_back("P" + std::to_string(i));
    std::vector<AvBox> named;
    for (size_t i = 0; i < k.names.size(); ++i)
      named.push_back({placeholders[i].c_str(), {double(i), 0, 0}, {i + 0.5, 1, 1}});
    Read(named);
    // Names with blanks cannot be OBJ group names: give them afterwards.
    for (size_t i = 0; i < k.names.size(); ++i) core->Layers().Rename_Layer(LayerNamed(placeholders[i].c_str()), k.names[i].c_str());
    Av_Set_Tags(*core);
    int i = 0;
    // Layers are expected in the order of the boxes, so i pairs each layer with its name, its new
    // name and its tag.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next, ++i) {
      EXPECT_EQ(l->name, k.after[i]) << k.names[i];
      EXPECT_EQ(l->origLD.avTag, k.tags[i]) << k.names[i];
    }
    // Empties the model, so that the next case's P0, P1 and so on do not meet the layers of this
    // one.
    Clear();
  }
}

TEST_F(AvatarModelTest, CleanedNamesAndSubLayerNames) {
  char out[80];
  // The dot becomes "-", while the blank and the "#" become "_" each, hence the two underscores
  // before the 2.
  Av_Clean_Layer_Name("Left.Arm #2", out);
  EXPECT_STREQ(out, "Left-Arm__2");
  // 80 letters and the terminator need 81 bytes, one more than the buffer has.
  Av_Clean_Layer_Name(std::string(80, 'a').c_str(), out);
  EXPECT_STREQ(out, "");  // does not fit: the layer keeps its name

  // Lengths on both sides of the limit of 79 characters: 76 plus "_1" is 78 and fits, 78 plus "_1"
  // is 80 and does not.
  const std::string long78(78, 'x'), long76(76, 'y');
  Read({{"Head", {0, 0, 0}, {1, 1, 1}}, {"Head_1", {0, 0, 0}, {1, 1, 1}}, {"Neck", {0, 0, 0}, {1, 1, 1}},
        {long78.c_str(), {0, 0, 0}, {1, 1, 1}}, {long76.c_str(), {0, 0, 0}, {1, 1, 1}}});
  // A free name comes back unchanged; a taken one gets the first free number. Case is ignored in
  // the comparison but kept in the result: "head" meets Head and Head_1 and becomes "head_2".
  struct Case {
    std::string name;
    bool found;
    std::string expect;
  } const cases[] = {{"Torso", true, "Torso"},
                     {"Neck", true, "Neck_1"},
                     {"head", true, "head_2"},
                     {long76, true, long76 + "_1"},
                     // The next candidate no longer fits: refused, where it once spun forever.
                     {long78, false, ""}};
  for (const Case& k : cases) {
    ASSERT_EQ(Av_Free_Sub_Name(*core, k.name.c_str(), out), k.found) << k.name;
    if (k.found) { EXPECT_EQ(out, k.expect); }
  }
}

// The whole road: tags, Make Tree, presets, a move, and the scene writers.
TEST_F(AvatarModelTest, BoxFigureBecomesAnAvatarTheWritersKeep) {
  Read(kFigure);
  ASSERT_EQ(Layers().size(), kFigure.size());
  Av_Set_Tags(*core);
  EXPECT_EQ(LayerNamed("Head_1")->origLD.avTag, 0);
  EXPECT_EQ(LayerNamed("RL_Leg")->origLD.avTag, 16);
  ASSERT_EQ(Av_Make_Tree(*core), 1);
  // Head_1 has no tag to place it, yet it is expected under Head, whose name its own begins with.
  const std::map<std::string, std::string> tree = {
      {"Pelvis", ""},       {"Torso", "Pelvis"},  {"Neck", "Torso"},    {"Head", "Neck"},     {"Head_1", "Head"},
      {"RU_Arm", "Torso"},  {"RL_Arm", "RU_Arm"}, {"LU_Arm", "Torso"},  {"LL_Arm", "LU_Arm"}, {"RU_Leg", "Pelvis"},
      {"RL_Leg", "RU_Leg"}, {"LU_Leg", "Pelvis"}, {"LL_Leg", "LU_Leg"}};
  EXPECT_EQ(Parents(), tree);
  EXPECT_EQ(Av_Tag_Present(*core, 0), 1);
  // The hierarchy is held twice, in the tree's nodes and in the layers' own parent pointers; both
  // must agree.
  EXPECT_EQ(LayerNamed("Torso")->parent, LayerNamed("Pelvis"));

  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) Av_Calc_Joint_Position(*core, l);
  // Expected points from the boxes in kFigure: the pelvis and the untagged Head_1 turn at their
  // centres, the head at the middle of its bottom, an upper arm at the top of its outer side (x
  // 1.4 or -1.4), a lower leg at the middle of its top.
  struct Joint {
    const char* name;
    double at[3];
  } const joints[] = {{"Pelvis", {0, 0, 9.5}},   {"Head", {0, 0, 13.5}},    {"RU_Arm", {1.4, 0, 13}},
                      {"LU_Arm", {-1.4, 0, 13}}, {"RL_Leg", {0.5, 0, 4.5}}, {"Head_1", {0, -0.6, 14.1}}};
  for (const Joint& j : joints)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(LayerNamed(j.name)->jointValues[k], j.at[k], 1e-9) << j.name << k;

  std::map<std::string, double> before;
  for (const AvBox& b : kFigure) before[b.name] = Lowest_Z(b.name);
  // Order matters: the offset is set first, Av_Move_Parts carries it down the tree into the joint
  // matrices, and Av_Bake_Moves then puts it into the vertices.
  Av_Move_Offset(*core, LayerNamed("Torso"))[2] = 1;
  Av_Move_Parts(*core);
  Av_Bake_Moves(*core);
  for (const AvBox& b : kFigure) {
    const std::string n = b.name;
    // The torso and what hangs below it rise by 1; the pelvis and the legs stay.
    const bool lifted = n == "Torso" || n == "Neck" || n.rfind("Head", 0) == 0 || n.find("_Arm") != std::string::npos;
    EXPECT_NEAR(Lowest_Z(b.name), before[n] + (lifted ? 1 : 0), 1e-6) << n;
  }
  // Baking takes the joints along, 13.5 + 1, and sets the offset back to 0, so the same move is
  // not applied again.
  EXPECT_NEAR(LayerNamed("Head")->jointValues[2], 14.5, 1e-9);
  EXPECT_EQ(Av_Move_Offset(*core, LayerNamed("Torso"))[2], 0);

  // Frames nest along the tree: DirectX text as written (we do not read
  // DirectX), trueSpace as our reader builds it back.
  for (double& s : core->outputScale) s = 1;
  core->set.out.avatarOut = core->set.out.hierarchyOutput = 1;
  const std::string x = (dir / "figure.x").string(), cob = (dir / "figure.cob").string();
  std::string error;
  ASSERT_EQ(Vexa_Save(*core, x.c_str(), kOutDirectXAscii, &error), 0) << error;
  // With this variable set, the written file is also kept at the path it gives, replacing what is
  // there. A copy that fails throws and so fails the test.
  if (const char* keep = std::getenv("VEXA_AVATAR_X"))
    std::filesystem::copy_file(x, keep, std::filesystem::copy_options::overwrite_existing);
  // A part missing from the file reads as "" below, which matches no expected parent, since the
  // root's is "figure".
  std::map<std::string, std::string> frames = Dx_Frame_Parents(Slurp(x));
  // The file's own frame holds the root.
  for (const auto& [part, parent] : tree) EXPECT_EQ(frames[part], parent.empty() ? "figure" : parent) << part;
  // Set again, so that this save does not depend on what the first one left in the settings.
  core->set.out.avatarOut = core->set.out.hierarchyOutput = 1;
  ASSERT_EQ(Vexa_Save(*core, cob.c_str(), kOutTrueSpace, &error), 0) << error;
  // The model is emptied first, so the parents read back can come only from the file.
  Clear();
  std::string totals;
  ASSERT_EQ(Vexa_Convert(*core, cob.c_str(), "-", 0, &totals, &error), 0) << error;
  std::map<std::string, std::string> back = Parents();
  for (const auto& [part, parent] : tree) EXPECT_EQ(back[part], parent) << "trueSpace " << part;
}

TEST_F(AvatarModelTest, MakeTreeFallbacksAndNamePass) {
  // The parts share one unit box, so position cannot decide a parent; only names and tags can.
  auto one = [](const char* n) { return AvBox{n, {0, 0, 0}, {1, 1, 1}}; };
  // Without a neck the head hangs on the torso. Without a head, hair and eye stay at the top
  // level, and Hair2 still goes under Hair by its name. Make Tree returns 1 even with such loose
  // parts.
  struct Case {
    const char* what;
    std::vector<AvBox> boxes;
    std::map<std::string, std::string> expect;
  } const cases[] = {
      {"no neck chain", {one("Pelvis"), one("Torso"), one("Head"), one("Hair")},
       {{"Pelvis", ""}, {"Torso", "Pelvis"}, {"Head", "Torso"}, {"Hair", "Head"}}},
      {"hair without head", {one("Pelvis"), one("Hair"), one("Hair2"), one("R_Eye"), one("Muscle"), one("Fat")},
       {{"Pelvis", ""}, {"Hair", ""}, {"Hair2", "Hair"}, {"R_Eye", ""}, {"Muscle", ""}, {"Fat", ""}}},
      // A root whose name begins with a joint's below it stays the root.
      {"root named like its child", {one("Pelvis"), one("Torso"), one("PelvisBig")},
       {{"Pelvis", ""}, {"Torso", "Pelvis"}, {"PelvisBig", "Pelvis"}}},
  };
  for (const Case& k : cases) {
    Read(k.boxes);
    Av_Set_Tags(*core);
    ASSERT_EQ(Av_Make_Tree(*core), 1) << k.what;
    EXPECT_EQ(Parents(), k.expect) << k.what;
    Clear();
  }
  // Tags given without renaming: "Body" is the pelvis and "B" its torso; the
  // name pass must not hang the root under its own child.
  Read({one("Body"), one("B")});
  // "Body" begins with "B", so by name alone the root would go under its own torso and close a
  // loop.
  LayerNamed("Body")->origLD.avTag = 1;
  LayerNamed("B")->origLD.avTag = 2;
  ASSERT_EQ(Av_Make_Tree(*core), 1);
  EXPECT_EQ(Parents(), (std::map<std::string, std::string>{{"Body", ""}, {"B", "Body"}}));
  Clear();
  Read({one("Torso")});
  Av_Set_Tags(*core);
  EXPECT_EQ(Av_Make_Tree(*core), -1);  // no pelvis
  EXPECT_EQ(Av_Tag_Present(*core, 1), 0);
}

TEST_F(AvatarModelTest, JointPresetsFollowTheBoxByTag) {
  Read({{"Part", {1, 0, 10}, {3, 2, 14}}});
  tag_DXF_LAYER* l = LayerNamed("Part");
  // The box has its centre at (2, 1, 12), and each tag moves the joint off it along certain axes:
  // tag 6 to the high x side and the top, 11 to the low x side and the top, 4 to the bottom, 21 to
  // the top, 18 to the high y side. Tags 0 and 1 keep the centre.
  struct Case {
    int tag;
    double at[3];
  } const cases[] = {{6, {3, 1, 14}}, {11, {1, 1, 14}}, {4, {2, 1, 10}}, {21, {2, 1, 14}},
                     {18, {2, 2, 12}}, {0, {2, 1, 12}}, {1, {2, 1, 12}}};
  for (const Case& k : cases) {
    // One layer serves all cases, so a preset must set all three values afresh: tag 0 comes after
    // 18 and needs y back at 1, not 2.
    l->origLD.avTag = int16_t(k.tag);
    Av_Calc_Joint_Position(*core, l);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(l->jointValues[i], k.at[i]) << k.tag;
  }
}

TEST_F(AvatarModelTest, MovesAddUpAlongTheTree) {
  auto one = [](const char* n) { return AvBox{n, {0, 0, 0}, {1, 1, 1}}; };
  Read({one("Pelvis"), one("Torso"), one("RU_Arm"), one("RL_Arm")});
  Av_Set_Tags(*core);
  // The parent links must exist before the moves are worked out, or the upper arm's offset would
  // not reach the lower arm.
  Av_Make_Tree(*core);
  Av_Move_Offset(*core, LayerNamed("RU_Arm"))[1] = 2;
  Av_Move_Offset(*core, LayerNamed("RL_Arm"))[0] = 1;
  Av_Move_Parts(*core);
  // A reference, not a copy, so the checks after the second Av_Move_Parts see the new matrix. The
  // last column holds the shift: x is the part's own 1, y the 2 from its parent.
  const double(&w)[4][4] = LayerNamed("RL_Arm")->jointMatrix;
  EXPECT_DOUBLE_EQ(w[0][3], 1);
  EXPECT_DOUBLE_EQ(w[1][3], 2);
  // Moves go down the tree only; the torso above the moved arm stays.
  EXPECT_DOUBLE_EQ(LayerNamed("Torso")->jointMatrix[1][3], 0);
  // The child's own move zeroed: its parent's still carries it.
  Av_Move_Offset(*core, LayerNamed("RL_Arm"))[0] = 0;
  // Matrices are worked out anew from the offsets. If they added up from call to call, y would now
  // be 4.
  Av_Move_Parts(*core);
  EXPECT_DOUBLE_EQ(w[0][3], 0);
  EXPECT_DOUBLE_EQ(w[1][3], 2);
}
