// Layer names the user gave, through the clipboard, Add New File, Multi Open
// and the prefix commands: a number the program puts in front to keep names
// apart is the only part that comes and goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "commands/commands_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "support/core_test.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {
using Names = std::vector<std::string>;

// One quad per name; each material becomes a layer of that name.
std::string Obj_Of(const Names& materials) {
  // Each name gets its own unit square, its material line and one four-cornered face. An empty
  // list gives empty text, which is what File writes when a case names no second layers.
  std::string s;
  // Counts the vertices written so far. OBJ face indices run through the whole file and start at
  // 1, so the second square, with base 4, has the face "f 5 6 7 8". The same number serves as its
  // height, which keeps squares from sharing corners.
  int base = 0;
  for (const std::string& mat : materials) {
    const std::string z = std::to_string(base);
    s += "v 0 0 " + z + "\nv 1 0 " + z + "\nv 1 1 " + z + "\nv 0 1 " + z + "\nusemtl " + mat + "\n";
    s += "f " + std::to_string(base + 1) + " " + std::to_string(base + 2) + " " + std::to_string(base + 3) + " " +
         std::to_string(base + 4) + "\n";
    base += 4;
  }
  return s;
}

// Each case writes its files with File, loads through Open_In, runs a command and then compares
// Sorted_Names and Faces. Both of those read the model through m, so m has to follow every switch
// of area.
class LayerNamesKeptTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    dir = Make_Scratch_Dir("names_kept");
  }
  void TearDown() override {
    CoreTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  std::string File(const std::string& name, const Names& layers) {
    const fs::path p = dir / name;
    EXPECT_TRUE(Write_File(p, Obj_Of(layers)));
    return p.string();
  }
  void Open_In(int area, const std::string& path) {
    core->SwitchObjData(area);
    m = core->currentModel;
    std::string totals, error;
    // A failed ASSERT leaves only this helper; the calling test still runs on.
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
    // Both flags are cleared before the command under test runs, because the cases look for what
    // it says in ui.messages.
    core->quietMode = core->unattendedRun = 0;
    core->Model().Note_Work_Kept();
  }
  // Sorting makes the check independent of list order, and duplicates stay visible. Expected lists
  // must therefore be in byte order: digits, capitals, underscore, small letters. So "2024_plan"
  // comes before "2_2024_plan", and "1_box" before "BOX".
  Names Sorted_Names() const {
    Names v;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) v.push_back(l->name);
    std::sort(v.begin(), v.end());
    return v;
  }
  int Faces() const {
    int n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) n += c->faceCount;
    return n;
  }
  fs::path dir;
};

// Both names have 79 characters and differ only in the last. With "P_" in front they would have
// 81, and a cut back to 79 would drop that last character and make them equal.
const std::string k79a = std::string(78, 'L') + "a", k79b = std::string(78, 'L') + "b";
// 78 characters: "P_" brings it to 80, just one over the limit of 79.
const std::string k78 = std::string(77, 'M') + "x";

TEST_F(LayerNamesKeptTest, NamesComeBackAsGiven) {
  enum Step { PasteIntoEmpty, PasteInto, CopyReplace, AddFile, AddFileRemoveNumbers, MultiOpen, AddPrefix, ChangePrefix };
  struct Case {
    const char* what;
    Step step;
    // The layers of the first file, those of the second file (paste target, added file or second
    // file of a multi open) and the names expected at the end, in sorted order.
    Names first, second, after;
    const char* said;  // a word of the message, or nothing said
  } cases[] = {
      {"own digits stay", PasteIntoEmpty, {"7up", "01_floor", "3d_walls"}, {}, {"01_floor", "3d_walls", "7up"}, nullptr},
      {"a 79-character name is not cut", PasteIntoEmpty, {k79a}, {}, {k79a}, nullptr},
      {"target layers are not renamed", PasteInto, {"box"}, {"2024_plan", "12-b"}, {"12-b", "2024_plan", "box"},
       nullptr},
      {"a taken name is numbered", PasteInto, {"box"}, {"BOX"}, {"1_box", "BOX"}, nullptr},
      {"a numbered name keeps its own number", PasteInto, {"1_box"}, {"1_box", "box"}, {"1_1_box", "1_box", "box"},
       nullptr},
      {"a taken name too long to number is not pasted", PasteInto, {k79a, "x"}, {k79a}, {k79a, "x"}, "not pasted"},
      {"a number takes no name another pasted layer keeps", PasteInto, {"0x", "1_0x"}, {"0x"}, {"0x", "1_0x", "2_0x"},
       nullptr},
      {"copy then replace", CopyReplace, {"01_wall", "02_roof", "door"}, {}, {"01_wall", "02_roof", "door"}, nullptr},
      {"copy then replace, 79 characters", CopyReplace, {k79a}, {}, {k79a}, nullptr},
      {"add new file numbers every layer", AddFile, {"2024_plan"}, {"01_floor"}, {"1_2024_plan", "2_01_floor"},
       nullptr},
      {"add new file keeps names too long to number whole", AddFile, {k79a}, {k79b}, {k79a, k79b},
       "without the prefix"},
      {"add new file shortens only a long name that is taken", AddFile, {k79a}, {k79a},
       {"2_" + std::string(77, 'L'), k79a}, "shortened"},
      {"remove number prefix takes one group", AddFileRemoveNumbers, {"2024_plan", "12-b", "3d_walls"},
       {"01_floor", "02_floor"}, {"01_floor", "02_floor", "12-b", "2024_plan", "3d_walls"}, nullptr},
      {"remove number prefix keeps colliding names", AddFileRemoveNumbers, {"door"}, {"door"}, {"1_door", "2_door"},
       nullptr},
      {"multi open takes back only its numbers", MultiOpen, {"2024_plan", "12-b"}, {"01_floor", "2024_plan"},
       {"01_floor", "12-b", "2024_plan", "2_2024_plan"}, nullptr},
      {"add prefix", AddPrefix, {"door", "7up"}, {}, {"P_7up", "P_door"}, nullptr},
      {"add prefix that would join two names", AddPrefix, {k79a, k79b, "door"}, {}, {k79a, k79b, "P_door"},
       "keep their names"},
      {"add prefix that would cut a name", AddPrefix, {k78, "door"}, {}, {k78, "P_door"}, "longer than 79"},
      {"change prefix that would cut a name", ChangePrefix, {"A_" + k78.substr(2), "A_door"}, {},
       {"A_" + k78.substr(2), "LONG_door"}, "longer than 79"},
      {"change prefix that would join two names", ChangePrefix, {"A_door", "LONG_door"}, {}, {"A_door", "LONG_door"},
       "keep their names"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // All cases share one core, so both areas are emptied first; layers left from the previous
    // case would count as taken names.
    for (int a : {0, 1}) {
      core->SwitchObjData(a);
      core->Free_Object_Data_Memory();
    }
    ui.messages.clear();
    const std::string first = File("first.obj", k.first);
    const std::string second = File("second.obj", k.second);
    Open_In(0, first);
    int faces = Faces();
    switch (k.step) {
      case PasteIntoEmpty:
      case PasteInto:
        core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
        if (k.step == PasteInto) {
          Open_In(1, second);
        } else {
          // Area 1 was emptied at the top of the loop, so it adds no faces here; m still has to
          // move there for the checks.
          core->SwitchObjData(1);
          m = core->currentModel;
        }
        // Taken before the paste, since Faces reads the live model. Pasting "box" into two layers
        // expects 4 + 2 = 6 faces.
        faces = Faces() + faces;
        core->Commands().Cm_Clipboard_Paste_Layers_From_Clipboard();
        if (k.said) faces -= 2;  // the quad that was not pasted
        break;
      case CopyReplace:
        core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
        core->Commands().Cm_Clipboard_Replace_Layers_From_Clipboard();
        break;
      case AddFile:
      case AddFileRemoveNumbers:
        ui.openAnswers = {second};
        core->Commands().Cm_File_Add_New_File(1);
        // Runs on names that were just numbered: "1_2024_plan" loses "1_" and keeps its own
        // digits, while "1_door" and "2_door" stay because both would become "door".
        if (k.step == AddFileRemoveNumbers) core->Commands().Cm_Layers_Remove_Number_Prefix();
        faces += 2 * int(k.second.size());  // a quad is two faces
        break;
      case MultiOpen:
        // Multi Open loads both files itself, so the model opened above is dropped. Its face count
        // is already in faces.
        core->Free_Object_Data_Memory();
        ASSERT_TRUE(core->Commands().Add_Batch_Path(first.c_str()));
        ASSERT_TRUE(core->Commands().Add_Batch_Path(second.c_str()));
        core->Commands().Do_Multi_Open();
        faces += 2 * int(k.second.size());  // a quad is two faces
        break;
      case AddPrefix:
        // The dialog is answered without anyone typing, so the prefix it would have collected is
        // put straight into core.
        ui.modalResults["AddPrefixDlg"] = 1;
        my_strcpy(core->newPrefix, sizeof core->newPrefix, "P_");
        core->Commands().Cm_Layers_Add_Prefix();
        break;
      case ChangePrefix:
        ui.modalResults["RemovePrefixDlg"] = 1;
        my_strcpy(core->oldPrefix, sizeof core->oldPrefix, "A_");
        my_strcpy(core->newPrefix, sizeof core->newPrefix, "LONG_");
        // Selects changing over plain removal, so "A_door" becomes "LONG_door". The long name has
        // 76 characters after "A_"; with the five of "LONG_" it would reach 81, so it is expected
        // unchanged.
        core->changePrefix = 1;
        core->Commands().Cm_Layers_Remove_Change_Prefix();
        break;
    }
    EXPECT_EQ(Sorted_Names(), k.after);
    EXPECT_EQ(Faces(), faces);
    bool said = false;
    // The test on k.said comes first so that find is not handed a null pointer.
    for (const FakeMessage& msg : ui.messages) said = said || (k.said && msg.text.find(k.said) != std::string::npos);
    EXPECT_EQ(said, k.said != nullptr);
    if (k.said && !ui.messages.empty()) {
      // The last message must also name the layer concerned. The check takes the first expected
      // name, so a new case with a message needs that layer to sort to the front.
      EXPECT_NE(ui.messages.back().text.find(k.after.front()), std::string::npos);
    }
    // Emptied at the end of each pass so that the next case does not start with these layers on
    // the clipboard.
    core->Commands().Cm_Clipboard_Delete_Layers_From_Clipboard();
  }
}
}  // namespace
