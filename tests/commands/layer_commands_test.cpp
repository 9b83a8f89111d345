// The Layers menu: renaming rules, their collisions, the guards of the
// page commands, batch attributes and the transparency commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "commands/commands_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/layer_names.h"
#include "model/mystring.h"
#include "support/core_test.h"

namespace {
// A lambda that captures nothing converts to the plain function pointer that the page guard table
// stores, so each row can name its command without the member-pointer syntax.
#define CMD(name) [](TVexaBase& v) { v.Commands().name(); }
// LowCap capitalises a letter that does not follow another letter, so the x after the digit in
// "NAME2x" becomes X, and lowers the rest. Bytes outside ASCII pass through all the rules
// unchanged. In new rows, mind that a hex escape swallows hex digits behind it; here z and Z end
// it.
TEST(LayerNames, CaseRules) {
  struct Case {
    const char* in;
    NameCase rule;
    const char* out;
  } cases[] = {
      {"FRONT_left 2b", NameCase::LowCap, "Front_Left 2B"},
      {"my layer-NAME2x", NameCase::LowCap, "My Layer-Name2X"},
      {"Ab\xC3\x89z9", NameCase::Upper, "AB\xC3\x89Z9"},
      {"Ab\xC3\x89Z9", NameCase::Lower, "ab\xC3\x89z9"},
      {"", NameCase::LowCap, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Layer_Name_Case(c.in, c.rule), c.out) << c.in;
}

// Only leading digits directly followed by an underscore count as a prefix, and only the first
// such group goes: "2_01_floor" keeps "01_floor". A name that would end up empty, such as "1_",
// stays whole.
TEST(LayerNames, NumberPrefixCandidates) {
  const std::pair<const char*, const char*> cases[] = {
      {"12_Chair", "Chair"}, {"1_Chair2", "Chair2"}, {"10-Lid", "10-Lid"}, {"12_34", "34"}, {"1Chair", "1Chair"},
      {"123", "123"},        {"1_", "1_"},           {"Box", "Box"},       {"", ""},       {"1-2_3-4_x", "1-2_3-4_x"},
      {"2_01_floor", "01_floor"}, {"1_7up", "7up"},  {"3d_walls", "3d_walls"}, {"_1", "_1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Number_Prefix_Candidate(in), out) << in;
}

// The old prefix matches in any case, and a name without it comes back unchanged. "lw_" survives a
// plain removal because nothing would be left, yet it can be replaced by "obj_".
TEST(LayerNames, PrefixCandidates) {
  struct Case {
    const char *name, *oldPrefix, *newPrefix;
    bool replace;
    const char* out;
  } cases[] = {
      {"LW_Door", "lw_", "obj_", true, "obj_Door"},
      {"lw_", "lw_", "", false, "lw_"},
      {"Frame", "lw_", "obj_", true, "Frame"},
      {"lw_Door", "lw_", "", true, "Door"},  // ticked but empty: only removes
      {"lw_", "lw_", "obj_", true, "obj_"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Prefix_Candidate(c.name, c.oldPrefix, c.newPrefix, c.replace), c.out) << c.name;
  // The replaced name would have 5 + 78 = 83 characters and is cut to 79.
  EXPECT_EQ(Prefix_Candidate("p" + std::string(78, 'x'), "p", "long_", true).size(), 79u);
}

// The width is the number of digits in the count, so the highest number fits and the names sort in
// number order. It stops at 7, though 2000000000 has ten digits.
TEST(LayerNames, RenameWidths) {
  const std::pair<int, int> cases[] = {{2, 1}, {9, 1}, {10, 2}, {12, 2}, {99, 2}, {100, 3}, {999999, 6},
                                       {1000000, 7}, {2000000000, 7}};
  for (const auto& [count, width] : cases) EXPECT_EQ(Rename_Number_Width(count), width) << count;
}

class LayerCommandsTest : public CoreTest {
 protected:
  // Asks for the layer named "L" and then overwrites that name, so the next call finds no "L" and
  // gets a layer of its own. The new name is written directly, past any check for duplicates.
  tag_DXF_LAYER* Add_Layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "L");
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    my_strcpy(l->name, sizeof l->name, name);
    l->display = l->used = 1;
    return l;
  }
  // Walks the chain from the first layer, so comparisons with this list check the layers' order as
  // well as their names.
  std::vector<std::string> Names() const {
    std::vector<std::string> v;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) v.push_back(l->name);
    return v;
  }
};

TEST_F(LayerCommandsTest, RemoveNumberPrefixKeepsCollidingNames) {
  // "1_Box" and "2_Box" would both become "Box", so neither is renamed; the other two have free
  // candidates.
  for (const char* n : {"1_Box", "2_Box", "3_Lid", "12_34"}) Add_Layer(n);
  core->Commands().Cm_Layers_Remove_Number_Prefix();
  EXPECT_EQ(Names(), (std::vector<std::string>{"1_Box", "2_Box", "34", "Lid"}));
}

// Remove Number Prefix with every candidate taken changed no layer and said
// nothing: the names it keeps back are said, as the other prefix commands say theirs.
TEST_F(LayerCommandsTest, RemoveNumberPrefixThatCanDoNothingSaysWhichNamesItKept) {
  // Here "3_Lid" is held back by a layer already called "Lid", while the two boxes block each
  // other. The expected order is by name, not by order of adding.
  for (const char* n : {"1_Box", "2_Box", "Lid", "3_Lid"}) Add_Layer(n);
  core->Commands().Cm_Layers_Remove_Number_Prefix();
  EXPECT_EQ(Names(), (std::vector<std::string>{"1_Box", "2_Box", "3_Lid", "Lid"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Remove Number Prefix");
  // The newline in the search text requires each kept name to begin a line of the message.
  for (const char* kept : {"1_Box", "2_Box", "3_Lid"})
    EXPECT_NE(ui.messages[0].text.find(std::string("\n") + kept), std::string::npos) << ui.messages[0].text;
  EXPECT_NE(ui.messages[0].text.find("without the number in front"), std::string::npos);
}

// "x_Door" would become "Door", which counts as taken by "door", while "x_Lid" is free to become
// "Lid". The result is also sorted without regard to case: by plain character codes "Lid" would
// come before "door".
TEST_F(LayerCommandsTest, RemovePrefixCollidingIgnoringCaseKeepsBoth) {
  Add_Layer("x_Door");
  Add_Layer("door");
  Add_Layer("x_Lid");
  ui.modalResults["RemovePrefixDlg"] = 1;
  my_strcpy(core->oldPrefix, sizeof core->oldPrefix, "x_");
  core->newPrefix[0] = 0;
  // Replacing is switched on with an empty new prefix, which only removes the old one; the command
  // leaves the switch at 0.
  core->changePrefix = 1;
  core->Commands().Cm_Layers_Remove_Change_Prefix();
  EXPECT_EQ(Names(), (std::vector<std::string>{"door", "Lid", "x_Door"}));
  EXPECT_EQ(core->changePrefix, 0);
  // Cancel changes nothing.
  ui.modalResults["RemovePrefixDlg"] = 2;
  my_strcpy(core->oldPrefix, sizeof core->oldPrefix, "x_");
  core->Commands().Cm_Layers_Remove_Change_Prefix();
  EXPECT_EQ(Names(), (std::vector<std::string>{"door", "Lid", "x_Door"}));
}

TEST_F(LayerCommandsTest, RenamePlusNumberWidthsAndCut) {
  ui.modalResults["LayerRenamePlusNumberDlg"] = 1;
  // Twelve layers need two digits, so the numbers run from 01 to 12.
  for (int i = 0; i < 12; ++i) Add_Layer(("n" + std::to_string(i)).c_str());
  my_strcpy(core->renameBase, sizeof core->renameBase, "Part");
  core->Commands().Cm_Layers_Rename_Plus_Number();
  std::vector<std::string> want;
  for (int i = 1; i <= 12; ++i) want.push_back((i < 10 ? "Part0" : "Part") + std::to_string(i));
  EXPECT_EQ(Names(), want);

  // Brings the count to 100, which takes three digits. The base of 79 characters then gives up its
  // last three, since 76 + 3 = 79 is the longest name.
  for (int i = 12; i < 100; ++i) Add_Layer("more");
  my_strcpy(core->renameBase, sizeof core->renameBase, std::string(79, 'b').c_str());
  core->Commands().Cm_Layers_Rename_Plus_Number();
  EXPECT_EQ(Names().front(), std::string(76, 'b') + "001");
  EXPECT_EQ(Names().back(), std::string(76, 'b') + "100");
}

TEST_F(LayerCommandsTest, AddPrefixAndCaseCommandsResort) {
  Add_Layer("beta");
  Add_Layer("Alpha");
  ui.modalResults["AddPrefixDlg"] = 1;
  my_strcpy(core->newPrefix, sizeof core->newPrefix, "p_");
  core->Commands().Cm_Layers_Add_Prefix();
  EXPECT_EQ(Names(), (std::vector<std::string>{"p_Alpha", "p_beta"}));
  core->Commands().Cm_Layers_Names_Upper();
  EXPECT_EQ(Names(), (std::vector<std::string>{"P_ALPHA", "P_BETA"}));
  core->Commands().Cm_Layers_Names_LowCap();
  EXPECT_EQ(Names(), (std::vector<std::string>{"P_Alpha", "P_Beta"}));
}

// A typed prefix or base name went into the layers' names as typed, blanks
// and dots too, and the writers changed them later: each is named by the
// rules, and said.
TEST_F(LayerCommandsTest, TypedPrefixesAndBaseNamesFollowTheNamingRulesAndAreSaid) {
  Add_Layer("x_Door");
  Add_Layer("Lid");
  // The rows build on each other: the first leaves "my_part-" before both names, the second
  // removes it again, and the third numbers the two layers. A blank becomes an underscore and a
  // final dot a hyphen, while the two bytes of the accented letter become two underscores.
  const struct {
    const char* dialog;
    char* field;
    const char* typed;
    void (TCommandsPart::*command)();
    std::vector<std::string> names;
  } cases[] = {
      {"AddPrefixDlg", core->newPrefix, "my part.", &TCommandsPart::Cm_Layers_Add_Prefix, {"my_part-Lid", "my_part-x_Door"}},
      {"RemovePrefixDlg", core->oldPrefix, "my part.", &TCommandsPart::Cm_Layers_Remove_Change_Prefix, {"Lid", "x_Door"}},
      {"LayerRenamePlusNumberDlg", core->renameBase, "K\xC3\xA4se", &TCommandsPart::Cm_Layers_Rename_Plus_Number,
       {"K__se1", "K__se2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    ui.modalResults[c.dialog] = 1;
    ui.messages.clear();
    // Clears what the first row typed, which the prefix removal could otherwise pick up. It must
    // come before the copy below, because the first row types into this same field.
    core->newPrefix[0] = 0;
    // The size is spelled out because the field is a pointer here, and sizeof would give the
    // pointer's size.
    my_strcpy(c.field, 80, c.typed);
    (core->Commands().*c.command)();
    EXPECT_EQ(Names(), c.names);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].text.rfind("\"" + std::string(c.typed) + "\" is named ", 0), 0u) << ui.messages[0].text;
  }
}

// Which page a layer-page command opens, by the state of the work area. An
// open page stays open, so each page's refusals come before its opening.
TEST_F(LayerCommandsTest, PageCommandGuards) {
  // The page check is a function, not a value, because the dialog's global pointer has to be read
  // after the command has run.
  struct Case {
    const char* what;
    void (*command)(TVexaBase&);
    int layers, demActive, avMode, extruding;
    bool (*pageOpen)();
    bool opens;
  } cases[] = {
      {"name on a grid", CMD(Cm_Layers_Change_Name), 1, 1, 0, 0,
       [] { return LayerNameDlg != nullptr; }, false},
      {"name while playing", CMD(Cm_Layers_Change_Name), 1, 0, 10, 0,
       [] { return LayerNameDlg != nullptr; }, false},
      {"name", CMD(Cm_Layers_Change_Name), 1, 0, 0, 0, [] { return LayerNameDlg != nullptr; }, true},
      {"transfer one layer", CMD(Cm_Layers_Transfer), 1, 0, 0, 0,
       [] { return TransferDlg != nullptr; }, false},
      {"transfer", CMD(Cm_Layers_Transfer), 2, 0, 0, 0, [] { return TransferDlg != nullptr; }, true},
      {"delete one layer", CMD(Cm_Layers_Delete), 1, 0, 0, 0,
       [] { return LayerDeleteDlg != nullptr; }, false},
      {"delete while extruding", CMD(Cm_Layers_Delete), 2, 0, 0, 1,
       [] { return LayerDeleteDlg != nullptr; }, false},
      {"delete", CMD(Cm_Layers_Delete), 2, 0, 0, 0, [] { return LayerDeleteDlg != nullptr; }, true},
  };
  tag_DXF_DATA chunk{};
  core->Dialogs().Open_AlwaysOn_Dialogs();  // the pages dock in the tool palette
  for (const Case& c : cases) {
    // A page opened by an earlier row would still count as open, so pages are closed before the
    // layers are rebuilt to the row's exact count.
    core->Dialogs().Close_Special_Pages(1);
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    for (int i = 0; i < c.layers; ++i) Add_Layer(("L" + std::to_string(i)).c_str());
    m->firstDXF = &chunk;  // the area holds data
    m->demActive = c.demActive;
    m->avMode = c.avMode;
    m->extrudeDXF = c.extruding ? &chunk : nullptr;
    c.command(*core);
    EXPECT_EQ(c.pageOpen(), c.opens) << c.what;
    // The chunk is a local of this test and not the model's own, so it is detached before the next
    // round frees the object data.
    m->firstDXF = m->extrudeDXF = nullptr;
    m->demActive = m->avMode = 0;
  }
  // The last row leaves its page open.
  core->Dialogs().Close_Special_Pages(1);
}

TEST_F(LayerCommandsTest, BatchAttributesApplyOnlySwitchedOnes) {
  tag_DXF_LAYER* l = Add_Layer("A");
  // A copy taken before the command, to show that hardness keeps its value.
  const tag_LAYERPREFS before = l->origLD;
  core->batchLayerPrefs.diffuse1 = 2.5f;  // the setter keeps fractions in 0..1
  core->batchLayerPrefs.shininess = 0.25f;
  core->batchLayerPrefs.colorNumber = 42;
  core->batchLayerPrefs.avTag = 7;
  core->batchLayerPrefs.hardness = 0.75f;  // switch off: not applied
  for (int& a : core->batchApply) a = 0;
  core->batchApply[7] = core->batchApply[9] = core->batchApply[19] = core->batchApply[32] = 1;
  core->Commands().Cm_Layers_Apply_Batch_Attributes();
  EXPECT_FLOAT_EQ(l->origLD.diffuse1, 1.0f);
  EXPECT_FLOAT_EQ(l->origLD.shininess, 0.25f);
  EXPECT_EQ(l->origLD.colorNumber, 42);
  EXPECT_EQ(l->origLD.avTag, 7);
  EXPECT_FLOAT_EQ(l->origLD.hardness, before.hardness);
  EXPECT_EQ(core->redrawPending, 1);
  // The second record goes to the layer's second copy only.
  core->batchLayerPrefs2.shininess = 0.5f;
  // The 1 selects the second batch record and the layer's second copy. The switches set above
  // still hold, so shininess is applied there while the first copy keeps 0.25.
  core->Layers().Apply_Batch_Attributes(l, 1);
  EXPECT_FLOAT_EQ(l->tempLD.shininess, 0.5f);
  EXPECT_FLOAT_EQ(l->origLD.shininess, 0.25f);
  // A null layer must be accepted; the call only has to return.
  core->Layers().Apply_Batch_Attributes(nullptr, 0);
}

// Apply Batch Attributes gave no sign: with no attribute marked (as after a
// fresh start) it changed nothing, and what it changed was not redrawn. It
// says either, and redraws the layers.
TEST_F(LayerCommandsTest, ApplyBatchAttributesSaysWhatItDid) {
  tag_DXF_LAYER* l = Add_Layer("A");
  core->batchLayerPrefs.colorNumber = 42;
  // The unmarked round comes first, while the layer still has its own colour number; after the
  // marked round it would already be 42.
  for (int marked : {0, 1}) {
    for (int& a : core->batchApply) a = 0;
    core->batchApply[19] = marked;
    const int before = l->origLD.colorNumber;
    // Remembers how many status lines there were, so that the last line read below is known to
    // come from this round.
    const size_t said = ui.status.size();
    core->Commands().Cm_Layers_Apply_Batch_Attributes();
    ASSERT_GT(ui.status.size(), said) << marked;
    EXPECT_NE(ui.status.back().find(marked ? "applied to 1 layer." : "No batch attribute is marked"), std::string::npos)
        << ui.status.back();
    EXPECT_EQ(l->origLD.colorNumber, marked ? 42 : before);
  }
}

TEST_F(LayerCommandsTest, TransparencyCommandsAskAndRedrawOnlyOnChange) {
  tag_DXF_DATA chunk{};
  tag_DXF_LAYER* l = Add_Layer("A");
  m->firstDXF = &chunk;
  core->Materials().Set_Layer_Attribute_transparency1(&l->origLD, 0.25f);
  // With No as the answer, the transparency must stay at 0.25.
  ui.answers = {7};  // No
  core->Commands().Cm_Layers_Invert_All_Transparencies();
  EXPECT_FLOAT_EQ(l->origLD.transparency1, 0.25f);
  ui.answers = {6};
  // Yes together with the tick not to be asked again: the inversion gives 1 - 0.25 = 0.75, and the
  // setting for this question drops to 0.
  ui.noDisplayTicks = {1};
  core->Commands().Cm_Layers_Invert_All_Transparencies();
  EXPECT_FLOAT_EQ(l->origLD.transparency1, 0.75f);
  EXPECT_EQ(core->set.app.invertAllLayerTransparenciesMsg, 0);
  // Turns this command's question off beforehand, so no answer is queued for the two calls below.
  core->set.app.makeAllLayersOpaqueMsg = 0;
  m->displayListsDirty = 0;
  core->Commands().Cm_Layers_Make_All_Opaque();
  EXPECT_FLOAT_EQ(l->origLD.transparency1, 0.0f);
  EXPECT_EQ(m->displayListsDirty, 1);
  // Cleared again so that a mark left by the first call cannot be taken for one made by the
  // second.
  m->displayListsDirty = 0;
  core->Commands().Cm_Layers_Make_All_Opaque();
  EXPECT_EQ(m->displayListsDirty, 0);  // nothing was transparent
  // Detaches the local chunk before it goes out of scope, so the model is not left pointing at it.
  m->firstDXF = nullptr;
}
}  // namespace
